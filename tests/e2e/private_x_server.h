// An X server of a test's own, started with the options the test needs, and stopped (or killed by
// the test) when it is done.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/viewer_process.h"

// How a private X server is started.
struct XServerSettings {
  std::vector<std::string> options;  // added to Xvfb's own
  std::string size = "1024x768";
  int depth = 24;
  bool as_another_user = false;     // nobody
  bool with_authorization = false;  // only clients that hold the server's cookie may connect
  // The command that starts Xvfb, for one in a namespace of its own (it must exec Xvfb, so that
  // the process is the server's).
  std::vector<std::string> launcher;
};

class PrivateXServer {
 public:
  // Starts Xvfb with one screen as set and waits until it answers; throws when it does not.
  explicit PrivateXServer(const XServerSettings& settings = {});

  ~PrivateXServer();  // stops the server as it would stop itself, so that it leaves no files
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  // Kills the server as if it had crashed, and removes the files it leaves behind. Connections to
  // the server must be closed before this: Xlib ends a process whose server dies.
  void Kill();

  const std::string& name() const { return name_; }  // ":N"
  int number() const { return number_; }

 private:
  bool Start(const XServerSettings& settings);
  bool Answers();
  void WriteCookieFile();

  int number_ = 0;
  std::string name_;
  std::string cookie_file_;        // where the server reads its cookie, if it has one
  std::array<char, 16> cookie_{};  // which this connection shows when it asks whether it answers
  std::unique_ptr<ViewerProcess> process_;
};
