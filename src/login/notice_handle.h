// The notice handler (`noticeHandle`): invitations from other players become popups that slide
// in from the top edge and wait 15 s for an answer; server notices become banners, a text that
// scrolls across a bar near the top or one that pops up in the centre; a flower gift becomes the
// host's flower animation. It also sends the duel invitation, the answer to an invitation and
// the flower gift.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/client.h"
#include "core/proxy.h"
#include "core/system.h"
#include "core/treller.h"
#include "framework/openers.h"
#include "framework/screen_base.h"
#include "framework/screens.h"
#include "framework/widgets/actions.h"
#include "layouts/qiecuoyaoqing.h"
#include "host/value.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

namespace openers {
// The toasts of invitations that other features show, each on the invitation the notice handler
// holds as pending (`NoticeHandle::pendingInvite`): the guild's (the guild registers it) and the
// marriage's, for a proposal or a couple-dungeon invitation (the marriage registers it).
inline constexpr OpenerName<> bangpai_yaoqing_Open{"bangpai_yaoqing_Open"};
inline constexpr OpenerName<> jh_06_Open{"jh_06_Open"};
}  // namespace openers

namespace login {

// One received invitation.
struct InviteRecord {
  int types = 0;  // 0 duel, 1 guild, 2 marriage proposal, 3 couple dungeon
  std::string name;
  int jingjie = 1;  // the inviter's realm plus 1
  int namecolor = 0xFFFFFF;
  std::string faction;  // kind 1
  int level = 0;        // kind 1
};
using InvitePtr = std::shared_ptr<InviteRecord>;

// A server notice.
struct NoticeRecord {
  int types = 0;  // 0 top banner, 1 centre banner
  std::string desc;  // rich-text markup
  int tujing = 0;    // route, 0 none
  int entryid = 0;   // quick-entry id, 0 or below: none
  List canshu;       // the link's values
};

class NoticeHandle;

// The base of an invitation toast `Self` of layout `L` (the duel's here, the guild's in its own
// feature). A toast is not a screen of the open-screen registry: it slides in from the top edge
// over whatever is open, waits 15 s for an answer and leaves on its own. The class fills its own
// labels between `place` and `slideIn`, and its accept and decline buttons call `answer`.
template <class Self, class L>
class InviteToastOf : public ScreenOf<Self, L> {
 public:
  using ScreenOf<Self, L>::ScreenOf;

  // Slides back above the top edge and closes, once: the 15 s mark, an answer's completion and a
  // second answer all ask for it. The notice handler then forgets the toast and its invitation.
  void slideOut();
  const InvitePtr& invitation() const { return yaoq; }

 protected:
  // Puts the toast on the UI root at its start point above the screen, keeps its invitation and
  // raises the top banners above it.
  void place(const InvitePtr& record);
  // Starts the 15 s wait and the slide in.
  void slideIn();
  // Answers the invitation (`manageinvite` with the toast's kind); the completion closes it.
  void answer(int choice);

 private:
  host::Size size;
  host::Point ccp1, ccp2;  // hidden (above the top edge) and shown positions
  InvitePtr yaoq;
  bool closing = false;
};

// The duel invitation popup (`qiecuoyaoqing`).
class InvitePopup : public InviteToastOf<InvitePopup, layouts::qiecuoyaoqing> {
 public:
  using InviteToastOf::InviteToastOf;

  static void bind(Binder<InvitePopup, Layout>& b);

  // Fills a new popup with its invitation.
  void onOpen(const InvitePtr& record);

 private:
  void onAccept(host::WidgetEvent) { answer(0); }
  void onDecline(host::WidgetEvent) { answer(1); }
};
using InvitePopupPtr = std::shared_ptr<InvitePopup>;

// A banner on screen.
struct Banner {
  host::WidgetPtr form;
  host::WidgetPtr Widget;      // text holder
  host::WidgetPtr ScrollView;  // top only
  host::WidgetPtr Widget2;     // top only: the bar
  host::WidgetPtr Skele;       // top only: the frame's skeletal animation
  double skeletime = 0;
  double delaytime = 0;
  host::Size widgetSize;
  host::WidgetPtr roll;  // the rendered text
  host::Size rollsize;
  host::Size formsize;
  bool cannext = false;  // centre only: a waiting record may replace the text
  NoticeRecord record;
};
using BannerPtr = std::shared_ptr<Banner>;

class NoticeHandle {
 public:
  explicit NoticeHandle(Client& client);
  ~NoticeHandle();

  // ----- pushes
  void getmsgData();
  void getnoticeData();
  void AnimationFlowers();

  // ----- requests
  void qiecuoyaoqing(std::function<void()> callback, std::int64_t playerId);
  void sendFlowers(std::function<void()> callback, std::int64_t playerId, std::int64_t count);
  void manageinvite(std::function<void()> callback, const std::string& name, int kind, int choice);

  // ----- invitations
  InvitePopupPtr qiecuoyaoqing_Open(const InvitePtr& record);
  // Opens toast T (an `InviteToastOf`) for an invitation: made and bound as a screen is, but not
  // registered as one, with no sound or effect; `onOpen(record)` fills it. Null when its layout
  // cannot be made or lacks a widget.
  template <class T>
  std::shared_ptr<T> openToast(const InvitePtr& record);
  // The invitation the last invitation push brought, which the toast its kind opens shows; none
  // before the first push and after `clear`.
  const InvitePtr& pendingInvite() const { return pending_; }
  // A toast that slid out: it and its invitation are dropped.
  void forget(const Proxy& toast, const InvitePtr& invitation);
  void FormMoveAction(const host::WidgetPtr& form, host::Point from, host::Point to,
                      std::function<void()> done = {});
  void clear();

  // ----- banners
  void noticeRoll_main(NoticeRecord record);
  void noticeRoll_main_text(const std::string& text);
  void ExitGame_RollNotice(std::optional<int> flag);
  void sendmsgorquickentry(const NoticeRecord* record);
  void sendmsg(int route);

  const std::vector<InvitePtr>& inviteroll_data() const { return inviteroll_data_; }
  // The toasts on screen, which take the touches that fall inside them.
  const std::vector<ProxyPtr>& inviteroll_f() const { return inviteroll_f_; }
  const std::deque<NoticeRecord>& noticeroll_data() const { return queue_[0]; }
  const std::deque<NoticeRecord>& noticeroll_data2() const { return queue_[1]; }
  const std::vector<BannerPtr>& noticeroll_widget() const { return shown_[0]; }
  const std::vector<BannerPtr>& noticeroll_widget2() const { return shown_[1]; }
  std::optional<int> noticeEntryId(int queue) const { return pump_[queue]; }

 private:
  void pumpStep(int q);
  void showRecord(int q);
  void build(int q, const BannerPtr& banner, bool replacement);
  void startScroll(const BannerPtr& banner);
  // A centre banner's text held, then faded with its form, then off the layer.
  void hold(const std::weak_ptr<Banner>& banner, const host::WidgetPtr& roll,
            const host::WidgetPtr& form);
  void removeBanner(int q, const BannerPtr& banner);
  // The end of a banner's own sequence: off its list and the layer, or, once the list dropped
  // it, its form off the layer.
  void bannerDone(int q, const BannerPtr& banner, const host::WidgetPtr& form);
  void endPump(int q);
  ProxyPtr openToastForm(std::string_view layout, const std::function<ProxyPtr()>& make,
                         const std::function<bool(const host::Widget&)>& complete);
  bool scripted() const;
  int gameState() const;

  Client& client_;
  std::vector<InvitePtr> inviteroll_data_;
  std::vector<ProxyPtr> inviteroll_f_;
  // Every toast on the layer until it has slid out. `clear` empties the lists above but closes no
  // toast, so these keep each one answering and leaving at its 15 s mark.
  std::vector<ProxyPtr> onLayer_;
  InvitePtr pending_;
  std::deque<NoticeRecord> queue_[2];   // 0 top, 1 centre
  std::vector<BannerPtr> shown_[2];
  std::optional<int> pump_[2];
};

// ---------------------------------------------------------------- toasts

inline constexpr double kInviteWait = 15;  // an unanswered toast leaves after this

template <class T>
std::shared_ptr<T> NoticeHandle::openToast(const InvitePtr& record) {
  using L = typename T::Layout;
  Client* c = &client_;
  ProxyPtr proxy = openToastForm(
      L::name, [c]() -> ProxyPtr { return c->treller().template create_proxy_as<T>(*c); },
      [c](const host::Widget& form) {
        return formHasAll(*c, L::name, form, L::widgets, "the invitation is not shown");
      });
  auto toast = std::dynamic_pointer_cast<T>(proxy);
  if (!toast) return nullptr;
  inviteroll_f_.push_back(toast);
  // A toast whose form went with its layer (the host tore the layer down) is held no longer.
  std::erase_if(onLayer_, [](const ProxyPtr& p) { return !p->alive() || !p->form || !p->form->isLive(); });
  onLayer_.push_back(toast);
  toast->onOpen(record);
  return toast;
}

template <class Self, class L>
void InviteToastOf<Self, L>::place(const InvitePtr& record) {
  Client& c = this->client();
  auto& form = this->form;
  this->xmlName = std::string(L::name);
  if (auto layer = c.host().windows().getUiRoot()) layer->addChild(form);
  size = form->getContentSize();
  const float x = (1280 - size.width) / 2;
  ccp1 = {x, 720};
  ccp2 = {x, 720 - size.height + 2};
  yaoq = record;
  c.template get<Screens>().formToTop();
}

template <class Self, class L>
void InviteToastOf<Self, L>::slideIn() {
  Client& c = this->client();
  std::weak_ptr<Self> weak = this->self();
  this->form->runAction(actions::sequence({actions::delay(kInviteWait), actions::call(c.guard(), [weak] {
                                             if (auto s = weak.lock()) s->slideOut();
                                           })}));
  c.template get<NoticeHandle>().FormMoveAction(this->form, ccp1, ccp2);
}

template <class Self, class L>
void InviteToastOf<Self, L>::answer(int choice) {
  if (!yaoq) return;
  std::weak_ptr<Self> weak = this->self();
  auto closer = [weak] {
    if (auto s = weak.lock()) s->slideOut();
  };
  this->client().template get<NoticeHandle>().manageinvite(closer, yaoq->name, yaoq->types, choice);
}

template <class Self, class L>
void InviteToastOf<Self, L>::slideOut() {
  if (closing || !this->alive()) return;
  closing = true;
  Client* c = &this->client();
  std::weak_ptr<Self> weak = this->self();
  auto done = [c, weak] {
    auto p = weak.lock();
    if (!p) return;
    c->get<NoticeHandle>().forget(*p, p->invitation());
    c->system().closeForm(p.get());
    c->treller().forget(*p);
    p->wipe();
  };
  // The toast's own 15 s sequence must not run again after the slide out.
  this->form->stopAllActions();
  c->get<NoticeHandle>().FormMoveAction(this->form, ccp2, ccp1, done);
}

}  // namespace login
}  // namespace pilgrim
