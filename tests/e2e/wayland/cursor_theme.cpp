// Xcursor files: a header, a table of contents with one entry an image, and the image chunks.
#include "tests/e2e/wayland/cursor_theme.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

constexpr std::uint32_t kMagic = 0x72756358;  // "Xcur"
constexpr std::uint32_t kImageType = 0xFFFD0002;
constexpr std::uint32_t kHeaderBytes = 16, kEntryBytes = 12, kChunkHeaderBytes = 36;

// The whole file in little-endian words.
std::vector<std::uint32_t> CursorFile(const std::vector<CursorImage>& images) {
  // The header is four words: the magic, the header's byte size, a version word and the number of
  // table entries.
  const auto count = static_cast<std::uint32_t>(images.size());
  std::vector<std::uint32_t> words{kMagic, kHeaderBytes, 0x10000, count};
  // The first chunk starts right after the header and the table. For one 24 x 24 image that is 16
  // + 12 = 28 bytes. Each later chunk comes 36 + 4 × 576 = 2340 bytes further on.
  std::uint32_t position = kHeaderBytes + count * kEntryBytes;
  for (const CursorImage& image : images) {
    // Each table entry is three words: the chunk type, the nominal size and the byte offset of its
    // chunk.
    words.insert(words.end(), {kImageType, image.nominal_size, position});
    position += kChunkHeaderBytes + static_cast<std::uint32_t>(image.pixels.size() * 4);
  }
  for (const CursorImage& image : images) {
    // The nine words make the 36-byte chunk header: its length, type, nominal size, a version word
    // of 1, width, height, hotspot and a delay of 0. The pixels follow as one word each.
    words.insert(words.end(), {kChunkHeaderBytes, kImageType, image.nominal_size, 1,
                               std::uint32_t(image.width), std::uint32_t(image.height),
                               std::uint32_t(image.hotspot_x), std::uint32_t(image.hotspot_y), 0});
    words.insert(words.end(), image.pixels.begin(), image.pixels.end());
  }
  return words;
}

}  // namespace

void WriteCursorTheme(const std::string& folder, const std::string& name,
                      const std::vector<CursorImage>& images) {
  const std::filesystem::path cursors = std::filesystem::path(folder) / name / "cursors";
  std::filesystem::create_directories(cursors);
  const std::vector<std::uint32_t> file = CursorFile(images);
  // The same bytes are written under both names, so the pointer is found whichever name is asked
  // for.
  for (const char* cursor : {"default", "left_ptr"}) {
    std::ofstream out(cursors / cursor, std::ios::binary);
    // The words are written exactly as they lie in memory.
    out.write(reinterpret_cast<const char*>(file.data()),
              std::streamsize(file.size() * sizeof file[0]));
    if (!out) throw std::runtime_error("cannot write the cursor theme " + name);
  }
}

void WriteHiddenCursorTheme(const std::string& folder) {
  constexpr int kSize = 24;
  // Premultiplied ARGB 0 is fully transparent, so all 576 pixels of the 24 x 24 image show
  // nothing.
  const CursorImage transparent{.nominal_size = kSize,
                                .width = kSize,
                                .height = kSize,
                                .pixels = std::vector<std::uint32_t>(kSize * kSize, 0)};
  WriteCursorTheme(folder, "default", {transparent});
}
