/*
 * Passes the command-line arguments, without the program name, to the scenario runner.
 */
#include <iostream>
#include <string>
#include <vector>

#include "pilgrim-sim/scenario.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return pilgrim::scenario::main(args, std::cout, std::cerr);
}
