#pragma once
// MD5 digests (request signatures and file checks). The bytes are hashed as they are: callers pass
// UTF-8 text.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

using Md5Digest = std::array<uint8_t, 16>;

Md5Digest Md5(std::string_view bytes);

// The 32 hex digits of the digest, high digit of each byte first.
std::string Md5Hex(std::string_view bytes, bool upper = false);

// The digest of a file's bytes, read in pieces; *size receives the file's length. Nothing, with the
// cause in *error, when the file cannot be opened or read.
std::optional<Md5Digest> Md5OfFile(const std::string& path, int64_t* size = nullptr,
                                   std::string* error = nullptr);

// Two hex digits per byte, high digit first.
std::string HexString(std::span<const uint8_t> bytes, bool upper = false);

} // namespace engine
