// The guild's library, view 6 of the guild window (`bangpai_cjg`): eight attribute books, each
// with its level, bonus and the contribution its next level costs. A touch on a book's icon
// shows what its attribute does for as long as the finger stays down; a book at its highest
// level shows "已满级" and its button greys and takes no touches.
#pragma once

#include "framework/screen_base.h"
#include "kit/tip_cells.h"
#include "guild/guild_window.h"
#include "layouts/bangpai_cjg.h"

namespace pilgrim::guild {

class LibraryView : public PageOf<GuildWindow, layouts::bangpai_cjg>, public GuildView {
 public:
  using PageOf::PageOf;
  // The particle and sound of an upgrade that went through, and where the particle plays from
  // the button's origin.
  static constexpr int kUpgradeParticle = 716, kUpgradeSound = 24;
  static constexpr float kParticleDx = 100, kParticleDy = 150;
  // The tooltip's title colour.
  static constexpr host::Color3 kTitleColour{120, 212, 0};

  static void bind(Binder<LibraryView, Layout>& b);
  void enter(int view) override;
  void redraw(const FactionChange& what);
  // The player's values and the eight books.
  void show();

  void onUpgrade(int book, host::WidgetEvent ev);
  // What book `book` (from 0) shows when pressed.
  std::optional<kit::Tip> tipOf(int book);
  void onRecharge(host::WidgetEvent ev);

 private:
  void build();
  void upgraded(float x, float y);

  bool built_ = false;
};

}  // namespace pilgrim::guild
