// A private D-Bus session bus for a test's desktop compositor, and calls on it through sd-bus.
#pragma once

#include <systemd/sd-bus.h>

#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "tests/e2e/viewer_process.h"

struct MessageUnref {
  void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using BusMessage = std::unique_ptr<sd_bus_message, MessageUnref>;

class SessionBus {
 public:
  // Starts dbus-daemon with its socket in `folder` and connects to it; throws when it cannot.
  explicit SessionBus(const std::string& folder);
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  const std::string& address() const { return address_; }  // DBUS_SESSION_BUS_ADDRESS

  // Whether `name` has an owner on the bus now.
  bool HasOwner(const std::string& name);

  // Calls a method with sd-bus's signature and arguments; throws with the bus's error.
  template <typename... Arguments>
  BusMessage Call(const char* destination, const std::string& path, const char* interface,
                  const char* member, const char* signature, Arguments... arguments) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    const int result = sd_bus_call_method(bus_, destination, path.c_str(), interface, member,
                                          &error, &reply, signature, arguments...);
    if (result < 0) ThrowCallFailed(member, error, result);
    return BusMessage(reply);
  }
  // Watches for the signal on `path` (one at a time): the first that comes is kept for
  // WaitForSignal.
  void WatchSignal(const std::string& path, const char* interface, const char* member);
  // Waits up to `timeout` for the watched signal and returns its message; throws when none came.
  BusMessage WaitForSignal(std::chrono::milliseconds timeout);

 private:
  [[noreturn]] static void ThrowCallFailed(const char* member, sd_bus_error& error, int result);

  std::string address_;
  sd_bus_slot* watch_ = nullptr;
  BusMessage signal_;
  std::unique_ptr<ViewerProcess> daemon_;
  sd_bus* bus_ = nullptr;
};

// The string (or, with type 'o', the object path) a message holds next.
std::string ReadString(const BusMessage& message, char type = 's');
