// Bar codes in ESC/POS: the symbology byte of each tag, the Code 128 subsets and the module
// width, height and text position set before the symbol.
#include <algorithm>
#include <iterator>

#include "devices/printer/dialects/escpos_epson.h"
#include "devices/printer/dialects/escpos_epson_bytes.h"
#include "util/plain_text.h"

namespace devices {

namespace {

using escpos::Byte;

// The symbology byte of GS k (the form that counts its data) and the Code 128 subset prefix.
struct Simbologia {
  const char* tag;
  int sistema;
  const char* subconjunto;
};
constexpr Simbologia kSimbologias[] = {
    {"<upca>", 65, ""},      {"<upce>", 66, ""},       {"<ean13>", 67, ""},      {"<ean8>", 68, ""},
    {"<code39>", 69, ""},    {"<inter>", 70, ""},      {"<codabar>", 71, ""},    {"<code93>", 72, ""},
    {"<code128>", 73, "{B"}, {"<code128b>", 73, "{B"}, {"<code128a>", 73, "{A"}, {"<code128c>", 73, "{C"},
    {"<msi>", 82, ""},
};
constexpr int kCode128 = 73;
// Where the data's length byte sits: after GS w, GS h, GS H (three bytes each) and GS k m.
constexpr std::size_t kPosicaoTamanho = 12;

// Code 128 subset C: the digits in pairs, one byte each, a leading "0" for an odd count.
std::string ParesDeDigitos(const std::string& codigo) {
  std::string digitos = util::SomenteDigitos(codigo);
  if (digitos.size() % 2 != 0) digitos.insert(digitos.begin(), '0');
  std::string pares;
  for (std::size_t i = 0; i < digitos.size(); i += 2) pares += Byte((digitos[i] - '0') * 10 + (digitos[i + 1] - '0'));
  return pares;
}

}  // namespace

std::string ComandoBarrasEscPos(const std::string& aTag, const std::string& aCodigo, bool mostrarCodigo, int altura,
                                int larguraLinha) {
  const auto simbologia = std::find_if(std::begin(kSimbologias), std::end(kSimbologias),
                                       [&](const Simbologia& s) { return aTag == s.tag; });
  if (simbologia == std::end(kSimbologias)) return aCodigo;
  std::string dados = aTag == "<code128c>" ? ParesDeDigitos(aCodigo) : aCodigo;
  if (simbologia->sistema == kCode128 && !dados.starts_with('{')) dados = simbologia->subconjunto + dados;
  const int largura = larguraLinha == 0 ? 2 : std::clamp(larguraLinha, 1, 4);
  const int alturaBarras = altura == 0 ? 50 : std::clamp(altura, 1, 255);
  const std::string gs = "\x1d";
  return gs + "w" + Byte(largura) + gs + "h" + Byte(alturaBarras) + gs + "H" + Byte(mostrarCodigo ? 2 : 0) + gs + "k" +
         Byte(simbologia->sistema) + Byte(static_cast<int>(dados.size())) + dados;
}

std::string ComandoBarrasCode128(const std::string& aTag, const std::string& aCodigo, bool mostrarCodigo, int altura,
                                 int larguraLinha) {
  if (aTag != "<code128>" && aTag != "<code128a>" && aTag != "<code128b>" && aTag != "<code128c>")
    return ComandoBarrasEscPos(aTag, aCodigo, mostrarCodigo, altura, larguraLinha);
  std::string comando = ComandoBarrasEscPos("<code128>", aCodigo, mostrarCodigo, altura, larguraLinha);
  // Without the subset prefix: the two bytes at the head of the data go, and the count with them.
  comando.erase(kPosicaoTamanho + 1, 2);
  comando[kPosicaoTamanho] = Byte(static_cast<int>(comando.size() - kPosicaoTamanho - 1));
  return comando;
}

}  // namespace devices
