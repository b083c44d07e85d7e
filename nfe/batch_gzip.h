#pragma once
// The gzip stream (RFC 1952) of a compressed authorisation batch: deflate data behind a
// header with no flags, time 0 and operating system 255 (unknown), as the tax service
// expects, followed by the CRC-32 and the size.
#include <string>
#include <string_view>

namespace nfe {

std::string GzipBatch(std::string_view bytes);

}  // namespace nfe
