// The error that a failing platform operation raises; main prints it and exits with status 1.
#pragma once

#include <stdexcept>

struct PlatformError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
