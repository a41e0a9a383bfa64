// Running a helper program with its stdout read through a pipe.
#include "tests/e2e/wayland/command_output.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "tests/e2e/child_environment.h"

namespace {

std::string ReadAll(int fd) {
  std::string text;
  char buffer[65536];
  // The loop reads until end of file or an error, and retries only on EINTR. End of file comes
  // only after every write end is closed, which is why RunCommand closes its own write end before
  // reading.
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0)
      text.append(buffer, std::size_t(got));
    else if (got == 0 || errno != EINTR)
      return text;
  }
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment) {
  int pipe_fds[2];
  // With O_CLOEXEC set, the child drops both original pipe descriptors at exec. The copy made by
  // dup2 onto stdout does not carry the flag, so it survives.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  std::vector<std::string> words = arguments, variables = ChangedEnvironment(environment);
  pid_t pid = -1;
  // posix_spawnp searches PATH for words[0], so `arguments` must hold at least the program's name.
  const int error = posix_spawnp(&pid, words[0].c_str(), &actions, nullptr, Pointers(words).data(),
                                 Pointers(variables).data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  if (error != 0) {
    close(pipe_fds[0]);
    throw std::runtime_error("cannot start " + arguments[0]);
  }
  CommandResult result;
  // The output is read to the end before waitpid. A child that fills the pipe would otherwise
  // block while the parent waits for it.
  result.output = ReadAll(pipe_fds[0]);
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}
