/*
 * Boots a client against a simulated host and checks what the boot leaves behind: the entry
 * points, the module load order, refused module rows, the search path and the host settings. Most
 * tests use Harness, which hands over a client that is already running, then call entries as the
 * host would and read the journal or a feature's state. Tests that need their own module table or
 * platform build sim::Host and Client by hand, and must finish that setup before calling boot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "framework/effects/app_delegate.h"
#include "modules/modules.h"
#include "core/startup.h"
#include "guide_tap.h"
#include "harness.h"

namespace pilgrim {
namespace {

using testing::Harness;
using testing::values;

TEST(Startup, RegistersTheFortySixEntryPointsWithTheHost) {
  Harness h;
  auto names = h.host.entries().names();
  EXPECT_EQ(names.size(), 46u);
  std::set<std::string> distinct;
  // The set catches a name listed twice: both rows would pass the has check, but the distinct
  // count would fall below 46.
  for (const auto& e : kEntryPoints) {
    distinct.insert(std::string(e.name));
    EXPECT_TRUE(h.host.entries().has(std::string(e.name))) << e.name;
  }
  EXPECT_EQ(distinct.size(), 46u);
  EXPECT_EQ(kEntryPoints.front().name, "handlemoudle");
  EXPECT_EQ(kEntryPoints[9].name, "fm_MainOpen");
  EXPECT_EQ(kEntryPoints[9].operation, "yunhaiLandIn");
  EXPECT_EQ(kEntryPoints.back().name, "_zipDownSet");
  EXPECT_EQ(kEntryPoints.back().operation, "DownLoadSetting");
}

TEST(Startup, ABuiltEntryIsBoundStraightToItsMemberWithNoSecondName) {
  Harness h;
  int bound = 0;
  for (const auto& e : kEntryPoints) {
    // Entries that are not bound to a member are passed over here; the rule against a second name
    // concerns bound ones.
    if (!h.client.get<HostEntries>().has(std::string(e.name))) continue;
    ++bound;
    EXPECT_FALSE(h.client.ops().has(std::string(e.operation)))
        << e.name << " also answers as the operation " << e.operation;
  }
  // Without this floor the loop would pass even if nothing were bound and every entry had been
  // skipped.
  EXPECT_GE(bound, 30) << "the built entries bind straight";
  // A bound entry runs its member: the server id the host gives is kept.
  h.entry("getsvrID", {Value(12)});
  EXPECT_EQ(h.client.get<AppDelegate>().serverId, Value(12));
}

TEST(Startup, AnEntryWhoseOperationIsNotBuiltLogsItsName) {
  Harness h;
  // The first entry whose operation no feature defines yet.
  auto it = std::find_if(kEntryPoints.begin(), kEntryPoints.end(),
                         [&](const auto& e) {
                           // Both lookups must miss. An entry bound to a member never needs its
                           // operation, and one with a defined operation would run it instead of
                           // logging.
                           return !h.client.get<HostEntries>().has(e.name) && !h.client.ops().has(e.operation);
                         });
  // This also guards the dereference of the iterator below, which would be invalid at the end of
  // the table.
  if (it == kEntryPoints.end()) GTEST_SKIP() << "every entry is built";
  h.mark();
  h.entry(std::string(it->name), {});
  EXPECT_TRUE(h.logged("unresolved operation " + std::string(it->operation)));
}

TEST(Startup, LoadsModulesInTheFixedOrderOnceEach) {
  Harness h;
  const auto& loaded = h.client.loadedModules();
  // Loaded names are kept in lower case while the order table mixes cases, so the name is lowered
  // before the search. A missing module yields loaded.size(), which is why the presence check
  // below compares against that size.
  auto pos = [&](std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(loaded.begin(), loaded.end(), lower) - loaded.begin();
  };
  // The framework loads first, in its order; a module may load one it needs earlier, so only
  // the framework's positions are fixed.
  EXPECT_EQ(loaded[0], "kxscriptmemdebug");
  EXPECT_EQ(loaded[5], "treller");
  EXPECT_EQ(loaded[16], "publicvar");
  std::set<std::string> ordered;
  for (auto name : kModuleOrder) {
    EXPECT_LT(pos(name), static_cast<std::ptrdiff_t>(loaded.size())) << name;
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    ordered.insert(lower);
  }
  // A set counts a module listed twice once, so this is the number of different modules and not
  // the length of the table.
  EXPECT_EQ(ordered.size(), 148u);
  // The guide comes last of the fixed order; the fixed order keeps its sequence.
  for (std::size_t i = 1; i < kModuleOrder.size(); ++i) {
    // A module has one load position however often it is listed, so at its second listing the
    // module before it would seem to load too late. The comparison is case sensitive and skips
    // just this spelling.
    if (kModuleOrder[i] == "ziliao_shangchuan_data") continue;  // listed twice
    EXPECT_LT(pos(kModuleOrder[i - 1]), pos(kModuleOrder[i])) << kModuleOrder[i];
  }
  std::set<std::string> distinct(loaded.begin(), loaded.end());
  EXPECT_EQ(distinct.size(), loaded.size());
  auto before = loaded.size();
  // Asking again in another letter case must find the module already loaded. The size is saved
  // first because loaded is a reference and would follow any growth.
  h.client.require("Ziliao_Shangchuan_Data");
  EXPECT_EQ(h.client.loadedModules().size(), before);
}

// A module table whose rows outside the load order must not run.
int installsRun = 0;
// The table in the test below is constexpr, so its install function counts in a namespace
// variable, which the test resets before boot.
void countInstall(Client&) { ++installsRun; }

TEST(Startup, ARowWhoseModuleIsNotInTheLoadOrderIsRefusedAtStartUp) {
  static constexpr ModuleDef table[] = {
      {"KXScriptMemDebug", &countInstall},  // in the order
      {"ceshi_notLoaded", &countInstall},   // in no order
      {"regist", &countInstall},            // the entry module, after the order
      {"ceshi_notLoaded", &countInstall},   // its second row: refused with the first
  };
  sim::Host host;
  installsRun = 0;
  Client client(host, table);
  client.boot();
  // Of the four rows, KXScriptMemDebug and regist run; both ceshi_notLoaded rows do not.
  EXPECT_EQ(installsRun, 2) << "only the rows of loaded modules ran";
  int refusals = 0;
  for (const auto& e : host.journal().entries()) {
    if (e.what == "module table: ceshi_notLoaded is not in the load order; its rows are refused")
      ++refusals;
  }
  // Two rows carry the refused name but the journal gets one message, so a refusal is reported per
  // module, not per row.
  EXPECT_EQ(refusals, 1);
  const auto& loaded = client.loadedModules();
  EXPECT_EQ(loaded.back(), "regist") << "the entry module loads after the order";
  // Searched in lower case, as loaded names are stored; the table's own spelling would count zero
  // even if the module had loaded.
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "ceshi_notloaded"), 0);
}

TEST(Startup, TheLayersTableHasNoRowOutsideTheLoadOrder) {
  Harness h;
  for (const auto& e : h.host.journal().entries()) {
    // rfind with position 0 returns 0 exactly when the text starts with the prefix, so this
    // rejects any refusal message.
    EXPECT_NE(e.what.rfind("module table:", 0), 0u) << e.what;
  }
  std::set<std::string> loaded(h.client.loadedModules().begin(), h.client.loadedModules().end());
  for (const auto& row : layerModules()) {
    std::string lower(row.name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_TRUE(loaded.count(lower)) << row.name;
  }
}

TEST(Startup, LaunchingPreparesTheUiRootTheTickAndTheBlendFunction) {
  sim::Host host;
  Client client(host, layerModules());
  client.boot();
  EXPECT_EQ(host.windows().getUiRoot(), host.windows().getLayer(host::LayerId::Ui));
  EXPECT_GE(host.clock().entryCount(), 1u) << "the 0.1 s tick is scheduled";
  bool blend = false;
  for (const auto& e : host.journal().entries()) {
    if (e.what == "AnimationPlayer.setStaticBlendFunc") {
      // Each matching call overwrites the flag, so the last one decides; if the call was never
      // made, the flag stays false and the test fails.
      blend = e.values == values(770, 771);
    }
  }
  EXPECT_TRUE(blend);
  EXPECT_EQ(client.searchPath().size(), 42u);
  EXPECT_EQ(client.searchPath().front(), "/sim/project/scripts/framework/?");
  EXPECT_EQ(client.searchPath().back(), "/sim/project/scripts/xssc/?");
  EXPECT_TRUE(host.windowManager().maxLongPressOffset() == 400.0f);
}

TEST(Startup, OnAndroidTheSearchPathIsLeftAlone) {
  sim::Host host;
  // Set before the client is built so that boot sees it. The same module table on the default
  // platform yields 42 search path entries.
  host.ext().platform = 2;
  Client client(host, layerModules());
  client.boot();
  EXPECT_TRUE(client.searchPath().empty());
  client.log().formatLog("%s=%d", "x", 3);
  EXPECT_EQ(host.journal().entries().back().what, "x=3");
}

TEST(Log, PrintJoinsEveryGivenValueWithoutASeparator) {
  Harness h;
  // The empty value adds nothing, not even a placeholder, so the four values print as "a", "12"
  // and "true" run together.
  h.client.log().print({Value("a"), Value(), Value(12), Value(true)});
  EXPECT_EQ(h.host.journal().entries().back().what, "a12true");
}

TEST(Startup, PrepareLoadUiXmlPreloadsOnlyTheRoleScreen) {
  Harness h;
  h.entry("prepareLoadUiXml", values(2));
  EXPECT_TRUE(h.hostCalls("UiTrellFactory.loadUI_XML").empty());
  h.entry("prepareLoadUiXml", values(1));
  auto calls = h.hostCalls("UiTrellFactory.loadUI_XML");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]->values, values("xml/juese.xml"));
}

TEST(Startup, TheStateChangeReachesTheGuideByTheEventsNumber) {
  Harness h;
  testing::GuideTap tap(h.client);
  h.entry("scriptGameRunInside");
  // Comparing the whole vector also proves that no other event was sent.
  EXPECT_EQ(tap.events, std::vector<std::int64_t>{9}) << "EventID_StateChange";
  // A battle step started in the world waits for the state; play resuming in battle binds it.
  h.host.gameCore().state = 2;
  h.entry("script_beginExecByName", {Value("gs_fight")});
  // The step is parked on pause 2 until the state event arrives; the second scriptGameRunInside
  // below moves it on to pause 53.
  EXPECT_EQ(tap.guide().pauseID, 2);
  h.host.gameCore().state = 3;
  h.mark();
  h.entry("scriptGameRunInside");
  EXPECT_TRUE(h.logged("Guide:dispatchPauseEvent ID[9]"));
  EXPECT_EQ(tap.guide().pauseID, 53) << "the battle button waits for its touch";
}

}  // namespace
}  // namespace pilgrim
