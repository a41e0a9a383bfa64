// Ownership of what XCB hands out with malloc: replies, events and errors.
#pragma once

#include <cstdlib>
#include <memory>

struct FreeWithFree {
  void operator()(void* pointer) const { std::free(pointer); }
};

template <typename T>
using XcbOwned = std::unique_ptr<T, FreeWithFree>;
