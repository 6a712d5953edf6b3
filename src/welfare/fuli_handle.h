// The welfare handler (`fuliHandle`): the offer list `fuliWelfare`, the offers' contents, the
// marks `fuliIsMark`, `curId` and every welfare request.
//
// The content push carries the offer id and then the record of that offer's type: the handler
// frames it and hands the record to the type's reader (`OfferTypes`, offer_types.h). Readers read
// the whole push before anything is stored, so a push that ends early changes nothing. Nothing is
// drawn from the list or content pushes: whoever waits for a request draws in its completion,
// which comes after the pushes it caused. The marks push and the completions of claims and of
// the plan's purchase notify `changes`; the open window follows them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/proxy.h"
#include "framework/changes.h"
#include "welfare/offer_types.h"

namespace pilgrim {

class Client;

namespace welfare {

struct WelfareChange {
  enum class What {
    Mark,     // the mark of offer `index` changed
    Claimed,  // row `row` of offer `index` was claimed
    Offer,    // the record of offer `index` changed as a whole (the plan bought)
  };
  What what = What::Mark;
  int index = -1;  // offer index
  int row = -1;
};

class FuliHandle {
 public:
  using Callback = std::function<void()>;
  explicit FuliHandle(Client& client) : client_(client) {}

  // ----- pushes (the module code is given and not needed)
  void getLeftData(std::int64_t code);    // UI_TYPE_VIEW_WELFARE_ACT_LIST
  void getRightData(std::int64_t code);   // UI_TYPE_VIEW_WELFARE_ACT_CONTENT
  void getGantanhao(std::int64_t code);   // UI_TYPE_WELFARE_LIST_FLAG

  // ----- the window's way in (`fuli_01_Open`): empties the welfare state and asks for the
  // window's data, the offer `id` first (-1, the server's choice, when none is given).
  void askWindow(std::optional<std::int64_t> id, Callback done);

  // ----- requests (each completion runs only when the request went through; `failed` in its
  // place when it failed; `owner` skips both once that screen is gone)
  // An offer not loaded is asked for; a loaded one runs `done` at once. An index without an
  // offer does nothing.
  void viewByIndex(int index, Callback done, const ProxyPtr& owner = nullptr);
  // The claim of a row (type 2's streak reward: the row count). At completion the offer's row
  // is claimed and the change notified, before `done`.
  void receive(std::int64_t offerId, int row, Callback done, const ProxyPtr& owner = nullptr,
               Callback failed = {});
  // The growth plan's purchase for the offer `offerId`: at completion the plan is bought and its
  // offer notified, before `done`.
  void buyGrowPlan(std::int64_t offerId, Callback done, const ProxyPtr& owner = nullptr,
                   Callback failed = {});
  // A stage challenge of a type 4 row.
  void limitCampaing(int row, Callback done, const ProxyPtr& owner = nullptr, Callback failed = {});
  void eliteDraw(std::int64_t offerId, int count, Callback done, const ProxyPtr& owner = nullptr,
                 Callback failed = {});
  void crazyDrawbar(std::int64_t offerId, Callback done, const ProxyPtr& owner = nullptr,
                    Callback failed = {});
  void moneyCat(Callback done, const ProxyPtr& owner = nullptr, Callback failed = {});

  // ----- lookups
  const std::vector<Offer>& fuliWelfare() const { return offers_; }
  // The offer at `index`, or null.
  const Offer* offer(int index) const;
  // `returnIndex(id)`: the index of the first offer with that id; -1 when there is none.
  int returnIndex(std::int64_t id) const;
  // `returnTypes(index)`: the offer's type; -1 when there is no such offer.
  std::int64_t returnTypes(int index) const;
  // The mark flag of the offer at `index` (1 shows the mark); 0 when none was pushed.
  std::int64_t mark(int index) const;
  const std::map<int, std::int64_t>& fuliIsMark() const { return marks_; }
  std::int64_t curId() const { return curId_; }

  // The change of account: the offers, marks and `curId`.
  void forgetAccount();

  Changes<WelfareChange> changes;

 private:
  // The offer list, the contents and the marks; `curId` stays.
  void emptyState();
  Client& client_;
  std::vector<Offer> offers_;
  std::map<int, std::int64_t> marks_;  // by offer index
  std::int64_t curId_ = 0;
};

}  // namespace welfare
}  // namespace pilgrim
