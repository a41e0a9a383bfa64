// Runs every benchmark under the test X server and writes docs/performance.md.
#include <cstdio>
#include <exception>

#include "bench/benchmarks.h"

int main(int argc, char** argv) {
  const std::string output = argc > 1 ? argv[1] : "docs/performance.md";
  try {
    std::vector<Section> sections;
    for (auto measure :
         {MeasureStartUp, MeasurePauseAccuracy, MeasureResponsiveness, MeasureMemory, MeasureCpu}) {
      sections.push_back(measure());
      std::fprintf(stderr, "bench: %s done\n", sections.back().title.c_str());
    }
    WriteReport(sections, output);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench: %s\n", error.what());
    return 1;
  }
}
