/*
 * Builds filled test responses out of plain "key = value" texts: each text is parsed and stored in
 * the content under its key, and ConteudoToProperty then reads the content back into the
 * properties. The declined list is derived from the approved one, so for the same NSU and amount
 * only the result line differs.
 */
#include "tef/tests/test_response.h"

#include <algorithm>
#include <filesystem>

#include "util/strings.h"

void TTestResponse::ConteudoToProperty() {
  // Without this, a second call on content that has no item 84 would keep the receipt of the
  // first.
  ImagemComprovante1aVia.clear();
  for (int i = 0; i < Conteudo().Count(); ++i) {
    const TZOViTEFLinha line = Conteudo().Linha(i);
    const TZOViInformacao& value = line.Informacao();
    // Only sequence 0 is mapped: 037-000 sets ValorTotal, while 037-001 becomes -1, matches no
    // case and goes to ProcessarTipoInterno.
    switch (line.Sequencia() == 0 ? line.Identificacao() : -1) {
      case 37: ValorTotal = value.AsCurrency(); break;
      case 49: DataHoraTransacaoLocal = value.AsTimeStampSQL(); break;
      case 53: Rede = value.AsString(); break;
      case 67: Confirmar = util::Trim(value.AsString()) == "1"; break;
      case 68: Finalizacao = value.AsString(); break;
      case 69: NSU = value.AsString(); break;
      case 70: CodigoAutorizacaoTransacao = value.AsString(); break;
      case 84: ImagemComprovante1aVia = util::Split(value.AsBinary(), '\n'); break;
      default: ProcessarTipoInterno(line); break;
    }
  }
  Sucesso = util::Trim(LeInformacao(0, 0).AsString()) == "0";
}

namespace tef::testing {

std::vector<std::string> ApprovedLines(const std::string& nsu, const std::string& amountInCents) {
  return {"000-000 = 0",          "037-000 = " + amountInCents, "053-000 = REDE",      "067-000 = 1",
          "068-000 = FIN-" + nsu, "069-000 = " + nsu,           "070-000 = AUT-" + nsu};
}

std::vector<std::string> DeclinedLines(const std::string& nsu) {
  std::vector<std::string> lines = ApprovedLines(nsu);
  // Relies on ApprovedLines putting the result code first.
  lines.front() = "000-000 = -2491";
  return lines;
}

void WriteLines(TZOViTEFArquivo& content, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const TZOViTEFLinha parsed(line);
    content.GravaInformacao(parsed.Chave(), parsed.Informacao());
  }
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // directory_iterator promises no order, so sorting lets a test compare the names with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

TTestResponse ResponseOf(const std::vector<std::string>& lines) {
  TTestResponse response;
  WriteLines(response.Conteudo(), lines);
  response.ConteudoToProperty();
  return response;
}

}  // namespace tef::testing
