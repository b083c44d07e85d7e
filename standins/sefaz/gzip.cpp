/*
 * Compresses a byte string to gzip in a single call and inflates gzip or zlib data piece by piece
 * under a size limit, wholly in memory.
 */
#include "standins/sefaz/gzip.h"

#include <zlib.h>

namespace sefaz_standin {
namespace {

constexpr int kGzipWindow = 15 + 16;    // deflate window with a gzip wrapper
constexpr int kDetectWindow = 15 + 32;  // gzip or zlib wrapper, told by the header

}  // namespace

std::string GzipCompress(std::string_view bytes) {
  z_stream stream{};
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY);
  // A single deflate call with Z_FINISH has to take all the input, so the buffer gets zlib's upper
  // bound, which depends on the settings made by deflateInit2.
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

std::optional<std::string> GzipDecompress(std::string_view compressed, std::size_t maxBytes) {
  z_stream stream{};
  if (inflateInit2(&stream, kDetectWindow) != Z_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  std::string out;
  char buffer[64 * 1024];
  int result = Z_OK;
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    result = inflate(&stream, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - stream.avail_out);
    // Tested after each 64 KiB piece, so the text passes the limit by at most one piece; it also
    // overrides Z_STREAM_END when the last piece crosses it.
    if (out.size() > maxBytes) result = Z_BUF_ERROR;
  }
  inflateEnd(&stream);
  // Cut-off or empty input ends here too, as inflate reports Z_BUF_ERROR once it can make no
  // progress.
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace sefaz_standin
