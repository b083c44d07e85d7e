/*
 * Adapts Epson's commands to Sunmi printers, partly by editing the command table in the
 * constructor and partly by overriding the methods that compose commands. Code pages and QR codes
 * take Epson's bytes and change them, fonts go through a print-mode bit table, and the logo
 * commands come back empty. LerInfo first gathers the texts the printer gives about itself and
 * then works out from them whether there is a cutter.
 */
#include "devices/printer/dialects/escpos_sunmi.h"

#include "devices/printer/dialects/escpos_epson_bytes.h"
#include "devices/printer/pos_printer.h"
#include "util/strings.h"

namespace devices {

namespace {

using escpos::Byte;

// Font B and condensed printing share bit 0; italics have bit 6.
constexpr BitModoImpressao kBitsFonte[] = {{ftCondensado, 0}, {ftFonteB, 0},  {ftNegrito, 3},   {ftAlturaDupla, 4},
                                           {ftExpandido, 5},  {ftItalico, 6}, {ftSublinhado, 7}};
// Where Epson's QR code carries the model byte.
constexpr std::size_t kPosicaoModeloQr = 7;

// Just `texto` is lowered, so `parte` must already be in lower case to match.
bool Contem(const std::string& texto, const std::string& parte) {
  return util::LowerCase(texto).find(parte) != std::string::npos;
}

}  // namespace

TZOViEscSunmi::TZOViEscSunmi(TZOViPosPrinter& aOwner) : TZOViEscPosEpson(aOwner) {
  SetModeloStr("EscSunmi");
  TZOViPosComandos& cmd = Cmd();
  // The zero byte is appended separately because a NUL inside the literal would end the string
  // there.
  cmd.Zera = "\x1b@\x1bM" + std::string(1, Byte(0));
  // Written as "\x071" the digit would join the hex escape, hence the split.
  cmd.Beep =
      "\x1b\x1d\x07"
      "1" +
      std::string{Byte(2), Byte(5)};
  // Condensed printing is switched through bit 0 of the print mode in ComandoFonte, so its own
  // commands are left empty.
  cmd.LigaCondensado.clear();
  cmd.DesligaCondensado.clear();
  TagsNaoSuportadas().insert(TagsNaoSuportadas().end(),
                             {"</logo>", "<logo_kc1>", "<logo_kc2>", "<logo_fatorx>", "<logo_fatory>"});
}

std::string TZOViEscSunmi::ComandoFonte(TZOViPosTipoFonte tipoFonte, bool ligar) {
  return ComandoFonteModoImpressao(tipoFonte, ligar, kBitsFonte);
}

std::string TZOViEscSunmi::ComandoPaginaCodigo(TZOViPosPaginaCodigo aPagCodigo) {
  return "\x1c." + TZOViEscPosEpson::ComandoPaginaCodigo(aPagCodigo);
}

std::string TZOViEscSunmi::ComandoImprimirImagemRasterStr(const std::string& rasterStr, int aWidth, int) {
  return ComandoImagemColunas(PosPrinter(), rasterStr, aWidth, false);
}

std::string TZOViEscSunmi::ComandoQrCode(const std::string& aCodigo) {
  std::string comando = TZOViEscPosEpson::ComandoQrCode(aCodigo);
  // Overwriting one byte keeps the length of the command. It relies on Epson's command having at
  // least eight bytes, with the model at index 7.
  comando[kPosicaoModeloQr] = Byte(0);
  return comando;
}

std::string TZOViEscSunmi::ComandoLogo() { return {}; }
std::string TZOViEscSunmi::ComandoGravarLogoRasterStr(const std::string&, int, int) { return {}; }
std::string TZOViEscSunmi::ComandoApagarLogo() { return {}; }

std::string TZOViEscSunmi::LerInfo() {
  InfoLines().clear();
  if (!AdicionarTextosGsI()) return {};
  // The cutter is inferred from the names: maker "SUNMI" with model "NT311" gives 1, with "V2"
  // gives 0.
  AdicionarInfo("Guilhotina", Contem(ValorInfo("Fabricante"), "sunmi") && Contem(ValorInfo("Modelo"), "nt"));
  return InfoComoTexto();
}

}  // namespace devices
