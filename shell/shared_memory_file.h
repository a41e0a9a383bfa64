// Memory that a display server can map too: an anonymous file, gone once both sides let go of it.
#pragma once

#include <cstddef>

// A file of `bytes` that can never shrink under whoever maps it; -1 (with errno set) on failure.
int MakeSharedMemoryFile(std::size_t bytes);
