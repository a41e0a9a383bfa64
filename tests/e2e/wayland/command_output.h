// Runs a helper program (swaymsg, grim) to its end and hands back what it printed.
#pragma once

#include <map>
#include <string>
#include <vector>

struct CommandResult {
  int status = -1;     // the exit status, or -1 when the program did not end normally
  std::string output;  // everything it wrote on stdout
};

// Runs the program (looked up in PATH) with the test's environment changed by `environment` (an
// empty value removes a variable); its stderr goes to the test's. Throws when it cannot start.
CommandResult RunCommand(const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment = {});
