// Reading lines such as "[1234.567] xdg_wm_base@6.ping(19)" and
// "[1234.570]  -> xdg_wm_base@6.pong(19)".
#include "tests/e2e/wayland/ping_log.h"

#include <time.h>

#include <regex>
#include <sstream>

namespace {

// Captures seconds, exactly three fraction digits, ping or pong, and the serial. The optional "->
// " marks a request the client sent.
const std::regex kPingOrPong(
    R"(^\[\s*(\d+)\.(\d{3})\]\s+(?:-> )?xdg_wm_base@\d+\.(ping|pong)\((\d+)\))");

}  // namespace

LogStamp LogClockNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Microseconds since the epoch; the LogStamp conversion keeps only the low 32 bits, as the log's
  // stamps do.
  return LogStamp(std::uint64_t(now.tv_sec) * 1'000'000u + std::uint64_t(now.tv_nsec) / 1000u);
}

std::vector<LoggedPing> PingsIn(const std::string& log) {
  std::vector<LoggedPing> pings;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (!std::regex_search(line, match, kPingOrPong)) continue;
    // "[1234.567]" gives 1234 * 1000 + 567 = 1234567 microseconds, wrapped to 32 bits like
    // LogClockNow.
    const auto at = LogStamp(std::stoul(match[1]) * 1000u + std::stoul(match[2]));
    const auto serial = std::uint32_t(std::stoul(match[4]));
    if (match[3] == "ping") {
      pings.push_back({serial, at, std::nullopt});
      continue;
    }
    // A pong marks every earlier unanswered ping with its serial. A pong with no earlier ping is
    // dropped.
    for (LoggedPing& ping : pings) {
      if (ping.serial == serial && !ping.answered_at) ping.answered_at = at;
    }
  }
  return pings;
}
