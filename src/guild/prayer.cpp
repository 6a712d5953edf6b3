/*
 * Shows three censers with their gains and costs and plays the figure of the one prayed at.
 * Entering the view builds the figures, batches and subscription once, then refreshes the texts
 * each time. A tap sends the prayer request; its completion starts the lid's opening, and a
 * delayed action on the holder then switches the figure to burning. One censer index, 0 to 2, runs
 * through the widget table, the looks, the figures and the prayer record.
 */
#include "guild/prayer.h"

#include "core/client.h"
#include "framework/batch_tools.h"
#include "framework/formats.h"
#include "framework/widgets/actions.h"
#include "framework/widgets/lists.h"
#include "role/role_handle.h"

namespace pilgrim::guild {

namespace {

using Q = layouts::bangpai_qifu;

constexpr int kRed = 0xFF0101, kWhite = 0xFFFFFF;

// The widget names of one censer: its button, the holder its figure stands in, and the labels for
// its two gains and its cost.
struct CenserWidgets {
  WidgetName<Q> button, holder, construction, contribution, cost;
};
// The position in this table is the censer number sent with the prayer, and it also indexes
// `kLooks`, `figures_` and the record's censers. The order must stay the same in all of them.
const std::array<CenserWidgets, PrayerView::kCensers> kCenserWidgets{{
    {Q::KXWidget50, Q::KXWidget48, Q::KXLabel1792, Q::KXLabel1794, Q::KXLabel1772},
    {Q::KXWidget74, Q::KXWidget72, Q::KXLabel1801, Q::KXLabel1802, Q::KXLabel1783},
    {Q::KXWidget87, Q::KXWidget85, Q::KXLabel1805, Q::KXLabel1806, Q::KXLabel1788},
}};

// Idle, the lid opening and the incense burning, of each censer.
struct CenserLook {
  const char* idle;
  const char* opening;
  const char* burning;
};
constexpr std::array<CenserLook, PrayerView::kCensers> kLooks{{
    {"xianglu", "xianglukaigai", "shangxiang"},
    {"xianglu2", "xianglukaigai2", "shangxiang2"},
    {"xianglu3", "xianglukaigai3", "shangxiang3"},
}};

FactionHandle& faction(Client& c) { return c.get<FactionHandle>(); }

// Red when the value the host holds is below the cost; a value it does not hold counts as enough.
int costColour(Client& c, int prop, std::int64_t cost) {
  const auto held = c.host().game().getGameHero().getPropValue(prop);
  // Holding exactly the cost is enough: with a cost of 500, 500 held stays white and 499 turns
  // red.
  return held && *held < cost ? kRed : kWhite;
}

}  // namespace

void PrayerView::bind(Binder<PrayerView, Layout>& b) {
  // The three buttons share one handler, which receives the index of the table entry that was
  // tapped.
  b.touchEach(kCenserWidgets, &CenserWidgets::button, TouchEvent::UpInside,
              "bangpai_qifu_KXWidget50_Event_TouchUpInside", &PrayerView::onPray);
  b.touch(Q::KXWidget1667, TouchEvent::UpInside, "Faction_To_Recharge", &PrayerView::onRecharge);
}

void PrayerView::enter(int) {
  if (!built_) build();
  Faction_qifu_init();
}

// May run only once for a view: a second run would add further figures to the holders, obtain two
// more batches and subscribe to the changes again.
void PrayerView::build() {
  built_ = true;
  auto& skeletons = client().host().skeletonPlayer();
  for (int k = 0; k < kCensers; ++k) {
    auto& figure = figures_[static_cast<std::size_t>(k)];
    figure = skeletons.createInUI(kSkeleton, kLooks[static_cast<std::size_t>(k)].idle, kFigureX,
                                  kFigureY, true);
    // A figure that could not be created leaves its holder empty; `prayed` and `burn` check for
    // that, so praying still works.
    if (figure) w(kCenserWidgets[static_cast<std::size_t>(k)].holder)->addChild(figure);
  }
  // The backgrounds in two batches, the guild's pictures and the common ones.
  auto& batches = client().get<BatchTools>();
  batches.addBatchByTags(batches.obtainNewBatch(&owner()), form,
                         {Q::KXWidget47.desc(), Q::KXWidget71.desc(), Q::KXWidget84.desc(),
                          Q::KXWidget1770.desc(), Q::KXWidget1781.desc(), Q::KXWidget1786.desc(),
                          Q::KXWidget1663.desc(), Q::KXWidget1665.desc(), Q::KXWidget1667.desc()},
                         w(Q::KXWidget46).ptr());
  batches.addBatchByTags(batches.obtainNewBatch(&owner()), form,
                         {Q::KXWidget1790.desc(), Q::KXWidget1793.desc(), Q::KXWidget1799.desc(),
                          Q::KXWidget1800.desc(), Q::KXWidget1803.desc(), Q::KXWidget1804.desc(),
                          Q::KXWidget258.desc(), Q::KXWidget44.desc(), Q::KXWidget1811.desc()},
                         w(Q::KXWidget46).ptr());
  follow(faction(client()).changes, &PrayerView::redraw);
}

// Other kinds of change do not touch this view's texts.
void PrayerView::redraw(const FactionChange& what) {
  if (what.kind == FactionChange::Kind::Prayer) Faction_qifu_init();
}

void PrayerView::Faction_qifu_init() {
  Client& c = client();
  auto& h = faction(c);
  const PrayerRecord& p = h.Faction_qifu();
  for (std::size_t k = 0; k < kCenserWidgets.size(); ++k) {
    const auto& cw = kCenserWidgets[k];
    const auto& censer = p.censers[k];
    w(cw.construction)->setString(std::to_string(censer.construction));
    w(cw.contribution)->setString(std::to_string(censer.contribution));
    // Censers 1 and 2 cost copper, censer 3 gold.
    const int prop = k < 2 ? role::hero_prop::Copper : role::hero_prop::Gold;
    lists::showText(*w(cw.cost), std::to_string(censer.cost), costColour(c, prop, censer.cost));
  }
  w(Q::KXLabel259)->setString(std::to_string(p.prayersLeft));
  w(Q::KXLabel45)->setString(std::to_string(p.construction));
  // Has the handler read the hero's values first, so that the money, gold and contribution shown
  // below are current.
  h.readHeroValues();
  const FactionData& d = h.Faction_data();
  w(Q::KXLabel1664)->setString(formats::ReturnNumStrByNum(static_cast<double>(d.money), 0));
  w(Q::KXLabel1666)->setString(std::to_string(d.gold));
  w(Q::KXLabel1812)->setString(std::to_string(d.mycontribution));
}

// A red cost does not block the tap; the request is sent either way. The censer number travels
// with the completion, so the answer animates the right figure.
void PrayerView::onPray(int censer, host::WidgetEvent) {
  faction(client()).Faction_BLESS(whileOpen(&PrayerView::prayed, censer), censer);
}

void PrayerView::prayed(int censer) {
  const auto k = static_cast<std::size_t>(censer);
  // Without a figure only the animation is skipped; the pages and texts below are still brought up
  // to date.
  if (auto& figure = figures_[k]) {
    auto& skeletons = client().host().skeletonPlayer();
    skeletons.setAction(*figure, kLooks[k].opening, false);
    skeletons.setRestart(*figure);
    // Asked for after the action is set, because the length wanted is that of the opening. It
    // becomes the delay: an opening of 1.5 seconds starts the burning 1.5 seconds later.
    const double opening = skeletons.getDuration(*figure);
    w(kCenserWidgets[k].holder)
        ->runAction(actions::sequence({actions::delay(opening),
                                       actions::call(client().guard(),
                                                     whileOpen(&PrayerView::burn, censer))}));
  }
  // The guild's figures and the members' contributions changed: both pages are asked for again.
  owner().forgetEntered(2);
  owner().forgetEntered(3);
  Faction_qifu_init();
}

// Runs when the delay is over. The opening was set with false and played once; the burning is set
// with true and so goes on until another prayer here.
void PrayerView::burn(int censer) {
  const auto k = static_cast<std::size_t>(censer);
  if (!figures_[k]) return;
  auto& skeletons = client().host().skeletonPlayer();
  skeletons.setAction(*figures_[k], kLooks[k].burning, true);
  skeletons.setRestart(*figures_[k]);
}

void PrayerView::onRecharge(host::WidgetEvent) { owner().toRecharge(); }

}  // namespace pilgrim::guild
