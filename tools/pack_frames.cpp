// Build-time packer: turns the frame pictures, in order, into frame records inside a C++ source.
// Usage: pack_frames <output.cpp> <frame00.jpg> … <frame17.jpg>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frames/frame_set.h"

namespace {

std::vector<std::uint8_t> ReadFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error(std::string("cannot read ") + path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteSource(const char* path, const std::vector<std::uint8_t>& records) {
  std::ofstream out(path);
  out << "// Generated at build time from assets/frames by pack_frames; do not edit.\n"
         "#include \"frames/frame_set.h\"\n\nnamespace {\nconst std::uint8_t kRecords[] = {";
  for (std::size_t i = 0; i < records.size(); ++i) {
    out << (i % 24 == 0 ? "\n" : "") << static_cast<int>(records[i]) << ',';
  }
  out << "\n};\n}  // namespace\n\nBytes BuiltInFrameRecords() { return kRecords; }\n";
  if (!out) throw std::runtime_error(std::string("cannot write ") + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: pack_frames <output.cpp> <frame.jpg>...\n");
    return 2;
  }
  try {
    std::vector<std::uint8_t> records;
    for (int i = 2; i < argc; ++i) AppendFrameRecord(records, ReadFile(argv[i]));
    // The program's own checks and a full decode, so that a damaged picture fails the build
    // rather than a user's start.
    DecodedFrameSet{records};
    WriteSource(argv[1], records);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pack_frames: %s\n", error.what());
    return 1;
  }
  return 0;
}
