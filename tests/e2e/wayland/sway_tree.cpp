// Walking sway's layout tree, tiled and floating containers alike.
#include "tests/e2e/wayland/sway_tree.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// "rect" is the container with its border, "window_rect" the client area inside it.
SwayWindow WindowOf(const json& node) {
  const json& outer = node["rect"];
  const json& inner = node["window_rect"];
  SwayWindow window;
  // window_rect is relative to rect, so adding them gives output coordinates: rect at (100, 50)
  // and window_rect at (2, 30) put the client area at (102, 80).
  window.x = outer["x"].get<int>() + inner["x"].get<int>();
  window.y = outer["y"].get<int>() + inner["y"].get<int>();
  window.width = inner["width"].get<int>();
  window.height = inner["height"].get<int>();
  window.title = node.value("name", "");
  // Only a string app_id is taken; anything else leaves it empty.
  window.app_id = node["app_id"].is_string() ? node["app_id"].get<std::string>() : "";
  window.floating = node.value("type", "") == "floating_con";
  return window;
}

std::optional<SwayWindow> Find(const json& node, pid_t pid) {
  // Depth first, tiled children before floating ones; the first node with the pid wins.
  if (node.contains("pid") && node["pid"] == pid) return WindowOf(node);
  for (const char* children : {"nodes", "floating_nodes"}) {
    if (!node.contains(children)) continue;
    for (const json& child : node[children]) {
      if (auto found = Find(child, pid)) return found;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<SwayWindow> FindWindowOf(const std::string& tree, pid_t pid) {
  // Parses without exceptions: malformed text gives a discarded value and so no window.
  const json root = json::parse(tree, nullptr, false);
  if (root.is_discarded()) return std::nullopt;
  return Find(root, pid);
}
