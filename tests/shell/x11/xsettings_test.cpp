// Reading the desktop's integer settings from the XSETTINGS property, and refusing damaged ones.
#include "shell/x11/xsettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/xsettings_property.h"

namespace {

using testing::Pair;
using testing::UnorderedElementsAre;

std::optional<std::map<std::string, std::int32_t>> Parse(const std::vector<std::uint8_t>& bytes) {
  return ParseXSettingsIntegers(bytes);
}

// Settings of all three types, so only the three integers, the negative DPI included, should come
// out of the parse.
XSettingsProperty TypicalDesktop(bool big_endian) {
  XSettingsProperty property(big_endian);
  property.String("Net/ThemeName", "Adwaita")
      .Integer("Net/DoubleClickTime", 400)
      .Colour("Gtk/Colour")
      .Integer("Net/DoubleClickDistance", 8)
      .Integer("Xft/DPI", -1);
  return property;
}

TEST(XSettingsTest, ReadsIntegersAmongStringsAndColoursInBothByteOrders) {
  for (bool big_endian : {false, true}) {
    // Both byte orders must give the same map.
    const auto settings = Parse(TypicalDesktop(big_endian).Bytes());
    ASSERT_TRUE(settings) << "big endian: " << big_endian;
    EXPECT_THAT(*settings,
                UnorderedElementsAre(Pair("Net/DoubleClickTime", 400),
                                     Pair("Net/DoubleClickDistance", 8), Pair("Xft/DPI", -1)));
  }
}

TEST(XSettingsTest, AnEmptyListIsWellFormed) {
  // A property with no settings is the byte order, the serial and a zero count, 12 bytes in all.
  const auto settings = Parse(XSettingsProperty().Bytes());
  ASSERT_TRUE(settings);
  EXPECT_TRUE(settings->empty());
}

TEST(XSettingsTest, EveryCutShortPropertyIsRefused) {
  const std::vector<std::uint8_t> whole = TypicalDesktop(false).Bytes();
  // Each proper prefix, from empty up to one byte short, is refused; the last setting is an
  // integer, so even a cut into its final value byte must fail.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
    EXPECT_FALSE(Parse(cut)) << "cut to " << length << " of " << whole.size() << " bytes";
  }
}

// Overwrites the single byte at offset `at` with `value`.
struct DamageCase {
  const char* name;
  std::size_t at;
  std::uint8_t value;
};

// Lets the test output name a parameter by its case name instead of its bytes.
void PrintTo(const DamageCase& c, std::ostream* out) {
  *out << c.name;
}

class XSettingsDamageTest : public testing::TestWithParam<DamageCase> {};

// The property holds one integer setting "a" (name padded to 4 bytes) at offset 12.
TEST_P(XSettingsDamageTest, IsRefused) {
  // The setting occupies bytes 12 to 27: type at 12, a pad byte, the name length at 14 and 15, the
  // name at 16 to 19, a serial at 20 to 23 and the value at 24 to 27.
  std::vector<std::uint8_t> bytes = XSettingsProperty().Integer("a", 1).Bytes();
  bytes[GetParam().at] = GetParam().value;
  EXPECT_FALSE(Parse(bytes));
}

// Byte order 2 is neither 0 nor 1, a count of 2 promises a setting that is not there, type 3 is
// none of 0 to 2, and a name length of 200 reaches far beyond the 28 bytes.
INSTANTIATE_TEST_SUITE_P(Damage, XSettingsDamageTest,
                         testing::Values(DamageCase{"UnknownByteOrder", 0, 2},
                                         DamageCase{"MoreSettingsThanThereAre", 8, 2},
                                         DamageCase{"UnknownSettingType", 12, 3},
                                         DamageCase{"NameRunsPastTheEnd", 14, 200}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
