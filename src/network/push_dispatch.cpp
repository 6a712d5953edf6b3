/*
 * Routes each server push to its code. The constructor indexes the dispatch table by module code;
 * handlemoudle then reads a code, runs its hook and calls the operation its row names. Operations
 * are looked up by name at every push, so one defined or replaced later is picked up.
 */
#include "network/push_dispatch.h"
#include "network/install.h"

#include <exception>

#include "core/startup.h"
#include "core/client.h"
#include "network/codes.h"
#include "network/handle_base.h"

namespace pilgrim {

namespace dispatch {

// The array's size is fixed: a row beyond kRowCount does not compile, while a missing one would
// leave a zeroed row at the end.
const std::array<Row, kRowCount>& rows() {
  static const std::array<Row, kRowCount> table{{
#define PILGRIM_DISPATCH(row, module, operation, pass, call) \
  {row, modcode::module, #module, operation, pass, call},
#define PILGRIM_DISPATCH_CODE(row, module, operation, pass, call) \
  {row, module, {}, operation, pass, call},
#include "network/dispatch.inc"
#undef PILGRIM_DISPATCH
#undef PILGRIM_DISPATCH_CODE
  }};
  return table;
}

// Changes the log text and skips the reference at install; callRow still looks the operation up
// first.
bool neverDefined(const Row& row) { return row.row == 2 || row.row == 141; }
bool readsNothing(const Row& row) { return row.row == 7; }

}  // namespace dispatch

PushDispatch::PushDispatch(Client& client)
    : client_(client), hooks_(client.get<ModuleHooks>()) {
  // try_emplace keeps the entry already there, so the earliest row of a repeated code wins. The
  // pointers stay good because the table is static.
  for (const auto& row : dispatch::rows()) first_.try_emplace(row.module, &row);
}

const dispatch::Row* PushDispatch::rowFor(std::uint16_t code) const {
  auto it = first_.find(code);
  return it == first_.end() ? nullptr : it->second;
}

void PushDispatch::handlemoudle() {
  auto code = static_cast<std::uint16_t>(client_.host().network().read_short());
  client_.log().print({Value("datamodcode:"), Value(code)});
  // One try covers hook and row: if the hook throws, the row is not run, and the error ends as a
  // log line here.
  try {
    hooks_.run(code);
    if (const dispatch::Row* row = rowFor(code)) callRow(*row);
  } catch (const std::exception& e) {
    client_.log().line("push " + std::to_string(code) + " failed: " + e.what());
  }
}

void PushDispatch::callRow(const dispatch::Row& row) {
  // Returns before the lookup, so this row is never logged as unresolved.
  if (dispatch::readsNothing(row)) return;
  const auto* op = client_.ops().find(row.operation);
  if (!op || !*op) {
    std::string what = std::string(row.operation);
    if (dispatch::neverDefined(row)) {
      client_.log().line("push " + std::to_string(row.module) + " dropped: the layer has no " +
                         what + " (dispatch row " + std::to_string(row.row) + ")");
    } else {
      client_.log().line("unresolved operation " + what + ": push " +
                         std::to_string(row.module) + " dropped unread");
    }
    return;
  }
  // A copy: the handler may redefine its own operation while it runs.
  Operations::Op fn = *op;
  if (row.pass == dispatch::Pass::Code) {
    fn({Value(row.module)});
  } else {
    fn({});
  }
}

void installPushDispatch(Client& client) {
  // The hooks go in first, since PushDispatch's constructor fetches them from the client.
  client.install<ModuleHooks>();
  client.install<PushDispatch>();
  client.get<HostEntries>().bind("handlemoudle", &PushDispatch::handlemoudle);
  for (const auto& row : dispatch::rows()) {
    if (dispatch::readsNothing(row) || dispatch::neverDefined(row)) continue;
    client.ops().refer("dispatch", std::string(row.operation));
  }
}

}  // namespace pilgrim
