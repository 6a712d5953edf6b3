// The own profile "ziliao_main" (avatar, nickname, signature, invitation code, the QR picture
// "erweima", the gift code) and the avatar upload: the platform's picture picker, the crop
// screen "ziliao_shangchuan" on the host's cropper, the picture transfer, and the server's name
// for the new avatar.
#pragma once

#include <memory>
#include <string>

#include "framework/screen_base.h"
#include "layouts/erweima.h"
#include "layouts/ziliao_main.h"
#include "layouts/ziliao_shangchuan.h"
#include "playerinfo/chakan_handle.h"

namespace pilgrim::playerinfo {

class ProfileScreen : public ScreenOf<ProfileScreen, layouts::ziliao_main> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr bool kFillOpenInstance = true;
  // The fields made in the nickname and signature areas, reached by these tags.
  static constexpr int kNicknameTag = 901;
  static constexpr int kSignatureTag = 902;
  static constexpr int kNicknameChars = 6;
  static constexpr int kSignatureChars = 50;

  enum class Part { Avatar, Nickname, Signature, All };

  static void bind(Binder<ProfileScreen, Layout>& b);
  // `ziliao_main_Open`: opens the profile, or refreshes it when it is open.
  static void ziliao_main_Open(Client& client);

  void onOpen();
  void redraw(const ChakanChange& what);
  void refresh(Part part);

  void onAvatar(host::WidgetEvent ev);
  void onRestore(host::WidgetEvent ev);
  void onNickname(host::WidgetEvent ev);
  void onSignature(host::WidgetEvent ev);
  void onQr(host::WidgetEvent ev);
  void onGiftCode(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

 private:
  void build();
  void restoreConfirmed();
  void nicknameConfirmed(std::string name);
  void avatarRestored() { refresh(Part::Avatar); }
  void nicknameChanged() { refresh(Part::Nickname); }
  void signatureChanged() { refresh(Part::Signature); }
  host::WidgetPtr nickname_, signature_;
  bool built_ = false;
};

class CropScreen : public ScreenOf<CropScreen, layouts::ziliao_shangchuan> {
 public:
  using ScreenOf::ScreenOf;
  static void bind(Binder<CropScreen, Layout>& b);
  void onOpen(const std::string& path);
  void onOk(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
};

class QrScreen : public ScreenOf<QrScreen, layouts::erweima> {
 public:
  using ScreenOf::ScreenOf;
  static void bind(Binder<QrScreen, Layout>& b);
  // `openErWeiMaForm(picture, link)`.
  void onOpen(const std::string& picture, const std::string& link);
  void onClose(host::WidgetEvent ev);
};

// The avatar upload from the picker to the server's answer; holds the cropper from its first
// use until it is released.
class AvatarUpload {
 public:
  static constexpr int kAndroid = 2;
  explicit AvatarUpload(Client& client) : client_(client) {}

  // `ziliao_shangchuan_openFormMain`: the picker on the platform that has one, else the
  // built-in picture.
  void ziliao_shangchuan_openFormMain();
  // The host entry "openPicFileDialog": the crop screen on the picture.
  void ziliao_shanchuan_openPicFileDialog(const std::string& path);
  // `zilaoshangchuan_Ok`: saves the selection under the server's name and posts it.
  void zilaoshangchuan_Ok();
  // The host entry "uploadSucessNotice": the server is told the posted name.
  void ziliao_uploadSucessNotice();
  // `ziliao_shanchuan_close`.
  void ziliao_shanchuan_close();

 private:
  void release();
  void uploaded();
  Client& client_;
  host::WidgetPtr cropper_;
};

}  // namespace pilgrim::playerinfo
