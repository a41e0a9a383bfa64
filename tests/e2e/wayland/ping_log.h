// The compositor's pings and the client's answers, read from the log WAYLAND_DEBUG=1 makes
// libwayland write on the client's stderr.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// libwayland stamps each line with CLOCK_REALTIME in microseconds, cut to 32 bits (printed as
// milliseconds); differences of such stamps are taken modulo 2^32.
using LogStamp = std::uint32_t;

// The log's clock now, for comparing the test's own moments with the log's.
LogStamp LogClockNow();

struct LoggedPing {
  std::uint32_t serial = 0;
  LogStamp dispatched_at = 0;           // when the client handled the ping (not when it came)
  std::optional<LogStamp> answered_at;  // when it sent the pong with that serial
};

// Every xdg_wm_base ping in the log, in order, with its pong where there is one.
std::vector<LoggedPing> PingsIn(const std::string& log);
