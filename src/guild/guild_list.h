// View 1 of the guild window, for a hero without a guild: the guild list `bangpai_chushi`, a
// page of 20 guilds at a time (rows `bangpai_liebiao`), the hero's copper and gold, the page
// buttons and the create-guild popup `bangpai_chuangjian`, whose creation rolls the hero's and
// the guild's names into a scroll (`fillAnimationName`) before the window shows the new guild.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "framework/screen_base.h"
#include "guild/guild_window.h"
#include "layouts/bangpai_chuangjian.h"
#include "layouts/bangpai_chushi.h"
#include "layouts/bangpai_liebiao.h"

namespace pilgrim::guild {

// The record `fillAnimationName` rolls two names into: the caller fills it from its layout.
struct NameScroll {
  bool ntypes1 = false, ntypes2 = false;  // the name holds a Latin letter or a digit
  host::WidgetPtr label1, label2;         // plain-text labels, turned by 90 degrees
  host::WidgetPtr widget1, widget2;       // rich-text holders, moved up
  host::WidgetPtr roll1, roll2;           // the scroll's two halves, moved down
  float height = 0;                       // the length of every move
  host::WidgetPtr guge;                   // the scroll's skeleton: its length times the roll
  host::WidgetPtr gugebtn;                // the node that runs the timing
  host::WidgetPtr textpic1, textpic2;     // the rich texts made
};

// Rolls the two names in: a name with a Latin letter or a digit goes into its label turned by
// 90 degrees, any other as a column of red size-20 rich text into its holder (escaped). With D
// the skeleton's length: after 0.25 D the first halves move (0.4 s), after 0.3 D more the second,
// and `done` runs 0.45 D later, at D, the moves running beside the waits.
void fillAnimationName(Client& client, NameScroll& scroll, const std::string& first,
                       const std::string& second, std::function<void()> done);

class GuildListView : public PageOf<GuildWindow, layouts::bangpai_chushi>, public GuildView {
 public:
  using PageOf::PageOf;
  using Row = layouts::bangpai_liebiao;
  static constexpr int kRows = 20;

  static void bind(Binder<GuildListView, Layout>& b);
  static void bindRow(Binder<GuildListView, Row>& b);

  void enter(int view) override;
  // Draws a page held (the last pushed one when none is given); page 0 floats that the first
  // page shows already.
  void drawPage(std::optional<std::int64_t> page);

  void onIndexSelected(host::WidgetEvent ev);
  void onRow(host::WidgetEvent ev);
  void onPrevious(host::WidgetEvent ev);
  void onNext(host::WidgetEvent ev);
  void onCreate(host::WidgetEvent ev);
  void onRecharge(host::WidgetEvent ev);

 private:
  void drawMoney();
  void drawApplied(const FormOf<Row>& row, bool applied);
  void redraw(const FactionChange& what);
  void toFirstRow();
  void pageArrived(std::int64_t page);
  bool built_ = false;
};

class CreateGuildPopup : public ScreenOf<CreateGuildPopup, layouts::bangpai_chuangjian> {
 public:
  using ScreenOf::ScreenOf;
  static void bind(Binder<CreateGuildPopup, Layout>& b);
  // `bangpai_chuangjian_Open`.
  void onOpen();
  void onCreate(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);
  void onReturn(host::WidgetEvent ev);

 private:
  void created(std::string name);
  void rolled();
  NameScroll scroll_;
};

}  // namespace pilgrim::guild
