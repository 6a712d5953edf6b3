/*
 * Builds the become-stronger window, whose two tabs list ways to gain combat power and places to
 * get resources. Opening starts with a server request: its completion opens the screen, marks that
 * tab as asked, selects it and fills it, while the other tab sends its own request when first
 * visited. Both pages draw from the same bq_NetData and hand a chosen entry id to the screen's
 * jump. A press inside a row carries no row number, so each page remembers the row from the list's
 * index event and the press handler acts on that row.
 */
#include "dungeon/bestronger_screen.h"

#include <algorithm>

#include "dungeon/requests.h"
#include "framework/audio_player.h"
#include "framework/batch_tools.h"
#include "framework/effects/effects.h"
#include "framework/effects/globle_manager.h"
#include "framework/effects/quick_entry.h"
#include "framework/formats.h"
#include "framework/widgets/lists.h"
#include "network/response_service.h"
#include "kit/hero.h"

namespace pilgrim::dungeon {

namespace {

using M = layouts::bq_01;
using P = layouts::bq_07;
using PR = layouts::bq_02;
using S = layouts::bq_03;
using SR = layouts::bq_06;

constexpr int kPowerProp = 17;
constexpr std::array<WidgetName<PR>, 5> kStars{PR::KXWidget8, PR::KXWidget9, PR::KXWidget10,
                                               PR::KXWidget11, PR::KXWidget12};
constexpr std::array<WidgetName<PR>, 3> kButtons{PR::KXWidget5, PR::KXWidget6, PR::KXWidget7};
struct ResourceSlot {
  WidgetName<SR> frame, icon, name;
};
// Frame, icon and name of each resource place in a source row; fill() hides the frames it has no
// resource for and draws nothing past the last place.
constexpr std::array<ResourceSlot, 3> kSlots{{{SR::KXWidget5, SR::KXWidget8, SR::KXLabel11},
                                              {SR::KXWidget6, SR::KXWidget9, SR::KXLabel12},
                                              {SR::KXWidget7, SR::KXWidget10, SR::KXLabel13}}};

CopyHandle& copy(Client& c) { return c.get<CopyHandle>(); }
std::int64_t heroProp(Client& c, int id) {
  return c.host().game().getGameHero().getPropValue(id).value_or(0);
}

}  // namespace

// The result points into `sources`, so that vector must outlive it unchanged. With stars for `res`
// of none, 2, 3 and 2 for sources A, B, C and D, the order is C, B, D, A, and A alone is
// unflagged. Without `res` no source gets a star, the comparison is false for each pair, and the
// server's order stays.
std::vector<OrderedSource> orderSources(const std::vector<ResourceSource>& sources,
                                        std::optional<std::int64_t> res) {
  std::vector<OrderedSource> out;
  std::vector<std::optional<std::int64_t>> stars;
  for (const auto& s : sources) {
    std::optional<std::int64_t> star;
    if (res) {
      for (const auto& r : s.resources) {
        // The first entry with the id decides, and a later duplicate in the same source is not
        // looked at.
        if (r.id == *res) {
          star = r.star;
          break;
        }
      }
    }
    out.push_back({&s, star.has_value()});
    stars.push_back(star);
  }
  // Positions are sorted instead of the entries because the stars lie in a parallel vector that
  // the comparison reads by original position.
  std::vector<std::size_t> index(out.size());
  for (std::size_t k = 0; k < index.size(); ++k) index[k] = k;
  // A source without a star for the resource never counts as yielding it better.
  std::stable_sort(index.begin(), index.end(), [&](std::size_t a, std::size_t b) {
    if (stars[a].has_value() != stars[b].has_value()) return stars[a].has_value();
    return stars[a] && stars[b] && *stars[a] > *stars[b];
  });
  std::vector<OrderedSource> ordered;
  for (std::size_t k : index) ordered.push_back(out[k]);
  return ordered;
}

// ============================================================================ the frame

void BeStrongerScreen::bind(Binder<BeStrongerScreen, Layout>& b) {
  b.tabIndex(M::KXTablePage3, "Promote_KxPageExchange", &BeStrongerScreen::onTab);
  b.touch(M::KXWidget6, TouchEvent::UpInside, "close", &BeStrongerScreen::onClose);
}

void BeStrongerScreen::bq_Form_EnterMain(Client& client, std::int64_t page,
                                         std::optional<std::int64_t> res) {
  Client* c = &client;
  // Any page but 0 becomes 1, which keeps the value a valid index into the two-element asked_ and
  // a valid tab of the control.
  const std::int64_t tab = page == 0 ? 0 : 1;
  client.get<ResponseService>().send(
      requests::BeStronger{.page = static_cast<std::uint8_t>(tab)}, [c, tab, res] {
        auto screen = open(*c, tab);
        if (!screen) return;
        // Marked here because this request already covers the tab; otherwise returning to it from
        // the other tab would ask for it again.
        screen->asked_[static_cast<std::size_t>(tab)] = true;
        screen->showTab(tab);
        if (tab == 0) {
          screen->fillPower();
        } else {
          screen->fillResources(res);
        }
      });
}

// Fetches both page objects before showTab and the fill calls use them; fillPower and
// fillResources do nothing while their page is null.
void BeStrongerScreen::onOpen(std::int64_t tab) {
  power_ = tabPage<PowerPage>(M::KXTablePage3, 0);
  resources_ = tabPage<ResourcePage>(M::KXTablePage3, 1);
  tab_ = tab;
  auto& batches = client().get<BatchTools>();
  batches.addBatchByTags(batches.obtainNewBatch(this), form,
                         {M::KXWidget2.desc(), M::KXWidget6.desc()}, w(M::KXWidget2).ptr());
}

void BeStrongerScreen::showTab(std::int64_t tab) {
  // Chosen from here, the page raises no tab-change event.
  tab_ = tab;
  w(M::KXTablePage3)->setCurrentSelectedIndex(static_cast<int>(tab));
}

void BeStrongerScreen::fillPower() {
  if (power_) power_->fill();
}

void BeStrongerScreen::fillResources(std::optional<std::int64_t> res) {
  if (resources_) resources_->fill(res);
}

// Shared exit of both pages: the entry id goes to quickentry with this screen as the caller, in
// the mode that closes the caller.
void BeStrongerScreen::jump(std::int64_t entry) {
  client().get<GlobleManager>().quickentry(self(), GlobleManager::JumpMode::CloseCaller,
                                           QuickEntryId{entry});
}

void BeStrongerScreen::onTab(host::WidgetEvent ev) {
  client().get<AudioPlayer>().playId(kTabSound);
  const std::int64_t tab = ev.index == 0 ? 0 : 1;
  // A tap on the tab already shown plays the sound and stops here, with no fade and no request.
  if (tab == tab_) return;
  tab_ = tab;
  // The page switched to fades in.
  const ProxyPtr page = tab == 0 ? ProxyPtr(power_) : ProxyPtr(resources_);
  if (page) client().get<Effects>().TabTransition(*page->form);
  if (asked_[static_cast<std::size_t>(tab)]) return;
  // Set when the request is sent, not when it completes, so switching back and forth while waiting
  // does not send a second one.
  asked_[static_cast<std::size_t>(tab)] = true;
  // A tab reached by hand has no resource to favour, so the resource page is filled with an empty
  // `res` and keeps the server's order.
  auto filled = tab == 0 ? whileOpen(&BeStrongerScreen::fillPower)
                         : std::function<void()>(whileOpen(&BeStrongerScreen::fillResources,
                                                           std::optional<std::int64_t>{}));
  client().get<ResponseService>().send(
      requests::BeStronger{.page = static_cast<std::uint8_t>(tab)}, std::move(filled));
}

void BeStrongerScreen::onClose(host::WidgetEvent) { close(); }

// ============================================================================ bq_07

void PowerPage::bind(Binder<PowerPage, Layout>& b) {
  b.listIndex(P::ListScroll3, "bqzhandouliPage_KXListView_Event_IndexSelected",
              &PowerPage::onIndexSelected);
}

void PowerPage::bindRow(Binder<PowerPage, Row>& b) {
  b.touchEach(kButtons, TouchEvent::DownUpNoDrag, "Promote_UIEntry", &PowerPage::onButton);
}

// Redraws the whole page from data1, so the become-stronger request for page 0 must have completed
// first. The hero's own power comes from the local hero property and reads 0 when that property is
// absent.
void PowerPage::fill() {
  Client& c = client();
  w(P::KXLabel2)->setString(std::to_string(heroProp(c, kPowerProp)));
  const auto& rows = copy(c).bq_NetData().data1;
  auto list = w(P::ListScroll3);
  lists::fillRows<Row>(c, *list, static_cast<int>(rows.size()), [&](const FormOf<Row>& row, int i) {
    bindTo(row, &PowerPage::bindRow);
    const AdviceRow& advice = rows[static_cast<std::size_t>(i)];
    lists::setPicture(row.w(PR::KXWidget3).get(), advice.actor1.actorname,
                      static_cast<int>(advice.actor1.actionId));
    lists::setPicture(row.w(PR::KXWidget4).get(), advice.actor2.actorname,
                      static_cast<int>(advice.actor2.actionId));
    row.w(PR::KXLabel13)->setString(std::to_string(advice.fight));
    for (std::size_t n = 0; n < kStars.size(); ++n) {
      // Star n, counted from 0, shows while n is below the row's star count: a count of 3 lights
      // positions 0, 1 and 2, and a count of 0 hides all five.
      row.w(kStars[n])->setVisible(static_cast<std::int64_t>(n) < advice.star);
    }
    for (std::size_t n = 0; n < kButtons.size(); ++n) {
      auto button = row.w(kButtons[n]);
      // Visibility is set both ways, and the check on the next line keeps the loop from reading
      // past a row that has fewer buttons than places.
      button->setVisible(n < advice.buttons.size());
      if (n >= advice.buttons.size()) continue;
      const AdviceButton& b = advice.buttons[n];
      lists::setBtnBackground(button.get(), static_cast<int>(b.actionId),
                              static_cast<int>(b.actionId1), b.actorname);
      // A grey button still jumps.
      button->setGray(b.flag == 0);
    }
  });
}

// Must run before onButton for the same press, since it supplies the row. A negative index falls
// back to row 0, because the value is stored unsigned.
void PowerPage::onIndexSelected(host::WidgetEvent ev) {
  recorded_ = ev.index >= 0 ? static_cast<std::size_t>(ev.index) : 0;
}

void PowerPage::onButton(int button, host::WidgetEvent) {
  // Reads the data as it is at the press, not as it was when drawn, so both the row and the button
  // number are checked against the present sizes.
  const auto& rows = copy(client()).bq_NetData().data1;
  if (recorded_ >= rows.size()) return;
  const auto n = static_cast<std::size_t>(button);
  const auto& buttons = rows[recorded_].buttons;
  if (n >= buttons.size()) return;
  owner().jump(buttons[n].id);
}

// ============================================================================ bq_03

void ResourcePage::bind(Binder<ResourcePage, Layout>& b) {
  b.listIndex(S::ListScroll515, "bq_03_ListScroll515_KXListView_Event_IndexSelected",
              &ResourcePage::onIndexSelected);
  b.touch(S::KXWidget4, TouchEvent::UpInside, "ZYHQ_GetGold", &ResourcePage::onGold);
}

void ResourcePage::bindRow(Binder<ResourcePage, Row>& b) {
  b.touch(SR::KXWidget3, TouchEvent::DownUpNoDrag, "ZYHQ_EntryByID", &ResourcePage::onSource);
}

// Orders the sources, then draws one row for each and keeps its entry id in entries_. A press
// therefore follows the order on screen, not the order of data2.
void ResourcePage::fill(std::optional<std::int64_t> res) {
  Client& c = client();
  w(S::KXLabel2)->setString(formats::ReturnNumStrByNum(static_cast<double>(kit::Hero(c).copper())));
  w(S::KXLabel3)->setString(formats::ReturnNumStrByNum(static_cast<double>(kit::Hero(c).gold())));
  // Row numbers take a new meaning with the new order, so the remembered row and the old entry ids
  // are dropped before the rows are drawn.
  recorded_ = 0;
  const auto ordered = orderSources(copy(c).bq_NetData().data2, res);
  entries_.clear();
  auto& skeletons = c.host().skeletonPlayer();
  auto list = w(S::ListScroll515);
  lists::fillRows<Row>(c, *list, static_cast<int>(ordered.size()), [&](const FormOf<Row>& row, int i) {
    bindTo(row, &ResourcePage::bindRow);
    const OrderedSource& o = ordered[static_cast<std::size_t>(i)];
    const ResourceSource& s = *o.source;
    // Appending works as a lookup by row only while rows are filled once each from 0 upward, since
    // onSource uses the row number as the index.
    entries_.push_back(s.entryid);
    row.w(SR::KXLabel4)->setString(s.name);
    auto icon = row.w(SR::KXWidget3);
    lists::setPicture(icon.get(), s.actor.actorname, static_cast<int>(s.actor.actionId));
    // A source that yields the wanted resource gets a looping halo at the middle of its icon and
    // other pictures for the row and its frames. For a 100 by 80 icon the halo is placed at 50,
    // 40.
    if (o.flagged) {
      auto size = icon->getContentSize();
      if (auto halo = skeletons.createInUI("yuanquan", "da", size.width / 2, size.height / 2, true)) {
        icon->addChild(halo);
      }
      lists::setPicture(row.w(SR::KXWidget2).get(), "ui", 451);
    }
    for (std::size_t n = 0; n < kSlots.size(); ++n) {
      auto frame = row.w(kSlots[n].frame);
      frame->setVisible(n < s.resources.size());
      if (n >= s.resources.size()) continue;
      const SourceResource& r = s.resources[n];
      if (o.flagged) lists::setPicture(frame.get(), "ui", 453);
      lists::setPicture(row.w(kSlots[n].icon).get(), r.actor.actorname,
                        static_cast<int>(r.actor.actionId));
      row.w(kSlots[n].name)->setString(r.name);
    }
  });
  c.get<Effects>().ListStepwiseAppear2(list.ptr(), {}, owner().self());
}

void ResourcePage::onIndexSelected(host::WidgetEvent ev) {
  recorded_ = ev.index >= 0 ? static_cast<std::size_t>(ev.index) : 0;
}

// The bounds check covers an empty list, where recorded_ is still 0 but there is no entry to jump
// to.
void ResourcePage::onSource(host::WidgetEvent) {
  if (recorded_ < entries_.size()) owner().jump(entries_[recorded_]);
}

// Goes to one fixed entry and does not depend on the remembered row.
void ResourcePage::onGold(host::WidgetEvent) { owner().jump(40); }

}  // namespace pilgrim::dungeon
