/*
 * Composes Daruma's commands: fixed ones in the table filled by the constructor, bar codes and QR
 * codes from the data and the printer's configuration. Sizes are brought into the ranges used here
 * before they are sent, and a configured 0 stands for a default. Building a long QR code also
 * changes the shared QR configuration, so the order of calls affects later codes.
 */
#include "devices/printer/dialects/escpos_daruma.h"

#include <algorithm>
#include <iterator>

#include "devices/printer/dialects/escpos_epson_bytes.h"
#include "devices/printer/pos_printer.h"

namespace devices {

namespace {

using escpos::Byte;

const std::string kEsc = "\x1b";

// The symbology byte of ESC "b" for each bar-code tag.
struct Simbologia {
  const char* tag;
  int tipo;
};
// The Code 128 tags share type 5, so the printer is not told which subset the tag named.
constexpr Simbologia kSimbologias[] = {
    {"<ean13>", 1},    {"<ean8>", 2},     {"<std>", 3},      {"<inter>", 4},   {"<code128>", 5},
    {"<code128a>", 5}, {"<code128b>", 5}, {"<code128c>", 5}, {"<code39>", 6},  {"<code93>", 7},
    {"<upca>", 8},     {"<codabar>", 9},  {"<msi>", 10},     {"<code11>", 11},
};

// QR data longer than this needs at least the level M and a module of 4 dots.
constexpr std::size_t kQrCurto = 256;
constexpr int kModuloQrLongo = 4;

}  // namespace

TZOViEscDaruma::TZOViEscDaruma(TZOViPosPrinter& aOwner) : TZOViPosPrinterClass(aOwner) {
  SetModeloStr("EscDaruma");
  // The ratio for narrow condensed characters holds until Configurar has read the model and sets
  // it again.
  RazaoColunaFonte().Condensada = 0.8421;
  TZOViPosComandos& cmd = Cmd();
  cmd.Zera = kEsc + "@";
  cmd.EspacoEntreLinhasPadrao = kEsc + "2";
  cmd.EspacoEntreLinhas = kEsc + "3";
  // The last byte is the command that ends condensed print, which is sent in addition to clearing
  // the print mode.
  cmd.FonteNormal = kEsc + "!" + Byte(0) + "\x12";
  cmd.FonteA = "\x14";
  cmd.FonteB = kEsc + "\x0f";
  cmd.LigaNegrito = kEsc + "E";
  cmd.DesligaNegrito = kEsc + "F";
  cmd.LigaExpandido = kEsc + "W" + Byte(1);
  cmd.DesligaExpandido = kEsc + "W" + Byte(0);
  cmd.LigaAlturaDupla = kEsc + "w" + Byte(1);
  cmd.DesligaAlturaDupla = kEsc + "w" + Byte(0);
  cmd.LigaSublinhado = kEsc + "-" + Byte(1);
  cmd.DesligaSublinhado = kEsc + "-" + Byte(0);
  cmd.LigaItalico = kEsc + "4" + Byte(1);
  cmd.DesligaItalico = kEsc + "4" + Byte(0);
  cmd.LigaCondensado = kEsc + "\x0f";
  cmd.DesligaCondensado = "\x12";
  cmd.AlinhadoEsquerda = kEsc + "j" + Byte(0);
  cmd.AlinhadoCentro = kEsc + "j" + Byte(1);
  cmd.AlinhadoDireita = kEsc + "j" + Byte(2);
  // Both cuts send the same bytes, so a full and a partial cut give the same result.
  cmd.CorteTotal = kEsc + "m";
  cmd.CorteParcial = kEsc + "m";
  cmd.Beep = "\x07";
  TagsNaoSuportadas() = {"<code128c>", "<mp>"};
}

std::string TZOViEscDaruma::ComandoCodBarras(const std::string& aTag, const std::string& aCodigo) {
  const auto simbologia = std::find_if(std::begin(kSimbologias), std::end(kSimbologias),
                                       [&](const Simbologia& s) { return aTag == s.tag; });
  // A tag outside the table gives the code back unchanged, so it prints as text.
  if (simbologia == std::end(kSimbologias)) return aCodigo;
  const TZOViECFConfigBarras& barras = PosPrinter().ConfigBarras();
  // For the width, 0 gives 2, 1 gives 2 and 8 gives 5; for the height, 0 gives 50, 30 gives 50 and
  // 300 gives 200.
  const int largura = barras.LarguraLinha == 0 ? 2 : std::clamp(barras.LarguraLinha, 2, 5);
  const int altura = barras.Altura == 0 ? 50 : std::clamp(barras.Altura, 50, 200);
  const std::string parametros{Byte(simbologia->tipo), Byte(largura), Byte(altura), Byte(barras.MostrarCodigo ? 1 : 0)};
  // No length is sent; the zero byte ends the data.
  return kEsc + "b" + parametros + aCodigo + Byte(0);
}

std::string TZOViEscDaruma::ComandoQrCode(const std::string& aCodigo) {
  TZOViConfigQRCode& qr = PosPrinter().ConfigQRCode();
  // The length includes the module and level bytes: 100 bytes of data are declared as 102.
  // Computed first, so data that is too long raises before the configuration is touched.
  const std::string tamanho = escpos::LE16QrCode(aCodigo.size() + 2);
  const int modulo = qr.LarguraModulo() == 0 ? 5 : std::clamp(qr.LarguraModulo(), 3, 7);
  char nivel = 0;  // the printer chooses
  switch (qr.ErrorLevel()) {
    case 1: nivel = 'M'; break;
    case 2: nivel = 'Q'; break;
    case 3: nivel = 'H'; break;
    default: break;
  }
  // Exactly 256 bytes still count as short. With 300 bytes, level 0 and module 3, this code goes
  // out with level M and module 3, and the configuration is left at 4.
  if (aCodigo.size() > kQrCurto) {
    if (nivel == 0) nivel = 'M';
    // This code keeps the module already chosen; the next ones use the larger module.
    if (qr.LarguraModulo() < kModuloQrLongo) qr.SetLarguraModulo(kModuloQrLongo);
  }
  // The level is appended as a character, so a level of 0 still takes its place as a zero byte.
  return kEsc + Byte(129) + tamanho + Byte(modulo) + nivel + aCodigo;
}

std::string TZOViEscDaruma::ComandoLogo() { return "\x16\x08\x16\x09"; }

// The drawer number is not used; every drawer gets the same command.
std::string TZOViEscDaruma::ComandoGaveta(int) { return kEsc + "p"; }

}  // namespace devices
