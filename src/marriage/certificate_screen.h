// The wedding certificate "jh_07": the host starts it with the two names; the certificate's
// skeleton plays once on its button while the names unroll (`fillAnimationName`), and a touch
// on the button closes it only once the animation has ended. A skeleton that gives no length
// counts as one of no length, so the certificate can always be closed.
#pragma once

#include <string>

#include "framework/screen_base.h"
#include "guild/guild_list.h"
#include "host/widget.h"
#include "layouts/jh_07.h"

namespace pilgrim::marriage {

class CertificateScreen : public ScreenOf<CertificateScreen, layouts::jh_07> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr const char* kSkeleton = "jiehunzheng";

  static void bind(Binder<CertificateScreen, Layout>& b);

  // `jh_07_Open(name1, name2)`, the host's "marry_jh_07_Open": shows the certificate; while one
  // is open nothing more happens.
  static void jh_07_Open(Client& client, const std::string& first, const std::string& second);
  void onOpen(const std::string& first, const std::string& second);

  // The animation has ended (`canclose`).
  bool closable() const { return canClose_; }

  void onCertificate(host::WidgetEvent ev);

 private:
  void unrolled();

  bool canClose_ = false;   // `canclose`
  host::WidgetPtr player_;  // `guge`
  double length_ = 0;       // D
  guild::NameScroll scroll_;
};

}  // namespace pilgrim::marriage
