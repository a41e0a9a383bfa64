// The X server's own text, such as its reason for refusing a client, made one printable line.
#include "shell/x11/server_text.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(ServerTextTest, MakesOnePrintableLine) {
  const struct {
    std::string text;
    std::string line;
  } cases[] = {
      {"Authorization required, but no authorization protocol specified\n\n",
       "Authorization required, but no authorization protocol specified"},
      {"Invalid MIT-MAGIC-COOKIE-1 key", "Invalid MIT-MAGIC-COOKIE-1 key"},
      {"  first  line\r\n\tsecond\tline \n", "first line; second line"},
      // A hostile server's terminal controls and padding are left out, not printed.
      {"\x1b]0;title\a\x1b[2Jbad\xff\xfe server\0\0\0"s, "]0;title[2Jbad server"},
      {"", ""},
      {"\n \n\0"s, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(OneLine(c.text), c.line) << c.text;
}

}  // namespace
