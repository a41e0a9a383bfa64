// Build-time packer: turns the frame pictures, in order, into frame records inside a C++ source:
// one set for ordinary screens and one of twice the detail for dense ones.
// Usage: pack_frames <output.cpp> <frame00.jpg> … <frame17.jpg> <frame00@2x.jpg> … <frame17@2x.jpg>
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

// The records of one set, checked and decoded in full by the program's own code, so that a damaged
// picture fails the build rather than a user's start.
std::vector<std::uint8_t> PackSet(char** paths, int scale) {
  std::vector<std::uint8_t> records;
  for (int frame = 0; frame < kFrameCount; ++frame)
    AppendFrameRecord(records, ReadFile(paths[frame]));
  DecodedFrameSet{records, scale};
  return records;
}

// The records as a string literal of octal escapes, which the compiler reads far faster than a
// list of numbers.
void WriteArray(std::ofstream& out, const char* name, const std::vector<std::uint8_t>& records) {
  out << "alignas(4) const char " << name << "[] =";
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i % 32 == 0) out << (i ? "\"" : "") << "\n    \"";
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\%o", records[i]);
    out << escape;
  }
  out << "\";\n";
}

void WriteSource(const char* path, const std::vector<std::uint8_t>& ordinary,
                 const std::vector<std::uint8_t>& detailed) {
  std::ofstream out(path);
  out << "// Generated at build time from assets/frames by pack_frames; do not edit.\n"
         "#include \"frames/frame_set.h\"\n\nnamespace {\n";
  WriteArray(out, "kOrdinary", ordinary);
  WriteArray(out, "kDetailed", detailed);
  out << "\n// The string literals' closing zeros are not part of the records.\n"
         "Bytes RecordsOf(const char* data, std::size_t size) {\n"
         "  return {reinterpret_cast<const std::uint8_t*>(data), size - 1};\n}\n"
         "}  // namespace\n\n"
         "Bytes BuiltInFrameRecords(int scale) {\n"
         "  return scale == 2 ? RecordsOf(kDetailed, sizeof kDetailed)\n"
         "                    : RecordsOf(kOrdinary, sizeof kOrdinary);\n}\n";
  if (!out) throw std::runtime_error(std::string("cannot write ") + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 + 2 * kFrameCount) {
    std::fprintf(stderr, "usage: pack_frames <output.cpp> <18 frames> <18 frames @2x>\n");
    return 2;
  }
  try {
    const std::vector<std::uint8_t> ordinary = PackSet(argv + 2, 1);
    const std::vector<std::uint8_t> detailed = PackSet(argv + 2 + kFrameCount, 2);
    WriteSource(argv[1], ordinary, detailed);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pack_frames: %s\n", error.what());
    return 1;
  }
  return 0;
}
