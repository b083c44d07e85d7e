/*
 * Turns each printer command into a text that a test can compare byte by byte. Fixed sequences
 * enter the command table at construction, while commands with arguments are built on request and
 * closed by Frame. The builders read the owner's configuration at the moment of the call, so a
 * changed setting shows in the next command. The two tag methods return true only for the tag they
 * translate themselves and leave the output untouched for any other.
 */
#include "devices/printer/tests/probe_dialect.h"

#include "devices/ports/device.h"

namespace devices::testing {

namespace {

// Both bars are written even when the data is empty, and a "|" inside the data is not escaped.
std::string Frame(const std::string& command, const std::string& data) { return command + "|" + data + "|"; }

}  // namespace

ProbeDialect::ProbeDialect(TZOViPosPrinter& owner, int colunas) : TZOViPosPrinterClass(owner), colunas_(colunas) {
  SetModeloStr("Probe");
  TZOViPosComandos& cmd = Cmd();
  cmd.Zera = "\x1b@";
  cmd.EspacoEntreLinhasPadrao = "\x1bL0";
  cmd.EspacoEntreLinhas = "\x1bL=";
  cmd.FonteNormal = "\x1b!0";
  // The literal is split because a hex escape swallows every hex digit after it: "\x1bFA" would be
  // read as one oversized character instead of ESC, "F", "A".
  cmd.FonteA =
      "\x1b"
      "FA";
  cmd.FonteB =
      "\x1b"
      "FB";
  cmd.LigaNegrito =
      "\x1b"
      "B+";
  cmd.DesligaNegrito =
      "\x1b"
      "B-";
  cmd.LigaExpandido =
      "\x1b"
      "E+";
  cmd.DesligaExpandido =
      "\x1b"
      "E-";
  cmd.LigaCondensado =
      "\x1b"
      "C+";
  cmd.DesligaCondensado =
      "\x1b"
      "C-";
  cmd.LigaSublinhado =
      "\x1b"
      "S+";
  cmd.DesligaSublinhado =
      "\x1b"
      "S-";
  cmd.LigaInvertido =
      "\x1b"
      "I+";
  cmd.DesligaInvertido =
      "\x1b"
      "I-";
  cmd.LigaAlturaDupla =
      "\x1b"
      "A+";
  cmd.DesligaAlturaDupla =
      "\x1b"
      "A-";
  cmd.AlinhadoEsquerda =
      "\x1b"
      "a<";
  cmd.AlinhadoCentro =
      "\x1b"
      "a|";
  cmd.AlinhadoDireita =
      "\x1b"
      "a>";
  cmd.CorteTotal =
      "\x1d"
      "VT";
  cmd.CorteParcial =
      "\x1d"
      "VP";
  cmd.Beep =
      "\x1b"
      "BEEP";
  cmd.LigaModoPagina =
      "\x1b"
      "M+";
  cmd.DesligaModoPagina =
      "\x1b"
      "M-";
  cmd.ImprimePagina =
      "\x1b"
      "MP";
  TagsNaoSuportadas() = {"<i>", "</I>", "<code11>"};
}

// The comparison is exact, so the tag has to arrive in lower case.
bool ProbeDialect::TraduzirTag(const std::string& aTag, std::string& tagTraduzida) {
  if (aTag != "</beep>") return false;
  tagTraduzida = "\a";
  return true;
}

bool ProbeDialect::TraduzirTagBloco(const std::string& aTag, const std::string& conteudoBloco,
                                    std::string& blocoTraduzido) {
  if (aTag != "<code128c>") return false;
  blocoTraduzido = Frame(
      "\x1d"
      "C",
      conteudoBloco);
  return true;
}

// With line width 2, height 50 and the text shown, tag "<ean13>" and code "789" give GS
// "k<ean13>2x50+|789|"; with the text hidden the "+" becomes "-".
std::string ProbeDialect::ComandoCodBarras(const std::string& aTag, const std::string& aCodigo) {
  const TZOViECFConfigBarras& barras = PosPrinter().ConfigBarras();
  return Frame("\x1dk" + aTag + std::to_string(barras.LarguraLinha) + "x" + std::to_string(barras.Altura) +
                   (barras.MostrarCodigo ? "+" : "-"),
               aCodigo);
}

// Type 2, module width 4 and error level 0 give GS "Q2/4/0|", then the code and a closing bar.
std::string ProbeDialect::ComandoQrCode(const std::string& aCodigo) {
  const TZOViConfigQRCode& qr = PosPrinter().ConfigQRCode();
  return Frame("\x1dQ" + std::to_string(qr.Tipo()) + "/" + std::to_string(qr.LarguraModulo()) + "/" +
                   std::to_string(qr.ErrorLevel()),
               aCodigo);
}

std::string ProbeDialect::ComandoPaginaCodigo(TZOViPosPaginaCodigo aPagCodigo) {
  return "\x1bt" + std::to_string(aPagCodigo);
}

std::string ProbeDialect::ComandoGaveta(int numGaveta) { return "\x1bp" + std::to_string(numGaveta); }

// The order is direction, left, top, width, height and line spacing; expected strings depend on
// it.
std::string ProbeDialect::ComandoConfiguraModoPagina() {
  const TZOViConfigModoPagina& p = PosPrinter().ConfigModoPagina();
  return Frame("\x1bW", std::to_string(p.Direcao) + "," + std::to_string(p.Esquerda) + "," + std::to_string(p.Topo) +
                            "," + std::to_string(p.Largura) + "," + std::to_string(p.Altura) + "," +
                            std::to_string(p.EspacoEntreLinhas));
}

std::string ProbeDialect::ComandoPosicionaModoPagina(const TZOViPoint& aPoint) {
  return Frame("\x1b$", std::to_string(aPoint.X) + "," + std::to_string(aPoint.Y));
}

// The size goes into the command part, so the raster bytes stay unchanged between the bars.
std::string ProbeDialect::ComandoImprimirImagemRasterStr(const std::string& rasterStr, int aWidth, int aHeight) {
  return Frame("\x1dv" + std::to_string(aWidth) + "x" + std::to_string(aHeight), rasterStr);
}

std::string ProbeDialect::ComandoLogo() {
  const TZOViConfigLogo& logo = PosPrinter().ConfigLogo();
  return Frame("\x1cp", std::to_string(logo.KeyCode1) + "," + std::to_string(logo.KeyCode2) + "," +
                            std::to_string(logo.FatorX) + "," + std::to_string(logo.FatorY));
}

void ProbeDialect::Configurar() {
  if (colunas_ > 0) PosPrinter().SetColunasFonteNormal(colunas_);
}

std::string ProbeDialect::LerInfo() {
  // Cleared first, so that a second reading does not add to the lines of the first.
  InfoLines().clear();
  // The explicit std::string matters: a bare literal converts to bool more readily than to
  // std::string and could pick the overload used for Guilhotina.
  AdicionarInfo("Fabricante", std::string(" :PROBE "));
  AdicionarInfo("Serial", std::string("  "));
  AdicionarInfo("Guilhotina", false);
  AdicionarInfo("Guilhotina", true);
  std::string text;
  for (const std::string& line : Info()) text += line + "\n";
  return text;
}

}  // namespace devices::testing
