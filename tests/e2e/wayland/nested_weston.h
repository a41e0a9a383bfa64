// A weston with its desktop shell, running as a window of the private sway and taking its input
// from sway's seat. Unlike sway, which pings a client only as it makes its window, weston's
// desktop shell pings a client each time the pointer enters one of its windows.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "tests/e2e/viewer_process.h"
#include "tests/e2e/wayland/sway_tree.h"

class PrivateCompositor;

class NestedWeston {
 public:
  // Why it cannot be had here, or empty when it can.
  static std::string MissingTools();

  // Starts weston with a 600 x 500 output inside sway (whose virtual input must exist already)
  // and waits until its window is up; throws when it is not within 5 s.
  explicit NestedWeston(const PrivateCompositor& sway);
  ~NestedWeston();
  NestedWeston(const NestedWeston&) = delete;
  NestedWeston& operator=(const NestedWeston&) = delete;

  // The variables that send a client to weston.
  std::map<std::string, std::string> Environment() const;

  // Output pixels of sway where the pointer is over the middle of weston's output, which any
  // window weston places there covers, and where it is outside weston's window altogether.
  int InsideX() const { return area_.x + area_.width / 2; }
  int InsideY() const { return area_.y + area_.height / 2; }
  int OutsideX() const { return area_.x + 5; }
  int OutsideY() const { return area_.y + 5; }

 private:
  const PrivateCompositor& sway_;
  std::unique_ptr<ViewerProcess> process_;
  SwayWindow area_;  // sway's container for weston, which centres weston's smaller window in it
};
