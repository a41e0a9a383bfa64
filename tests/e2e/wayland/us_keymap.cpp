// Compiling the US layout and writing it into a memfd.
#include "tests/e2e/wayland/us_keymap.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// One deleter for both xkb types; unique_ptr picks the overload by the pointer type.
struct XkbDeleter {
  void operator()(xkb_context* context) const { xkb_context_unref(context); }
  void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};

void WriteAll(int fd, const std::string& text) {
  // write may take fewer bytes than asked for, so the loop resumes at done. A result of 0 or -1
  // throws.
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote <= 0) throw std::runtime_error("cannot write the keymap");
    done += std::size_t(wrote);
  }
}

}  // namespace

KeymapFile UsKeymapFile() {
  const std::unique_ptr<xkb_context, XkbDeleter> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
  const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
  // If xkb_context_new fails, the keymap stays null, so the throw below covers both failures.
  const std::unique_ptr<xkb_keymap, XkbDeleter> keymap(
      context ? xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS)
              : nullptr);
  if (!keymap) throw std::runtime_error("cannot compile the US keymap");
  char* text = xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1);
  const std::string keymap_text(text, std::strlen(text) + 1);  // with its NUL
  std::free(text);

  KeymapFile file;
  // Close-on-exec; the caller owns the returned descriptor.
  file.fd = memfd_create("qov-test-keymap", MFD_CLOEXEC);
  if (file.fd < 0) throw std::runtime_error("cannot make a memfd for the keymap");
  try {
    WriteAll(file.fd, keymap_text);
  } catch (...) {
    close(file.fd);
    throw;
  }
  // The size counts the trailing NUL as well.
  file.size = std::uint32_t(keymap_text.size());
  // Turns Shift's modifier index into its mask bit: index 0 gives 1, index 2 gives 4.
  file.shift = 1u << xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_SHIFT);
  return file;
}
