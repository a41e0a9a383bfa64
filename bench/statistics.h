// Medians, spreads and percentiles of repeated measurements.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

struct Summary {
  double median = 0;
  double low = 0;   // smallest
  double high = 0;  // largest
  double p99 = 0;
};

// Sorts its own copy, then interpolates between neighbouring ranks: for five values and 0.99, at =
// 3.96, giving the fourth value plus 0.96 of the gap to the fifth. An empty vector must not reach
// it.
inline double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const double at = fraction * double(values.size() - 1);
  const auto below = std::size_t(std::floor(at));
  const auto above = std::min(below + 1, values.size() - 1);
  return values[below] + (values[above] - values[below]) * (at - double(below));
}

// Empty input yields all zeros.
inline Summary Summarize(const std::vector<double>& values) {
  if (values.empty()) return {};
  return {Percentile(values, 0.5), *std::min_element(values.begin(), values.end()),
          *std::max_element(values.begin(), values.end()), Percentile(values, 0.99)};
}
