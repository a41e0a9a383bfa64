// Reading the stored frame records, and rejecting damaged ones.
#include "frames/frame_records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <functional>

#include "frames/frame_set.h"
#include "frames/jpeg_decoder.h"
#include "tests/frames/jpeg_fixtures.h"
#include "tests/support/fake_window_system.h"

namespace {

using Records = std::vector<std::uint8_t>;

// Three records around small but real streams.
Records ThreeRecords() {
  Records records;
  // Each record is an 8-byte header followed by its stream. The first four header bytes are the
  // marker that the error text names, and the next four are the stream length.
  for (int size : {8, 16, 24}) AppendFrameRecord(records, EncodeJpeg(size, size));
  return records;
}

TEST(FrameRecordsTest, ValidRecordsRoundTrip) {
  Records records;
  std::vector<std::vector<std::uint8_t>> streams;
  for (int size : {8, 16, 24}) {
    streams.push_back(EncodeJpeg(size, size));
    AppendFrameRecord(records, streams.back());
  }
  // The first record's header starts with the marker bytes 6C 74 that the reader checks. The
  // damage cases below name the full marker as 6C 74 00 00.
  ASSERT_EQ(records[0], 0x6C);
  ASSERT_EQ(records[1], 0x74);
  // The 3 is how many records the reader must find. Bytes that end early or run on past that many
  // records are refused, as the damage cases show.
  const std::vector<Bytes> read = ReadFrameRecords(records, 3);
  ASSERT_EQ(read.size(), 3u);
  for (std::size_t i = 0; i < read.size(); ++i) {
    // Each stream comes back byte for byte, and the streamed index names the record that differs.
    EXPECT_TRUE(std::ranges::equal(read[i], streams[i])) << i;
  }
}

// One way of damaging three good records, paired with a piece of the message that the thrown
// FrameError must contain.
struct DamageCase {
  const char* name;
  std::function<void(Records&)> damage;
  const char* message;
};

// Lets gtest print a case by its name instead of trying to print the std::function.
void PrintTo(const DamageCase& c, std::ostream* out) {
  *out << c.name;
}

class DamagedRecordsTest : public testing::TestWithParam<DamageCase> {};

// Offset of the second record: its stream follows the first.
std::size_t SecondRecord(const Records& records) {
  std::size_t length = 0;
  // The length sits in bytes 4 to 7, lowest byte first. Starting from byte 7 makes each shift move
  // the higher bytes up. Bytes 2C 01 00 00 give 300, so the second record starts at 8 + 300 = 308.
  for (int i = 7; i >= 4; --i) length = length << 8 | records[std::size_t(i)];
  return 8 + length;
}

TEST_P(DamagedRecordsTest, IsRejectedWithAMessageNamingTheFrame) {
  Records records = ThreeRecords();
  // The damage is applied in place before reading. If the read returns, FAIL reports that the
  // damage went unnoticed.
  GetParam().damage(records);
  try {
    ReadFrameRecords(records, 3);
    FAIL() << "damaged records were accepted";
  } catch (const FrameError& error) {
    EXPECT_THAT(error.what(), testing::HasSubstr(GetParam().message));
  }
}

// Each case hits one spot. It changes record 1's marker, makes the last record's length one byte
// past the data, or sets record 0's top length byte to FF. It can also turn stream 0's D8 into D9
// or zero its last byte. The rest cut the data at record 1 or five bytes into its header, or add
// one byte after record 2.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedRecordsTest,
    testing::Values(
        DamageCase{"WrongMarker", [](Records& r) { r[SecondRecord(r) + 1] = 0x75; },
                   "frame 1: record marker is not 6C 74 00 00"},
        DamageCase{"LengthPastTheEnd", [](Records& r) { r.resize(r.size() - 1); },
                   "frame 2: length"},
        DamageCase{"HugeLength", [](Records& r) { r[7] = 0xFF; }, "runs past the end of the data"},
        DamageCase{"MissingStartOfImage", [](Records& r) { r[8 + 1] = 0xD9; },
                   "frame 0: stream does not start with the JPEG start-of-image marker"},
        DamageCase{"MissingEndOfImage", [](Records& r) { r[SecondRecord(r) - 1] = 0x00; },
                   "frame 0: stream does not end with the JPEG end-of-image marker"},
        DamageCase{"RecordMissing", [](Records& r) { r.resize(SecondRecord(r)); },
                   "frame 1: record missing or cut short"},
        DamageCase{"HeaderCutShort", [](Records& r) { r.resize(SecondRecord(r) + 5); },
                   "frame 1: record missing or cut short"},
        DamageCase{"TrailingBytes", [](Records& r) { r.push_back(0); },
                   "1 bytes follow the last of the 3 frame records"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(JpegDecoderTest, RejectsStreamsItCannotDecodeOrThatAreNotAFrame) {
  JpegDecoder decoder;
  std::vector<std::uint32_t> pixels(kPicturePixels);
  // It has the JPEG start and end markers, but nothing between them decodes.
  const std::vector<std::uint8_t> garbage{0xFF, 0xD8, 0x12, 0x34, 0x56, 0xFF, 0xD9};
  EXPECT_THROW(decoder.Decode(garbage, kWholePicture, pixels), FrameError);

  std::vector<std::uint8_t> cut = EncodeJpeg(512, 384);
  // A real 512 x 384 stream is cut in half and given an end marker, so only its picture data is
  // missing.
  cut.resize(cut.size() / 2);
  cut.insert(cut.end(), {0xFF, 0xD9});
  EXPECT_THROW(decoder.Decode(cut, kWholePicture, pixels), FrameError)
      << "a cut stream must not be shown half grey";

  try {
    // This stream decodes, but at the wrong size, and the message gives both sizes.
    decoder.Decode(EncodeJpeg(64, 48), kWholePicture, pixels);
    FAIL() << "a 64 x 48 picture was accepted";
  } catch (const FrameError& error) {
    EXPECT_STREQ(error.what(), "picture is 64 x 48, not 512 x 384");
  }
}

// Rows `stride` pixels apart need (height - 1) × stride + width pixels; less is refused before a
// single pixel is written.
TEST(JpegDecoderTest, RefusesRoomTooSmallForTheRowsAtTheirStride) {
  const std::vector<std::uint8_t> stream = EncodeJpeg(512, 384);
  // Each case has too little room for 384 rows of 512 at its stride. Stride 511 makes rows
  // overlap. 383 × 520 + 511 is one pixel short of the 199 672 that stride 520 needs.
  // kPicturePixels fits the picture packed tightly but not spread out at 520.
  const struct {
    const char* name;
    int stride;
    std::size_t pixels;
  } cases[] = {{"rows overlapping", 511, kPicturePixels},
               {"last row cut short", 520, 383 * 520 + 511},
               {"whole picture in rows too far apart", 520, kPicturePixels}};
  JpegDecoder decoder;
  for (const auto& room : cases) {
    // Every pixel starts as 7, so any write made before the refusal shows up in the check below.
    std::vector<std::uint32_t> pixels(room.pixels, 7);
    try {
      decoder.Decode(stream, kWholePicture, pixels, room.stride);
      ADD_FAILURE() << room.name << ": accepted";
    } catch (const FrameError& error) {
      EXPECT_STREQ(error.what(), "no room for a whole picture") << room.name;
    }
    EXPECT_TRUE(std::ranges::all_of(pixels, [](std::uint32_t pixel) { return pixel == 7; }))
        << room.name << ": written to";
  }
  // 383 × 520 + 512 is exactly enough, because the last row needs only its own 512 pixels, not a
  // full stride.
  std::vector<std::uint32_t> exact(383 * 520 + 512);
  EXPECT_NO_THROW(decoder.Decode(stream, kWholePicture, exact, 520));
}

TEST(JpegDecoderTest, DecodesAFrameSizedStreamToRedGreenBlueValues) {
  // A flat orange picture: red high, green middle, blue low.
  std::vector<unsigned char> rgb(kPicturePixels * 3);
  for (std::size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 240, rgb[i + 1] = 128, rgb[i + 2] = 16;
  tjhandle handle = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // 4:4:4 sampling at quality 100 keeps the flat colour within the tolerance of 2 checked below.
  ASSERT_EQ(
      tjCompress2(handle, rgb.data(), 512, 0, 384, TJPF_RGB, &jpeg, &size, TJSAMP_444, 100, 0), 0);
  const std::vector<std::uint8_t> stream(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(handle);
  JpegDecoder decoder;
  std::vector<std::uint32_t> pixels(kPicturePixels);
  decoder.Decode(stream, kWholePicture, pixels);
  // The mask keeps the low 24 bits: red in bits 16 to 23, green in 8 to 15, blue in 0 to 7.
  const std::uint32_t centre = pixels[kPicturePixels / 2] & 0xFFFFFF;
  EXPECT_NEAR(double(centre >> 16), 240, 2);
  EXPECT_NEAR(double(centre >> 8 & 0xFF), 128, 2);
  EXPECT_NEAR(double(centre & 0xFF), 16, 2);
}

TEST(FrameSetTest, AnUndecodableFrameIsNamed) {
  Records records;
  for (int frame = 0; frame < kFrameCount; ++frame) {
    // Frame 7 is six bytes, a start and an end marker with no picture between. Building the
    // decoded set must therefore fail and name it.
    AppendFrameRecord(records, frame == 7 ? std::vector<std::uint8_t>{0xFF, 0xD8, 0, 0, 0xFF, 0xD9}
                                          : EncodeJpeg(512, 384));
  }
  try {
    DecodedFrameSet frames(records, 1);
    FAIL() << "a bad frame was accepted";
  } catch (const FrameError& error) {
    EXPECT_THAT(error.what(), testing::StartsWith("frame 7: "));
  }
}

// Eighteen frame-sized records; frame `bad` holds a stream whose headers read but whose picture
// data is cut off.
Records FrameRecordsWithABadBody(int bad) {
  Records records;
  for (int frame = 0; frame < kFrameCount; ++frame) {
    std::vector<std::uint8_t> stream = EncodeJpeg(512, 384);
    if (frame == bad) {
      // JPEG headers come first, so half a stream still has them. The added end marker lets it
      // pass the record checks.
      stream.resize(stream.size() / 2);
      stream.insert(stream.end(), {0xFF, 0xD9});
    }
    AppendFrameRecord(records, stream);
  }
  return records;
}

// What preparing the records as the set for `scale` refuses them with; empty when it takes them.
std::string PreparingError(const Records& records, int scale) {
  try {
    PrepareFrameHolders(records, scale);
  } catch (const FrameError& error) {
    return error.what();
  }
  return "";
}

TEST(FrameSetTest, PreparingDecodesNothingButReadsEveryHeader) {
  const Records records = FrameRecordsWithABadBody(7);
  // Frame 7's cut-off picture data does not stop preparing, and no holder comes back decoded.
  const auto holders = PrepareFrameHolders(records, 1);
  for (int frame = 0; frame < kFrameCount; ++frame) {
    EXPECT_FALSE(holders[std::size_t(frame)].decoded) << frame;
  }
  Records wrong_size;
  for (int frame = 0; frame < kFrameCount; ++frame) {
    // Only frame 12 is 64 wide, and its header alone is enough for the refusal.
    AppendFrameRecord(wrong_size, EncodeJpeg(frame == 12 ? 64 : 512, 384));
  }
  EXPECT_EQ(PreparingError(wrong_size, 1), "frame 12: picture is 64 x 384, not 512 x 384");
  // Ordinary frames where the detailed set belongs are refused too.
  EXPECT_EQ(PreparingError(records, 2), "frame 0: picture is 512 x 384, not 1024 x 768");
}

TEST(FrameSetTest, LoadingDecodesEachFrameBeforeItsPumpAndNamesOneThatFails) {
  const Records records = FrameRecordsWithABadBody(7);
  FakeWindowSystem system;
  // The window starts from prepared, undecoded holders, so decoding happens during its loading.
  QOV window(system, PrepareFrameHolders(records, 1));
  std::vector<int> decoded_at_pump;
  for (int pump = 1; pump <= 6; ++pump) {
    system.At(pump, [&decoded_at_pump](QOV& w) {
      int decoded = 0;
      // These frames are all alike, so a decoded frame after 0 holds no pixels of its own, only
      // frame 0 as its base.
      for (int number = 1; number <= kFrameCount; ++number) {
        const Picture& picture = w.Image(number);
        // A frame counts as decoded once it has a base or pixels of its own.
        decoded += picture.base || !picture.pixels.empty() ? 1 : 0;
      }
      decoded_at_pump.push_back(decoded);
    });
  }
  try {
    window.RunPlayback();
    FAIL() << "a frame that cannot be decoded was shown";
  } catch (const FrameError& error) {
    EXPECT_THAT(error.what(), testing::StartsWith("frame 7: "));
  }
  // At pump p, frames 0 to p are decoded, because each frame is decoded before the pump after it.
  // Pump 1 therefore already sees two.
  EXPECT_THAT(decoded_at_pump, testing::ElementsAre(2, 3, 4, 5, 6, 7));
  EXPECT_EQ(system.pumps, 6) << "the failure comes while frame 7 is decoded, before its pump";
}

}  // namespace
