// The guild window `bangpai_main`: one of fourteen views at a time. Views 2 (my guild) and 3 (the
// members) are the two pages of its tab control; the others are child forms made in its holder
// when first entered and kept there, hidden while another view shows, until the window closes.
// The window follows the guild handler: a live push for the open window enters or redraws the
// view its route names, and the matching result marks the running view as waiting or not.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "framework/screen_base.h"
#include "kit/timer.h"
#include "guild/faction_handle.h"
#include "layouts/bangpai_main.h"

namespace pilgrim::guild {

class MyGuildPage;
class MembersPage;

// The views of the window, by view id (1 to 14): a short key and the open function that draws
// it. Views 8 and 13, and 9 and 14, share their open function and layout, each with a form of
// its own.
struct ViewRow {
  std::string_view key;
  std::string_view open;
};
inline constexpr int kViews = 14;
extern const std::array<ViewRow, kViews + 1> Faction_currentid;  // [0] unused

// A view the window makes as a child form in its holder.
class GuildView {
 public:
  virtual ~GuildView() = default;
  // Draws the view `view`: the first entry builds it, later ones draw it again.
  virtual void enter(int view) = 0;
  // Draws again what a live push changed.
  virtual void refresh(int view) { enter(view); }
  // A running fight's matching display: waiting for a match or not.
  virtual void showMatching(bool) {}
};

class GuildWindow : public ScreenOf<GuildWindow, layouts::bangpai_main> {
 public:
  using ScreenOf::ScreenOf;
  static constexpr int kTabSound = 3;

  static void bind(Binder<GuildWindow, Layout>& b);

  // `Faction_mainface_Open`: opens the window, or takes the open one, on `view`; a hero
  // without a guild gets the guild list whatever view was asked for.
  static void Faction_mainface_Open(Client& client, int view);
  // Whether the window draws the view with a class of the guild's own (else by its open
  // function's name).
  static bool builtView(int view) { return view >= 1 && view <= kViews; }

  void onOpen();
  void redraw(const FactionChange& what);

  // `Faction_entryForm`: enters a view (an id outside 1 to 14 only re-reads the hero's values
  // and hides the view shown).
  void entryForm(int view);
  // `Faction_refreshForm`: draws the view again when it is the current one.
  void refreshForm(int view);
  // `Faction_setTabPagesVisible`, `Faction_setbackbtnVisible`.
  void setTabPagesVisible(bool on);
  void setbackbtnVisible(bool on);
  // `Faction_deleteChildForm`: the view's child form leaves the holder and is forgotten.
  void deleteChildForm(int view);
  // `Faction_chengyuangantanhao`: the members tab's badge, on view 2 only.
  void chengyuangantanhao();
  // `Faction_To_Recharge`: closes the window, then opens the recharge centre.
  void toRecharge();

  int currentView() const { return current_; }
  int shownTab() const { return pageindex_; }
  // Whether the view was entered since the window opened; views whose actions change the
  // guild's data forget the marks of views 2 and 3 so that they are asked for again.
  bool entered(int view) const;
  void forgetEntered(int view);
  // Whether the window holds the form of that child view (made at its first entry).
  bool holdsView(int view) const { return inRange(view) && forms_[static_cast<std::size_t>(view)] != nullptr; }
  // The two tab pages, my guild and the members.
  MyGuildPage* myGuildPage() const { return myGuild_.get(); }
  MembersPage* membersPage() const { return members_.get(); }
  // Whether the hero waits for a match in view 9 or 14.
  bool matching(int view) const;
  // `bangpai_bangzhan2_pipei_back`: the hero waits for a match in view 9 or 14 (state 1) or
  // not (any other); nothing for a view whose form was never made.
  void pipeiBack(int view, bool waiting);

  // What the guild list and the challenge list keep on the window: the page shown, the row the
  // list reported last and the row its last touch took.
  std::int64_t curpage = 1;
  int lsGangslistSelected = 0;
  int gangslistSelected = 0;

  void onTab(host::WidgetEvent ev);
  void onBack(host::WidgetEvent ev);
  void onClose(host::WidgetEvent ev);

  // The war's or challenge's countdown and the boss fight's, which the views show and Back to
  // my guild ends.
  kit::Timer battleCountdown{*this};
  kit::Timer bossCountdown{*this};

 private:
  // The first view entered on an opening: a hero with a guild on `view`, else the guild list.
  void show(int view);
  void openView(int view, bool refresh);
  template <class V>
  std::shared_ptr<V> makeView(int view);
  void tabAnswered(int page);
  void backToMembers();
  void backToMyGuild();
  void fadeIn(int view);
  host::WidgetPtr viewForm(int view) const;
  static bool inRange(int view) { return view >= 1 && view <= kViews; }

  int current_ = 0;    // `current_id`
  int pageindex_ = 0;  // the tab shown: 0 my guild, 1 the members
  std::array<bool, kViews + 1> entered_{};   // `isINITed`
  std::array<bool, kViews + 1> matching_{};  // `pipeiing`
  std::array<std::shared_ptr<GuildView>, kViews + 1> views_{};
  std::array<host::WidgetPtr, kViews + 1> forms_{};  // `event_form` of the child views
  std::shared_ptr<MyGuildPage> myGuild_;  // `pagesForm` 1
  std::shared_ptr<MembersPage> members_;  // `pagesForm` 2
};

}  // namespace pilgrim::guild
