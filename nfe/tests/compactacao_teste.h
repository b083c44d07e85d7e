#pragma once
// Compression of test documents in the formats the distribution service uses.
#include <string>
#include <string_view>

namespace nfe::teste {

std::string Gzip(std::string_view texto);
std::string Zlib(std::string_view texto);
// A zip archive holding the text as its one entry "doc.xml", deflated or stored.
std::string Zip(std::string_view texto, bool deflated);

}  // namespace nfe::teste
