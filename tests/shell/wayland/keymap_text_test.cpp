// Reading the keymap a compositor shares, whatever file it hands over.
#include "shell/wayland/keymap_text.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

namespace {

// A shared-memory file holding the bytes, as compositors send keymaps.
class KeymapFile {
 public:
  // The memfd is anonymous; a write shorter than the bytes fails the test here rather than in a
  // later read.
  explicit KeymapFile(const std::string& bytes) : fd_(memfd_create("keymap-test", MFD_CLOEXEC)) {
    EXPECT_EQ(write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  // Each file owns its descriptor and closes it when it goes out of scope.
  ~KeymapFile() { close(fd_); }
  int fd() const { return fd_; }

 private:
  int fd_;
};

TEST(KeymapTextTest, ReadsTheTextUpToItsEnd) {
  const std::string keymap = "xkb_keymap { };";
  KeymapFile with_nul(keymap + std::string(1, '\0'));
  // The size given counts the trailing NUL, which the text leaves out; without one, the whole size
  // is text.
  EXPECT_EQ(ReadKeymapText(with_nul.fd(), std::uint32_t(keymap.size() + 1)), keymap);
  KeymapFile without_nul(keymap);
  EXPECT_EQ(ReadKeymapText(without_nul.fd(), std::uint32_t(keymap.size())), keymap);
}

TEST(KeymapTextTest, RefusesAFileShorterThanSaidOrNoneAtAll) {
  KeymapFile empty("");
  EXPECT_FALSE(ReadKeymapText(empty.fd(), 4096));
  KeymapFile short_file("xkb_keymap");
  EXPECT_FALSE(ReadKeymapText(short_file.fd(), 4096));
  // A size of 0 is refused even though the file holds bytes.
  EXPECT_FALSE(ReadKeymapText(short_file.fd(), 0));
  EXPECT_FALSE(ReadKeymapText(-1, 10));
  // The largest size a 32-bit field can say, far beyond the file's length.
  EXPECT_FALSE(ReadKeymapText(short_file.fd(), 0xFFFFFFFF));
}

}  // namespace
