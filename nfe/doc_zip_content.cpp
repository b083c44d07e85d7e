/*
 * Decodes the Base64 of a docZip and unpacks it in memory, choosing the format by its first bytes.
 * DecodeDocZip hands the bytes to Decompress, which sends gzip and zlib straight to an Inflador
 * and a zip to PrimeiraEntradaZip, which finds the entry's data and inflates or copies it. The
 * caller's limit travels along every path and is checked before output is kept. Failures found
 * here leave as DocZipException.
 */
#include "nfe/doc_zip_content.h"

#include <zlib.h>

#include <array>
#include <limits>

#include "dfe/base/byte_encoding.h"

namespace nfe {
namespace {

constexpr std::size_t kBloco = 64 * 1024;
// inflateInit2 window: 15 bits, plus 32 to accept a gzip or zlib header; negative for raw
// deflate data.
constexpr int kGzipOuZlib = 15 + 32;
constexpr int kDeflateSemCabecalho = -15;

// The cast to unsigned char matters where char is signed: 0x8B would otherwise widen to a huge
// number and no longer equal the gzip mark.
unsigned Byte(std::string_view bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

unsigned Le16(std::string_view bytes, std::size_t i) { return Byte(bytes, i) | (Byte(bytes, i + 1) << 8); }

std::size_t Le32(std::string_view bytes, std::size_t i) {
  return static_cast<std::size_t>(Le16(bytes, i)) | (static_cast<std::size_t>(Le16(bytes, i + 2)) << 16);
}

bool Gzip(std::string_view b) { return b.size() >= 2 && Byte(b, 0) == 0x1F && Byte(b, 1) == 0x8B; }

// Deflate (method 8) with a window of at most 32 KB and a header check that holds.
bool Zlib(std::string_view b) {
  // For the common header 0x78 0x9C the low four bits are 8, the high four are 7, and 0x789C is
  // 30876, which is 31 times 996.
  return b.size() >= 2 && (Byte(b, 0) & 0x0F) == 8 && (Byte(b, 0) >> 4) <= 7 &&
         ((Byte(b, 0) << 8) | Byte(b, 1)) % 31 == 0;
}

bool Zip(std::string_view b) { return b.starts_with(std::string_view("PK\x03\x04", 4)); }

[[noreturn]] void AcimaDoLimite(std::size_t limite) {
  throw DocZipException("Documento do docZip excede o limite de " + std::to_string(limite) + " bytes descompactado");
}

[[noreturn]] void Incompleto() { throw DocZipException("Conteúdo do docZip incompleto"); }

// Owns one zlib stream for one call of Inflar; nothing resets the stream for a second. Copying is
// barred because two objects would release the same zlib state.
class Inflador {
 public:
  explicit Inflador(int janela) {
    if (inflateInit2(&z_, janela) != Z_OK) throw DocZipException("Falha ao preparar a descompactação do docZip");
  }
  ~Inflador() { inflateEnd(&z_); }
  Inflador(const Inflador&) = delete;
  Inflador& operator=(const Inflador&) = delete;

  std::string Inflar(std::string_view entrada, std::size_t limite) {
    // zlib counts its input in a uInt, so a larger size would be cut by the cast below.
    if (entrada.size() > std::numeric_limits<uInt>::max()) AcimaDoLimite(limite);
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entrada.data()));
    z_.avail_in = static_cast<uInt>(entrada.size());
    std::string saida;
    std::array<char, kBloco> bloco;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
      z_.next_out = reinterpret_cast<Bytef*>(bloco.data());
      z_.avail_out = static_cast<uInt>(bloco.size());
      status = inflate(&z_, Z_NO_FLUSH);
      // The output block is fresh on each turn, so a lack of progress here means the input ran out
      // before the end of the stream.
      if (status == Z_BUF_ERROR) Incompleto();
      if (status != Z_OK && status != Z_STREAM_END)
        throw DocZipException(std::string("Conteúdo do docZip danificado: ") + (z_.msg ? z_.msg : zError(status)));
      const std::size_t produzido = bloco.size() - z_.avail_out;
      // saida never exceeds limite, so the subtraction cannot wrap. With a limit of 100000, a
      // first block of 65536 leaves 34464, and a second of 40000 is refused before it is appended.
      if (produzido > limite - saida.size()) AcimaDoLimite(limite);
      saida.append(bloco.data(), produzido);
    }
    return saida;
  }

 private:
  z_stream z_{};
};

// The first entry of a zip archive, read from its local header: deflated or stored.
std::string PrimeiraEntradaZip(std::string_view zip, std::size_t limite) {
  constexpr std::size_t kCabecalho = 30;
  if (zip.size() < kCabecalho) Incompleto();
  const unsigned flags = Le16(zip, 6);
  const unsigned metodo = Le16(zip, 8);
  const std::size_t compactado = Le32(zip, 18);
  // The name and the extra field follow the 30 fixed bytes, with lengths at offsets 26 and 28: a
  // name of 8 and no extra field put the data at 38.
  const std::size_t inicio = kCabecalho + Le16(zip, 26) + Le16(zip, 28);
  if (inicio > zip.size()) Incompleto();
  const std::string_view dados = zip.substr(inicio);
  if (flags & 1u) throw DocZipException("Conteúdo do docZip cifrado");
  // The rest of the archive goes in whole: a deflated entry marks its own end, so its size in the
  // header is not needed.
  if (metodo == Z_DEFLATED) return Inflador(kDeflateSemCabecalho).Inflar(dados, limite);
  if (metodo != 0) throw DocZipException("Método de compactação do docZip não suportado: " + std::to_string(metodo));
  // A stored entry must carry its size in the header (no data descriptor).
  if ((flags & 8u) || compactado > dados.size()) Incompleto();
  if (compactado > limite) AcimaDoLimite(limite);
  return std::string(dados.substr(0, compactado));
}

}  // namespace

std::string Decompress(std::string_view bytes, std::size_t limit) {
  if (Gzip(bytes) || Zlib(bytes)) return Inflador(kGzipOuZlib).Inflar(bytes, limit);
  if (Zip(bytes)) return PrimeiraEntradaZip(bytes, limit);
  throw DocZipException("Conteúdo do docZip não está compactado em gzip, zlib ou zip");
}

std::string DecodeDocZip(std::string_view base64, std::size_t limit) {
  const std::string bytes = dfe::DecodificarBase64(base64);
  if (bytes.empty()) throw DocZipException("Conteúdo do docZip não está em Base64");
  return Decompress(bytes, limit);
}

}  // namespace nfe
