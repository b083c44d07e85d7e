/*
 * Compresses test texts in memory with zlib. Gzip, Zlib and Zip share one deflate routine, and the
 * window number they pass it picks the wrapper written around the data. Zip asks for raw deflate
 * data, or keeps the text as it is, and puts a hand-built local file header and the entry name
 * before it. A zlib failure raises std::runtime_error, so no caller gets a partial text.
 */
#include "compactacao_teste.h"

#include <zlib.h>

#include <stdexcept>

namespace nfe::teste {
namespace {

// deflateInit2 window: 15 bits with a zlib header, plus 16 for a gzip header, negative for
// raw deflate data.
std::string Deflate(std::string_view texto, int janela) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, janela, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  // deflateBound gives the worst-case size, so one deflate call with Z_FINISH can end the stream
  // without a loop.
  std::string saida(deflateBound(&z, static_cast<uLong>(texto.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(texto.data()));
  z.avail_in = static_cast<uInt>(texto.size());
  z.next_out = reinterpret_cast<Bytef*>(saida.data());
  z.avail_out = static_cast<uInt>(saida.size());
  const int status = deflate(&z, Z_FINISH);
  saida.resize(z.total_out);
  // The stream is released before the status is checked, so the throw below leaks nothing.
  deflateEnd(&z);
  if (status != Z_STREAM_END) throw std::runtime_error("deflate");
  return saida;
}

// Writes the low byte first, as zip headers need: 20 in 2 bytes becomes 14 00 in hexadecimal.
void Acrescentar(std::string& saida, unsigned long valor, int bytes) {
  for (int i = 0; i < bytes; ++i) saida.push_back(static_cast<char>((valor >> (8 * i)) & 0xFF));
}

}  // namespace

std::string Gzip(std::string_view texto) { return Deflate(texto, 15 + 16); }

std::string Zlib(std::string_view texto) { return Deflate(texto, 15); }

std::string Zip(std::string_view texto, bool deflated) {
  const std::string dados = deflated ? Deflate(texto, -15) : std::string(texto);
  const std::string nome = "doc.xml";
  std::string zip("PK\x03\x04", 4);
  Acrescentar(zip, 20, 2);                // version needed
  Acrescentar(zip, 0, 2);                 // flags
  Acrescentar(zip, deflated ? 8 : 0, 2);  // method
  Acrescentar(zip, 0, 4);                 // time and date
  // The checksum and the second size are of the original text; only the first size is of the data
  // as stored.
  Acrescentar(zip, crc32(0, reinterpret_cast<const Bytef*>(texto.data()), static_cast<uInt>(texto.size())), 4);
  Acrescentar(zip, dados.size(), 4);
  Acrescentar(zip, texto.size(), 4);
  Acrescentar(zip, nome.size(), 2);
  Acrescentar(zip, 0, 2);  // extra field
  return zip + nome + dados;
}

}  // namespace nfe::teste
