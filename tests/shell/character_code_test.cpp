// Which typed characters reach the keyboard handler, and with which code.
#include "shell/character_code.h"

#include <gtest/gtest.h>

namespace {

// One named character and what CharacterCode should give for it, with std::nullopt meaning it
// gives no code at all.
struct CharacterCase {
  const char* name;
  char32_t character;
  std::optional<unsigned char> code;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const CharacterCase& c, std::ostream* out) {
  *out << c.name;
}

class CharacterCodeTest : public testing::TestWithParam<CharacterCase> {};

TEST_P(CharacterCodeTest, GivesTheCodeOfEscapeAndPrintableLatin1Only) {
  // Comparing the optionals checks both that a code is present and its value, so a stray zero code
  // fails where nullopt is expected.
  EXPECT_EQ(CharacterCode(GetParam().character), GetParam().code);
}

// Escape, the printable ASCII ends and both ends of 0xA0–0xFF come back unchanged, while NUL,
// Return, Tab, Backspace, Delete, a C1 control and characters above 0xFF give none; the last
// lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Characters, CharacterCodeTest,
    testing::Values(
        CharacterCase{"Escape", 27, 27}, CharacterCase{"Space", U' ', 32},
        CharacterCase{"Slash", U'/', 47}, CharacterCase{"Tilde", U'~', 126},
        CharacterCase{"NoBreakSpace", 0xA0, 0xA0}, CharacterCase{"YDiaeresis", 0xFF, 0xFF},
        CharacterCase{"Nothing", 0, std::nullopt}, CharacterCase{"Return", 13, std::nullopt},
        CharacterCase{"Tab", 9, std::nullopt}, CharacterCase{"Backspace", 8, std::nullopt},
        CharacterCase{"Delete", 0x7F, std::nullopt}, CharacterCase{"C1Control", 0x9B, std::nullopt},
        // U+012D shares its low byte with "-" and must not act as it.
        CharacterCase{"BreveI", 0x12D, std::nullopt}, CharacterCase{"Euro", 0x20AC, std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
