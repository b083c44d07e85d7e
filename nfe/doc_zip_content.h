#pragma once
// The content of a docZip of the distribution service: a document compressed as gzip,
// zlib or zip (its first entry, deflated or stored), in Base64. A document is never
// inflated past a limit, so a compression bomb is refused before it fills the memory.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nfe {

// Far above the largest document the service hands out (an NF-e is sent in at most 500 KB).
inline constexpr std::size_t kLimiteDocZip = 4 * 1024 * 1024;

// A docZip content that cannot be read: not Base64, not compressed in a known format,
// damaged, cut short or beyond the limit.
class DocZipException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The document of a docZip content; raises DocZipException.
std::string DecodeDocZip(std::string_view base64, std::size_t limit = kLimiteDocZip);

// The bytes decompressed, the format recognised by their first bytes; raises
// DocZipException.
std::string Decompress(std::string_view bytes, std::size_t limit);

}  // namespace nfe
