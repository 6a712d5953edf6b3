// Render batches (`btools`): a batch draws the backgrounds of many widgets in one pass. A screen
// owns the batches it obtains (in its proxy's `batchs`) and they are released exactly once, at
// its teardown. Long lists get one batch per block of rows, never more than 99 nodes a batch.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/proxy.h"
#include "host/widget.h"

namespace pilgrim {

class Client;

// The batches of one long list, batch k (from 1) for each block of rows: the screen that draws
// the list keeps one, and `BatchTools::obtainPartBatch` fills it.
class BatchSet {
 public:
  // Batch k, or null.
  host::WidgetPtr batch(int k) const {
    return k >= 1 && k <= static_cast<int>(batches_.size()) ? batches_[static_cast<std::size_t>(k - 1)]
                                                            : nullptr;
  }
  void set(int k, host::WidgetPtr batch) {
    if (k < 1) return;
    if (static_cast<int>(batches_.size()) < k) batches_.resize(static_cast<std::size_t>(k));
    batches_[static_cast<std::size_t>(k - 1)] = std::move(batch);
  }
  // Forgets the batches; their owner still releases them.
  void clear() { batches_.clear(); }

 private:
  std::vector<host::WidgetPtr> batches_;
};

class BatchTools {
 public:
  static constexpr int kMaxBatchNodes = 99;

  explicit BatchTools(Client& client) : client_(client) {}

  // Adds the widget of each descriptor (found in `form`; each must be there) to the batch, a new
  // one when none is given; with a parent, the batch goes under it behind its other children.
  void addBatchByTags(host::WidgetPtr batch, const host::WidgetPtr& form,
                      const std::vector<TagDescriptor>& descs, const host::WidgetPtr& parent = {});
  void addBatchByNodes(host::WidgetPtr batch, const std::vector<host::WidgetPtr>& nodes,
                       const host::WidgetPtr& parent = {});
  // Without an old batch: a new one, owned by the holder when one is given. With one: the old
  // batch emptied and detached.
  host::WidgetPtr obtainNewBatch(Proxy* holder, host::WidgetPtr oldBatch = {});
  // Detaches and releases every batch the proxy owns.
  void clearAllFormBatchs(Proxy* proxy);
  void releaseOneBatch(Proxy* proxy, const host::WidgetPtr& batch);
  void releaseBatchs(Proxy* proxy, const std::vector<host::WidgetPtr>& batches);
  // visitor(row, index from 0, row count) for every row of the list, first to last.
  void visitList(const host::WidgetPtr& list,
                 const std::function<void(const host::WidgetPtr&, int, int)>& visitor);
  // The batch of row `index` of a long list: rows per batch r = 99 / nodesPerRow, batch
  // k = index / r + 1 kept in the list's batch set; renewed on the first row of its block, and
  // owned by the holder. onNew(batch) runs for every batch obtained (the caller puts it under
  // the list).
  host::WidgetPtr obtainPartBatch(int index, int nodesPerRow, Proxy& holder, BatchSet& set,
                                  const std::function<void(const host::WidgetPtr&)>& onNew);
  // The two batches of the shared role list rows (backgrounds, icons).
  std::pair<host::WidgetPtr, host::WidgetPtr> addRoleListBatch(Proxy* proxy,
                                                               host::WidgetPtr oldBackground,
                                                               host::WidgetPtr oldIcons,
                                                               const host::WidgetPtr& list,
                                                               int selected);

 private:
  host::WidgetPtr newBatch();
  void release(const host::WidgetPtr& batch);
  Client& client_;
};

}  // namespace pilgrim
