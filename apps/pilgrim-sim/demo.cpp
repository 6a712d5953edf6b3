#include "pilgrim-sim/scenario.h"

namespace pilgrim::scenario {

const std::string& demoScenario() {
  // tests/scenarios/demo_login_road.scn, as it was when the program was built.
  static const std::string text =
#include "pilgrim-sim/demo_scenario.inc"
      ;
  return text;
}

}  // namespace pilgrim::scenario
