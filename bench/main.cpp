// Opens the clock's window headless, runs the benchmarks with the console
// table, then prints each one's time as a multiple of the two floors
// measured in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "floors.h"
#include "reloj.h"
#include "xgrafi.h"

namespace {

// The console table as usual, keeping each benchmark's mean real time per
// iteration (in seconds) in the order the benchmarks ran. Repetitions, when
// asked for, are averaged; their aggregate rows are left to the table.
class Captura : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so that a log or a pipe gets plain text.
  Captura() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.benchmark_name();
      if (sums_.find(name) == sums_.end()) order_.push_back(name);
      Sum &sum = sums_[name];
      sum.seconds += run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      ++sum.count;
    }
  }

  const std::vector<std::string> &order() const { return order_; }
  // The mean time of a benchmark, or 0 when it did not run.
  double seconds(const std::string &name) const {
    const auto found = sums_.find(name);
    return found == sums_.end() ? 0 : found->second.seconds / found->second.count;
  }

 private:
  struct Sum {
    double seconds = 0;
    int count = 0;
  };
  std::vector<std::string> order_;
  std::map<std::string, Sum> sums_;
};

// Three significant figures, without an exponent for values from 1 up.
std::string Figures(double v) {
  char text[32];
  std::snprintf(text, sizeof text,
                v >= 100  ? "%.0f"
                : v >= 10 ? "%.1f"
                : v >= 1  ? "%.2f"
                          : "%#.3g",
                v);
  return text;
}

std::string Time(double seconds) {
  if (seconds >= 1e-3) return Figures(seconds * 1e3) + " ms";
  if (seconds >= 1e-6) return Figures(seconds * 1e6) + " us";
  return Figures(seconds * 1e9) + " ns";
}

void PrintRatios(const Captura &captured) {
  const double blit = captured.seconds(kFloorBlit);
  const double copy = captured.seconds(kFloorMemcpy);
  if (blit <= 0 || copy <= 0) {
    std::printf("\nNo ratio table: both %s and %s have to run.\n", kFloorBlit, kFloorMemcpy);
    return;
  }
  std::printf("\nEach time against the floors: %s %s, %s %s (%s x memcpy)\n\n", kFloorBlit,
              Time(blit).c_str(), kFloorMemcpy, Time(copy).c_str(), Figures(blit / copy).c_str());
  size_t width = 0;
  for (const std::string &name : captured.order()) width = std::max(width, name.size());
  for (const std::string &name : captured.order()) {
    if (name == kFloorBlit || name == kFloorMemcpy) continue;
    const double t = captured.seconds(name);
    std::printf("%-*s  %9s  = %8s x blit  = %8s x memcpy\n", static_cast<int>(width), name.c_str(),
                Time(t).c_str(), Figures(t / blit).c_str(), Figures(t / copy).c_str());
  }
}

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The clock's own start-up, from the build tree's asset folder.
  if (!init(480, 180) ||
      !load_files(CLOCK_ASSETS "/reloj.jpg", nullptr, CLOCK_ASSETS "/setam.ttf")) {
    std::fprintf(stderr, "clock_bench: the window or the assets (%s) did not come up: %s\n",
                 CLOCK_ASSETS, SDL_GetError());
    return 1;
  }
  Creacion();
  Captura captured;
  benchmark::RunSpecifiedBenchmarks(&captured);
  std::fflush(stdout);
  PrintRatios(captured);
  benchmark::Shutdown();
  delete Bboton1;
  clean_up();
  return 0;
}
