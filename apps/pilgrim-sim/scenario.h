// The scenario runner: plays scenario files against a fresh headless host and layer each, prints
// the transcript and checks the expectations. The language is described in docs/scenarios.md.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace pilgrim {
class Client;
namespace sim {
class Host;
}
}  // namespace pilgrim

namespace pilgrim::scenario {

enum class Outcome { Passed = 0, Failed = 1, Error = 2 };

struct RunOptions {
  bool quiet = false;
  // Runs before the file's first command, after start-up (tests add their own screens here).
  std::function<void(sim::Host&, Client&)> setup;
};

// Plays one scenario text; `label` names it in failure lines.
Outcome play(const std::string& text, const std::string& label, std::ostream& out,
             const RunOptions& options = {});
Outcome playFile(const std::string& path, std::ostream& out, const RunOptions& options = {});

// The built-in demo scenario.
const std::string& demoScenario();

// `pilgrim-sim --unresolved`: every operation a table names that no feature defines yet.
void printUnresolved(std::ostream& out);
// `pilgrim-sim --screens`: every screen binding with its layout file and widget count.
void printScreens(std::ostream& out);

// The command line of pilgrim-sim; returns the exit code.
int main(const std::vector<std::string>& args, std::ostream& out);

}  // namespace pilgrim::scenario
