#include "nfe/batch_gzip.h"

#include <zlib.h>

#include "nfe/nfe_exception.h"

namespace nfe {
namespace {

constexpr int kGzipWindow = 15 + 16;  // deflate window with a gzip wrapper
constexpr int kMemoryLevel = 8;
constexpr int kUnknownSystem = 255;

}  // namespace

std::string GzipBatch(std::string_view bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
    throw EZOViNFeException("Falha ao compactar o lote");
  // zlib writes the machine's system in the header unless given one; time 0 and no name.
  gz_header header{};
  header.os = kUnknownSystem;
  deflateSetHeader(&stream, &header);
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw EZOViNFeException("Falha ao compactar o lote");
  return out;
}

}  // namespace nfe
