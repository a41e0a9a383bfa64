// What a library writes to the process's stderr on its own, caught so that the viewer can keep it
// off the terminal and read it (libxcb's copy of a refusing server's reason, libdecor's words on
// its plugins).
#pragma once

#include <string>

class StderrCapture {
 public:
  // From now on, what is written to stderr is caught.
  StderrCapture();
  ~StderrCapture();  // gives stderr back, where Release has not
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Gives stderr back and returns what was written meanwhile (at most 64 KB of it).
  std::string Release();

 private:
  int saved_;
  int caught_;
};
