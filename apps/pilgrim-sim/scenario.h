// The scenario runner: plays scenario files against a fresh headless host and layer each, prints
// the transcript and checks the expectations. The language is described in docs/scenarios.md.
//
// A file is read whole and checked before anything runs: every line is parsed and every name
// (request, module, screen, widget, operation, host entry, host call) resolved; any error is
// reported with its FILE:LINE and the file is not played (exit 2). Then it plays, one step an
// action.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "modules/modules.h"

namespace pilgrim {
namespace sim {
class Host;
}
}  // namespace pilgrim

namespace pilgrim::scenario {

enum class Outcome { Passed = 0, Failed = 1, Error = 2 };

struct RunOptions {
  bool quiet = false;
  // Leaves the layer's own debug lines (timings, batches, list counts, traces) out of the
  // transcript; `expect log` still finds them.
  bool noDetail = false;
  // Lists the main face's set-up calls one a line; without it the calls of the step that builds
  // the face fold into one line (expectations still find each).
  bool detail = false;
  // The modules the layer loads (the test build's table adds the fixture screens).
  ModuleTable modules = layerModules();
  // The layout folder; empty: the project's (or $PILGRIM_LAYOUTS).
  std::string layoutDir;
  // Runs before the file's first command, after start-up (tests add their own screens here).
  std::function<void(sim::Host&, Client&)> setup;
  // Runs when the file has played to its end (tools read the state it left).
  std::function<void(sim::Host&, Client&)> finish;
};

// Plays one scenario text; `label` names it in failure lines. The transcript goes to `out`,
// errors and failed expectations to `err`.
Outcome play(const std::string& text, const std::string& label, std::ostream& out,
             std::ostream& err, const RunOptions& options = {});
// The same with one stream for both.
Outcome play(const std::string& text, const std::string& label, std::ostream& out,
             const RunOptions& options = {});
Outcome playFile(const std::string& path, std::ostream& out, std::ostream& err,
                 const RunOptions& options = {});
Outcome playFile(const std::string& path, std::ostream& out, const RunOptions& options = {});

// Whether a log line is one of the layer's own debug lines that `--no-detail` leaves out.
bool isDetailLine(std::string_view line);

// The built-in demo scenario.
const std::string& demoScenario();

// `pilgrim-sim --unresolved`: every operation a table names that no feature defines yet.
void printUnresolved(std::ostream& out, ModuleTable modules = layerModules());
// `pilgrim-sim --screens`: every screen binding with its layout file and widget count.
void printScreens(std::ostream& out, ModuleTable modules = layerModules());

// The command line of pilgrim-sim; returns the exit code.
// `modules` is the layer's table; pilgrim-sim-test passes the one with the fixture screens.
int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
         ModuleTable modules = layerModules());
int main(const std::vector<std::string>& args, std::ostream& out);

}  // namespace pilgrim::scenario
