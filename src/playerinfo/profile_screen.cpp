/*
 * Shows the player's own profile, lets the avatar, nickname and signature be changed, and shows
 * the QR picture. The profile draws from the record that ChakanHandle keeps and draws again when
 * that handler reports a profile change; edits go back through xiugaiziliao with 0 for the avatar,
 * 1 for the nickname and 2 for the signature. A new avatar takes a longer way through
 * AvatarUpload: pick, crop, save, upload, tell the server the name, then open the profile again.
 * The crop screen only passes its buttons on, because AvatarUpload owns the cropper.
 */
#include "playerinfo/profile_screen.h"

#include <utility>

#include "core/client.h"
#include "framework/effects/picture_service.h"
#include "framework/feature_hooks.h"
#include "framework/screens.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"
#include "recharge/gift_code.h"
#include "kit/hero.h"

namespace pilgrim::playerinfo {

namespace {

using P = layouts::ziliao_main;
using Cr = layouts::ziliao_shangchuan;
using Q = layouts::erweima;

constexpr int kSchoolProp = 1;
constexpr int kConfirmSize = 25;
constexpr const char* kFont = "Arial";
constexpr float kNicknameSize = 18;
constexpr float kSignatureSize = 20;
constexpr const char* kNotice = "img/gerenziliaoggt.jpg";
// The picture a platform without a picker crops: a packaged file, by the host's own path.
constexpr const char* kBuiltInPicture = "img/fmdenglu.jpg";

ChakanHandle& handle(Client& c) { return c.get<ChakanHandle>(); }

// The default pictures have negative names built from the school: school 0 gives "-1.png", school
// 2 gives "-3.png". A hero without the property counts as school 0.
std::string defaultAvatar(Client& c) {
  const std::int64_t school = c.host().game().getGameHero().getPropValue(kSchoolProp).value_or(0);
  return std::to_string(-(school + 1)) + ".png";
}

// Lays a text field over the whole of `area`, centred in it, with at most `chars` characters.
// Returns null when the host makes no field, so the users of nickname_ and signature_ test them
// first.
host::WidgetPtr makeField(Client& c, host::Widget& form, host::Widget& area, float size, int chars,
                          int tag, bool centred) {
  auto field = c.host().factory().createMultiLineTextInput("", kFont, size);
  if (!field) return nullptr;
  const host::Size s = area.getContentSize();
  field->setContentSize(s);
  field->setInputArea(s);
  field->setCharLimit(chars);
  if (centred) field->setHorizontalAlignment(1);
  field->setAnchorPoint({0.5f, 0.5f});
  field->setPosition({s.width / 2, s.height / 2});
  field->setTag(tag);
  area.addChild(field, 1);
  // Found by its tag like the layout's own widgets.
  form.updateTagMap(tag, field);
  return field;
}

}  // namespace

// ============================================================================ the profile

void ProfileScreen::bind(Binder<ProfileScreen, Layout>& b) {
  b.touch(P::KXWidget17, TouchEvent::UpInside, "ziliao_main_KXWidget17_Event_TouchUpInside",
          &ProfileScreen::onAvatar);
  b.touch(P::KXWidget181, TouchEvent::UpInside, "ziliao_main_KXWidget181_Event_TouchUpInside",
          &ProfileScreen::onRestore);
  b.touch(P::KXWidget25, TouchEvent::UpInside, "ziliao_main_KXWidget25_Event_TouchUpInside",
          &ProfileScreen::onNickname);
  b.touch(P::KXWidget53, TouchEvent::UpInside, "ziliao_main_KXWidget53_Event_TouchUpInside",
          &ProfileScreen::onSignature);
  b.touch(P::KXWidget105, TouchEvent::UpInside, "ziliao_main_KXWidget105_Event_TouchUpInside",
          &ProfileScreen::onQr);
  b.touch(P::KXWidget103, TouchEvent::UpInside, "ziliao_main_KXWidget103_Event_TouchUpInside",
          &ProfileScreen::onGiftCode);
  b.touch(P::KXWidget15, TouchEvent::UpInside, "close", &ProfileScreen::onClose);
}

void ProfileScreen::ziliao_main_Open(Client& client) { open(client); }

void ProfileScreen::onOpen() {
  // Opening an instance that is already built only refreshes it. A second build would add another
  // pair of text fields and move the gift button down again.
  if (!built_) build();
  refresh(Part::All);
}

void ProfileScreen::build() {
  built_ = true;
  Client& c = client();
  // The button shows only when the flag is exactly 1; onQr tests the same flag again before it
  // opens the picture.
  w(P::KXWidget105)->setVisible(handle(c).myInfo().haserweima == 1);
  for (auto hidden : {P::KXWidget106, P::KXWidget32, P::KXWidget55, P::KXWidget57}) {
    w(hidden)->setVisible(false);
  }
  auto notice = w(P::KXWidget321);
  if (auto picture = c.host().factory().createSprite(c.host().extension().getFilePath(kNotice))) {
    picture->setScale(0.8f);
    picture->setPosition({30, 70});
    notice->addChild(picture, 0);
  }
  auto gift = w(P::KXWidget103);
  // The shift counts from the present position, from y 300 to y 170 for instance, so it must run
  // once per screen.
  gift->setPosition({gift->getPosition().x, gift->getPosition().y - 130});
  nickname_ = makeField(c, *form, *w(P::KXWidget244), kNicknameSize, kNicknameChars, kNicknameTag,
                        true);
  signature_ = makeField(c, *form, *w(P::KXWidget246), kSignatureSize, kSignatureChars,
                         kSignatureTag, false);
  // Comes last, so that the text fields are in place before the first change can reach redraw.
  follow(handle(c).changes);
}

void ProfileScreen::redraw(const ChakanChange& what) {
  if (what == ChakanChange::Profile) refresh(Part::All);
}

// Draws the part asked for; the invitation code and the VIP badge are drawn whichever part it is.
// Drawing the nickname or signature puts the stored text back into the field, over anything typed
// there and not yet sent.
void ProfileScreen::refresh(Part part) {
  Client& c = client();
  const MyInfo& my = handle(c).myInfo();
  // Without a picture name the avatar stays as it was.
  if ((part == Part::Avatar || part == Part::All) && my.pnpath) {
    c.get<UpLoadManager>().addNodePic(*my.pnpath, w(P::KXWidget18).ptr(), std::string(P::name));
  }
  if ((part == Part::Nickname || part == Part::All) && nickname_) {
    nickname_->setString(c.host().game().getGameHero().chName());
  }
  if ((part == Part::Signature || part == Part::All) && signature_) signature_->setString(my.sign);
  w(P::KXLabel107)->setString(my.yaoqingma);
  const std::int64_t vip = kit::Hero(c).vip();
  // VIP 3 gets picture 125 and the label "3"; VIP 0 gets picture 126 and an empty label.
  lists::setPicture(w(P::KXWidget17).get(), "ui", vip > 0 ? 125 : 126);
  w(P::KXBMPLabel403)->setString(vip > 0 ? std::to_string(vip) : "");
}

void ProfileScreen::onAvatar(host::WidgetEvent) {
  client().get<AvatarUpload>().ziliao_shangchuan_openFormMain();
}

void ProfileScreen::onRestore(host::WidgetEvent) {
  Client& c = client();
  const std::string name = defaultAvatar(c);
  // An avatar name that is not set equals no string, so in that case the question is still asked.
  if (handle(c).myInfo().pnpath == name) return;
  c.get<Dialogs>().popMakeSureForm(richtext::paragraph({{"确认恢复默认头像么？", kConfirmSize}}),
                                   whileOpen(&ProfileScreen::restoreConfirmed));
}

void ProfileScreen::restoreConfirmed() {
  Client& c = client();
  // The name is stored first because the request below is given no text, unlike those for the
  // nickname and the signature.
  handle(c).setAvatar(defaultAvatar(c));
  handle(c).xiugaiziliao(self(), whileOpen(&ProfileScreen::avatarRestored), 0);
}

// The unchanged name is refused before the empty one. A missing field reads as empty text and so
// ends in one of the two hints, with nothing sent.
void ProfileScreen::onNickname(host::WidgetEvent) {
  Client& c = client();
  const std::string typed = nickname_ ? nickname_->getString() : "";
  if (typed == c.host().game().getGameHero().chName()) {
    c.get<FeatureHooks>().showFloat("请先点击左侧修改玩家昵称");
    return;
  }
  if (typed.empty()) {
    c.get<FeatureHooks>().showFloat("昵称输入不合法");
    return;
  }
  const auto& price = handle(c).myInfo().xgncgold;
  // With a price of 100 the text reads "是否花费100元宝修改昵称？"; with no price known the number is simply
  // left out.
  const std::string text = "是否花费" + (price ? std::to_string(*price) : std::string()) + "元宝修改昵称？";
  // The typed name is bound into the callback, so what is sent is the text tested here, even if
  // the field changes while the question stands.
  c.get<Dialogs>().popMakeSureForm(richtext::paragraph({{text, kConfirmSize}}),
                                   whileOpen(&ProfileScreen::nicknameConfirmed, typed));
}

void ProfileScreen::nicknameConfirmed(std::string name) {
  handle(client()).xiugaiziliao(self(), whileOpen(&ProfileScreen::nicknameChanged), 1, name);
}

// Sent at once, with no price and no question. An empty text passes when the stored signature is
// not empty, which is how a signature is cleared.
void ProfileScreen::onSignature(host::WidgetEvent) {
  Client& c = client();
  if (!signature_) {
    c.get<FeatureHooks>().showFloat("签名输入不合法");
    return;
  }
  const std::string typed = signature_->getString();
  if (typed == handle(c).myInfo().sign) {
    c.get<FeatureHooks>().showFloat("请先点击右侧修改玩家签名");
    return;
  }
  handle(c).xiugaiziliao(self(), whileOpen(&ProfileScreen::signatureChanged), 2, typed);
}

void ProfileScreen::onQr(host::WidgetEvent) {
  Client& c = client();
  const MyInfo& my = handle(c).myInfo();
  if (my.haserweima != 1) {
    c.get<FeatureHooks>().showFloat("该功能暂未开放");
    return;
  }
  QrScreen::open(c, my.erweimapic, my.erweimaurl);
}

void ProfileScreen::onGiftCode(host::WidgetEvent) { recharge::openGiftCode(client()); }

void ProfileScreen::onClose(host::WidgetEvent) { close(); }

// ============================================================================ the QR picture

void QrScreen::bind(Binder<QrScreen, Layout>& b) {
  b.touch(Q::KXWidget51, TouchEvent::UpInside, "close", &QrScreen::onClose);
}

// When the name is turned down the screen stays open without a picture, and the log tells why.
void QrScreen::onOpen(const std::string& picture, const std::string& link) {
  // The name is the server's: only a plain file name is looked up or fetched.
  if (!isPlainPictureName(picture)) {
    client().log().line("QR picture: \"" + picture + "\" is not a plain file name; not fetched");
    return;
  }
  client().get<UpLoadManager>().addNodePic(picture, w(Q::KXWidget145).ptr(), std::string(Q::name),
                                           false, link);
}

void QrScreen::onClose(host::WidgetEvent) { close(); }

// ============================================================================ the avatar upload

void CropScreen::bind(Binder<CropScreen, Layout>& b) {
  b.touch(Cr::KXWidget140, TouchEvent::UpInside, "zilaoshangchuan_Ok", &CropScreen::onOk);
  b.touch(Cr::KXWidget141, TouchEvent::UpInside, "ziliao_shanchuan_close", &CropScreen::onClose);
}

// The path is not needed here: AvatarUpload puts the cropper into the screen after it has opened
// and loads the picture itself.
void CropScreen::onOpen(const std::string&) {}

void CropScreen::onOk(host::WidgetEvent) { client().get<AvatarUpload>().zilaoshangchuan_Ok(); }

void CropScreen::onClose(host::WidgetEvent) {
  client().get<AvatarUpload>().ziliao_shanchuan_close();
}

// On Android this only opens the system's file dialog and ends; elsewhere the packaged picture
// goes straight to the crop screen.
void AvatarUpload::ziliao_shangchuan_openFormMain() {
  auto& ext = client_.host().extension();
  if (ext.getTargetPlatform() == kAndroid) {
    ext.OpenImgFileDialog();
    return;
  }
  ziliao_shanchuan_openPicFileDialog(ext.getFilePath(kBuiltInPicture));
}

void AvatarUpload::ziliao_shanchuan_openPicFileDialog(const std::string& path) {
  auto screen = CropScreen::open(client_, path);
  if (!screen) return;
  auto& cropper = client_.host().faceHeadModify();
  // One cropper serves successive crop screens; it is fetched again only after release has dropped
  // it.
  if (!cropper_) cropper_ = cropper.getInstance();
  if (!cropper_) return;
  // Shown before elsewhere: it moves here, not freed.
  if (auto* parent = cropper_->getParent()) parent->removeChild(*cropper_);
  auto area = screen->w(Cr::KXWidget129);
  area->addChild(cropper_, -1);
  // The picture is fitted to the size of the crop area. If it cannot be opened, the cropper is
  // given back and the screen closes.
  if (!cropper.openFileDialog(path, area->getContentSize())) {
    release();
    screen->close();
  }
}

// Saves the selected rectangle under the name the server gave and uploads the saved file. The crop
// screen stays open meanwhile; uploaded closes it.
void AvatarUpload::zilaoshangchuan_Ok() {
  const auto& name = client_.get<ChakanHandle>().myInfo().npnpath;
  // Without the server's name for it there is nothing to save the picture as.
  if (!name) return;
  client_.log().line("picsaveCallBack__picname" + *name);
  const std::string saved = client_.host().faceHeadModify().saveCurSelRect(*name);
  client_.host().upload().postfile(saved);
}

// The uploaded file alone does not finish the change: the server is told its name, and uploaded
// runs when that request completes.
void AvatarUpload::ziliao_uploadSucessNotice() {
  Client* c = &client_;
  client_.get<ChakanHandle>().sendUploadedName([c] { c->get<AvatarUpload>().uploaded(); });
}

void AvatarUpload::uploaded() {
  auto screen = CropScreen::find(client_);
  // If the player has closed the crop screen in the meantime, the profile is not brought up again.
  if (!screen) return;
  release();
  screen->close();
  ProfileScreen::ziliao_main_Open(client_);
}

// The cropper is released even when no crop screen is found.
void AvatarUpload::ziliao_shanchuan_close() {
  release();
  if (auto screen = CropScreen::find(client_)) screen->close();
}

// May be called repeatedly: the host's instance is released only while one is held, and clearing
// cropper_ makes the next opening fetch a new one.
void AvatarUpload::release() {
  if (!cropper_) return;
  client_.host().faceHeadModify().releaseInstance();
  cropper_.reset();
}

}  // namespace pilgrim::playerinfo
