// The guild's people: the members page (`bangpai_chengyuan`, the guild window's second tab), the
// set-position popup (`bangpai_zhiwei`) and the applications view (`bangpai_shenqing`, a child
// view of the guild window).
//
// The pages draw from `Faction_data` and act through the guild handler; what the handler's
// completions change (a kick, a position, an answered application) reaches them as
// `FactionChange`s, which they answer by redrawing the rows they have built. The popup only
// sends and closes.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/batch_tools.h"
#include "framework/batch_tools.h"
#include "framework/screen_base.h"
#include "guild/faction_handle.h"
#include "guild/guild_window.h"
#include "layouts/bangpai_chengyuan.h"
#include "layouts/bangpai_liebiao1.h"
#include "layouts/bangpai_shenqing.h"
#include "layouts/bangpai_shenqingliebiao.h"
#include "layouts/bangpai_chengyuan.h"
#include "layouts/bangpai_liebiao1.h"
#include "layouts/bangpai_shenqing.h"
#include "layouts/bangpai_shenqingliebiao.h"
#include "layouts/bangpai_zhiwei.h"

namespace pilgrim::guild {

// Rows a page of the members and of the applications list.
inline constexpr int kMemberPageRows = 10;

class MembersPage : public PageOf<GuildWindow, layouts::bangpai_chengyuan> {
 public:
  using PageOf::PageOf;
  using Row = layouts::bangpai_liebiao1;

  static void bind(Binder<MembersPage, Layout>& b);
  static void bindRow(Binder<MembersPage, Row>& b);

  // `Faction_memberlist_init`: rebuilds the page from `memberlist` as it stands: the first page
  // of rows, scrolled to the first, `memberlist_selected` back to 0.
  void Faction_memberlist_init();
  // `Faction_setmember_list`: the first page of rows afresh, or with `append` the next page
  // after the rows present.
  void Faction_setmember_list(bool append = false);
  // `addChengyuanBGBatch`: the page's static backgrounds in two render batches.
  void addChengyuanBGBatch();

  // `memberlist_selected`: the member row tapped last, the row the action menu is opened on.
  int memberlist_selected() const { return selected_; }

 private:
  void onIndex(host::WidgetEvent ev) { reported_ = ev.index; }
  void onRow(host::WidgetEvent ev);
  void onApplications(host::WidgetEvent);
  void applicationsFetched();
  void moreRows(const ProxyPtr&, int);
  void drawRow(const FormOf<Row>& row, int index);
  void redraw(const FactionChange& what);
  void batchRows();

  int shown_ = 0;      // rows on the list
  int filledFrom_ = 0; // the members `memberlist` held at the last fill
  int reported_ = 0;   // the row the list reported last
  int selected_ = 0;   // memberlist_selected
  bool built_ = false; // drag paging and the badge made
  host::WidgetPtr badge_;
  BatchSet rowBatches_;  // "chengyuanListBatch"
};

class ApplicationsView : public PageOf<GuildWindow, layouts::bangpai_shenqing>, public GuildView {
 public:
  using PageOf::PageOf;
  using Row = layouts::bangpai_shenqingliebiao;

  static void bind(Binder<ApplicationsView, Layout>& b);
  static void bindRow(Binder<ApplicationsView, Row>& b);

  // `Faction_bangpai_shenqing_Open`: the first entry builds the list (the first page, drag
  // paging, the rows dropping in), later ones fill its first page again; each forgets the
  // members page's mark, so that Back asks for the members again.
  void enter(int view) override;
  // `Faction_bangpai_shenqing_init`: the first page afresh (scrolled to the first row), or with
  // `append` the next page.
  void Faction_bangpai_shenqing_init(bool append = false);

  int rbsq_selected() const { return selected_; }
  bool shenqingDelete() const { return deleting_; }

 private:
  void onIndex(host::WidgetEvent ev) { reported_ = ev.index; }
  void onRow(host::WidgetEvent ev);
  void onRefuse(host::WidgetEvent) { answer(0); }
  void onAccept(host::WidgetEvent) { answer(1); }
  void answer(int flag);
  void answered(int flag);
  void rowGone();
  void moreRows(const ProxyPtr&, int);
  void drawRow(const FormOf<Row>& row, int index);

  int shown_ = 0;
  int reported_ = 0;
  bool built_ = false;
  int selected_ = 0;   // rbsq_selected
  bool deleting_ = false;  // shenqingDelete: a row is sliding out
};

class PositionPopup : public ScreenOf<PositionPopup, layouts::bangpai_zhiwei> {
 public:
  using ScreenOf::ScreenOf;

  static void bind(Binder<PositionPopup, Layout>& b);

  // `bangpai_zhiwei_Open`: the popup for the member of row `member` (from 0) of `memberlist`,
  // with the box of his position ticked (none when the row is missing).
  static std::shared_ptr<PositionPopup> bangpai_zhiwei_Open(Client& client, int member);
  void onOpen(int member);

  // The box of a position: 1 the leader's ... 4 the last position's; ticked or not.
  bool ticked(int box) const;

 private:
  template <int Box>
  void onBox(host::WidgetEvent ev);
  void onOk(host::WidgetEvent);
  void onClose(host::WidgetEvent) { close(); }
  void positionSet(std::optional<int>) { close(); }

  int member_ = 0;
};

}  // namespace pilgrim::guild
