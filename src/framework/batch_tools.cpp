/*
 * Groups widgets from forms and list rows into batch nodes and manages those batches' lifetime. A
 * batch is obtained first, which records a new one in the holder proxy, then filled with widgets
 * and put under a parent; teardown empties and detaches whatever the proxy still lists. Long lists
 * spread their rows over several batches kept in a set, while the role list uses just two.
 */
#include "framework/batch_tools.h"

#include <algorithm>
#include <stdexcept>

#include "core/client.h"
#include "framework/layout.h"
#include "framework/tag_allocator.h"
#include "layouts/mingcheng_liebiao1.h"
#include "layouts/mingcheng_liebiao2.h"

namespace pilgrim {

host::WidgetPtr BatchTools::newBatch() { return client_.host().factory().createNode("WidgetBatch"); }

void BatchTools::release(const host::WidgetPtr& batch) {
  if (!batch) return;
  batch->removeAllBatchNodes();
  batch->removeFromParent();
}

void BatchTools::addBatchByTags(host::WidgetPtr batch, const host::WidgetPtr& form,
                                const std::vector<TagDescriptor>& descs,
                                const host::WidgetPtr& parent) {
  if (!batch) batch = newBatch();
  auto& tags = client_.get<TagAllocator>();
  for (const auto& d : descs) {
    client_.log().print({Value("addBatchByTags  TAG= "), Value(d.tag)});
    host::WidgetPtr w = tags.get_child_noouter_bydesc(form.get(), d);
    // Throwing here leaves the earlier widgets in the batch and the batch not yet attached to the
    // parent.
    if (!w) throw std::runtime_error("addBatchByTags: no widget of tag " + std::to_string(d.tag));
    batch->addBatchNode(std::move(w));
  }
  if (parent) parent->addChild(batch, -1);
}

void BatchTools::addBatchByNodes(host::WidgetPtr batch, const std::vector<host::WidgetPtr>& nodes,
                                 const host::WidgetPtr& parent) {
  if (!batch) batch = newBatch();
  for (const auto& n : nodes) {
    client_.log().line("addBatchByNodes");
    if (!n) throw std::runtime_error("addBatchByNodes: a node is missing");
    batch->addBatchNode(n);
  }
  if (parent) parent->addChild(batch, -1);
}

host::WidgetPtr BatchTools::obtainNewBatch(Proxy* holder, host::WidgetPtr oldBatch) {
  if (oldBatch) {
    client_.log().print({Value("obtainNewBatch oldBatch= "), Value(oldBatch->getBatchNodeCount())});
    oldBatch->removeAllBatchNodes();
    oldBatch->removeFromParent();
    // A reused batch is not pushed to the holder again, which avoids a duplicate entry; the holder
    // should already list it.
    return oldBatch;
  }
  host::WidgetPtr batch = newBatch();
  client_.log().print({Value("obtainNewBatch newBatch= "), Value(batch->getClassName())});
  if (holder) holder->batchs.push_back(batch);
  return batch;
}

void BatchTools::clearAllFormBatchs(Proxy* proxy) {
  if (!proxy || proxy->batchs.empty()) return;
  // The list is moved out first, so the proxy owns nothing while the batches are released and a
  // second call returns at once.
  auto batches = std::move(proxy->batchs);
  proxy->batchs.clear();
  for (const auto& b : batches) release(b);
}

void BatchTools::releaseOneBatch(Proxy* proxy, const host::WidgetPtr& batch) {
  if (!batch) return;
  release(batch);
  if (proxy) std::erase(proxy->batchs, batch);
}

void BatchTools::releaseBatchs(Proxy* proxy, const std::vector<host::WidgetPtr>& batches) {
  // Do not pass the proxy's own `batchs` here: each call erases from that vector while this loop
  // walks it.
  for (const auto& b : batches) releaseOneBatch(proxy, b);
}

void BatchTools::visitList(const host::WidgetPtr& list,
                           const std::function<void(const host::WidgetPtr&, int, int)>& visitor) {
  if (!list) return;
  int count = list->getListNodeCount();
  client_.log().print({Value("list count= "), Value(count)});
  for (int i = 0; i < count; ++i) visitor(list->getNodeByIndex(i), i, count);
}

host::WidgetPtr BatchTools::obtainPartBatch(
    int index, int nodesPerRow, Proxy& holder, BatchSet& set,
    const std::function<void(const host::WidgetPtr&)>& onNew) {
  // With 2 nodes per row, 99 / 2 gives 49 rows a batch, so row 100 falls in batch 100 / 49 + 1 =
  // 3, whose first row is 98.
  int rows = kMaxBatchNodes / std::max(1, nodesPerRow);
  rows = std::max(1, rows);  // a row wider than a batch still gets one of its own
  index = std::max(0, index);
  int k = index / rows + 1;
  client_.log().print({Value("obtainPartBatch: "), Value(k)});
  host::WidgetPtr batch = set.batch(k);
  // Reaching a block's first row empties its batch for refilling, so rows must be filled in
  // ascending order; a later first row would drop nodes already added. A missing batch is created
  // at whichever row comes first.
  if (!batch || index == (k - 1) * rows) {
    batch = obtainNewBatch(&holder, batch);
    set.set(k, batch);
    if (onNew) onNew(batch);
  }
  return batch;
}

std::pair<host::WidgetPtr, host::WidgetPtr> BatchTools::addRoleListBatch(
    Proxy* proxy, host::WidgetPtr oldBackground, host::WidgetPtr oldIcons,
    const host::WidgetPtr& list, int selected) {
  client_.log().print({Value("add roleList batch curSelect= "), Value(selected)});
  host::WidgetPtr backgrounds = obtainNewBatch(proxy, std::move(oldBackground));
  host::WidgetPtr icons = obtainNewBatch(proxy, std::move(oldIcons));
  using Normal = layouts::mingcheng_liebiao1;
  using Chosen = layouts::mingcheng_liebiao2;
  // The selected row uses another layout, so its widgets are looked up under different names. Null
  // rows are skipped without shifting the index.
  visitList(list, [&](const host::WidgetPtr& row, int index, int) {
    if (!row) return;
    const bool isSelected = index == selected;
    auto find = [&](const WidgetInfo& name) -> host::WidgetPtr {
      host::WidgetPtr w = widgetIn(row, name);
      if (!w) throw std::runtime_error("role list row lacks " + std::string(name.name));
      return w;
    };
    addBatchByNodes(backgrounds, {find(isSelected ? WidgetInfo(Chosen::KXWidget36)
                                                  : WidgetInfo(Normal::KXWidget21))});
    addBatchByNodes(icons, {find(isSelected ? WidgetInfo(Chosen::KXWidget40)
                                            : WidgetInfo(Normal::KXWidget24))});
  });
  // Attached once, after filling, because the fill calls pass no parent. Without a list both
  // batches are returned empty and unattached, yet a given proxy still owns them.
  if (list) {
    list->addChild(backgrounds, -1);
    list->addChild(icons, -1);
  }
  return {backgrounds, icons};
}

}  // namespace pilgrim
