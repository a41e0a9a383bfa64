// Xcursor files of one transparent 24 x 24 image each.
#include "tests/e2e/wayland/hidden_cursor_theme.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::uint32_t kMagic = 0x72756358;  // "Xcur"
constexpr std::uint32_t kImageType = 0xFFFD0002;
constexpr std::uint32_t kSize = 24;

// The file header, one table-of-contents entry and one image chunk, all little-endian words.
std::vector<std::uint32_t> TransparentCursor() {
  constexpr std::uint32_t kHeaderBytes = 16, kEntryBytes = 12, kChunkHeaderBytes = 36;
  std::vector<std::uint32_t> words{kMagic,
                                   kHeaderBytes,
                                   0x10000,
                                   1,
                                   kImageType,
                                   kSize,
                                   kHeaderBytes + kEntryBytes,
                                   kChunkHeaderBytes,
                                   kImageType,
                                   kSize,
                                   1,
                                   kSize,
                                   kSize,
                                   0,
                                   0,
                                   0};            // width, height, hotspot, delay
  words.resize(words.size() + kSize * kSize, 0);  // every pixel transparent
  return words;
}

}  // namespace

void WriteHiddenCursorTheme(const std::string& folder) {
  const std::filesystem::path cursors = std::filesystem::path(folder) / "default" / "cursors";
  std::filesystem::create_directories(cursors);
  const std::vector<std::uint32_t> image = TransparentCursor();
  // The names sway and toolkits ask for a plain pointer by.
  for (const char* name : {"default", "left_ptr"}) {
    std::ofstream file(cursors / name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(image.data()),
               std::streamsize(image.size() * sizeof image[0]));
    if (!file) throw std::runtime_error("cannot write the hidden cursor theme");
  }
}
