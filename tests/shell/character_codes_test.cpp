// Typed text to 8-bit character codes.
#include "shell/character_codes.h"

#include <gtest/gtest.h>

namespace {

// UTF-8 bytes as typed and the codes CharacterCodes should return for them, in order.
struct TextCase {
  const char* name;
  std::string_view text;
  std::vector<unsigned char> codes;
};

// Lets gtest print a failing case by its name rather than raw bytes.
void PrintTo(const TextCase& c, std::ostream* out) {
  *out << c.name;
}

class CharacterCodesTest : public testing::TestWithParam<TextCase> {};

TEST_P(CharacterCodesTest, DecodesOnlyWellFormedCharactersUpToFF) {
  // The whole returned vector must match, so an extra or missing code fails as surely as a wrong
  // one.
  EXPECT_EQ(CharacterCodes(GetParam().text), GetParam().codes);
}

using Codes = std::vector<unsigned char>;

// ASCII command characters pass as they are, a two-byte sequence up to U+00FF gives its one code
// (C3 A9 gives 0xE9), and anything above U+00FF or malformed (overlong, surrogate, beyond
// U+10FFFF, lone continuation) gives nothing; a sequence cut short drops only itself, so the
// hyphen after "\xc3" still counts.
INSTANTIATE_TEST_SUITE_P(
    Texts, CharacterCodesTest,
    testing::Values(TextCase{"Commands", "-+,/* .", Codes{'-', '+', ',', '/', '*', ' ', '.'}},
                    TextCase{"Escape", "\x1b", Codes{27}},
                    TextCase{"Latin1", "\xc3\xa9", Codes{0xE9}},
                    TextCase{"LastLatin1", "\xc3\xbf", Codes{0xFF}},
                    // U+012D shares its low byte with "-" and must not act as it.
                    TextCase{"BreveI", "\xc4\xad", Codes{}},
                    TextCase{"Euro", "\xe2\x82\xac", Codes{}},
                    TextCase{"Emoji", "\xf0\x9f\x98\x80", Codes{}},
                    TextCase{"OverlongHyphen", "\xc0\xad", Codes{}},
                    TextCase{"ThreeByteOverlongHyphen", "\xe0\x80\xad", Codes{}},
                    TextCase{"Surrogate", "\xed\xa0\x80", Codes{}},
                    TextCase{"BeyondUnicode", "\xf4\x90\x80\x80", Codes{}},
                    TextCase{"LoneContinuation", "\xad", Codes{}},
                    TextCase{"CutShortThenHyphen", "\xc3-", Codes{'-'}},
                    TextCase{"CutShortAtEnd", "a\xe2\x82", Codes{'a'}},
                    TextCase{"Mixed", "a\xe2\x82\xac-\xc3\xa9", Codes{'a', '-', 0xE9}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
