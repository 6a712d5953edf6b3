/*
 * Draws the eight attribute books of the guild library and sends their upgrades. The first entry
 * builds the render batches and subscribes to guild changes, and each entry then redraws from the
 * guild handler's data. An upgrade touch sends a request; its completion marks two other pages for
 * a new fetch, plays the effects and redraws. One book index, 0 to 7, ties together the widget
 * table, the handler's records and the attribute table, so their order has to stay the same.
 */
#include "guild/library.h"

#include "core/client.h"
#include "framework/app.h"
#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/constants.h"
#include "framework/effects/effects.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/lists.h"
#include "framework/widgets/richtext.h"

namespace pilgrim::guild {

namespace {

using C = layouts::bangpai_cjg;

// Colours of the cost text: green when the player's contribution covers the cost, red when it does
// not.
constexpr int kRed = 0xFF0101, kGreen = 0x01FF01;
constexpr int kTipsTextSize = 20;

struct BookWidgets {
  WidgetName<C> icon, level, bonus, cost, button;
};
// Book k of the record and attribute row k + 1.
const std::array<BookWidgets, kLibraryBooks> kBooks{{
    {C::KXWidget388, C::KXLabel390, C::KXLabel396, C::KXLabel397, C::KXWidget391},
    {C::KXWidget466, C::KXLabel468, C::KXLabel472, C::KXLabel475, C::KXWidget469},
    {C::KXWidget510, C::KXLabel512, C::KXLabel516, C::KXLabel519, C::KXWidget513},
    {C::KXWidget554, C::KXLabel556, C::KXLabel560, C::KXLabel563, C::KXWidget557},
    {C::KXWidget433, C::KXLabel435, C::KXLabel439, C::KXLabel442, C::KXWidget436},
    {C::KXWidget477, C::KXLabel479, C::KXLabel483, C::KXLabel486, C::KXWidget480},
    {C::KXWidget521, C::KXLabel523, C::KXLabel527, C::KXLabel530, C::KXWidget524},
    {C::KXWidget565, C::KXLabel567, C::KXLabel571, C::KXLabel574, C::KXWidget568},
}};

FactionHandle& faction(Client& c) { return c.get<FactionHandle>(); }

}  // namespace

void LibraryView::bind(Binder<LibraryView, Layout>& b) {
  // All eight buttons share one handler, which receives the button's position in kBooks as its
  // book index; show() indexes the records with the same number.
  b.touchEach(kBooks, &BookWidgets::button, TouchEvent::UpInside,
              "bangpai_cjg_KXWidget391_Event_TouchUpInside", &LibraryView::onUpgrade);
  kit::TipCells<Layout>::bind(b, "bangpai_cjg_KXWidget388_Event_TouchUpInside", kBooks,
                              &BookWidgets::icon);
  b.touch(C::KXWidget1213, TouchEvent::UpInside, "Faction_To_Recharge", &LibraryView::onRecharge);
}

void LibraryView::enter(int) {
  // Building happens once, but show() runs on each entry, because the figures may have changed
  // since the last one.
  if (!built_) build();
  show();
}

void LibraryView::build() {
  // Guards the batches and the subscription at the end of this method; a second build would make
  // the batches twice and redraw twice for one change.
  built_ = true;
  // Every picture of the view in two batches, the guild's pictures and the common ones.
  std::vector<TagDescriptor> guild, common{C::KXWidget1211.desc(), C::KXWidget1213.desc()};
  // A book's icon goes with the guild's pictures and its button with the common ones, so the two
  // are split between the batches.
  for (const auto& book : kBooks) {
    guild.push_back(book.icon.desc());
    common.push_back(book.button.desc());
  }
  for (const auto& panel : {C::KXWidget600, C::KXWidget601, C::KXWidget602, C::KXWidget603,
                            C::KXWidget604, C::KXWidget605, C::KXWidget606, C::KXWidget607}) {
    common.push_back(panel.desc());
  }
  for (const auto& mark : {C::KXWidget640, C::KXWidget641, C::KXWidget642, C::KXWidget643,
                           C::KXWidget644, C::KXWidget645, C::KXWidget646, C::KXWidget647,
                           C::KXWidget1209}) {
    guild.push_back(mark.desc());
  }
  auto& batches = client().get<BatchTools>();
  batches.addBatchByTags(batches.obtainNewBatch(&owner()), form, common, w(C::KXWidget184).ptr());
  batches.addBatchByTags(batches.obtainNewBatch(&owner()), form, guild, w(C::KXWidget184).ptr());
  follow(faction(client()).changes, &LibraryView::redraw);
}

void LibraryView::redraw(const FactionChange& what) {
  // Changes of other kinds leave this view as it is.
  if (what.kind == FactionChange::Kind::Library) show();
}

void LibraryView::show() {
  auto& h = faction(client());
  // Runs before the figures are used: the contribution read below fills a label and also decides
  // the colour of each cost.
  h.readHeroValues();
  const FactionData& d = h.Faction_data();
  w(C::KXLabel1210)->setString(std::to_string(d.mycontribution));
  w(C::KXLabel1212)->setString(std::to_string(d.gold));
  const auto& books = h.Faction_cjg();
  for (std::size_t k = 0; k < kLibraryBooks; ++k) {
    const LibraryBook& book = books[k];
    const BookWidgets& bw = kBooks[k];
    w(bw.level)->setString(book.levelText);
    w(bw.bonus)->setString(book.bonusText);
    // A book at its top (or one the server has not sent) is never shown as unaffordable.
    const bool affordable = book.ISMAX != 0 || book.costText.empty() || d.mycontribution >= book.cost;
    // The test above is "at least": with 500 contribution a cost of 500 is green and one of 501 is
    // red.
    lists::showText(*w(bw.cost), book.costText, affordable ? kGreen : kRed);
    auto button = w(bw.button);
    const bool top = book.ISMAX == 1;
    // Both settings are written on each pass, in both directions, so a button greyed earlier
    // becomes usable again once its book is no longer at the top.
    lists::setBtnGray(button.get(), top);
    button->setTouchEnabled(!top);
  }
}

void LibraryView::onUpgrade(int book, host::WidgetEvent) {
  auto button = w(kBooks[static_cast<std::size_t>(book)].button);
  // The button's place is taken now and travels with the completion, so the particle plays at the
  // button that was touched even if another is touched before the answer arrives. A button at
  // (300, 200) gives a particle at (400, 350).
  const host::Point at = client().get<App>().getFormPos(*owner().form, *button);
  faction(client()).Faction_cjg_UPGRADE(whileOpen(&LibraryView::upgraded, at.x, at.y),
                                        static_cast<std::int64_t>(book));
}

void LibraryView::upgraded(float x, float y) {
  Client& c = client();
  // The guild's figures and the members' contributions changed: both pages are asked for again.
  owner().forgetEntered(2);
  owner().forgetEntered(3);
  // One tag for the particle: quick upgrades replace it rather than pile up.
  c.get<Effects>().Particle_effect(kUpgradeParticle, owner().form,
                                   {.scaleX = 1.0f, .scaleY = 1.0f, .x = x + kParticleDx,
                                    .y = y + kParticleDy, .tag = CHILD_TAGID[5]});
  c.get<AudioPlayer>().playId(kUpgradeSound);
  // Brings the levels, costs and the contribution left up to date after the upgrade.
  show();
}

std::optional<kit::Tip> LibraryView::tipOf(int book) {
  // Row 0 of the table belongs to no book: book 0 reads row 1 and book 7 reads row 8, so the table
  // needs at least nine rows.
  const BaseStat& stat = Role_basestats_T[static_cast<std::size_t>(book) + 1];
  // An attribute without a description gives no tip rather than an empty one.
  if (stat.desc.empty()) return std::nullopt;
  return kit::Tip{std::string(stat.name), kTitleColour,
                  richtext::plainSpan(stat.desc, kTipsTextSize)};
}


void LibraryView::onRecharge(host::WidgetEvent) { owner().toRecharge(); }

}  // namespace pilgrim::guild
