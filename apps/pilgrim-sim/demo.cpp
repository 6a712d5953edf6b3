#include "pilgrim-sim/scenario.h"

namespace pilgrim::scenario {

const std::string& demoScenario() {
  static const std::string text =
      R"(# The built-in demo: the layer starts, the host opens the login road.
host fm_MainOpen
tick 5
)";
  return text;
}

}  // namespace pilgrim::scenario
