// handlemoudle: the module code, the hooks and the dispatch rows.
#include <gtest/gtest.h>

#include <set>

#include "network/handle_base.h"
#include "network/push_dispatch.h"
#include "guide/guide.h"
#include "network_fixture.h"
#include "network/push_reader.h"

namespace pilgrim::testing {
namespace {

using sim::PushWriter;

// Any row added, removed or moved has to be matched here: the total is fixed at 174 and several
// positions are pinned by number.
TEST(DispatchTable, HoldsEveryRowInOrderWithItsCode) {
  const auto& rows = dispatch::rows();
  ASSERT_EQ(rows.size(), 174u);
  // Row numbers start at 1 while the index starts at 0, so rows[56] below is row 57 and rows[154]
  // is row 155.
  for (std::size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(rows[k].row, static_cast<int>(k + 1));
  EXPECT_EQ(rows[0].module, 705);
  EXPECT_EQ(rows[0].operation, "get705Mode");
  EXPECT_EQ(rows[56].module, 539);
  EXPECT_EQ(rows[56].operation, "PKHandle.refreshchallengeData");
  // module names resolve through the one module table
  for (const auto& r : rows) {
    // A row may carry its module as a bare number; with no name there is nothing to resolve.
    if (r.moduleName.empty()) continue;
    EXPECT_EQ(moduleCodeOf(r.moduleName), r.module) << r.moduleName;
  }
  // the rows that share one reader
  EXPECT_EQ(rows[10].operation, "msgboxHandle.getSvrData");
  EXPECT_EQ(rows[12].operation, "msgboxHandle.getSvrData");
  EXPECT_EQ(rows[154].operation, "msgboxHandle.getSvrData");
  // Rows 60 and 61 are compared with each other, so their operation can be renamed as long as both
  // change together.
  EXPECT_EQ(rows[59].operation, rows[60].operation);
}

// The client's list of unresolved operations is checked against the table row by row, so a feature
// that gets built has to leave the list and one that is not built has to be on it.
TEST_F(NetworkTest, EveryRowOfAFeatureNotBuiltIsListedAsUnresolved) {
  std::set<std::string> unresolved;
  for (const auto& [table, name] : h.client.ops().unresolved()) {
    // The list also covers other tables, so their names are left out. The set folds together an
    // operation that several rows share.
    if (table == "dispatch") unresolved.insert(name);
  }
  for (const auto& r : dispatch::rows()) {
    std::string op(r.operation);
    bool listed = unresolved.contains(op);
    // These two kinds of row have no operation to wait for, so they must stay off the list even
    // though nothing defines them.
    if (dispatch::readsNothing(r) || dispatch::neverDefined(r)) {
      EXPECT_FALSE(listed) << op;
    } else {
      // Comparing the two booleans catches both mistakes: a defined operation still listed, and an
      // undefined one left out.
      EXPECT_EQ(listed, !h.client.ops().has(op)) << op;
    }
  }
  EXPECT_FALSE(unresolved.contains("msgboxHandle.getSvrData"));
}

TEST_F(NetworkTest, APushIsLoggedAndReachesItsRowWithTheCodeWhenTheRowSaysSo) {
  std::vector<List> calls;
  // The arguments are copied into calls, so they can be compared after both pushes are over.
  auto record = [&](const List& a) -> Value {
    calls.push_back(a);
    return {};
  };
  // Two features that are not built stand in for theirs.
  h.client.ops().define("SkillHandle.getSvrData", record);  // row 9: code
  h.client.ops().define("zialiaoshangchuan_getSvrData", record);  // row 104: nothing
  h.mark();
  h.push(modcode::UI_TYPE_VIEW_MEMBER_SKILLS);
  h.push(modcode::UI_TYPE_UPLOAD_FILE_NAME);
  EXPECT_TRUE(h.logged("datamodcode:" + std::to_string(modcode::UI_TYPE_VIEW_MEMBER_SKILLS)));
  ASSERT_EQ(calls.size(), 2u);
  // Row 9 passes the module code as its one argument; row 104 calls its operation with an empty
  // list.
  EXPECT_EQ(calls[0], (List{Value(modcode::UI_TYPE_VIEW_MEMBER_SKILLS)}));
  EXPECT_EQ(calls[1], List{});
}

// Three pushes are compared: a known name, an empty body and an unknown name. The log tells the
// last two apart, since neither starts a script.
TEST_F(NetworkTest, TheGuidePushStartsTheScriptItNamesAndAShortOneChangesNothing) {
  h.mark();
  h.push(modcode::UI_ACTIVEGUIDE, PushWriter().s("gs_fight"));
  EXPECT_TRUE(h.logged("activeGuideScript: gs_fight"));
  EXPECT_EQ(h.client.get<guide::Guide>().curGSName, "gs_fight");
  // Ends gs_fight first, so that m_isValid being false further down speaks for the short push and
  // not for the script started above.
  h.entry("stopGuideScriptAnycase");
  h.mark();
  h.push(modcode::UI_ACTIVEGUIDE);
  EXPECT_TRUE(h.logged("guide start: the push ended early; ignored"));
  // The reader gives up before it logs a name, so a missing line here means the start was never
  // tried.
  EXPECT_FALSE(h.logged("activeGuideScript"));
  EXPECT_FALSE(h.client.get<guide::Guide>().m_isValid);
  // A name the table lacks changes nothing.
  h.mark();
  h.push(modcode::UI_ACTIVEGUIDE, PushWriter().s("gs_none"));
  // The name is logged before the table is found to lack it, so this line alone does not prove
  // that a script started.
  EXPECT_TRUE(h.logged("activeGuideScript: gs_none"));
  EXPECT_FALSE(h.client.get<guide::Guide>().m_isValid);
  EXPECT_TRUE(h.hostCalls("CGame.GameGuideExecute").empty());
}

TEST_F(NetworkTest, RowsTheLayerNeverDefinesAreDroppedWithALogLine) {
  for (auto code : {modcode::UI_TYPE_GET_SERVERS, modcode::UI_TYPE_VIEW_ACTIVITY_RULE,
                    modcode::UI_TYPE_VIEW_APPRAISE}) {
    h.mark();
    // The byte in the body is there to be ignored: the push is dropped with its code in the log.
    h.push(code, PushWriter().b(1));
    EXPECT_TRUE(h.logged("push " + std::to_string(code) + " dropped")) << code;
  }
}

TEST_F(NetworkTest, CreateRoleAndCodesWithoutARowOnlyLog) {
  // The loop needs one common type for the whole list, hence the explicit 16-bit type around 4242.
  for (auto code : {modcode::UI_TYPE_CREATE_ROLE, modcode::AttACHMENT_MOD, std::uint16_t{4242}}) {
    h.mark();
    h.push(code, PushWriter().w("body"));
    auto logs = h.logs();
    // Exactly one line also rules out the "dropped" message that never-defined rows give. The
    // assert stops the test before logs[0] is read from an empty list.
    ASSERT_EQ(logs.size(), 1u) << code;
    EXPECT_EQ(logs[0], "datamodcode:" + std::to_string(code));
  }
}

// Hook and row read the same push one after the other. The hook takes the text "a" and the row
// goes on with the byte 1, so swapping their order would break both reads.
TEST_F(NetworkTest, AOnceOnlyHookRunsForTheFirstPushAndTheRowForEvery) {
  std::vector<std::string> seen;
  auto& hooks = h.client.get<ModuleHooks>();
  // One reader serves both lambdas, so the row continues at the place where the hook stopped.
  PushReader r(h.host.network());
  h.client.ops().define("HornHandle.getSvrData", [&](const List&) -> Value {
    seen.push_back("row " + std::to_string(r.b()));
    return {};
  });
  // No flag is given, which means once. The second push therefore carries just a byte: the hook is
  // gone and nobody reads a text.
  hooks.set(modcode::CHAT_TIP, [&] { seen.push_back("hook " + r.w()); });
  h.push(modcode::CHAT_TIP, PushWriter().w("a").b(1));
  h.push(modcode::CHAT_TIP, PushWriter().b(2));
  EXPECT_EQ(seen, (std::vector<std::string>{"hook a", "row 1", "row 2"}));
  EXPECT_FALSE(hooks.has(modcode::CHAT_TIP));
}

TEST_F(NetworkTest, HookFlags) {
  struct Case {
    const char* name;
    std::optional<bool> flag;
    int runs;
  };
  // Leaving the flag out acts like true: the hook goes after its first run. With false it stays,
  // so three pushes give three runs.
  const Case cases[] = {{"no flag", std::nullopt, 1}, {"true", true, 1}, {"false", false, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int runs = 0;
    h.client.get<ModuleHooks>().set(modcode::AttACHMENT_MOD, [&] { ++runs; }, c.flag);
    for (int k = 0; k < 3; ++k) h.push(modcode::AttACHMENT_MOD);
    EXPECT_EQ(runs, c.runs);
    // An empty function takes the slot, because the "false" hook would otherwise stay registered
    // with a reference to this pass's runs. The push after it shows that an empty hook is
    // tolerated.
    h.client.get<ModuleHooks>().set(modcode::AttACHMENT_MOD, {}, true);
    h.push(modcode::AttACHMENT_MOD);
  }
}

TEST_F(NetworkTest, AHookMayRegisterTheNextOneWhileItRuns) {
  int runs = 0;
  auto& hooks = h.client.get<ModuleHooks>();
  std::function<void()> again = [&] {
    // A once-only hook has to leave its slot before it is called; clearing the slot afterwards
    // would wipe out the hook registered here. Runs 1 and 2 register again, run 3 does not, and
    // pushes 4 and 5 find no hook.
    if (++runs < 3) hooks.set(modcode::AttACHMENT_MOD, again);
  };
  hooks.set(modcode::AttACHMENT_MOD, again);
  for (int k = 0; k < 5; ++k) h.push(modcode::AttACHMENT_MOD);
  EXPECT_EQ(runs, 3);
}

TEST_F(NetworkTest, ASecondHookOfACodeReplacesTheFirst) {
  std::vector<int> runs;
  auto hook = [&](int k) { return [&runs, k] { runs.push_back(k); }; };
  auto& hooks = h.client.get<ModuleHooks>();
  hooks.set(modcode::AttACHMENT_MOD, hook(1), std::nullopt);
  // The flag is replaced together with the function. Had the first hook's once-only setting
  // survived, the result would be a single 2.
  hooks.set(modcode::AttACHMENT_MOD, hook(2), false);
  h.push(modcode::AttACHMENT_MOD);
  h.push(modcode::AttACHMENT_MOD);
  EXPECT_EQ(runs, (std::vector<int>{2, 2}));
}

TEST_F(NetworkTest, AFailingHandlerIsLoggedAndTheNextPushIsServed) {
  h.client.ops().define("HornHandle.getSvrData", [](const List&) -> Value {
    throw std::runtime_error("bad horn");
  });
  h.mark();
  // The exception must not escape from the push; its text ends up in the log.
  h.push(modcode::CHAT_TIP);
  EXPECT_TRUE(h.logged("bad horn"));
  int served = 0;
  // Defining the operation again replaces the throwing version, so the count shows that dispatch
  // still works after a failure.
  h.client.ops().define("HornHandle.getSvrData", [&](const List&) -> Value {
    ++served;
    return {};
  });
  h.push(modcode::CHAT_TIP);
  EXPECT_EQ(served, 1);
}

}  // namespace
}  // namespace pilgrim::testing
