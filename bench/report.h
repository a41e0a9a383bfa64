// The benchmark table: one row a figure, with its budget and how it was measured.
#pragma once

#include <string>
#include <vector>

struct Row {
  std::string measure;
  std::string figure;  // median, with its spread
  std::string budget;
  bool met = true;
  std::string note;  // comparison or remark
};

struct Section {
  std::string title;
  std::string how;  // how the figures were measured
  std::vector<Row> rows;
};

// Prints the sections and writes them as a Markdown page.
void WriteReport(const std::vector<Section>& sections, const std::string& path);

// "12.3" with the given decimals.
std::string Fixed(double value, int decimals);
// "12.3 (10.1–15.0)" for a median and its smallest and largest.
std::string WithSpread(double median, double low, double high, int decimals);
