// Builds _XSETTINGS_SETTINGS properties as a desktop's settings daemon writes them, in either byte
// order, for the parser's tests and the fuzzer's seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Settings are appended to body_ in call order; Bytes() then puts the header, with the number of
// settings added, in front.
class XSettingsProperty {
 public:
  explicit XSettingsProperty(bool big_endian = false) : big_endian_(big_endian) {}

  // Type 0, and the value is written as its 32-bit two's complement, so −1 becomes four 0xFF
  // bytes.
  XSettingsProperty& Integer(const std::string& name, std::int32_t value) {
    Header(0, name);
    Number(static_cast<std::uint32_t>(value), 4);
    return *this;
  }
  XSettingsProperty& String(const std::string& name, const std::string& value) {
    Header(1, name);
    Number(static_cast<std::uint32_t>(value.size()), 4);
    Padded(value);
    return *this;
  }
  // Type 2, and four 16-bit channels, 8 bytes, all set to 0xFFFF.
  XSettingsProperty& Colour(const std::string& name) {
    Header(2, name);
    for (int channel = 0; channel < 4; ++channel) Number(0xFFFF, 2);
    return *this;
  }

  std::vector<std::uint8_t> Bytes() const {
    // The first byte is the byte-order flag, 0 or 1, followed by three zero bytes; the serial and
    // the count are written by a second builder so that they follow the same byte order.
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(big_endian_), 0, 0, 0};
    XSettingsProperty head(big_endian_);
    head.Number(7, 4);  // serial
    head.Number(count_, 4);
    bytes.insert(bytes.end(), head.body_.begin(), head.body_.end());
    bytes.insert(bytes.end(), body_.begin(), body_.end());
    return bytes;
  }

 private:
  // Each setting begins with its type, a pad byte, a 2-byte name length and the padded name, then
  // a 4-byte serial.
  void Header(std::uint8_t type, const std::string& name) {
    ++count_;
    body_.push_back(type);
    body_.push_back(0);
    Number(static_cast<std::uint32_t>(name.size()), 2);
    Padded(name);
    Number(1, 4);  // last-change serial
  }
  void Number(std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
      // Little endian puts the lowest byte first, with shift 0 at i 0; big endian with size 4
      // starts at shift 24.
      const int shift = 8 * (big_endian_ ? size - 1 - i : i);
      body_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
  }
  void Padded(const std::string& text) {
    body_.insert(body_.end(), text.begin(), text.end());
    // Pads to a multiple of 4, so "Adwaita" (7 bytes) gets 1 zero byte, "a" gets 3, and a 4-byte
    // text gets none.
    body_.resize(body_.size() + (4 - text.size() % 4) % 4, 0);
  }

  bool big_endian_;
  std::uint32_t count_ = 0;
  std::vector<std::uint8_t> body_;
};
