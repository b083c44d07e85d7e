/*
 * Fills the ESC/POS command table and builds the commands that depend on the printer's settings or
 * font record. The constructor runs before those of derived dialects, which then replace single
 * entries. The builder methods read the configuration at each call and return bytes without
 * sending them. Logos and raster pictures take one of two paths, chosen by LogoLegado: the older
 * FS and column commands, or the graphics memory, whose commands carry a count that must match
 * their body exactly.
 */
#include "devices/printer/dialects/escpos_epson.h"

#include <algorithm>

#include "devices/ports/device.h"
#include "devices/printer/dialects/escpos_epson_bytes.h"
#include "devices/printer/pos_printer.h"

namespace devices {

namespace {

using escpos::Byte;
using escpos::LE16;
using escpos::LE32;

const std::string kEsc = "\x1b";
const std::string kGs = "\x1d";
const std::string kFs = "\x1c";
// GS ( L and GS 8 L: the graphics memory.
const std::string kGraficos = kGs + "(L";
const std::string kGraficosLongo = kGs + "8L";
// The largest body GS ( L can count.
constexpr std::size_t kCorpoCurtoMaximo = 0xFFFF;

// The bit of ESC ! that selects font B.
constexpr int kBitFonteB = 0;
// The bits of ESC ! that the font tags drive.
constexpr BitModoImpressao kBitsFonte[] = {
    {ftCondensado, 0}, {ftNegrito, 3}, {ftAlturaDupla, 4}, {ftExpandido, 5}, {ftSublinhado, 7}};

// A graphics-memory function with its body counted in two bytes, or in four when longer.
std::string ComandoGraficos(const std::string& corpo) {
  // A picture 576 dots wide and 1000 high has 72000 raster bytes and 10 parameter bytes: 72010
  // does not fit two bytes, so it goes in the long form, counted as 4A 19 01 00.
  if (corpo.size() > kCorpoCurtoMaximo) return kGraficosLongo + LE32(static_cast<std::uint32_t>(corpo.size())) + corpo;
  return kGraficos + LE16(static_cast<std::uint32_t>(corpo.size())) + corpo;
}

}  // namespace

TZOViEscPosEpson::TZOViEscPosEpson(TZOViPosPrinter& aOwner) : TZOViPosPrinterClass(aOwner) {
  SetModeloStr("EscPosEpson");
  TZOViPosComandos& cmd = Cmd();
  cmd.Zera = kEsc + "@";
  cmd.PuloDeLinha = "\n";
  cmd.PuloDePagina = "\f";
  cmd.EspacoEntreLinhasPadrao = kEsc + "2";
  cmd.EspacoEntreLinhas = kEsc + "3";
  cmd.FonteNormal = kEsc + "!" + Byte(0);
  cmd.FonteA = kEsc + "M" + Byte(0);
  cmd.FonteB = kEsc + "M" + Byte(1);
  cmd.LigaNegrito = kEsc + "E" + Byte(1);
  cmd.DesligaNegrito = kEsc + "E" + Byte(0);
  // The high four bits of GS ! hold the width and the low four the height, so 16 doubles the width
  // and 1 the height. Both "off" entries send 0 and reset the two together; ComandoFonte goes
  // through ESC ! instead, which keeps the other attribute.
  cmd.LigaExpandido = kGs + "!" + Byte(16);
  cmd.DesligaExpandido = kGs + "!" + Byte(0);
  cmd.LigaAlturaDupla = kGs + "!" + Byte(1);
  cmd.DesligaAlturaDupla = kGs + "!" + Byte(0);
  cmd.LigaSublinhado = kEsc + "-" + Byte(1);
  cmd.DesligaSublinhado = kEsc + "-" + Byte(0);
  cmd.LigaInvertido = kGs + "B" + Byte(1);
  cmd.DesligaInvertido = kGs + "B" + Byte(0);
  cmd.LigaCondensado = "\x0f";
  cmd.DesligaCondensado = "\x12";
  cmd.AlinhadoEsquerda = kEsc + "a" + Byte(0);
  cmd.AlinhadoCentro = kEsc + "a" + Byte(1);
  cmd.AlinhadoDireita = kEsc + "a" + Byte(2);
  cmd.CorteTotal = kGs + "V" + Byte(0);
  cmd.CorteParcial = kGs + "V" + Byte(1);
  // The count 5, 0 covers the five bytes from "a" to the last "2".
  cmd.Beep = kEsc + "(A" + Byte(5) + Byte(0) + "ad" + Byte(1) + "22";
  cmd.LigaModoPagina = kEsc + "L";
  cmd.DesligaModoPagina = kEsc + "S";
  cmd.ImprimePagina = kEsc + "\f";
  // Assigned whole: a derived constructor that assigns its own list drops these entries.
  TagsNaoSuportadas() = {"<msi>", "<i>", "</i>"};
}

std::string TZOViEscPosEpson::ComandoFonte(TZOViPosTipoFonte tipoFonte, bool ligar) {
  return ComandoFonteModoImpressao(tipoFonte, ligar, kBitsFonte);
}

std::string TZOViEscPosEpson::ComandoFonteModoImpressao(TZOViPosTipoFonte tipoFonte, bool ligar,
                                                        std::span<const BitModoImpressao> bits) {
  const auto temBit = [&](const BitModoImpressao& bit) { return bit.fonte == tipoFonte; };
  // Attributes without a bit, such as reverse printing, take their own on or off command from the
  // table.
  if (std::none_of(bits.begin(), bits.end(), temBit)) return TZOViPosPrinterClass::ComandoFonte(tipoFonte, ligar);
  // The printer's record changes only after the tag: the change asked for is applied here.
  TZOViPosFonte fonte = PosPrinter().FonteStatus();
  // Works on a copy, so the printer's record stays as it was.
  if (ligar) {
    fonte.Include(tipoFonte);
  } else {
    fonte.Exclude(tipoFonte);
  }
  // With bold already on, switching on expanded gives bits 3 and 5: 8 + 32 = 40.
  int modo = 0;
  for (const BitModoImpressao& bit : bits) {
    if (fonte.Has(bit.fonte)) modo |= 1 << bit.bit;
  }
  // Bit 0 of ESC ! selects the character font, and the command sets every bit: font B stays
  // selected through a change of the other attributes.
  if (fonte.Has(ftFonteB)) modo |= 1 << kBitFonteB;
  std::string result = kEsc + "!" + Byte(modo);
  if (fonte.Has(ftInvertido)) result += Cmd().LigaInvertido;
  // This constructor leaves LigaItalico unset; a derived dialect that fills it has it sent here.
  if (fonte.Has(ftItalico)) result += Cmd().LigaItalico;
  return result;
}

std::string TZOViEscPosEpson::ComandoCodBarras(const std::string& aTag, const std::string& aCodigo) {
  const TZOViECFConfigBarras& barras = PosPrinter().ConfigBarras();
  return ComandoBarrasEscPos(aTag, aCodigo, barras.MostrarCodigo, barras.Altura, barras.LarguraLinha);
}

std::string TZOViEscPosEpson::ComandoQrCode(const std::string& aCodigo) {
  const TZOViConfigQRCode& qr = PosPrinter().ConfigQRCode();
  const std::string qrFuncao = kGs + "(k";
  // The order matters: model, module size and error level are set before the data is stored
  // ("1P0"), and "1Q0" prints what was stored. The data's count includes the three bytes "1P0", so
  // 100 characters are counted as 103 and at most 65532 fit.
  return qrFuncao + Byte(4) + Byte(0) + "1A" + Byte('0' + qr.Tipo()) + Byte(0) + qrFuncao + Byte(3) + Byte(0) + "1C" +
         Byte(qr.LarguraModulo()) + qrFuncao + Byte(3) + Byte(0) + "1E" + Byte('0' + qr.ErrorLevel()) + qrFuncao +
         escpos::LE16QrCode(aCodigo.size() + 3) + "1P0" + aCodigo + qrFuncao + Byte(3) + Byte(0) + "1Q0";
}

std::string TZOViEscPosEpson::ComandoPaginaCodigo(TZOViPosPaginaCodigo aPagCodigo) {
  int tabela = 0;
  switch (aPagCodigo) {
    case pc437: tabela = 0; break;
    case pc850: tabela = 2; break;
    case pc852: tabela = 18; break;
    case pc860: tabela = 3; break;
    case pc1252: tabela = 16; break;
    case pcNone:
    // An empty result leaves the printer's current table selected.
    case pcUTF8: return {};
  }
  return kEsc + "t" + Byte(tabela);
}

std::string TZOViEscPosEpson::ComandoGaveta(int numGaveta) {
  const TZOViConfigGaveta& gaveta = PosPrinter().ConfigGaveta();
  // Drawer 2 and above pulse the second connector; any other number, 0 included, pulses the first.
  // Each time keeps only its low 8 bits.
  return kEsc + "p" + Byte(numGaveta >= 2 ? 1 : 0) + Byte(gaveta.TempoON) + Byte(gaveta.TempoOFF);
}

std::string TZOViEscPosEpson::ComandoConfiguraModoPagina() {
  const TZOViConfigModoPagina& pagina = PosPrinter().ConfigModoPagina();
  int direcao = 0;
  switch (pagina.Direcao) {
    case dirEsquerdaParaDireita: direcao = 0; break;
    case dirTopoParaBaixo: direcao = 3; break;
    case dirDireitaParaEsquerda: direcao = 2; break;
    case dirBaixoParaTopo: direcao = 1; break;
  }
  const auto le16 = [](int value) { return LE16(static_cast<std::uint32_t>(value)); };
  // Direction and line spacing come first, then the print area as left, top, width and height, two
  // bytes each, low first: a width of 576 is sent as 40 02.
  return kEsc + "T" + Byte(direcao) + ComandoEspacoEntreLinhas(pagina.EspacoEntreLinhas) + kEsc + "W" +
         le16(pagina.Esquerda) + le16(pagina.Topo) + le16(pagina.Largura) + le16(pagina.Altura);
}

std::string TZOViEscPosEpson::ComandoPosicionaModoPagina(const TZOViPoint& aPoint) {
  return kEsc + "$" + LE16(static_cast<std::uint32_t>(aPoint.X)) + kGs + "$" +
         LE16(static_cast<std::uint32_t>(aPoint.Y));
}

std::string TZOViEscPosEpson::ComandoImprimirImagemRasterStr(const std::string& rasterStr, int aWidth, int aHeight) {
  if (LogoLegado()) return ComandoImagemColunas(PosPrinter(), rasterStr, aWidth, true);
  const std::string corpo = "0p0" + std::string{Byte(1), Byte(1)} + "1" + LE16(static_cast<std::uint32_t>(aWidth)) +
                            LE16(static_cast<std::uint32_t>(aHeight)) + rasterStr;
  // The first function only stores the raster in the print buffer; the second, with its two-byte
  // body "02", prints it.
  return ComandoGraficos(corpo) + kGraficos + Byte(2) + Byte(0) + "02";
}

// The test is for the value 0, not the character "0", which is 48 and selects the graphics memory.
bool TZOViEscPosEpson::LogoLegado() const { return PosPrinter().ConfigLogo().KeyCode2 == 0; }

void TZOViEscPosEpson::ValidarKeyCodesLogo() {
  const TZOViConfigLogo& logo = PosPrinter().ConfigLogo();
  ValidarKeyCode(logo.KeyCode1, "KeyCode1");
  ValidarKeyCode(logo.KeyCode2, "KeyCode2");
}

std::string TZOViEscPosEpson::ComandoLogo() {
  const TZOViConfigLogo& logo = PosPrinter().ConfigLogo();
  if (LogoLegado()) {
    // Any factor above 1 only doubles: factors 3 and 1 give mode 1, 2 and 2 give mode 3.
    const int modo = (logo.FatorX > 1 ? 1 : 0) + (logo.FatorY > 1 ? 2 : 0);
    return kFs + "p" + Byte(ConverterKeyCode(logo.KeyCode1)) + Byte(modo);
  }
  // Checked only on this path, because legacy key codes such as 1 lie below the range the base
  // check accepts.
  ValidarKeyCodesLogo();
  return kGraficos + Byte(6) + Byte(0) + "0E" + Byte(logo.KeyCode1) + Byte(logo.KeyCode2) + Byte(logo.FatorX) +
         Byte(logo.FatorY);
}

std::string TZOViEscPosEpson::ComandoGravarLogoRasterStr(const std::string& rasterStr, int aWidth, int aHeight) {
  const TZOViConfigLogo& logo = PosPrinter().ConfigLogo();
  if (LogoLegado()) return ComandoGravarLogoFSq(rasterStr, aWidth, aHeight, ConverterKeyCode(logo.KeyCode1));
  ValidarKeyCodesLogo();
  // One colour (b = 1): its colour byte "1" and its raster are the last parameters; the
  // body's count covers exactly those 11 bytes and the data.
  const std::string corpo = "0C0" + std::string{Byte(logo.KeyCode1), Byte(logo.KeyCode2), Byte(1)} +
                            LE16(static_cast<std::uint32_t>(aWidth)) + LE16(static_cast<std::uint32_t>(aHeight)) + "1" +
                            rasterStr;
  return ComandoGraficos(corpo);
}

std::string TZOViEscPosEpson::ComandoApagarLogo() {
  const TZOViConfigLogo& logo = PosPrinter().ConfigLogo();
  // The legacy logo is overwritten by a blank one: sides of 1 dot round up to one byte each,
  // giving 8 zero bytes of data. A key code that does not convert to 1 raises.
  if (LogoLegado()) return ComandoGravarLogoFSq({}, 1, 1, ConverterKeyCode(logo.KeyCode1));
  ValidarKeyCodesLogo();
  return kGraficos + Byte(4) + Byte(0) + "0B" + Byte(logo.KeyCode1) + Byte(logo.KeyCode2);
}

}  // namespace devices
