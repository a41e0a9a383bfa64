// How many rows of pixels fit in one plain image request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// The rows of `row_bytes` each that one PutImage request carries under the server's largest
// request (`maximum_request_units`, in 4-byte units), at most 65535; nothing where not even
// one row fits.
std::optional<int> RowsPerImageRequest(std::uint32_t maximum_request_units, std::size_t row_bytes);
