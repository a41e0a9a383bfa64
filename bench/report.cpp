// Writing the benchmark table.
#include "bench/report.h"

#include <sys/utsname.h>

#include <cstdio>
#include <fstream>
#include <sstream>

// Rounds the value to the given decimals with printf's "%.*f" rule; snprintf cuts the text at 63
// characters rather than writing past the buffer.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string WithSpread(double median, double low, double high, int decimals) {
  return Fixed(median, decimals) + " (" + Fixed(low, decimals) + "–" + Fixed(high, decimals) + ")";
}

namespace {

// The processor model is the first "model name" line of /proc/cpuinfo, or "unknown processor" when
// none is found.
std::string Machine() {
  utsname name{};
  uname(&name);
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line, model = "unknown processor";
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("model name", 0) == 0) {
      // Takes the text two characters past the colon, which skips the ": " separator.
      model = line.substr(line.find(':') + 2);
      break;
    }
  }
  return model + ", Linux " + name.release;
}

}  // namespace

// Builds the whole page in memory first, then writes it to `path` and prints it to stdout, so the
// file and the console show the same text.
void WriteReport(const std::vector<Section>& sections, const std::string& path) {
  std::ostringstream page;
  page << "# Performance\n\nWritten by `make bench` on " << Machine()
       << ", under Xvfb. Every figure is the median of repeated runs with the smallest and "
          "largest in brackets; every comparison is a ratio measured in the same run. These "
          "machines are shared, so single figures move from run to run; the budgets leave room "
          "for that.\n";
  for (const Section& section : sections) {
    page << "\n## " << section.title << "\n\n" << section.how << "\n\n";
    page << "| Measure | Figure | Budget | Met | Note |\n|---|---|---|---|---|\n";
    for (const Row& row : section.rows) {
      // A row with an empty budget gets an empty Met cell, so plain figures carry no verdict; a
      // missed budget shows in bold.
      page << "| " << row.measure << " | " << row.figure << " | " << row.budget << " | "
           << (row.budget.empty() ? ""
               : row.met          ? "yes"
                                  : "**no**")
           << " | " << row.note << " |\n";
    }
  }
  // What the profiles showed is written by hand and kept beside the code.
  std::ifstream findings(QOV_BENCH_FINDINGS);
  // The findings file is appended as it stands, after all the sections' tables.
  page << "\n" << findings.rdbuf();
  std::ofstream(path) << page.str();
  std::fputs(page.str().c_str(), stdout);
}
