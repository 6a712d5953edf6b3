// List-row animations: rows unfolding, sliding out and in, a selection that swells, rows added
// one per interval, a list scrolled so a row is centred.
#include <cmath>
#include <deque>

#include "core/client.h"
#include "framework/effects/actions.h"
#include "framework/effects/effects.h"
#include "framework/screen_binding.h"
#include "framework/screen_registry.h"
#include "framework/feature_hooks.h"
#include "framework/tag_allocator.h"
#include "core/value_args.h"
#include "framework/widgets/lists.h"

namespace pilgrim {

namespace {

// Horizontal distance that takes a row out of view. Rows slide out or in by this same amount.
constexpr float kOffScreen = 1280;

float along(int direction, host::Size s) { return direction == 0 ? s.width : s.height; }

// Holds or releases the guide's steps. Each path that switches the wait on has to switch it off
// once, either when the animation ends or when the screen closes.
void setGuideWait(Client& client, bool on) {
  const GuideHooks& guide = client.get<FeatureHooks>().guide;
  if (on) {
    guide.setEffectWait(true);
  } else {
    guide.endEffectWait();
  }
}

// The open screen whose form holds the node, or null.
ProxyPtr screenHolding(Client& client, const host::Widget& node) {
  // Climbs from the node through its parents and compares each with the forms of the open screens,
  // so the nearest enclosing form wins.
  const auto& open = client.get<ScreenRegistry>().open;
  for (const host::Widget* p = &node; p; p = p->getParent()) {
    for (const auto& [name, proxy] : open) {
      if (proxy && proxy->form.get() == p) return proxy;
    }
  }
  return nullptr;
}

// Finds a row by identity. The delayed callbacks use it because indices can shift while an
// animation runs; -1 means the row has left the list.
int indexOfRow(const host::Widget& list, const host::Widget* row) {
  for (int i = 0; i < list.getListNodeCount(); ++i) {
    if (list.getNodeByIndex(i).get() == row) return i;
  }
  return -1;
}

}  // namespace

// Builds a row from its layout and, if the catalogue has a binding for it, runs that binding with
// the owning screen. The row is not in a list yet; callers insert it and must handle null.
host::WidgetPtr Effects::makeRow(const ProxyPtr& proxy, const std::string& rowForm) {
  host::WidgetPtr row = client_.host().factory().CreateLightUI("xml/" + rowForm + ".xml");
  if (!row) {
    client_.log().formatLog("Create ui with xml %s error!", "xml/" + rowForm + ".xml");
    return nullptr;
  }
  const ScreenBinding* binding = client_.get<ScreenCatalogue>().find(rowForm);
  if (binding && binding->registerScript) binding->registerScript(client_, row, proxy);
  return row;
}

// ---------------------------------------------------------------- scrolling to a row

int Effects::getCantMoveNum(int direction, const host::Widget& list) const {
  host::WidgetPtr first = list.getNodeByIndex(0);
  if (!first) return 0;
  float row = along(direction, first->getContentSize());
  if (row <= 0) return 0;
  // Half the rows that fit in the view, rounded down: a view of 500 with rows of 100 gives 2. That
  // many rows at either end cannot be centred without scrolling past the edge.
  return static_cast<int>(std::floor(along(direction, list.getContentSize()) / row / 2));
}

// Picks one of three offsets: the start for the first h0 rows, the end for the last t0 rows, and a
// centring one between. It takes row 0's size for all rows, so rows must be equally large.
void Effects::getMoveAction(int direction, host::Widget& list, int index,
                            std::optional<double> seconds, std::optional<int> head,
                            std::optional<int> tail) {
  int count = list.getListNodeCount();
  if (count == 0) return;
  int h0 = head.value_or(getCantMoveNum(direction, list));
  int t0 = tail.value_or(getCantMoveNum(direction, list));
  host::Size row = list.getNodeByIndex(0)->getContentSize();
  host::Size view = list.getContentSize(), content = list.getContainerSize();
  host::Point now = list.getContentOffset(), to;
  auto fi = static_cast<float>(index);
  if (direction == 0) {
    if (index < h0) {
      to = {0, now.y};
    } else if (index < count - t0) {
      // With a view of 500, rows of 100 and index 4, the row's middle lies at 450, so the offset
      // is 250 - 450 = -200.
      to = {view.width / 2 - (fi * row.width + row.width / 2), now.y};
    } else {
      to = {view.width - content.width, now.y};
    }
  } else {
    if (index < h0) {
      // Vertical offsets count from the bottom: 0 shows the last rows and view minus content shows
      // the first.
      to = {now.x, view.height - content.height};
    } else if (index < count - t0) {
      // With a view of 500, content of 1000, rows of 100 and index 4, the row's middle is 550
      // above the bottom, so the offset is 250 - 550 = -300.
      to = {now.x, view.height / 2 - (content.height - fi * row.height - row.height / 2)};
    } else {
      to = {now.x, 0};
    }
  }
  // Without a duration the scroll takes 0.2 seconds; zero or less jumps there at once.
  double d = seconds.value_or(0.2);
  if (d <= 0) {
    list.setContentOffset(to);
  } else {
    list.setContentOffsetInDuration(to, d);
  }
}

// ---------------------------------------------------------------- selection swap

void Effects::roleEffection(const ProxyPtr& proxy, std::optional<int> oldIndex, int newIndex,
                            host::Widget& list, const TagDescriptor& widget,
                            const std::string& normalRow, const std::string& selectedRow,
                            RowPair after) {
  // Selecting the selected row again changes nothing, and `after` is not called.
  if (oldIndex && *oldIndex == newIndex) return;
  auto replace = [&](int index, const std::string& form) -> host::WidgetPtr {
    list.removeNode(index);
    host::WidgetPtr row = makeRow(proxy, form);
    if (!row) return nullptr;
    list.insertNodeByIndex(row, index);
    // The z-order follows the index plus one, as in the other row code here, so the new row is
    // layered like the one it replaces.
    list.reorderChild(*row, index + 1);
    return row;
  };
  // The old selection goes back to its normal form first. Each new row takes the index of the
  // removed one, so newIndex still points at the right row.
  host::WidgetPtr oldRow = oldIndex ? replace(*oldIndex, normalRow) : nullptr;
  host::WidgetPtr newRow = replace(newIndex, selectedRow);
  host::WidgetPtr swell =
      newRow ? client_.get<TagAllocator>().get_child_bydesc(newRow.get(), widget) : nullptr;
  if (swell) {
    // Centres the anchor so that the widget swells from 0.6 to full height around its middle and
    // not from an edge.
    lists::setNodeAnchorPoint(*swell, 0.5f, 0.5f);
    swell->setScaleY(0.6f);
  }
  list.RefreshLayout();
  // Called after the layout is refreshed, so the rows have their places. The old row is null when
  // nothing was selected before.
  if (after) after(oldRow, newRow);
  if (swell) swell->runAction(fx::spawn({fx::delay(0.01), fx::scaleTo(0.1, 1.0f)}));
}

// ---------------------------------------------------------------- removing and inserting

void Effects::list_remove_effects(int side, const host::WidgetPtr& list, std::optional<int> index,
                                  std::function<void(int)> done) {
  // An invalid list or index ends the call here without running `done`. Otherwise three stages
  // follow: the row slides out, the others close the gap, then the row is removed.
  if (!list || !list->isLive() || !index || *index < 0 || *index >= list->getListNodeCount()) return;
  host::WidgetPtr row = list->getNodeByIndex(*index);
  // Held weakly because the stages run later, when the list or the row may be gone; each stage
  // then stops quietly.
  std::weak_ptr<host::Widget> weakList = list, weakRow = row;
  auto finish = [weakList, weakRow, done] {
    host::WidgetPtr l = weakList.lock();
    host::WidgetPtr r = weakRow.lock();
    if (!l || !r) return;
    // Looks the index up again, since other rows may have been added or removed during the slide.
    // `done` gets this current index.
    int at = indexOfRow(*l, r.get());
    if (at < 0) return;
    l->removeNode(at);
    l->RefreshLayout();
    lists::ListSlideControl(*l);
    if (done) done(at);
  };
  const Guard& guard = client_.guard();
  auto closeGap = [weakList, weakRow, finish, guard] {
    host::WidgetPtr l = weakList.lock();
    host::WidgetPtr r = weakRow.lock();
    if (!l || !r) return;
    float h = r->getContentSize().height;
    float y = l->getContentOffset().y;
    float u = y - (l->getContentSize().height - l->getContainerSize().height);
    // `u` is how far the list is scrolled from its top and `s` how far the rows above drop; the
    // rows below rise by h - s, so together they close h. With h 100, view 500 and content 1000, y
    // = -300 gives s = 0, and y = -40 gives s = 60 with the lower rows rising 40. With content 560
    // and y = -40, u is 20 and so is s.
    float s = -y > h ? 0 : (u < h ? u : h + y);
    int at = indexOfRow(*l, r.get());
    bool first = true;
    for (int i = 0; i < l->getListNodeCount(); ++i) {
      if (i == at) continue;
      host::Point by{0, i < at ? -s : h - s};
      std::vector<fx::ActionPtr> steps{fx::moveBy(0.2, by), fx::delay(0.1)};
      // One row alone carries `finish`, so the removal happens once. The moves all take the same
      // time, so the others have arrived as well.
      if (first) steps.push_back(fx::call(guard, finish));
      first = false;
      l->getNodeByIndex(i)->runAction(fx::sequence(std::move(steps)));
    }
    if (first) finish();  // no other row
  };
  // Side 0 leaves to the left, other values to the right.
  float dx = side == 0 ? -kOffScreen : kOffScreen;
  row->runAction(fx::sequence({fx::moveBy(0.5, {dx, 0}), fx::call(client_.guard(), closeGap)}));
}

// Inserts the row at its final index at once and only animates its arrival: the list first scrolls
// to make room, then the row slides in from the right. If the row cannot be built, neither
// callback runs.
void Effects::insertAnimotionAppear(const ProxyPtr& proxy, const std::string& rowForm,
                                    const host::WidgetPtr& list, int index,
                                    std::function<void(int)> onCreate, std::function<void()> done) {
  if (!list || !list->isLive()) return;
  host::WidgetPtr row = makeRow(proxy, rowForm);
  if (!row) return;
  list->insertNodeByIndex(row, index);
  if (onCreate) onCreate(index);
  list->RefreshLayout();
  list->setBounceable(true);
  host::Point was = list->getContentOffset();
  // Starts one row height away and eases back: with a row of 100 and an offset of -300, the list
  // jumps to -200 and returns to -300 in 0.15 seconds.
  list->setContentOffset({was.x, was.y + row->getContentSize().height});
  list->setContentOffsetInDuration(was, 0.15);
  host::Point at = row->getPosition();
  row->setPosition({kOffScreen, at.y});
  std::weak_ptr<host::Widget> weakList = list;
  // The wait of 0.16 seconds lets the 0.15 second scroll finish before the row moves. The row ends
  // at x = 0 and the refresh then settles the layout; `done` runs even if the list has gone by
  // then.
  row->runAction(
      fx::sequence({fx::delay(0.16), fx::moveBy(0.5, {-kOffScreen, 0}), fx::call(client_.guard(), [weakList, done] {
                      if (auto l = weakList.lock()) {
                        l->RefreshLayout();
                        lists::ListSlideControl(*l);
                      }
                      if (done) done();
                    })}));
}

// ---------------------------------------------------------------- rows one per interval

struct Effects::RowQueue {
  ProxyPtr proxy;
  // Weak, so a pending queue does not keep a closed screen's list alive; rowStep stops when it is
  // gone.
  std::weak_ptr<host::Widget> list;
  std::string rowForm;
  Value queue;  // a list; its first entry goes with each step
  int limit = 0;
  double interval = 0.3;
  // True numbers the rows from 1 and leaves out the trimming; false passes 1 as `nth` each time
  // and keeps the list within `limit`.
  bool refill = false;
  int base = 0;  // rows the list held before the first step
  RowFill onFill, onShown;
  std::function<void()> onDone;
};

// Adds one row at the 1-based position k, then chains the next step through an action on the list,
// so the chain ends with the list. The queue is checked at the start of each step, which means
// onDone comes one interval after the last row was added.
void Effects::rowStep(const std::shared_ptr<RowQueue>& q, int k) {
  host::WidgetPtr list = q->list.lock();
  List* queue = q->queue.list_ptr();
  if (!list || !list->isLive()) return;
  if (!queue || queue->empty()) {
    if (q->onDone) q->onDone();
    return;
  }
  host::WidgetPtr row = makeRow(q->proxy, q->rowForm);
  if (!row) return;
  list->insertNodeByIndex(row, k - 1);
  list->reorderChild(*row, k);
  // In a refill with base 0 this equals k.
  int nth = q->refill ? k - q->base : 1;
  if (q->onFill) q->onFill(row, k, nth);
  list->RefreshLayout();
  // Scrolls to offset 0, the bottom of a vertical list, where the new row is.
  list->setContentOffsetInDuration({list->getContentOffset().x, 0}, 0.3);
  // Shared between the two later callbacks: trimming lowers it and the next step counts on from
  // it. With limit 5 and k = 6, the first row is removed, the position becomes 5, and the next row
  // is again added at 6.
  auto position = std::make_shared<int>(k);
  std::weak_ptr<host::Widget> weakList = list;
  list->runAction(fx::sequence({
      fx::call(client_.guard(), [q, row, k, nth] {
        if (q->onShown) q->onShown(row, k, nth);
      }),
      fx::delay(0.3),
      fx::call(client_.guard(), [q, weakList, position] {
        host::WidgetPtr l = weakList.lock();
        if (!l || q->refill || *position <= q->limit) return;
        l->removeNode(0);
        l->RefreshLayout();
        // Removing the first row shifts the others down by one, so their z-orders are numbered
        // from 1 again.
        for (int i = 0; i < q->limit && i < l->getListNodeCount(); ++i) {
          l->reorderChild(*l->getNodeByIndex(i), i + 1);
        }
        *position = q->limit;
      }),
      fx::delay(q->interval - 0.3),
      fx::call(client_.guard(), [this, q, position] {
        // The entry is taken off only after its row has had its interval, so during onFill and
        // onShown the head of the queue still belongs to the row being shown.
        if (List* entries = q->queue.list_ptr(); entries && !entries->empty()) {
          entries->erase(entries->begin());
        }
        rowStep(q, *position + 1);
      }),
  }));
}

// Empties the list and refills it with `count` rows, one per interval.
void Effects::saodangUp_Actions(const ProxyPtr& proxy, const host::WidgetPtr& list,
                                const std::string& rowForm, int count, double interval,
                                RowFill onFill, RowFill onShown, std::function<void()> onDone) {
  if (!list || !list->isLive()) return;
  list->removeListNodeAll();
  auto q = std::make_shared<RowQueue>();
  q->proxy = proxy;
  q->list = list;
  q->rowForm = rowForm;
  // The entries are mere counters for rowStep. A negative count gives an empty queue, so onDone
  // runs at once.
  q->queue = Value(List(static_cast<std::size_t>(std::max(0, count)), Value(true)));
  q->limit = count;
  // At least 0.3, because rowStep subtracts the 0.3 seconds of its scroll from the interval and
  // the remaining delay must not be negative.
  q->interval = std::max(0.3, interval);
  q->refill = true;
  q->base = 0;
  q->onFill = std::move(onFill);
  q->onShown = std::move(onShown);
  q->onDone = std::move(onDone);
  rowStep(q, 1);
}

// Appends rows after those already in the list, one per queue entry, and drops the first row
// whenever the list passes `limit`. A queue that is not a list does nothing, not even onDone.
void Effects::zhanbaoUp_Actions(const ProxyPtr& proxy, const host::WidgetPtr& list,
                                const std::string& rowForm, Value queue, int limit, double interval,
                                RowFill onFill, RowFill onShown, std::function<void()> onDone) {
  if (!list || !list->isLive() || !queue.is_list()) return;
  auto q = std::make_shared<RowQueue>();
  q->proxy = proxy;
  q->list = list;
  q->rowForm = rowForm;
  q->queue = std::move(queue);
  q->limit = limit;
  q->interval = std::max(0.3, interval);
  q->base = list->getListNodeCount();
  q->onFill = std::move(onFill);
  q->onShown = std::move(onShown);
  q->onDone = std::move(onDone);
  rowStep(q, q->base + 1);
}

// ---------------------------------------------------------------- unfolding

void Effects::ListStepwiseAppear(const host::WidgetPtr& list, std::optional<int> rows) {
  // Switched on before the checks; the early returns below therefore have to release it again.
  setGuideWait(client_, true);
  if (!list || list->getListNodeCount() <= 1) {
    setGuideWait(client_, false);
    return;
  }
  host::WidgetPtr first = list->getNodeByIndex(0);
  float h = first->getContentSize().height;
  // Counts a partly visible row as well: a view of 500 with rows of 120 gives 5. Rows beyond that
  // are not animated.
  int shown = rows.value_or(h > 0 ? static_cast<int>(std::ceil(list->getContentSize().height / h))
                                  : list->getListNodeCount());
  int n = std::min(list->getListNodeCount(), shown);
  if (n <= 0) {
    setGuideWait(client_, false);
    return;
  }
  float firstY = first->getPosition().y;
  Client* c = &client_;
  std::weak_ptr<host::Widget> weakList = list;
  // The screen's close ends the wait when it comes first: the rows' actions end with its form,
  // and a wait never ended would hold every later guide step.
  std::uint64_t id = 0;
  if (ProxyPtr owner = screenHolding(client_, *list)) {
    id = ++lastAppearing_;
    appearing_.push_back({owner, id});
  }
  for (int i = 1; i <= n; ++i) {
    host::WidgetPtr row = list->getNodeByIndex(i - 1);
    host::Point place = row->getPosition();
    // All rows start stacked at the first row's height and fan out from there.
    row->setPosition({place.x, firstY});
    row->setVisible(true);
    // Each row travels 0.1 seconds longer than the one before, goes a tenth of a row height past
    // its place and then settles. Row 3 takes 0.2 plus 0.06 seconds; row 1 is in place at once.
    double t = (i - 1) * 0.1;
    std::vector<fx::ActionPtr> steps{fx::moveTo(t, {place.x, place.y - h / 10}),
                                     fx::moveTo(0.3 * t, place)};
    // The last row has the longest way, so its end is the end of the whole animation.
    if (i == n) {
      steps.push_back(fx::call(client_.guard(), [c, weakList, id] {
        // A false answer means the screen's close has already ended the wait; ending it here again
        // could release one started since. Id 0 marks a list without an owner, which has no entry
        // to check.
        if (id != 0 && !c->get<Effects>().endAppearing(id)) return;
        if (auto l = weakList.lock()) l->RefreshLayout();
        setGuideWait(*c, false);
      }));
    }
    row->runAction(fx::sequence(std::move(steps)));
  }
}

// Brings the visible cells of a horizontal list in from the right, 0.1 seconds apart. An empty
// list releases the wait but does not run `done`.
void Effects::ListStepwiseAppear2(const host::WidgetPtr& list, std::function<void()> done,
                                  const ProxyPtr& owner) {
  setGuideWait(client_, true);
  if (!list || list->getListNodeCount() == 0) {
    setGuideWait(client_, false);
    return;
  }
  float w = list->getNodeByIndex(0)->getContentSize().width;
  int visible =
      w > 0 ? static_cast<int>(std::ceil(list->getContentSize().width / w)) : list->getListNodeCount();
  int n = std::min(list->getListNodeCount(), visible);
  float f = std::floor(w / 10);
  for (int k = 1; k <= n; ++k) {
    host::WidgetPtr cell = list->getNodeByIndex(k - 1);
    host::Point place = cell->getPosition();
    cell->setPosition({kOffScreen, place.y});
    cell->setVisible(false);
    // Size of the overshoot, shrinking from cell to cell. With w = 200 it is 20, 0 and -20 for the
    // first three: the first passes its place by 30, the second goes straight to it, and the third
    // stops 30 short before settling.
    float o = w / 10 + f - static_cast<float>(k) * f;
    std::weak_ptr<host::Widget> weakCell = cell;
    cell->runAction(fx::sequence({
        fx::delay((k - 1) * 0.1),
        fx::call(client_.guard(), [weakCell, place, w] {
          if (auto c = weakCell.lock()) {
            c->setPosition({place.x + 2 * w, place.y});
            c->setVisible(true);
          }
        }),
        fx::moveTo(0.2, {place.x - 1.5f * o, place.y}),
        fx::moveTo(0.1, {place.x + 0.5f * o, place.y}),
        fx::moveTo(0.05, place),
    }));
  }
  // The screen's close ends the wait when it comes first: the list's actions end with its form.
  std::uint64_t id = 0;
  if (owner) {
    id = ++lastAppearing_;
    appearing_.push_back({owner, id});
  }
  Client* c = &client_;
  std::weak_ptr<host::Widget> weakList = list;
  // Ends together with the last cell, which starts after (n - 1) * 0.1 seconds and moves for 0.35,
  // making n * 0.1 + 0.25.
  list->runAction(fx::sequence({fx::delay(n * 0.1), fx::delay(0.25), fx::call(client_.guard(), [c, weakList, done, id] {
                                  if (id != 0 && !c->get<Effects>().endAppearing(id)) return;
                                  if (auto l = weakList.lock()) l->RefreshLayout();
                                  setGuideWait(*c, false);
                                  if (done) done();
                                })}));
}

// True for the first call with an id and false afterwards, which lets just one of the animation's
// end and the screen's close release the wait.
bool Effects::endAppearing(std::uint64_t id) {
  return std::erase_if(appearing_, [id](const Appearing& a) { return a.id == id; }) > 0;
}

// Drops the closing screen's animations, along with those whose owner no longer exists, and
// releases the wait once however many there were. Their end callbacks then find no entry and do
// nothing.
void Effects::releaseScreen(const Proxy& proxy) {
  const auto closing = std::erase_if(appearing_, [&](const Appearing& a) {
    auto owner = a.owner.lock();
    return !owner || owner.get() == &proxy;
  });
  if (closing > 0) setGuideWait(client_, false);
}

}  // namespace pilgrim
