// A weston on its headless backend, which offers clients no seat at all, in the private sway's
// runtime folder.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "tests/e2e/viewer_process.h"

class PrivateCompositor;

class SeatlessWeston {
 public:
  // Starts weston and waits until its socket is there; throws when it is not within 5 s.
  explicit SeatlessWeston(const PrivateCompositor& sway);
  ~SeatlessWeston();
  SeatlessWeston(const SeatlessWeston&) = delete;
  SeatlessWeston& operator=(const SeatlessWeston&) = delete;

  // The variables that send a client to this weston.
  std::map<std::string, std::string> Environment() const;

 private:
  const PrivateCompositor& sway_;
  std::unique_ptr<ViewerProcess> process_;
};
