#include "marriage/certificate_screen.h"

#include <cmath>

#include "core/client.h"
#include "framework/formats.h"
#include "framework/screens.h"
#include "framework/widgets/actions.h"

namespace pilgrim::marriage {

namespace {

using L = layouts::jh_07;

// The skeleton's length, or 0 when it gives none that can be waited for.
double lengthOf(Client& c, const host::WidgetPtr& player) {
  if (!player) return 0;
  const double d = c.host().skeletonPlayer().getDuration(*player);
  return std::isfinite(d) && d > 0 ? d : 0;
}

}  // namespace

void CertificateScreen::bind(Binder<CertificateScreen, Layout>& b) {
  b.touch(L::KXWidget54, TouchEvent::UpInside, "jh_07_KXWidget54_Event_TouchUpInside",
          &CertificateScreen::onCertificate);
}

void CertificateScreen::jh_07_Open(Client& client, const std::string& first,
                                   const std::string& second) {
  if (find(client)) return;
  open(client, first, second);
}

void CertificateScreen::onOpen(const std::string& first, const std::string& second) {
  Client& c = client();
  auto button = w(L::KXWidget54);
  player_ = actions::setBtnSkeletonAniState(c, *button, 0, kSkeleton, "animation", 0, 0, false);
  length_ = lengthOf(c, player_);
  scroll_.ntypes1 = formats::hasEnglish(first);
  scroll_.ntypes2 = formats::hasEnglish(second);
  scroll_.label1 = w(L::KXLabel62).ptr();
  scroll_.label2 = w(L::KXLabel65).ptr();
  scroll_.widget1 = w(L::KXWidget61).ptr();
  scroll_.widget2 = w(L::KXWidget64).ptr();
  scroll_.roll1 = w(L::KXScrollView60).ptr();
  scroll_.roll2 = w(L::KXScrollView63).ptr();
  scroll_.height = scroll_.widget1->getContentSize().height;
  scroll_.gugebtn = button.ptr();
  // The unrolling times itself by the skeleton it is given: one without a length is not given,
  // so that the done step comes at once.
  scroll_.guge = length_ > 0 ? player_ : nullptr;
  guild::fillAnimationName(c, scroll_, first, second, whileOpen(&CertificateScreen::unrolled));
}

void CertificateScreen::unrolled() {
  if (player_) client().host().skeletonPlayer().setTime(*player_, length_, 1);
  canClose_ = true;
}

void CertificateScreen::onCertificate(host::WidgetEvent) {
  if (canClose_) close();
}

}  // namespace pilgrim::marriage
