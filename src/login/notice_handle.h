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

#include "core/proxy.h"
#include "framework/screen_base.h"
#include "layouts/qiecuoyaoqing.h"
#include "host/value.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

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

// The duel invitation popup (`qiecuoyaoqing`); the guild and marriage popups have the same
// fields in their own subsystems. It is not a screen of the open-screen registry: it slides in
// over whatever is open and leaves on its own.
class InvitePopup : public ScreenOf<InvitePopup, layouts::qiecuoyaoqing> {
 public:
  using ScreenOf::ScreenOf;

  static void bind(Binder<InvitePopup, Layout>& b);

  // Fills a new popup with its invitation.
  void onOpen(const InvitePtr& record);
  // Slides back above the top edge and closes, once: the 15 s mark, an answer's completion and a
  // second answer all ask for it. The handler then forgets the popup and its invitation.
  void slideOut();
  const InvitePtr& invitation() const { return yaoq; }

 private:
  host::Size size;
  host::Point ccp1, ccp2;  // hidden (above the top edge) and shown positions
  InvitePtr yaoq;
  bool closing = false;

  void onAccept(host::WidgetEvent) { answer(0); }
  void onDecline(host::WidgetEvent) { answer(1); }
  void answer(int choice);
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
  // A popup that slid out: it and its invitation are dropped.
  void forget(const InvitePopupPtr& popup);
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
  const std::vector<InvitePopupPtr>& inviteroll_f() const { return inviteroll_f_; }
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
  void hold(const BannerPtr& banner);
  void removeBanner(int q, const BannerPtr& banner);
  void endPump(int q);
  bool scripted() const;
  int gameState() const;

  Client& client_;
  std::vector<InvitePtr> inviteroll_data_;
  std::vector<InvitePopupPtr> inviteroll_f_;
  std::deque<NoticeRecord> queue_[2];   // 0 top, 1 centre
  std::vector<BannerPtr> shown_[2];
  std::optional<int> pump_[2];
};

}  // namespace login
}  // namespace pilgrim
