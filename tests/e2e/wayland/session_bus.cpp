// The private session bus: dbus-daemon started on a socket of the test's own.
#include "tests/e2e/wayland/session_bus.h"

#include <signal.h>

#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

}  // namespace

SessionBus::SessionBus(const std::string& folder) : address_("unix:path=" + folder + "/bus") {
  // --nofork keeps the daemon in the process that was started, so the destructor's signal reaches
  // it.
  daemon_ = std::make_unique<ViewerProcess>(
      std::map<std::string, std::string>{{"DISPLAY", ""}}, "/usr/bin/dbus-daemon",
      std::vector<std::string>{"--session", "--nofork", "--nopidfile", "--address=" + address_});
  const auto deadline = Clock::now() + 5s;
  // The socket file appearing means the daemon is listening. A daemon that has already exited
  // fails at once with its stderr.
  while (!std::filesystem::exists(folder + "/bus")) {
    if (Clock::now() >= deadline || daemon_->WaitForExit(0ms)) {
      throw std::runtime_error("the private dbus-daemon did not start: " + daemon_->Stderr());
    }
    std::this_thread::sleep_for(5ms);
  }
  // Stops at the first failing step. sd_bus_unref accepts a bus that sd_bus_new left null.
  if (sd_bus_new(&bus_) < 0 || sd_bus_set_address(bus_, address_.c_str()) < 0 ||
      sd_bus_set_bus_client(bus_, 1) < 0 || sd_bus_start(bus_) < 0) {
    sd_bus_unref(bus_);
    throw std::runtime_error("cannot connect to the private session bus");
  }
}

SessionBus::~SessionBus() {
  // The kept signal and the match slot belong to the connection, so they are released before it;
  // the daemon is stopped last.
  signal_.reset();
  sd_bus_slot_unref(watch_);
  sd_bus_flush_close_unref(bus_);
  daemon_->Signal(SIGTERM);
  daemon_->WaitForExit(2s);
}

bool SessionBus::HasOwner(const std::string& name) {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  int owned = 0;
  // On a failed call, owned stays 0, so an error reads as having no owner.
  if (sd_bus_call_method(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                         "org.freedesktop.DBus", "NameHasOwner", &error, &reply, "s",
                         name.c_str()) >= 0) {
    sd_bus_message_read(reply, "b", &owned);
  }
  sd_bus_error_free(&error);
  // reply may still be null; sd_bus_message_unref accepts that.
  sd_bus_message_unref(reply);
  return owned != 0;
}

void SessionBus::WatchSignal(const std::string& path, const char* interface, const char* member) {
  // One watch at a time: the previous match and any signal it kept are dropped first.
  sd_bus_slot_unref(watch_);
  signal_.reset();
  // A lambda without captures converts to sd-bus's C handler, and self is this. Only the first
  // signal is kept, with a reference of its own.
  const auto on_signal = [](sd_bus_message* message, void* self, sd_bus_error*) {
    auto& signal = static_cast<SessionBus*>(self)->signal_;
    if (!signal) signal.reset(sd_bus_message_ref(message));
    return 0;
  };
  if (sd_bus_match_signal(bus_, &watch_, nullptr, path.c_str(), interface, member, on_signal,
                          this) < 0) {
    throw std::runtime_error(std::string("cannot watch for ") + member);
  }
}

BusMessage SessionBus::WaitForSignal(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!signal_ && Clock::now() < deadline) {
    // While sd_bus_process reports work done, it is called again. Only when it reports none does
    // sd_bus_wait wait, and only for the time that is left.
    if (sd_bus_process(bus_, nullptr) > 0) continue;
    sd_bus_wait(
        bus_,
        std::uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now())
                          .count()));
  }
  // The watch ends whether or not the signal came.
  sd_bus_slot_unref(watch_);
  watch_ = nullptr;
  if (!signal_) throw std::runtime_error("the awaited signal did not come");
  // Moving leaves signal_ null, ready for the next watch.
  return std::move(signal_);
}

void SessionBus::ThrowCallFailed(const char* member, sd_bus_error& error, int result) {
  const std::string text =
      std::string(member) + " failed: " + (error.message ? error.message : std::to_string(result));
  sd_bus_error_free(&error);
  throw std::runtime_error(text);
}

std::string ReadString(const BusMessage& message, char type) {
  const char* text = nullptr;
  // A one-letter signature: type 'o' gives "o".
  const char signature[] = {type, '\0'};
  if (sd_bus_message_read(message.get(), signature, &text) < 0 || !text) {
    throw std::runtime_error("the reply holds no string");
  }
  // text points into the message, so it is copied into the returned string.
  return text;
}
