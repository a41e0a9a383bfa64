// The message that ends a launcher's busy indication, and its cutting into client messages.
#include "shell/x11/startup_notification.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupNotificationTest, QuotesAnIdOnlyWhereItMustAndEscapesQuotesAndBackslashes) {
  EXPECT_EQ(StartupRemoveMessage("launcher-4242-host-qov_TIME123"),
            "remove: ID=launcher-4242-host-qov_TIME123");
  EXPECT_EQ(StartupRemoveMessage("a b"), "remove: ID=\"a b\"");
  EXPECT_EQ(StartupRemoveMessage("say \"hi\"\\"), "remove: ID=\"say \\\"hi\\\"\\\\\"");
}

// The message plus its closing NUL is length + 1 bytes, cut into 20-byte pieces: 19 characters
// fill exactly one piece, 20 need two, and 45 need three, which is length / 20 + 1 in each case.
TEST(StartupNotificationTest, PiecesCarryTheMessageAndItsClosingNulInTwentyBytes) {
  for (std::size_t length : {0u, 1u, 19u, 20u, 21u, 45u}) {
    const std::string message(length, 'x');
    const auto pieces = StartupMessagePieces(message);
    ASSERT_EQ(pieces.size(), length / 20 + 1) << length;
    std::string joined;
    for (const auto& piece : pieces) joined.append(piece.begin(), piece.end());
    EXPECT_EQ(joined.substr(0, length), message);
    // Everything after the message, from its closing NUL through the padding of the last piece,
    // must be NUL.
    EXPECT_EQ(joined.find_first_not_of('\0', length), std::string::npos) << length;
  }
}

}  // namespace
