// The own guild: the my-guild page (`bangpai_wdbp`, the guild window's first tab) with its six
// event rows, the upgrade popup (`bangpai_shengji`), the notice editor (`bangpai_xiugaigonggao`),
// leaving the guild, and the countdown that the war, challenge and boss views show
// (`Faction_bangzhan_CDtime`).
//
// Only the notice button looks at the player's position; the upgrade and leave buttons and the
// events are offered to every member, and the server refuses what a member may not do.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/proxy.h"
#include "framework/effects/effects.h"
#include "framework/screen_base.h"
#include "guild/faction_handle.h"
#include "guild/guild_window.h"
#include "host/widget.h"
#include "layouts/bangpai_liebiao3.h"
#include "layouts/bangpai_shengji.h"
#include "layouts/bangpai_wdbp.h"
#include "layouts/bangpai_xiugaigonggao.h"

namespace pilgrim {
class Client;
}

namespace pilgrim::guild {

// The notice's most characters.
inline constexpr int kNoticeLimit = 50;

// `Faction_bangzhan_CDtime`: shows `seconds` as hh:mm:ss in `label` at once and counts it down
// every second on `countdown` (one of the guild window's two, ending what it ran). The label
// shows 00:00:00 for one tick before the countdown ends: it ends when the time left has dropped
// below zero. It ends with the window too.
void Faction_bangzhan_CDtime(kit::Timer& countdown, const host::WidgetPtr& label,
                             std::int64_t seconds);

class MyGuildPage : public PageOf<GuildWindow, layouts::bangpai_wdbp> {
 public:
  using PageOf::PageOf;
  using Row = layouts::bangpai_liebiao3;

  static void bind(Binder<MyGuildPage, Layout>& b);
  static void bindRow(Binder<MyGuildPage, Row>& b);

  // `Faction_wdbp_init`: the figures and notice, then the six events.
  void Faction_wdbp_init();
  // `Faction_setwdbp_form` and `Faction_setwdbp_list`: its two halves.
  void Faction_setwdbp_form();
  void Faction_setwdbp_list();
  // The notice alone, as one span of size 20 (after an edit).
  void showNotice();
  // `addMyFacBGBatch`: the page's static backgrounds in one render batch.
  void addMyFacBGBatch();

  // `bangpai_event_init_by_index`: events 0, 1, 2 enter views 5, 6, 7; others nothing.
  void bangpai_event_init_by_index(int event);

  int wdbplist_selected() const { return selected_; }

 private:
  void onIndex(host::WidgetEvent ev) { reported_ = ev.index; }
  void onEvent(host::WidgetEvent);
  void eventOpened(int event);
  void onUpgrade(host::WidgetEvent);
  void upgradeInfo();
  void onNotice(host::WidgetEvent);
  void onLeave(host::WidgetEvent);
  void left();

  int reported_ = 0;
  int selected_ = 0;  // wdbplist_selected
  host::WidgetPtr rowBatch_;  // myFacListBatch
};

class UpgradePopup : public ScreenOf<UpgradePopup, layouts::bangpai_shengji> {
 public:
  using ScreenOf::ScreenOf;

  static void bind(Binder<UpgradePopup, Layout>& b);

  // `bangpai_shengji_Open`.
  static std::shared_ptr<UpgradePopup> bangpai_shengji_Open(Client& client);
  void onOpen();

  bool needrefresh() const { return needrefresh_; }

 private:
  void show();
  void onUpgrade(host::WidgetEvent);
  void upgraded();
  void onClose(host::WidgetEvent);
  void refreshed();

  bool needrefresh_ = false;
  SkeletonSlot sjcg_;
};

class NoticeEditor : public ScreenOf<NoticeEditor, layouts::bangpai_xiugaigonggao> {
 public:
  using ScreenOf::ScreenOf;

  static void bind(Binder<NoticeEditor, Layout>& b);

  // `bangpai_xiugaigonggao_Open`: the editor with its input, filled by `setinit`.
  static std::shared_ptr<NoticeEditor> bangpai_xiugaigonggao_Open(Client& client);
  void onOpen();
  // `bangpai_xiugaigonggao_setinit`: the title, the guild's notice and its count.
  void bangpai_xiugaigonggao_setinit();

  const std::optional<std::string>& noticetext() const { return noticetext_; }

 private:
  void onEdited(host::WidgetEvent);
  void showCount(const std::string& text);
  void onSave(host::WidgetEvent);
  void saved();
  void onClose(host::WidgetEvent) { close(); }

  host::WidgetPtr minput_;
  std::optional<std::string> noticetext_;  // the input's text after the last edit
};

}  // namespace pilgrim::guild
