/*
 * Turns server pushes into invitation toasts, banners and flower effects, and sends the player's
 * requests and answers. Notices wait in two queues, one for the scrolling top banner and one for
 * the centre banner, and a countdown per queue, its pump, takes them out. The pump shows a record
 * when no banner of its kind is up, lets a centre banner change its text once it has been readable
 * for a while, and ends when its queue is empty. A shown banner lives on through its own actions
 * until bannerDone removes it. These actions also reach the form directly, because leaving the
 * game drops the banner records but not the forms.
 */
#include "login/notice_handle.h"
#include "login/install.h"

#include "framework/audio_player.h"
#include "core/startup.h"
#include "core/client.h"
#include "framework/constants.h"
#include "framework/countdown.h"
#include "framework/feature_hooks.h"
#include "framework/screen_binding.h"
#include "framework/screens.h"
#include "layouts/zhujiemiantishi.h"
#include "layouts/zhujiemiantishi2.h"
#include "framework/screen_registry.h"
#include "framework/effects/globle_manager.h"
#include "core/system.h"
#include "framework/widgets/richtext.h"
#include "framework/formats.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "login/requests.h"
#include "network/codes.h"
#include "network/push_reader.h"
#include "network/response_service.h"

namespace pilgrim::login {

namespace {

// Index queue_, shown_ and pump_, so the two kinds of banner never mix.
constexpr int kTop = 0, kCentre = 1;
using Top = layouts::zhujiemiantishi;
using Centre = layouts::zhujiemiantishi2;
// Tag of the centre text's waiting sequence, by which pumpStep can stop it.
constexpr int kHoldTag = -1001;
constexpr double kSlide = 0.2;
constexpr int kInviteSound = 19;
// Far wider than the 1280 of the layout, so a long notice is not held to the width of the screen.
constexpr float kTextWidthLimit = 5000;
constexpr int kCentreZOrder = -1223333;
// Negative, so the frame is drawn behind the banner's text.
constexpr int kFrameZOrder = -201;

int realmColor(int jingjie) {
  // Row 0, negative numbers and numbers past the end of the table take the colour of row 1.
  const bool row = jingjie >= 1 && jingjie < static_cast<int>(ROLE_REALM_T.size());
  return ROLE_REALM_T[static_cast<std::size_t>(row ? jingjie : 1)].nameColor;
}

}  // namespace


NoticeHandle::NoticeHandle(Client& client) : client_(client) {}
NoticeHandle::~NoticeHandle() = default;

bool NoticeHandle::scripted() const { return client_.host().extension().isScriptEnable(); }
int NoticeHandle::gameState() const { return client_.host().game().getState(); }

// ---------------------------------------------------------------- pushes

void NoticeHandle::getmsgData() {
  PushReader r(client_.host().network());
  auto rec = std::make_shared<InviteRecord>();
  rec->types = static_cast<int>(r.b());
  // Checked before the rest is read, since the kind decides which fields follow.
  if (rec->types < 0 || rec->types > 3) {
    client_.log().formatLog("invitation of unknown kind %d ignored", rec->types);
    return;
  }
  rec->name = r.s();
  // The push counts realms from 0 and the colour table is used from 1, so a byte of 4 becomes
  // realm 5.
  rec->jingjie = static_cast<int>(r.b()) + 1;
  if (rec->types == 1) {
    rec->faction = r.s();
    rec->level = static_cast<int>(r.b());
  }
  // One test after the last read covers the fields above. Nothing has been stored yet, so a short
  // push leaves no trace but the log line.
  if (r.exhausted()) {
    client_.log().line("invitation push is short; ignored");
    return;
  }
  rec->namecolor = realmColor(rec->jingjie);
  // The invitation is stored before the state is tested, so it is kept even when no toast may open
  // now. It leaves the list through forget or clear.
  inviteroll_data_.push_back(rec);
  pending_ = rec;
  if (gameState() != SCRIPT_GAME_STATE_RUN || scripted()) return;
  client_.get<AudioPlayer>().playId(kInviteSound);
  switch (rec->types) {
    case 0:
      qiecuoyaoqing_Open(rec);
      break;
    case 1:
      // This toast and the marriage one are opened by name through Openers and get no record
      // passed, unlike the sparring toast above.
      if (!client_.get<Openers>().openIfBuilt(openers::bangpai_yaoqing_Open)) {
        client_.log().line("guild invitation not shown: no guild toast is installed");
      }
      break;
    // Kinds 2 and 3 both arrive here; other kinds were turned away at the top.
    default:
      if (!client_.get<Openers>().openIfBuilt(openers::jh_06_Open)) {
        client_.log().line("marriage invitation not shown: no marriage toast is installed");
      }
      break;
  }
}

void NoticeHandle::getnoticeData() {
  PushReader r(client_.host().network());
  NoticeRecord rec;
  rec.types = static_cast<int>(r.b());
  rec.desc = r.w();
  rec.tujing = static_cast<int>(r.h());
  rec.entryid = static_cast<int>(r.b());
  // The text names the values that follow: each field letter reads one value into canshu, while
  // other characters are passed over without reading. Two field letters therefore give two values,
  // in the order of the letters.
  const std::string format = r.s();
  for (char letter : format) {
    if (PushReader::isFieldLetter(letter)) rec.canshu.push_back(r.field(letter));
  }
  if (r.exhausted()) {
    client_.log().line("notice push is short; dropped");
    return;
  }
  // Top notices are dropped on the cover and while a script runs; centre notices need the running
  // game and no script. Other types are dropped. A notice turned away here is not kept for later.
  if (rec.types == 0) {
    if (scripted() || gameState() == SCRIPT_GAME_GS_COVER) return;
  } else if (rec.types == 1) {
    if (gameState() != SCRIPT_GAME_STATE_RUN || scripted()) return;
  } else {
    return;
  }
  noticeRoll_main(std::move(rec));
}

void NoticeHandle::AnimationFlowers() {
  PushReader r(client_.host().network());
  auto count = r.i();
  if (r.exhausted()) {
    client_.log().line("flower push is short; ignored");
    return;
  }
  client_.host().extension().call("setRoleFlowers", {Value(count)});
}

// ---------------------------------------------------------------- requests

void NoticeHandle::qiecuoyaoqing(std::function<void()> callback, std::int64_t playerId) {
  // The request carries a 32-bit id, so the player id must fit in that. Kind 0 is the kind
  // getmsgData opens as a sparring invitation.
  client_.get<ResponseService>().send(
      requests::AllyInvite{.playerId = static_cast<std::int32_t>(playerId), .kind = 0},
      std::move(callback));
}

void NoticeHandle::sendFlowers(std::function<void()> callback, std::int64_t playerId,
                               std::int64_t count) {
  // The count travels in 16 bits, so callers must keep it at 32767 or below.
  client_.get<ResponseService>().send(
      requests::SendFlower{.playerId = static_cast<std::int32_t>(playerId),
                           .count = static_cast<std::int16_t>(count)},
      std::move(callback));
}

void NoticeHandle::manageinvite(std::function<void()> callback, const std::string& name,
                                int kind, int choice) {
  // This pair sends no answer to the server. The callback runs first, at once, and then the jump
  // to the couple room closes other screens.
  if (kind == 3 && choice == 0) {
    if (callback) callback();
    client_.get<GlobleManager>().quickentry(nullptr, GlobleManager::JumpMode::CloseOthers,
                                            QuickEntryId::CoupleRoom);
    return;
  }
  client_.get<ResponseService>().send(
      requests::AnswerInvitation{.inviter = name,
                                 .kind = static_cast<std::uint8_t>(kind),
                                 .answer = static_cast<std::uint8_t>(choice)},
      std::move(callback));
}

// ---------------------------------------------------------------- invitations

void NoticeHandle::FormMoveAction(const host::WidgetPtr& form, host::Point from, host::Point to,
                                  std::function<void()> done) {
  if (!form) return;
  // The slide starts from where the form stands, so it is put at `from` first. `done`, when given,
  // runs after the 0.2 s of the slide.
  form->setPosition(from);
  std::vector<host::ActionPtr> steps{actions::moveTo(kSlide, to)};
  if (done) steps.push_back(actions::call(client_.guard(), std::move(done)));
  form->runAction(actions::sequence(std::move(steps)));
}

void InvitePopup::bind(Binder<InvitePopup, Layout>& b) {
  b.touch(Layout::KXWidget41, TouchEvent::UpInside, "qiecuoyaoqing_KXWidget41_Event_TouchUpInside",
          &InvitePopup::onAccept);
  b.touch(Layout::KXWidget42, TouchEvent::UpInside, "qiecuoyaoqing_KXWidget42_Event_TouchUpInside",
          &InvitePopup::onDecline);
}

void InvitePopup::onOpen(const InvitePtr& record) {
  place(record);
  WidgetRef name = w(Layout::KXLabel43);
  name->setString(record->name);
  name->setColor(formats::ConvertRGB(record->namecolor));
  w(Layout::KXLabel54)->setString("邀请您切磋");
  // Comes last, so the toast slides in with its name and text already written.
  slideIn();
}

InvitePopupPtr NoticeHandle::qiecuoyaoqing_Open(const InvitePtr& record) {
  return openToast<InvitePopup>(record);
}

ProxyPtr NoticeHandle::openToastForm(std::string_view layout,
                                     const std::function<ProxyPtr()>& make,
                                     const std::function<bool(const host::Widget&)>& complete) {
  // May be null when the layout has no catalogue entry; the form then opens without touch
  // handlers.
  const ScreenBinding* binding = client_.get<ScreenCatalogue>().find(layout);
  Client* c = &client_;
  auto proxy = client_.system().openForm(
      "xml/" + std::string(layout) + ".xml", make, [c, binding](Proxy& p) {
        if (binding && binding->registerScript) binding->registerScript(*c, p.form, p.shared_from_this());
      });
  // Callers get null both when the form could not be built and when it lacks a widget, so they
  // must test the result.
  if (!proxy || !proxy->form) return nullptr;
  // Checked once for every widget of its layout, so `w(X)` finds each one.
  if (!complete(*proxy->form)) {
    // openForm has already built the form, so an incomplete one has to be taken off here before it
    // is given up.
    proxy->form->removeFromParent();
    return nullptr;
  }
  return proxy;
}

void NoticeHandle::forget(const Proxy& toast, const InvitePtr& invitation) {
  // The invitation is matched by pointer and not by name, so a second one from the same player
  // stays. The toast is matched by address in both of its lists.
  std::erase(inviteroll_data_, invitation);
  std::erase_if(inviteroll_f_, [&](const ProxyPtr& p) { return p.get() == &toast; });
  std::erase_if(onLayer_, [&](const ProxyPtr& p) { return p.get() == &toast; });
}

void NoticeHandle::clear() {
  // Forgets invitations without closing toasts: onLayer_ is left as it is, and its entries leave
  // through forget.
  inviteroll_data_.clear();
  inviteroll_f_.clear();
  pending_.reset();
}

// ---------------------------------------------------------------- banners

void NoticeHandle::noticeRoll_main(NoticeRecord record) {
  const int q = record.types == 0 ? kTop : kCentre;
  queue_[q].push_back(std::move(record));
  // A running pump finds the new record by itself. Starting a second one would have two callbacks
  // emptying the same queue.
  if (pump_[q]) return;
  Client* c = &client_;
  pump_[q] = client_.get<Countdowns>().countDownStart(
      [c, q](double) {
        auto& self = c->get<NoticeHandle>();
        // The pump ends here even if the last banner is still up, since that one finishes by its
        // own actions. The next notice starts a new pump.
        if (self.queue_[q].empty()) {
          self.endPump(q);
          return;
        }
        self.pumpStep(q);
      },
      0.0);
}

void NoticeHandle::endPump(int q) {
  if (!pump_[q]) return;
  client_.get<Countdowns>().countDownEnd(*pump_[q]);
  // Emptying the entry is what lets noticeRoll_main start a pump again.
  pump_[q].reset();
}

void NoticeHandle::noticeRoll_main_text(const std::string& text) {
  NoticeRecord r;
  r.types = 0;
  // The host's text is plain: it goes into the span escaped, so it cannot end the value.
  r.desc = "<S s='20' t='" + richtext::escapeMarkup(text) + "'/>";
  // Goes straight to the queue, so the state tests of getnoticeData do not apply to text from the
  // host.
  noticeRoll_main(std::move(r));
}

void NoticeHandle::ExitGame_RollNotice(std::optional<int> flag) {
  // An empty flag is unequal to 1, so the reset that passes nullopt clears both kinds; with flag 1
  // the top banner and its queue are spared.
  if (flag != 1) {
    queue_[kTop].clear();
    // Releases the banner records only. The forms stay up until their own actions find the record
    // gone and take them off through bannerDone.
    shown_[kTop].clear();
    endPump(kTop);
  }
  queue_[kCentre].clear();
  shown_[kCentre].clear();
  endPump(kCentre);
}

void NoticeHandle::pumpStep(int q) {
  if (shown_[q].empty()) {
    showRecord(q);
    return;
  }
  auto& banner = shown_[q].front();
  // hold raises `cannext`, and only centre banners pass through it, so a top banner plays to its
  // end before the next record is shown.
  if (banner->cannext && !queue_[q].empty()) {
    banner->cannext = false;
    // The waiting sequence would otherwise go on to fade and remove the form that is about to show
    // the next text.
    if (banner->roll) banner->roll->stopActionByTag(kHoldTag);
    showRecord(q);
  }
}

// Needs a record in the queue, which the pump tests before each step. A centre banner already up
// is used again for the new text; in the other cases a new form is built.
void NoticeHandle::showRecord(int q) {
  auto& windows = client_.host().windows();
  auto layer = windows.getLayer(host::LayerId::Ui);
  BannerPtr banner;
  bool replacement = false;
  if (q == kTop) {
    banner = std::make_shared<Banner>();
    banner->form = makeForm(client_, Top::name);
    if (!banner->form) {
      // The record is thrown away with the failed form, or the pump would try the same one again
      // on its next run.
      queue_[q].pop_front();
      return;
    }
    layer->addChild(banner->form);
    windows.setTopWindow(*banner->form);
    windows.setTopMost(*banner->form, true);
    // An open map is raised after the banner, which puts it back on top.
    if (auto map = client_.get<ScreenRegistry>().find("ditu_main"); map && map->alive()) {
      windows.setTopWindow(*map->form);
      windows.setTopMost(*map->form, true);
    }
    banner->Widget = widgetIn(banner->form, Top::KXWidget22);
    banner->ScrollView = widgetIn(banner->form, Top::KXScrollView5);
    banner->Widget2 = widgetIn(banner->form, Top::KXWidget4);
    shown_[q].push_back(banner);
  } else if (!shown_[q].empty()) {
    banner = shown_[q].front();
    replacement = true;
  } else {
    banner = std::make_shared<Banner>();
    banner->form = makeForm(client_, Centre::name);
    if (!banner->form) {
      queue_[q].pop_front();
      return;
    }
    layer->addChild(banner->form, kCentreZOrder);
    banner->Widget = widgetIn(banner->form, Centre::KXWidget20);
    shown_[q].push_back(banner);
  }
  if (banner->Widget) banner->widgetSize = banner->Widget->getContentSize();
  // The new record is moved into the banner before the old text fades, so a tap during the fade
  // already follows the new notice.
  banner->record = std::move(queue_[q].front());
  queue_[q].pop_front();
  if (!replacement) {
    build(q, banner, false);
    return;
  }
  std::weak_ptr<Banner> weak = banner;
  std::weak_ptr<host::Widget> form = banner->form;
  Client* c = &client_;
  // Dropped while its old text fades (the game left), the banner leaves the layer instead.
  auto rebuild = actions::call(client_.guard(), [c, q, weak, form] {
    if (auto b = weak.lock()) {
      c->get<NoticeHandle>().build(q, b, true);
    } else {
      c->get<NoticeHandle>().bannerDone(q, nullptr, form.lock());
    }
  });
  if (banner->roll) {
    // The old text takes 0.5 s to fade and waits 0.5 s more before the new one is built in its
    // place.
    banner->roll->runAction(actions::sequence({actions::fadeTo(0.5, 0), actions::delay(0.5), rebuild}));
  } else {
    build(q, banner, true);
  }
}

void NoticeHandle::build(int q, const BannerPtr& banner, bool replacement) {
  // A form that left the scene meanwhile is not filled again.
  if (!banner->form || !banner->form->isLive() || !banner->Widget) return;
  if (banner->roll) {
    banner->roll->removeFromParent();
    banner->roll.reset();
  }
  auto rendered = richtext::creatTextPicInNode(client_, *banner->Widget, banner->record.desc,
                                               kTextWidthLimit, 0.5f, 0.5f);
  if (!rendered || !rendered->node) {
    // Without text the banner has no actions that would end it. Left in shown_, it would block its
    // queue, so it is removed at once.
    removeBanner(q, banner);
    return;
  }
  banner->roll = rendered->node;
  banner->rollsize = rendered->size;
  // A tap on one of the text's link spans follows the notice's link; a tap elsewhere on the
  // text follows nothing.
  Client* c = &client_;
  // The banner owns the text and the text owns this handler; a strong pointer here would close
  // that ring and keep them alive.
  std::weak_ptr<Banner> weak = banner;
  banner->roll->registerUnderLineSelectScriptHandler(c->guard().wrap(
      "a notice link", std::function<void(int)>([c, weak](int) {
        if (auto b = weak.lock()) c->get<NoticeHandle>().sendmsgorquickentry(&b->record);
      })));
  // Stays hidden until size and position are set, so it is not seen in the wrong place.
  banner->form->setVisible(false);

  const bool linked = banner->record.entryid > 0 || banner->record.tujing != 0;
  host::Size touch{0, 0};
  if (linked) {
    // With a Widget 800 wide and text 30 high, a linked top banner takes touches over 840 x 50.
    // The centre banner goes by the text's own width.
    touch = q == kTop ? host::Size{banner->widgetSize.width + 40, banner->rollsize.height + 20}
                      : host::Size{banner->rollsize.width, banner->rollsize.height + 20};
  }
  // Without a link the banner takes no room in the touch test: touches go to what lies below.
  banner->form->setContentSize(touch);
  banner->formsize = touch;
  banner->form->setAnchorPoint({0.5f, 0.5f});
  host::Size parent{1280, 720};
  if (auto p = banner->form->getParent()) parent = p->getContentSize();
  // Placed in proportion to the parent: on 1280 x 720 the top banner sits at (640, 600) and the
  // centre one at (640, 500); on 1600 x 900 they sit at (800, 750) and (800, 625).
  banner->form->setPosition(
      {parent.width * 640 / 1280, parent.height * (q == kTop ? 600.0f : 500.0f) / 720});

  if (q == kTop) {
    if (banner->Widget2) {
      auto s = banner->Widget2->getContentSize();
      // Also right without a link: with a touch size of 0 x 0, a part of 400 x 40 goes to (-200,
      // -20) and so still lies centred on the form's point.
      banner->Widget2->setPosition({touch.width / 2 - s.width / 2, touch.height / 2 - s.height / 2});
    }
    startScroll(banner);
    return;
  }
  {
    auto s = banner->widgetSize;
    banner->Widget->setPosition({touch.width / 2 - s.width / 2, touch.height / 2 - s.height / 2});
  }
  // The steps reach the text and the form by themselves, so a banner the list dropped (the game
  // left) still holds, fades and leaves the layer.
  std::weak_ptr<host::Widget> roll = banner->roll, form = banner->form;
  auto holdNext = actions::call(client_.guard(), [c, weak, roll, form] {
    c->get<NoticeHandle>().hold(weak, roll.lock(), form.lock());
  });
  if (!replacement) {
    // A new banner shrinks from double size into place in 0.2 s, and its holding time starts after
    // that.
    banner->form->setScale(2);
    banner->form->setVisible(true);
    banner->form->runAction(actions::sequence({actions::scaleTo(0.2, 1), holdNext}));
    return;
  }
  banner->form->setVisible(true);
  // A replacement leaves the form standing and fades in just the text.
  banner->roll->setOpacity(0);
  banner->roll->runAction(actions::sequence({actions::fadeTo(0.5, 255), actions::delay(0.5), holdNext}));
}

void NoticeHandle::startScroll(const BannerPtr& banner) {
  auto& anim = client_.host().skeletonPlayer();
  auto fs = banner->form->getContentSize();
  banner->Skele = anim.createInUI("gonggao", "animation", 0, 0, false);
  if (banner->Skele) {
    // Placed at the middle of the form, 226 higher. Without a frame, the scroll below runs with
    // the skeletime the banner already has.
    banner->Skele->setPosition({fs.width * 0.5f, fs.height * 0.5f + 226});
    banner->form->addChild(banner->Skele, kFrameZOrder);
    banner->skeletime = anim.getDuration(*banner->Skele);
  }
  float X = 0, W = 0;
  // Without a scroll view both values stay 0, and the text starts at x 0.
  if (banner->ScrollView) {
    X = banner->ScrollView->getPosition().x;
    W = banner->ScrollView->getContentSize().width;
  }
  const float w = banner->rollsize.width;
  const float startX = X + W, endX = X - w - 35;
  // The time grows with the text, so long and short notices pass at nearly the same pace. With X
  // 100, W 720 and w 360 the text runs from 820 to 100 - 360 - 35 = -295 in 1080 / 72 = 15 s.
  banner->delaytime = (W + w) / 72.0;
  banner->form->setVisible(true);
  // The text waits unseen for T, the length of the frame's animation, and is shown as its move
  // begins.
  banner->roll->setVisible(false);
  auto y = banner->roll->getPosition().y;
  banner->roll->setPosition({startX, y});
  Client* c = &client_;
  std::weak_ptr<Banner> weak = banner;
  std::weak_ptr<host::Widget> form = banner->form, skele = banner->Skele;
  const double T = banner->skeletime;
  // The sequence reaches the form and the frame by themselves: a banner dropped from the list
  // (the game left) still plays to its end and leaves the layer.
  banner->roll->runAction(actions::sequence(
      {actions::delay(T), actions::show(), actions::moveTo(banner->delaytime, {endX, y}), actions::call(client_.guard(), [c, skele, T] {
         // The frame is set to T again once the text has passed, and the delay after it gives it
         // the same length of time before the banner goes. With T = 1 and a move of 15 s the
         // banner lasts 17 s.
         if (auto s = skele.lock()) c->host().skeletonPlayer().setTime(*s, T, -1);
       }),
       actions::delay(T), actions::call(client_.guard(), [c, weak, form] {
         c->get<NoticeHandle>().bannerDone(kTop, weak.lock(), form.lock());
       })}));
}

void NoticeHandle::hold(const std::weak_ptr<Banner>& weak, const host::WidgetPtr& roll,
                        const host::WidgetPtr& shown) {
  // A text that is gone can carry no actions, so nothing is scheduled.
  if (!roll) return;
  Client* c = &client_;
  std::weak_ptr<host::Widget> form = shown;
  auto replaceable = actions::call(client_.guard(), [weak] {
    if (auto b = weak.lock()) b->cannext = true;
  });
  // The fade and the removal reach the form by themselves, as the top banner's do.
  auto fade = actions::call(client_.guard(), [weak, form] {
    // Ends the time for replacement. The fade runs on the form, outside the tagged sequence, so
    // pumpStep could not stop it and must not reuse this banner any more.
    if (auto b = weak.lock()) b->cannext = false;
    if (auto f = form.lock()) f->runAction(actions::fadeTo(0.5, 0));
  });
  auto remove = actions::call(client_.guard(), [c, weak, form] {
    c->get<NoticeHandle>().bannerDone(kCentre, weak.lock(), form.lock());
  });
  // The text stands for 3 s, may be replaced during the next 4 s, then fades for 0.5 s and is
  // removed, 7.5 s in all. The tag covers the whole sequence, so a replacement cancels what is
  // left of it.
  roll->runAction(actions::tagged(
      actions::sequence({actions::delay(3), replaceable, actions::delay(4), fade, actions::delay(0.5), remove}),
      kHoldTag));
}

void NoticeHandle::bannerDone(int q, const BannerPtr& banner, const host::WidgetPtr& form) {
  // A banner still on record goes through removeBanner, which frees its place for the next one. If
  // the record was dropped, the form is all that is left, and it is taken off directly.
  if (banner) {
    removeBanner(q, banner);
  } else if (form) {
    form->stopAllActions();
    form->removeFromParent();
  }
}

void NoticeHandle::removeBanner(int q, const BannerPtr& banner) {
  if (banner->form) {
    banner->form->stopAllActions();
    banner->form->removeFromParent();
  }
  // The pump shows a new record only when this list is empty or its banner may be replaced, so a
  // banner left here would hold up the queue. Callers pass a pointer of their own and not a
  // reference into the list, which this erase changes.
  std::erase(shown_[q], banner);
}

void NoticeHandle::sendmsgorquickentry(const NoticeRecord* record) {
  if (!record) return;
  // In a battle or while a script runs, the tap gives a short message instead of leaving the
  // scene.
  if (gameState() == SCRIPT_GAME_STATE_BATTLE || scripted()) {
    client_.get<FeatureHooks>().showFloat("特殊场景，不可点击");
    return;
  }
  // The entry goes before the route: a notice with both opens the entry and its route is not used.
  if (record->entryid > 0) {
    client_.get<GlobleManager>().quickentry(nullptr, GlobleManager::JumpMode::CloseOthers,
                                            QuickEntryId{record->entryid},
                                            record->canshu);
    return;
  }
  if (record->tujing != 0) sendmsg(record->tujing);
}

void NoticeHandle::sendmsg(int route) {
  // Routes name nothing the client can open: the tap is noted and goes no further.
  client_.log().formatLog("notice route %d has no destination", route);
}

// ---------------------------------------------------------------- module

void installNotices(Client& client) {
  client.install<NoticeHandle>();
  auto& screens = client.get<ScreenCatalogue>();
  screens.install<InvitePopup>();
  screens.form("zhujiemiantishi");
  screens.form("zhujiemiantishi2");
  Client* c = &client;
  auto& ops = client.ops();
  auto& hooks = client.get<FeatureHooks>();
  hooks.touchForms = [c] {
    auto& notices = c->get<NoticeHandle>();
    std::vector<host::WidgetPtr> out;
    // Missing forms go into the list as null, so whoever reads it has to skip them. Toasts come
    // first, then top banners, then centre banners.
    for (const auto& p : notices.inviteroll_f()) out.push_back(p ? p->form : nullptr);
    for (const auto& b : notices.noticeroll_widget()) out.push_back(b ? b->form : nullptr);
    for (const auto& b : notices.noticeroll_widget2()) out.push_back(b ? b->form : nullptr);
    return out;
  };
  auto& resets = client.get<Resets>();
  // Passes no flag, so both kinds of banner and both pumps are dropped; the invitations have a
  // reset step of their own below.
  resets.add(Reset::Screens, 4, [c] { c->get<NoticeHandle>().ExitGame_RollNotice(std::nullopt); });
  resets.add(Reset::Screens, 8, [c] { c->get<NoticeHandle>().clear(); });
  ops.bind("noticeHandle.getmsgData", &NoticeHandle::getmsgData);
  ops.bind("noticeHandle.getnoticeData", &NoticeHandle::getnoticeData);
  ops.bind("noticeHandle.AnimationFlowers", &NoticeHandle::AnimationFlowers);
  client.get<HostEntries>().bind("noticeRoll_main_text", &NoticeHandle::noticeRoll_main_text);
  // New screens open below the first top banner.
  hooks.topBanner = [c]() -> host::WidgetPtr {
    const auto& banners = c->get<NoticeHandle>().noticeroll_widget();
    // Gives null when no top banner is up, which callers must expect.
    return banners.empty() || !banners.front() ? nullptr : banners.front()->form;
  };
}

}  // namespace pilgrim::login
