// Runs every benchmark under the test X server (and the Wayland ones in a sway of their own) and
// writes docs/performance.md.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "bench/benchmarks.h"

int main(int argc, char** argv) {
  const std::string output = argc > 1 ? argv[1] : "docs/performance.md";
  // While tuning, QOV_BENCH_ONLY=memory (say) runs one group alone.
  const char* only = std::getenv("QOV_BENCH_ONLY");
  const struct {
    const char* name;
    Section (*measure)();
  } groups[] = {{"startup", MeasureStartUp},
                {"pause", MeasurePauseAccuracy},
                {"responsiveness", MeasureResponsiveness},
                {"memory", MeasureMemory},
                {"cpu", MeasureCpu},
                {"references", MeasureAgainstReferences},
                {"wayland", MeasureWayland},
                {"blend", MeasureBlend},
                {"scale", MeasureScaleChange}};
  try {
    std::vector<Section> sections;
    for (const auto& group : groups) {
      if (only && std::strcmp(only, group.name) != 0) continue;
      sections.push_back(group.measure());
      std::fprintf(stderr, "bench: %s done\n", group.name);
    }
    WriteReport(sections, output);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench: %s\n", error.what());
    return 1;
  }
}
