#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qw {

// Reads a whole file; files larger than maxBytes are refused. On failure returns nothing and
// puts the reason in *error.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path, std::string* error,
                                                       std::uint64_t maxBytes = 1ull << 30);

// Writes a temporary file beside the target and renames it over the target only when it is
// complete, so a failed save leaves the old file as it was.
bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error);

}  // namespace qw
