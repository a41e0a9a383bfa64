// Server text on one line.
#include "shell/x11/server_text.h"

std::string OneLine(std::string_view text) {
  std::string line;
  bool blank = false, broken = false;  // a blank or a line break waits for the next word
  for (const char c : text) {
    if (c == '\n' || c == '\r') {
      broken = !line.empty();
    } else if (c == ' ' || c == '\t') {
      blank = !line.empty();
    } else if (c > ' ' && c < 0x7F) {
      if (broken)
        line += "; ";
      else if (blank)
        line += ' ';
      blank = broken = false;
      line += c;
    }
  }
  return line;
}
