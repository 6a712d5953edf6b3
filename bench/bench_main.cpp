// The benchmarks' main: Google Benchmark's console report, then each figure beside its floor
// from the same run. A floor is the same work written directly in C++ on plain structs, with no
// host, dispatch or widgets around it; BM_NameFloor is the floor of BM_Name (of BM_Name/ARGS,
// BM_NameFloor/ARGS where the floor takes the same arguments, else BM_NameFloor). Figures are
// CPU time per iteration, the median where repetitions ran.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

class FloorReporter : public benchmark::ConsoleReporter {
 public:
  // In colour on a terminal only, as the library's own report.
  FloorReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!single && !median) continue;
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      if (times_.emplace(name, nanoseconds(run)).second) order_.push_back(name);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::vector<std::string> lines;
    for (const std::string& name : order_) {
      const std::string family = name.substr(0, name.find('/'));
      if (family.size() > 5 && family.compare(family.size() - 5, 5, "Floor") == 0) continue;
      const std::string args = name.size() > family.size() ? name.substr(family.size()) : "";
      auto floor = times_.find(family + "Floor" + args);
      if (floor == times_.end()) floor = times_.find(family + "Floor");
      if (floor == times_.end() || floor->second <= 0) continue;
      char line[256];
      std::snprintf(line, sizeof line, "%-58s %12s  %-30s %12s  %6.2fx", name.c_str(),
                    readable(times_[name]).c_str(), floor->first.c_str(),
                    readable(floor->second).c_str(), times_[name] / floor->second);
      lines.emplace_back(line);
    }
    if (lines.empty()) return;
    auto& out = GetOutputStream();
    out << "\nEach figure beside its floor (CPU time per iteration):\n";
    for (const auto& l : lines) out << l << "\n";
  }

 private:
  static double nanoseconds(const Run& run) {
    double t = run.GetAdjustedCPUTime();
    switch (run.time_unit) {
      case benchmark::kNanosecond: return t;
      case benchmark::kMicrosecond: return t * 1e3;
      case benchmark::kMillisecond: return t * 1e6;
      case benchmark::kSecond: return t * 1e9;
    }
    return t;
  }
  static std::string readable(double ns) {
    char s[32];
    if (ns >= 1e6) {
      std::snprintf(s, sizeof s, "%.2f ms", ns / 1e6);
    } else if (ns >= 1e3) {
      std::snprintf(s, sizeof s, "%.2f us", ns / 1e3);
    } else {
      std::snprintf(s, sizeof s, "%.1f ns", ns);
    }
    return s;
  }

  std::map<std::string, double> times_;
  std::vector<std::string> order_;
};

}  // namespace

int main(int argc, char** argv) {
  // A report format asked for on the command line (json, csv) is printed as it is, without the
  // table of floors.
  bool formatAsked = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--benchmark_format", 18) == 0) formatAsked = true;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (formatAsked) {
    benchmark::RunSpecifiedBenchmarks();
  } else {
    FloorReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
  }
  benchmark::Shutdown();
  return 0;
}
