// Writes the fuzz target's seed corpus: for every module the scenarios push, the first push of it
// found in tests/scenarios/*.scn, then the seed pushes of fuzz/seeds.txt for the modules no
// scenario pushes, each as the fuzz target reads an input (0xFF, the 16-bit module
// code, then the body written by the headless host's PushWriter). It then lists the modules the
// layer reads (their dispatch operation is defined) that have no seed, and fails when there is one.
//
//   pilgrim-fuzz-corpus SCENARIO_DIR SEEDS_FILE OUT_DIR
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include "core/client.h"
#include "modules/modules.h"
#include "network/codes.h"
#include "network/push_dispatch.h"
#include "pilgrim-sim/script.h"
#include "sim/sim_host.h"

namespace fs = std::filesystem;
using namespace pilgrim;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: pilgrim-fuzz-corpus SCENARIO_DIR SEEDS_FILE OUT_DIR\n";
    return 2;
  }
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(argv[1])) {
    if (e.path().extension() == ".scn") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  files.push_back(argv[2]);
  std::map<std::uint16_t, std::pair<std::string, std::vector<std::uint8_t>>> bodies;
  for (const auto& file : files) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("push ", 0) != 0) continue;
      try {
        auto w = scenario::script::split(line, true);
        if (w.size() < 2) continue;
        std::optional<std::uint16_t> code = moduleCodeOf(w[1].text);
        if (!code) {
          if (auto n = scenario::script::parseInt(w[1].text)) code = static_cast<std::uint16_t>(*n);
        }
        if (!code || bodies.contains(*code)) continue;
        sim::PushWriter p;
        for (std::size_t i = 2; i < w.size(); ++i) {
          auto f = scenario::script::parseField(w[i]);
          p.field(f.letter, f.value);
        }
        std::string name(moduleNameOf(*code));
        if (name.empty()) name = std::to_string(*code);
        bodies[*code] = {name, p.bytes()};
      } catch (const std::exception& e) {
        std::cerr << file.filename().string() << ": " << e.what() << "\n";
      }
    }
  }
  fs::create_directories(argv[3]);
  for (const auto& [code, entry] : bodies) {
    std::ofstream out(fs::path(argv[3]) / entry.first, std::ios::binary);
    out.put(char(0xFF)).put(char(code >> 8)).put(char(code & 0xFF));
    out.write(reinterpret_cast<const char*>(entry.second.data()),
              static_cast<std::streamsize>(entry.second.size()));
  }
  std::cout << bodies.size() << " bodies written\n";
  sim::Host host;
  Client client{host, layerModules()};
  client.boot();
  std::set<std::uint16_t> missing;
  for (const auto& r : dispatch::rows()) {
    if (dispatch::readsNothing(r) || dispatch::neverDefined(r)) continue;
    std::string op(r.operation);
    if (!client.ops().has(op) || bodies.contains(r.module)) continue;
    missing.insert(r.module);
  }
  // Each seed is a whole push as the layer reads it: none ends early.
  bool cut = false;
  for (const auto& [code, entry] : bodies) {
    std::size_t from = host.journal().size();
    std::vector<std::uint8_t> push{static_cast<std::uint8_t>(code >> 8),
                                   static_cast<std::uint8_t>(code & 0xFF)};
    push.insert(push.end(), entry.second.begin(), entry.second.end());
    host.net().deliverPush(std::move(push));
    for (const auto* e : host.journal().since(from)) {
      if (e->kind == sim::JournalEntry::Kind::Log && e->what.find("ended early") != std::string::npos) {
        std::cout << "seed read short: " << entry.first << ": " << e->what << "\n";
        cut = true;
      }
    }
  }
  for (auto code : missing) {
    std::cout << "read by the layer but no seed: " << moduleNameOf(code) << " (" << code << ")\n";
  }
  return missing.empty() && !cut ? 0 : 1;
}
