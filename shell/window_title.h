// The window title, which is also the program's only help text.
#pragma once

#include <string_view>

// Runs of 20 and 15 spaces separate its three parts in the title bar.
inline constexpr std::string_view kWindowTitle =
    "QOV Single                    Use: SpaceBar + - / * mouse , .               ESC to Quit";
static_assert(kWindowTitle.size() == 87);
