// Writes the binary seeds of the fuzz corpus: small JPEG streams of several kinds, record sets
// built from them, and desktop settings properties. Usage: build-fuzz/make_seeds fuzz/corpus
#include <turbojpeg.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "frames/frame_records.h"
#include "tests/support/xsettings_property.h"

namespace {

using Stream = std::vector<std::uint8_t>;

// A picture of one flat shade with a band of colour across it, which keeps a whole 512 × 384
// stream to a few kilobytes while still giving some blocks coefficients to decode.
Stream Encode(int width, int height, int subsampling, int flags) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width * height * 3), 96);
  for (int y = height / 2; y < height / 2 + 8 && y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* pixel = &rgb[static_cast<std::size_t>((y * width + x) * 3)];
      pixel[0] = static_cast<unsigned char>(x % 256);
      pixel[2] = static_cast<unsigned char>(255 - x % 256);
    }
  }
  tjhandle handle = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  const int status = tjCompress2(handle, rgb.data(), width, 0, height, TJPF_RGB, &jpeg, &size,
                                 subsampling, 5, flags);
  tjDestroy(handle);
  if (status != 0) throw std::runtime_error("cannot encode a seed picture");
  Stream stream(jpeg, jpeg + size);
  tjFree(jpeg);
  return stream;
}

Stream RecordSet(const std::vector<Stream>& streams) {
  std::vector<std::uint8_t> records;
  for (const Stream& stream : streams) AppendFrameRecord(records, stream);
  return records;
}

Stream WithCount(std::uint8_t count, Stream records) {
  records.insert(records.begin(), count);
  return records;
}

void Write(const std::filesystem::path& path, const Stream& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path.string());
  std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds <corpus folder>\n");
    return 2;
  }
  const std::filesystem::path corpus = argv[1];
  const Stream grey = Encode(512, 384, TJSAMP_GRAY, 0);
  const Stream grey_progressive = Encode(512, 384, TJSAMP_GRAY, TJFLAG_PROGRESSIVE);
  Write(corpus / "jpeg_stream" / "grey_baseline", grey);
  Write(corpus / "jpeg_stream" / "grey_progressive", grey_progressive);
  Write(corpus / "jpeg_stream" / "colour_420_progressive",
        Encode(512, 384, TJSAMP_420, TJFLAG_PROGRESSIVE));
  Write(corpus / "jpeg_stream" / "wrong_size_422", Encode(16, 16, TJSAMP_422, 0));
  // Progressive streams are the smallest whole frames; one baseline frame keeps that path in.
  std::vector<Stream> frames(18, grey_progressive);
  frames[0] = grey;
  Write(corpus / "frame_set" / "valid_set", RecordSet(frames));
  // For the reader alone: the first byte is the count of records.
  const Stream shortest{0xFF, 0xD8, 0xFF, 0xD9};
  const Stream padded{0xFF, 0xD8, 0x00, 0x01, 0x02, 0xFF, 0xD9};
  Write(corpus / "frame_records" / "none", Stream{0});
  Write(corpus / "frame_records" / "two_short", WithCount(2, RecordSet({shortest, padded})));
  Write(corpus / "frame_records" / "three_with_a_picture",
        WithCount(3, RecordSet({padded, Encode(16, 16, TJSAMP_422, 0), shortest})));
  XSettingsProperty desktop;
  desktop.String("Net/ThemeName", "Adwaita")
      .Integer("Net/DoubleClickTime", 400)
      .Colour("Gtk/Colour")
      .Integer("Net/DoubleClickDistance", 8);
  Write(corpus / "xsettings" / "desktop", desktop.Bytes());
  Write(corpus / "xsettings" / "big_endian",
        XSettingsProperty(true).Integer("Net/DoubleClickTime", 250).Bytes());
}
