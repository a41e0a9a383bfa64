// Following the outputs' scales and the window's place on them.
#include "shell/wayland/wayland_outputs.h"

#include <algorithm>

#include "shell/wayland/release_proxy.h"

namespace {

// Version 2 brings the scale; version 3 the release request.
constexpr std::uint32_t kOutputVersion = 3;

}  // namespace

const wl_output_listener WaylandOutputs::kListener = {
    .geometry = [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t, const char*, const char*, std::int32_t) {},
    .mode = [](void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {},
    .done = [](void*, wl_output*) {},
    .scale =
        [](void* self, wl_output* output, std::int32_t factor) {
          auto& outputs = *static_cast<WaylandOutputs*>(self);
          // at() throws for an unknown output, but every output with this listener was put in the
          // map by Add first.
          outputs.scales_.SetScale(outputs.outputs_.at(output), factor);
        },
    // Version 4 alone sends these.
    .name = nullptr,
    .description = nullptr,
};

WaylandOutputs::~WaylandOutputs() {
  // Outputs the registry removed were released and erased in Remove already; only those still
  // bound are released here.
  for (const auto& [output, name] : outputs_) {
    ReleaseOrDestroy(output, WL_OUTPUT_RELEASE_SINCE_VERSION, wl_output_release);
  }
}

void WaylandOutputs::Add(wl_registry* registry, std::uint32_t name, std::uint32_t version) {
  auto* output = static_cast<wl_output*>(
      wl_registry_bind(registry, name, &wl_output_interface, std::min(version, kOutputVersion)));
  // The map is keyed by proxy because enter and leave give the wl_output, while scales_ goes by
  // registry name.
  outputs_.emplace(output, name);
  scales_.Add(name);
  wl_output_add_listener(output, &kListener, this);
}

void WaylandOutputs::Remove(std::uint32_t name) {
  // Names of globals that are not outputs also reach this search and match nothing, so they return
  // at once.
  const auto output = std::find_if(outputs_.begin(), outputs_.end(),
                                   [name](const auto& each) { return each.second == name; });
  if (output == outputs_.end()) return;
  ReleaseOrDestroy(output->first, WL_OUTPUT_RELEASE_SINCE_VERSION, wl_output_release);
  outputs_.erase(output);
  scales_.Remove(name);
}

void WaylandOutputs::Enter(wl_output* output) {
  if (const auto known = outputs_.find(output); known != outputs_.end()) {
    scales_.Enter(known->second);
  }
}

void WaylandOutputs::Leave(wl_output* output) {
  if (const auto known = outputs_.find(output); known != outputs_.end()) {
    scales_.Leave(known->second);
  }
}
