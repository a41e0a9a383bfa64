// The freedesktop startup-notification message that ends a launcher's busy indication.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// "remove: ID=<id>", the id quoted where it holds a space, a quote or a backslash.
std::string StartupRemoveMessage(std::string_view id);

// The message with its closing NUL, cut into the 20-byte payloads of the client messages that
// carry it (the first of type _NET_STARTUP_INFO_BEGIN, the others _NET_STARTUP_INFO); the last
// is padded with NULs.
std::vector<std::array<char, 20>> StartupMessagePieces(std::string_view message);
