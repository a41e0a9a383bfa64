// Text the X server sends for people to read, made safe to print on one line.
#pragma once

#include <string>
#include <string_view>

// The text on one line: its lines joined with "; ", runs of blanks made one space, and bytes
// that are not printable ASCII (terminal controls among them) left out.
std::string OneLine(std::string_view text);
