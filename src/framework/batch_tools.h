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
  // k = index / r + 1 kept in the holder's slot `prefix` + k; renewed on the first row of its
  // block. onNew(batch) runs for every batch obtained (the caller puts it under the list).
  host::WidgetPtr obtainPartBatch(int index, int nodesPerRow, Proxy& holder,
                                  const std::string& prefix,
                                  const std::function<void(const host::WidgetPtr&)>& onNew);
  // Forgets the holder's slots prefix1, prefix2 ... up to the first missing one (no release).
  void clearPartBatchs(Proxy& holder, const std::string& prefix);
  // The two batches of the shared role list rows (backgrounds, icons).
  std::pair<host::WidgetPtr, host::WidgetPtr> addRoleListBatch(Proxy* proxy,
                                                               host::WidgetPtr oldBackground,
                                                               host::WidgetPtr oldIcons,
                                                               const host::WidgetPtr& list,
                                                               int selected);

  // The slot of obtainPartBatch, or null.
  static host::WidgetPtr partBatch(const Proxy& holder, const std::string& prefix, int k);

 private:
  host::WidgetPtr newBatch();
  void release(const host::WidgetPtr& batch);
  Client& client_;
};

}  // namespace pilgrim
