// Printing: the buffered lines and the caller's text, converted to the printer's code page,
// with the dialect's line feed and the tags decoded, sent as many times as asked.
#include "devices/printer/pos_code_page.h"
#include "devices/printer/pos_printer.h"
#include "util/strings.h"

namespace devices {

namespace {

const char* SimNao(bool value) { return value ? "SIM" : "NAO"; }

// Control characters other than tab, line feed and carriage return become blanks.
std::string ControlesEmBrancos(std::string text) {
  for (char& c : text) {
    // Without the unsigned cast, bytes from 128 up could be negative where char is signed, and
    // accented letters would be blanked as if below 32.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 32 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 127) c = ' ';
  }
  return text;
}

}  // namespace

// Hands over the buffered lines joined by the dialect's line feed and empties the buffer. It is
// also the gate before printing: an inactive printer is activated only under controlePorta_, and
// the status is checked if asked for.
std::string TZOViPosPrinter::TomarBuffer() {
  std::string linhas;
  const std::string& puloDeLinha = posPrinterClass_->Cmd().PuloDeLinha;
  for (const std::string& linha : buffer_.Lines()) linhas += (linhas.empty() ? "" : puloDeLinha) + linha;
  try {
    if (!ativo_) {
      if (!controlePorta_) throw EPosPrinterException("Não está Ativo");
      Ativar();
    }
    if (verificarImpressora_) VerificarStatusParaImprimir();
  } catch (...) {
    // The lines are dropped on failure as well, so they do not turn up on a later receipt.
    buffer_.Clear();
    throw;
  }
  buffer_.Clear();
  return linhas;
}

std::string TZOViPosPrinter::PrepararTexto(const std::string& texto, bool codificarPagina) const {
  std::string result = codificarPagina ? CodificarPaginaCodigo(texto, paginaDeCodigo_) : texto;
  const std::string& puloDeLinha = posPrinterClass_->Cmd().PuloDeLinha;
  // The pair has to be replaced before the lone carriage return, or each pair would become two
  // line feeds: "a\r\nb\rc" gives three lines, not four.
  result = util::ReplaceAll(util::ReplaceAll(result, "\r\n", "\n"), "\r", "\n");
  return puloDeLinha == "\n" ? result : util::ReplaceAll(result, "\n", puloDeLinha);
}

void TZOViPosPrinter::Imprimir(const std::string& aString, bool pulaLinha, bool decodificarTags, bool codificarPagina,
                               int copias) {
  std::string texto = TomarBuffer() + aString;
  GravarLog("Imprimir, Copias:" + std::to_string(copias) + ", DecodificarTags:" + SimNao(decodificarTags) +
            ", TraduzirTags:" + SimNao(TraduzirTags()));
  GravarLog(texto, true);
  texto = PrepararTexto(texto, codificarPagina);
  if (pulaLinha) texto += posPrinterClass_->Cmd().PuloDeLinha;
  // Tags are decoded after the text is prepared, so the bytes they produce escape the code page
  // and line feed conversion. Decoding happens once, and each copy sends the same result; with 0
  // copies the buffer is still emptied.
  if (decodificarTags) texto = AplicarTags(texto);
  for (int i = 0; i < copias; ++i) EnviarStringDevice(texto);
}

void TZOViPosPrinter::ImprimirCmd(const std::string& aString) {
  // Buffered lines go out first, so the command takes effect after the text queued before it.
  if (buffer_.Count() > 0) Imprimir("", false, true, true, 1);
  EnviarStringDevice(aString);
}

// The text itself never reaches AplicarTags, so tags in it are printed as written. An escape byte
// (27) in it becomes a blank and cannot start a printer command.
void TZOViPosPrinter::PrintLiteral(const std::string& tagsBefore, const std::string& text,
                                   const std::string& tagsAfter) {
  const std::string antes = TomarBuffer() + tagsBefore;
  GravarLog("PrintLiteral");
  GravarLog(antes + text + tagsAfter, true);
  EnviarStringDevice(AplicarTags(PrepararTexto(antes, true)) + PrepararTexto(ControlesEmBrancos(text), true) +
                     AplicarTags(PrepararTexto(tagsAfter, true)));
}

void TZOViPosPrinter::EsvaziarBuffer() {
  // A limit of zero or less turns this off. With a limit of 10, ten lines stay and the eleventh
  // sends them all.
  if (linhasBuffer_ <= 0 || buffer_.Count() <= linhasBuffer_) return;
  GravarLog("Esvaziando Buffer: " + std::to_string(buffer_.Count()) + " linhas");
  Imprimir("", false, true, true, 1);
}

}  // namespace devices
