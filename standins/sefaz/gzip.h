#pragma once
// The gzip texts of the services: the compressed authorisation batch a client may send
// and the documents the distribution service hands out.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sefaz_standin {

std::string GzipCompress(std::string_view bytes);
// The bytes of a gzip or zlib stream; nullopt when it is none or when it would grow
// beyond `maxBytes`.
std::optional<std::string> GzipDecompress(std::string_view compressed, std::size_t maxBytes);

}  // namespace sefaz_standin
