/*
 * Supplies the default behaviour of a printer dialect, which families override piece by piece. The
 * builders return bytes and send nothing themselves; an empty string means the dialect has no such
 * command. Most of them draw on the command table cmd_, so a family can often fill in the table
 * rather than override a method. Pictures are first turned into raster data and then handed to the
 * virtual raster builders, so a family that overrides those gets the file and stream variants with
 * them. What a printer tells about itself is collected in info_ as Name=Value lines.
 */
#include "devices/printer/pos_printer_class.h"

#include <algorithm>

#include "devices/ports/device.h"
#include "devices/printer/pos_printer.h"
#include "imaging/bmp_file.h"
#include "imaging/bmp_raster.h"
#include "imaging/raster.h"
#include "util/files.h"
#include "util/strings.h"

namespace devices {

namespace {

// Dots whose luminance is at most this print when a picture becomes raster data.
constexpr std::uint8_t kLimiarLuminancia = 127;

}  // namespace

// The owner is kept by reference and must outlive the dialect.
TZOViPosPrinterClass::TZOViPosPrinterClass(TZOViPosPrinter& aOwner) : posPrinter_(aOwner) {}

void TZOViPosPrinterClass::AntesDecodificar(std::string&) {}
void TZOViPosPrinterClass::AdicionarBlocoResposta(const std::string&) {}
void TZOViPosPrinterClass::DepoisDecodificar(std::string&) {}
bool TZOViPosPrinterClass::TraduzirTag(const std::string&, std::string&) { return false; }
bool TZOViPosPrinterClass::TraduzirTagBloco(const std::string&, const std::string&, std::string&) { return false; }

std::string TZOViPosPrinterClass::ComandoCodBarras(const std::string&, const std::string& aCodigo) { return aCodigo; }

std::string TZOViPosPrinterClass::ComandoQrCode(const std::string& aCodigo) { return aCodigo; }

// The spacing goes out as one raw byte after the command prefix: 30 gives the prefix followed by
// byte 30. A table without the prefix gives nothing, so no stray byte is printed.
std::string TZOViPosPrinterClass::ComandoEspacoEntreLinhas(std::uint8_t espacos) {
  if (espacos == 0) return cmd_.EspacoEntreLinhasPadrao;
  if (cmd_.EspacoEntreLinhas.empty()) return {};
  return cmd_.EspacoEntreLinhas + static_cast<char>(espacos);
}

std::string TZOViPosPrinterClass::ComandoPaginaCodigo(TZOViPosPaginaCodigo) { return {}; }
std::string TZOViPosPrinterClass::ComandoGaveta(int) { return {}; }

// Both parts are virtual calls, so a family that overrides either one has it included here. When
// both are empty the printer's send routine treats the initialisation as done.
std::string TZOViPosPrinterClass::ComandoInicializa() {
  return ComandoEspacoEntreLinhas(posPrinter_.EspacoEntreLinhas()) + ComandoPaginaCodigo(posPrinter_.PaginaDeCodigo());
}

// With a line feed as PuloDeLinha, 3 gives blank, LF, blank, LF, blank, LF. Zero or a negative
// count gives an empty string.
std::string TZOViPosPrinterClass::ComandoPuloLinhas(int nLinhas) {
  std::string result;
  for (int i = 0; i < nLinhas; ++i) result += " " + cmd_.PuloDeLinha;
  return result;
}

std::string TZOViPosPrinterClass::ComandoFonte(TZOViPosTipoFonte tipoFonte, bool ligar) {
  switch (tipoFonte) {
    case ftCondensado: return ligar ? cmd_.LigaCondensado : cmd_.DesligaCondensado;
    case ftExpandido: return ligar ? cmd_.LigaExpandido : cmd_.DesligaExpandido;
    case ftNegrito: return ligar ? cmd_.LigaNegrito : cmd_.DesligaNegrito;
    case ftSublinhado: return ligar ? cmd_.LigaSublinhado : cmd_.DesligaSublinhado;
    case ftInvertido: return ligar ? cmd_.LigaInvertido : cmd_.DesligaInvertido;
    case ftItalico: return ligar ? cmd_.LigaItalico : cmd_.DesligaItalico;
    // Font B has no off command of its own; turning it off selects font A.
    case ftFonteB: return ligar ? cmd_.FonteB : cmd_.FonteA;
    case ftAlturaDupla: return ligar ? cmd_.LigaAlturaDupla : cmd_.DesligaAlturaDupla;
    // Normal is the absence of the other styles, so it yields an empty string.
    case ftNormal: break;
  }
  return {};
}

std::string TZOViPosPrinterClass::ComandoConfiguraModoPagina() { return {}; }
std::string TZOViPosPrinterClass::ComandoPosicionaModoPagina(const TZOViPoint&) { return {}; }
void TZOViPosPrinterClass::Configurar() {}
// The base adds nothing to the status, so the caller keeps what it passed in.
void TZOViPosPrinterClass::LerStatus(TZOViPosPrinterStatus&) {}
std::string TZOViPosPrinterClass::LerInfo() { return {}; }
std::string TZOViPosPrinterClass::ComandoImprimirImagemRasterStr(const std::string&, int, int) { return {}; }
std::string TZOViPosPrinterClass::ComandoLogo() { return {}; }
std::string TZOViPosPrinterClass::ComandoGravarLogoRasterStr(const std::string&, int, int) { return {}; }
std::string TZOViPosPrinterClass::ComandoApagarLogo() { return {}; }

void TZOViPosPrinterClass::ArquivoImagemToRasterStr(const std::string& arquivoImagem, int& aWidth, int& aHeight,
                                                    std::string& aRasterStr) const {
  // The outputs are cleared first, so a blank name returns 0 by 0 and no data instead of values
  // left from an earlier picture.
  aWidth = 0;
  aHeight = 0;
  aRasterStr.clear();
  const std::string arquivo = util::Trim(arquivoImagem);
  if (arquivo.empty()) return;
  // The trimmed name is looked up, but the message quotes the name as given.
  if (!util::FileExists(arquivo)) throw EPosPrinterException("Arquivo: " + arquivoImagem + " não encontrado");
  const imaging::Raster raster =
      imaging::BitmapParaRaster(imaging::ReadBmp(util::ReadFileBytes(arquivo)), true, kLimiarLuminancia);
  aWidth = raster.width;
  aHeight = raster.height;
  aRasterStr = raster.data;
}

// A blank name still reaches the raster builder, with empty data and zero sizes, so an override
// has to accept that.
std::string TZOViPosPrinterClass::ComandoImprimirImagemArquivo(const std::string& arquivoBMP) {
  int width = 0;
  int height = 0;
  std::string raster;
  ArquivoImagemToRasterStr(arquivoBMP, width, height, raster);
  return ComandoImprimirImagemRasterStr(raster, width, height);
}

std::string TZOViPosPrinterClass::ComandoGravarLogoArquivo(const std::string& arquivoBMP) {
  int width = 0;
  int height = 0;
  std::string raster;
  ArquivoImagemToRasterStr(arquivoBMP, width, height, raster);
  return ComandoGravarLogoRasterStr(raster, width, height);
}

// Unlike the file route this takes monochrome pictures, so no luminance limit is applied.
std::string TZOViPosPrinterClass::ComandoImprimirImagemStream(std::string_view aBMPStream) {
  const imaging::Raster raster = imaging::BmpMonocromaticoParaRaster(aBMPStream, true);
  return ComandoImprimirImagemRasterStr(raster.data, raster.width, raster.height);
}

std::string TZOViPosPrinterClass::ComandoGravarLogoStream(std::string_view aBMPStream) {
  const imaging::Raster raster = imaging::BmpMonocromaticoParaRaster(aBMPStream, true);
  return ComandoGravarLogoRasterStr(raster.data, raster.width, raster.height);
}

// Keeps one line per name: a repeated name replaces its line in place, and the order of first
// appearance stays.
void TZOViPosPrinterClass::AdicionarInfo(const std::string& name, const std::string& valor) {
  std::string value = util::Trim(valor);
  if (value.empty()) return;
  // One leading mark is dropped and the rest is not trimmed again: " :1.23 " is stored as "1.23",
  // but ": 1.23" keeps its inner blank. A value of just ":" passes the check above and stores an
  // empty value.
  if (value.front() == ':' || value.front() == '_') value.erase(0, 1);
  const std::string line = name + "=" + value;
  // The "=" belongs to the search, so that a name does not match a longer one that begins with it.
  const auto same = std::find_if(info_.begin(), info_.end(),
                                 [&](const std::string& existing) { return util::StartsText(name + "=", existing); });
  if (same == info_.end()) {
    info_.push_back(line);
  } else {
    *same = line;
  }
}

void TZOViPosPrinterClass::AdicionarInfo(const std::string& name, bool valor) {
  // The explicit std::string is needed: a bare literal converts to bool in preference to
  // std::string, so this overload would call itself without end. Callers that pass a literal as
  // the value land in this overload for the same reason.
  AdicionarInfo(name, std::string(valor ? "1" : "0"));
}

// The result starts after the name and its "=", so for the name "Modelo" it begins at offset 7. A
// missing line and a line with an empty value both give an empty string.
std::string TZOViPosPrinterClass::ValorInfo(const std::string& name) const {
  for (const std::string& linha : info_) {
    if (linha.starts_with(name + "=")) return linha.substr(name.size() + 1);
  }
  return {};
}

// The last line also ends with a line feed; with no lines the text is empty.
std::string TZOViPosPrinterClass::InfoComoTexto() const {
  std::string result;
  for (const std::string& linha : info_) result += linha + "\n";
  return result;
}

}  // namespace devices
