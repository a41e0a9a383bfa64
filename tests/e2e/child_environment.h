// The environment a test hands to a program it starts.
#pragma once

#include <map>
#include <string>
#include <vector>

// This process's variables with the given ones changed (an empty value removes one), as
// "NAME=value" words.
std::vector<std::string> ChangedEnvironment(const std::map<std::string, std::string>& changes);

// `base` with the variables of `changes` set over it.
std::map<std::string, std::string> Merged(std::map<std::string, std::string> base,
                                          const std::map<std::string, std::string>& changes);

// The words as the null-ended array that posix_spawn takes; they must outlive it.
std::vector<char*> Pointers(std::vector<std::string>& words);
