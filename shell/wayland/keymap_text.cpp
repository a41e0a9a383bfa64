// Reading a shared keymap file defensively.
#include "shell/wayland/keymap_text.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Real keymaps take tens of kilobytes.
constexpr std::uint32_t kLargestKeymap = 16 * 1024 * 1024;

}  // namespace

std::optional<std::string> ReadKeymapText(int fd, std::uint32_t size) {
  struct stat file {};
  // Checking the file's real length first means the loop below can never run past its end.
  if (size == 0 || size > kLargestKeymap || fstat(fd, &file) != 0 || file.st_size < off_t{size}) {
    return std::nullopt;
  }
  std::string text(size, '\0');
  std::size_t read_so_far = 0;
  // A short read just continues at the next offset; end of file or an error gives nothing.
  while (read_so_far < size) {
    const ssize_t got =
        pread(fd, text.data() + read_so_far, size - read_so_far, off_t(read_so_far));
    if (got <= 0) return std::nullopt;
    read_so_far += std::size_t(got);
  }
  // A size that counts a terminating NUL comes back without it.
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  return text;
}
