// The compositor's outputs, which may come and go at any time, with their integer scales, and the
// ones the window's surface is on.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <map>

#include "shell/wayland/surface_scale.h"

class WaylandOutputs {
 public:
  WaylandOutputs() = default;
  ~WaylandOutputs();
  WaylandOutputs(const WaylandOutputs&) = delete;
  WaylandOutputs& operator=(const WaylandOutputs&) = delete;

  // An output the registry announced, or took away.
  void Add(wl_registry* registry, std::uint32_t name, std::uint32_t version);
  void Remove(std::uint32_t name);

  // The window's surface went onto or off an output; outputs bound by others (libdecor binds its
  // own) are not this list's.
  void Enter(wl_output* output);
  void Leave(wl_output* output);

  bool empty() const { return outputs_.empty(); }
  // The largest scale of the outputs the window is on (of all outputs until it is on one).
  int WindowScale() const { return scales_.WindowScale(); }

 private:
  static const wl_output_listener kListener;

  std::map<wl_output*, std::uint32_t> outputs_;  // each bound output's registry name
  OutputScales scales_;
};
