// An X server of a test's own, started with the options the test needs, and stopped (or killed by
// the test) when it is done.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/viewer_process.h"

class PrivateXServer {
 public:
  // Starts Xvfb with a 1024 x 768 screen of the given depth and the extra options, as another
  // user (nobody) where asked, and waits until it answers; throws when it does not.
  explicit PrivateXServer(const std::vector<std::string>& options = {}, int depth = 24,
                          bool as_another_user = false);

  ~PrivateXServer();  // stops the server as it would stop itself, so that it leaves no files
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  // Kills the server as if it had crashed, and removes the files it leaves behind. Connections to
  // the server must be closed before this: Xlib ends a process whose server dies.
  void Kill();

  const std::string& name() const { return name_; }  // ":N"
  int number() const { return number_; }

 private:
  bool Start(const std::vector<std::string>& options, int depth, bool as_another_user);

  int number_ = 0;
  std::string name_;
  std::unique_ptr<ViewerProcess> process_;
};
