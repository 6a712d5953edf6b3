/*
 * Puts a panel showing both spouses on the main face while the couple's scene is on. Opening
 * builds a fresh form, hangs it on the face and fills its two groups from the records MarryHandle
 * holds; closing drops the waiting picture downloads and removes the form.
 */
#include "marriage/couple_overlay.h"

#include <array>
#include <string>

#include "core/client.h"
#include "framework/effects/picture_service.h"
#include "framework/formats.h"
#include "framework/screens.h"
#include "framework/widgets/lists.h"
#include "layouts/jh_08.h"
#include "mainface/mainface.h"
#include "marriage/marry_handle.h"

namespace pilgrim::marriage {

namespace {

using L = layouts::jh_08;

constexpr int kVip = 125, kNoVip = 126;  // of "ui"

struct Group {
  WidgetName<L> vip, avatar, name, number;
};
// Group 1 shows the second spouse of the push, group 2 the first.
constexpr std::array<Group, 2> kGroups{{
    {L::KXWidget128, L::KXWidget127, L::KXLabel145, L::KXBMPLabel129},
    {L::KXWidget108, L::KXWidget107, L::KXLabel143, L::KXBMPLabel109},
}};

void drawSpouse(Client& c, const FormOf<L>& form, const Group& g,
                const std::optional<SpouseRecord>& spouse) {
  // A missing spouse is drawn from a default record, so the group's widgets are still set.
  const SpouseRecord s = spouse.value_or(SpouseRecord{});
  const bool vip = s.vip != 0;
  lists::showPicture(*form.w(g.vip), "ui", vip ? kVip : kNoVip);
  lists::showText(*form.w(g.number), vip ? std::to_string(s.vip) : std::string());
  lists::showText(*form.w(g.name), s.name, s.namecolor);
  // Filed under the layout's name, the same key jh_08_Close uses to clear the downloads.
  c.get<UpLoadManager>().addNodePic(s.pnpath, form.w(g.avatar).ptr(), std::string(L::name));
}

}  // namespace

void CoupleOverlay::jh_08_Open() {
  host::MainFace* face = client_.get<mainface::Mainface>().mf_share_lib();
  if (!face || client_.host().extension().getSceneType() != kCoupleScene) return;
  // An overlay already up is replaced, so opening again shows the current records.
  if (form_) jh_08_Close();
  auto form = makeForm<L>(client_);
  if (!form) return;
  form_ = form.form();
  face->addChild(form_);
  face->reorderChild(*form_, kZOrder);
  form_->setPosition({0, 0});
  const auto& marry = client_.get<MarryHandle>();
  drawSpouse(client_, form, kGroups[0], marry.jh_08_xndata());
  drawSpouse(client_, form, kGroups[1], marry.jh_08_xldata());
}

void CoupleOverlay::jh_08_Close() {
  if (!form_) return;
  client_.get<UpLoadManager>().clearNeedDowFileNameByXmlName(std::string(L::name));
  if (host::MainFace* face = client_.get<mainface::Mainface>().mf_share_lib()) {
    // Needs form_ still set, so the reset comes last.
    face->removeChild(*form_, true);
  } else {
    // Without a main face, the form detaches itself from whatever holds it.
    form_->removeFromParent();
  }
  form_.reset();
}

}  // namespace pilgrim::marriage
