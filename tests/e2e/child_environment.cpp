// Building a child's environment from this process's own.
#include "tests/e2e/child_environment.h"

// The POSIX process environment: a null-ended array of "NAME=value" strings.
extern char** environ;

std::vector<std::string> ChangedEnvironment(const std::map<std::string, std::string>& changes) {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const auto equals = text.find('=');
    // Entries without '=' are dropped. Because a map holds them, a repeated name keeps its last
    // value, and the output is sorted by name.
    if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : changes) {
    // An empty value removes the variable, so no variable can be set to an empty string this way.
    if (value.empty()) {
      variables.erase(name);
    } else {
      variables[name] = value;
    }
  }
  std::vector<std::string> words;
  for (const auto& [name, value] : variables) words.push_back(name + "=" + value);
  return words;
}

std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  // The pointers point into the strings' own buffers and stay valid only while `words` is neither
  // changed nor destroyed.
  for (auto& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::map<std::string, std::string> Merged(std::map<std::string, std::string> base,
                                          const std::map<std::string, std::string>& changes) {
  // Unlike ChangedEnvironment, an empty value here is stored and does not remove the name.
  for (const auto& [name, value] : changes) base[name] = value;
  return base;
}
