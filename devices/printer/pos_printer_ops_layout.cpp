// Layout figures in dots, and the tags that set up a page-mode region.
#include <cmath>
#include <iterator>

#include "devices/printer/pos_printer.h"
#include "util/strings.h"

namespace devices {

namespace {

// The spacing counted when the printer's default (0) is in force.
constexpr int kEspacoPadrao = 60;

// Modules of a QR code of level M holding fewer alphanumeric characters than `limite`.
struct QrVersao {
  std::size_t limite;
  int modulos;
};
constexpr QrVersao kQrVersoes[] = {{20, 21},  {38, 25},  {61, 29},  {90, 33},  {122, 37},
                                   {154, 41}, {178, 45}, {221, 49}, {262, 53}, {311, 57},
                                   {366, 61}, {419, 65}, {483, 69}, {528, 73}, {600, 77}};
// The quiet zone and the margins around the symbol, in modules.
constexpr int kQrMargem = 10;
constexpr int kDotsPorModulo = 8;

// The tag, its value, and the same tag closed.
std::string MontarTagBloco(const std::string& tag, int valor) {
  return tag + std::to_string(valor) + util::ReplaceAll(tag, "<", "</");
}

}  // namespace

int TZOViPosPrinter::CalcularAlturaTexto(int aLinhas) const {
  const int espaco = espacoEntreLinhas_ == 0 ? kEspacoPadrao : espacoEntreLinhas_;
  return aLinhas * (espaco + 2);
}

int TZOViPosPrinter::CalcularLinhasAltura(int aAltura) const {
  return static_cast<int>(std::lround(static_cast<double>(aAltura) / (espacoEntreLinhas_ + 2)));
}

int TZOViPosPrinter::CalcularAlturaQRCodeAlfaNumM(const std::string& qrCodeData) {
  const std::size_t length = util::Utf8Length(qrCodeData);
  for (const QrVersao& versao : kQrVersoes) {
    if (length < versao.limite) return (versao.modulos + kQrMargem) * kDotsPorModulo;
  }
  throw EPosPrinterException("QRCode muito grande");
}

std::string TZOViPosPrinter::ConfigurarRegiaoModoPagina(int aEsquerda, int aTopo, int aAltura, int aLargura,
                                                        TZOViPosDirecao aDirecao) const {
  return MontarTagBloco("<mp_direcao>", aDirecao) + MontarTagBloco("<mp_esquerda>", aEsquerda) +
         MontarTagBloco("<mp_topo>", aTopo) + MontarTagBloco("<mp_altura>", aAltura) +
         MontarTagBloco("<mp_largura>", aLargura) + MontarTagBloco("<mp_espaco>", espacoEntreLinhas_) +
         "</mp_configurar>";
}

}  // namespace devices
