// The printer's commands: reset and initialisation, feeds, cuts, the drawer, the tag list,
// pictures and the logo stored in the printer.
#include <vector>

#include "devices/printer/pos_printer.h"
#include "util/wait.h"

namespace devices {

namespace {

// The cutter and the drawer's solenoid take this long after their command.
constexpr util::wait::Millis kEsperaMecanica{500};

}  // namespace

// Pending lines are dropped, not printed with the list. The tag names stand inside the
// ignorar_tags block so that they come out as text, and the cut stands after the block so that it
// is carried out.
void TZOViPosPrinter::ImprimirTags() {
  GravarLog("ImprimirTags");
  std::vector<std::string> tags;
  RetornarTags(tags, true);
  buffer_.Clear();
  const std::string& puloDeLinha = posPrinterClass_->Cmd().PuloDeLinha;
  std::string texto = "</zera><c><ignorar_tags>";
  for (const std::string& tag : tags) texto += puloDeLinha + tag;
  texto += puloDeLinha + "</ignorar_tags>" + puloDeLinha + "</corte_total>";
  Imprimir(texto, false, true, true, 1);
}

void TZOViPosPrinter::Inicializar() {
  GravarLog("Inicializar");
  ImprimirCmd(posPrinterClass_->ComandoInicializa());
  // The flag goes up only after the command has been sent, so an exception on the way does not
  // mark the printer as initialised.
  inicializada_ = true;
}

// Sends the reset and the initialisation one after the other. The font record falls back to normal
// alone, so font B is forgotten too.
void TZOViPosPrinter::Zerar() {
  GravarLog("Zerar");
  ImprimirCmd(posPrinterClass_->Cmd().Zera);
  inicializada_ = false;
  fonteStatus_ = {ftNormal};
  Inicializar();
}

// Unlike Zerar, this sends no initialisation and leaves inicializada_ false. Font B stays in the
// record: normal, font B and bold become normal and font B.
void TZOViPosPrinter::Reset() {
  GravarLog("Reset");
  ImprimirCmd(posPrinterClass_->Cmd().Zera);
  inicializada_ = false;
  fonteStatus_ = fonteStatus_.Has(ftFonteB) ? TZOViPosFonte{ftNormal, ftFonteB} : TZOViPosFonte{ftNormal};
}

void TZOViPosPrinter::PularLinhas(int numLinhas) {
  GravarLog("PularLinhas(" + std::to_string(numLinhas) + ")");
  // Zero stands for the gap between receipts: with linhasEntreCupons_ at 5, a call with 0 feeds 5
  // lines and a call with 3 feeds 3.
  ImprimirCmd(posPrinterClass_->ComandoPuloLinhas(numLinhas == 0 ? linhasEntreCupons_ : numLinhas));
}

// Cuts whatever cortaPapel_ says and feeds nothing first, unlike the cut tags, which go through
// ComandoCorte. The caller is held for the wait even when the dialect has no such cut.
void TZOViPosPrinter::CortarPapel(bool parcial) {
  GravarLog(std::string("CortarPapel(") + (parcial ? "Parcial" : "Total") + ")");
  const TZOViPosComandos& cmd = posPrinterClass_->Cmd();
  ImprimirCmd(parcial ? cmd.CorteParcial : cmd.CorteTotal);
  util::wait::Sleep(kEsperaMecanica);
}

void TZOViPosPrinter::AbrirGaveta(int numGaveta) {
  GravarLog("AbrirGaveta");
  ImprimirCmd(posPrinterClass_->ComandoGaveta(numGaveta));
  util::wait::Sleep(kEsperaMecanica);
}

void TZOViPosPrinter::ImprimirImagemStream(std::string_view aBMPStream) {
  GravarLog("ImprimirImagemStream( " + std::to_string(aBMPStream.size()) + " bytes )");
  // The dialect builds the bytes before ImprimirCmd is entered, so an exception there leaves the
  // buffered lines unsent and still in the buffer.
  ImprimirCmd(posPrinterClass_->ComandoImprimirImagemStream(aBMPStream));
}

void TZOViPosPrinter::ImprimirImagemArquivo(const std::string& arquivoBMP) {
  GravarLog("ImprimirImagemArquivo( " + arquivoBMP + " )");
  ImprimirCmd(posPrinterClass_->ComandoImprimirImagemArquivo(arquivoBMP));
}

void TZOViPosPrinter::ImprimirImagemRasterStr(const std::string& aRasterStr, int aWidth, int aHeight) {
  GravarLog("ImprimirImagemRasterStr( " + std::to_string(aRasterStr.size()) + " bytes, " + std::to_string(aWidth) +
            ", " + std::to_string(aHeight) + " )");
  ImprimirCmd(posPrinterClass_->ComandoImprimirImagemRasterStr(aRasterStr, aWidth, aHeight));
}

// A negative code keeps the one already set. A new code stays in the settings after the call.
void TZOViPosPrinter::AjustarKeyCodesLogo(int aKC1, int aKC2) {
  if (aKC1 >= 0) configLogo_.KeyCode1 = static_cast<std::uint8_t>(aKC1);
  if (aKC2 >= 0) configLogo_.KeyCode2 = static_cast<std::uint8_t>(aKC2);
}

// Prints even when IgnorarLogo is set and lets a dialect's exception through, unlike the logo tag.
// A negative factor keeps the current one.
void TZOViPosPrinter::ImprimirLogo(int aKC1, int aKC2, int aFatorX, int aFatorY) {
  GravarLog("ImprimirLogo( " + std::to_string(aKC1) + ", " + std::to_string(aKC2) + ", " + std::to_string(aFatorX) +
            ", " + std::to_string(aFatorY) + " )");
  AjustarKeyCodesLogo(aKC1, aKC2);
  if (aFatorX >= 0) configLogo_.FatorX = static_cast<std::uint8_t>(aFatorX);
  if (aFatorY >= 0) configLogo_.FatorY = static_cast<std::uint8_t>(aFatorY);
  ImprimirCmd(posPrinterClass_->ComandoLogo());
}

void TZOViPosPrinter::GravarLogoStream(std::string_view aBMPStream, int aKC1, int aKC2) {
  GravarLog("GravarLogoStream( " + std::to_string(aBMPStream.size()) + " bytes, " + std::to_string(aKC1) + ", " +
            std::to_string(aKC2) + " )");
  // The dialect call takes no key codes, so they have to be in the settings before the command is
  // built.
  AjustarKeyCodesLogo(aKC1, aKC2);
  ImprimirCmd(posPrinterClass_->ComandoGravarLogoStream(aBMPStream));
}

void TZOViPosPrinter::GravarLogoArquivo(const std::string& arquivoBMP, int aKC1, int aKC2) {
  GravarLog("GravarLogoArquivo( " + arquivoBMP + ", " + std::to_string(aKC1) + ", " + std::to_string(aKC2) + " )");
  AjustarKeyCodesLogo(aKC1, aKC2);
  ImprimirCmd(posPrinterClass_->ComandoGravarLogoArquivo(arquivoBMP));
}

void TZOViPosPrinter::ApagarLogo(int aKC1, int aKC2) {
  GravarLog("ApagarLogo( " + std::to_string(aKC1) + ", " + std::to_string(aKC2) + " )");
  AjustarKeyCodesLogo(aKC1, aKC2);
  ImprimirCmd(posPrinterClass_->ComandoApagarLogo());
}

}  // namespace devices
