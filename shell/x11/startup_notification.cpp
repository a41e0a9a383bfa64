// Building and cutting the startup-notification message.
#include "shell/x11/startup_notification.h"

#include <algorithm>

std::string StartupRemoveMessage(std::string_view id) {
  // A quote or a backslash also calls for quotes, so escaping only ever happens inside them. For
  // example, a"b becomes ID="a\"b".
  const bool needs_quotes = id.find_first_of(" \"\\") != std::string_view::npos;
  std::string value;
  for (char c : id) {
    if (c == '"' || c == '\\') value += '\\';
    value += c;
  }
  return "remove: ID=" + (needs_quotes ? "\"" + value + "\"" : value);
}

std::vector<std::array<char, 20>> StartupMessagePieces(std::string_view message) {
  std::string bytes(message);
  // The closing NUL is counted in the length. 19 characters plus the NUL fill exactly one piece,
  // while 20 characters need a second piece holding the NUL and padding.
  bytes += '\0';
  std::vector<std::array<char, 20>> pieces;
  for (std::size_t at = 0; at < bytes.size(); at += 20) {
    std::array<char, 20> piece{};
    const std::size_t length = std::min<std::size_t>(20, bytes.size() - at);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), length, piece.begin());
    pieces.push_back(piece);
  }
  return pieces;
}
