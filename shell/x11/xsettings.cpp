// Parsing the XSETTINGS wire format: a byte-order byte, three unused bytes, a serial, the number of
// settings, then each setting (type, name, last-change serial, value), every part padded to 4.
#include "shell/x11/xsettings.h"

namespace {

enum SettingType : std::uint8_t { kInteger = 0, kString = 1, kColour = 2 };

class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, bool big_endian)
      : bytes_(bytes), big_endian_(big_endian) {}

  bool Skip(std::size_t count) {
    if (count > bytes_.size() - at_) return false;
    at_ += count;
    return true;
  }
  std::optional<std::uint32_t> Read(int size) {
    if (static_cast<std::size_t>(size) > bytes_.size() - at_) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
      const std::uint32_t byte = bytes_[at_ + static_cast<std::size_t>(i)];
      value |= byte << (8 * (big_endian_ ? size - 1 - i : i));
    }
    at_ += static_cast<std::size_t>(size);
    return value;
  }
  // Reads `length` bytes of text and the padding after them.
  std::optional<std::string> ReadPadded(std::size_t length) {
    if (length > bytes_.size() - at_) return std::nullopt;
    std::string text(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + length));
    at_ += length;
    return Skip((4 - length % 4) % 4) ? std::optional(std::move(text)) : std::nullopt;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  bool big_endian_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<std::map<std::string, std::int32_t>> ParseXSettingsIntegers(
    std::span<const std::uint8_t> property) {
  if (property.empty() || property[0] > 1) return std::nullopt;
  Reader reader(property, property[0] == 1);
  if (!reader.Skip(8)) return std::nullopt;  // the byte order, three unused bytes, the serial
  const auto count = reader.Read(4);
  if (!count) return std::nullopt;
  std::map<std::string, std::int32_t> integers;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const auto type = reader.Read(1);
    if (!type || !reader.Skip(1)) return std::nullopt;
    const auto name_length = reader.Read(2);
    if (!name_length) return std::nullopt;
    const auto name = reader.ReadPadded(*name_length);
    if (!name || !reader.Skip(4)) return std::nullopt;  // the last-change serial
    if (*type == kInteger) {
      const auto value = reader.Read(4);
      if (!value) return std::nullopt;
      integers[*name] = static_cast<std::int32_t>(*value);
    } else if (*type == kString) {
      const auto length = reader.Read(4);
      if (!length || !reader.ReadPadded(*length)) return std::nullopt;
    } else if (*type != kColour || !reader.Skip(8)) {
      return std::nullopt;
    }
  }
  return integers;
}
