// Schema files of a fiscal-document component: "name_vX.YY.xsd" in the schema folder.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "dfe/base/dfe_exception.h"
#include "dfe/zovidfe.h"
#include "util/number_format.h"
#include "util/number_text.h"
#include "util/strings.h"

namespace {

// Versions compared in hundredths, the precision their texts have.
long long Centesimos(double versao) { return std::llround(versao * 100); }

bool MenorSemCaixa(const std::string& a, const std::string& b) { return util::UpperCase(a) < util::UpperCase(b); }

std::vector<std::string> ArquivosXSD(const std::string& pasta) {
  std::vector<std::string> nomes;
  std::error_code erro;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception; LocalizarArquivoSchema then raises its own message.
  for (const auto& entrada : std::filesystem::directory_iterator(pasta, erro)) {
    const std::string nome = entrada.path().filename().string();
    if (nome.size() > 4 && util::SameText(nome.substr(nome.size() - 4), ".xsd")) nomes.push_back(nome);
  }
  // Directory order is unspecified; sorting makes the choice between files of equal version
  // repeatable.
  std::sort(nomes.begin(), nomes.end(), MenorSemCaixa);
  return nomes;
}

}  // namespace

// Returns the text between the first separator and the extension: "consSitNFe_v4.00.xsd" gives
// "4.00". Without a separator the result is empty; without an extension it runs to the end of the
// name.
std::string TZOViDFe::ExtrairVersaoNomeSchema(const std::string& NomeArquivo) {
  const std::size_t separador = NomeArquivo.find(separadorVersao_);
  if (separador == std::string::npos) return {};
  const std::size_t inicio = separador + separadorVersao_.size();
  const std::size_t fim = util::UpperCase(NomeArquivo).find(".XSD", inicio);
  return NomeArquivo.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
}

std::string TZOViDFe::VersaoParaTexto(double Versao) {
  return Versao <= 0 ? std::string() : util::FormatFixed(Versao, 2);
}

double TZOViDFe::TextoParaVersao(const std::string& texto) { return util::TextoParaNumero(texto, 0); }

std::string TZOViDFe::LocalizarArquivoSchema(const std::string& NomeSchema, double& Versao) {
  if (NomeSchema.empty()) return {};
  const std::string pasta = Configuracoes().Arquivos().PathSchemas();
  // The listing is reused while the folder setting stays the same, so files added later are not
  // seen. An empty listing is read again on the next call.
  if (pasta != pastaSchemas_) {
    schemas_.clear();
    pastaSchemas_ = pasta;
  }
  if (schemas_.empty()) {
    schemas_ = ArquivosXSD(pasta);
    if (schemas_.empty()) throw EZOViDFeException("Nenhum arquivo de Schema encontrado na pasta: \r\n" + pasta);
  }

  // Version 4 looks for "name_v4.00.xsd"; version 0 looks for the unversioned "name.xsd" and has
  // no fallback.
  const std::string exato =
      Versao != 0 ? NomeSchema + separadorVersao_ + VersaoParaTexto(Versao) + ".xsd" : NomeSchema + ".xsd";
  std::string encontrado;
  double versaoEncontrada = 0;
  const auto igual = std::find_if(schemas_.begin(), schemas_.end(),
                                  [&](const std::string& nome) { return util::SameText(nome, exato); });
  if (igual != schemas_.end()) {
    encontrado = *igual;
    versaoEncontrada = Versao;
  } else if (Versao > 0) {
    const std::string prefixo = NomeSchema + separadorVersao_;
    for (const std::string& nome : schemas_) {
      if (!nome.starts_with(prefixo)) continue;
      const double versao = TextoParaVersao(ExtrairVersaoNomeSchema(nome));
      // With 2.00, 3.10 and 5.00 on disk and 4.00 wanted, 2.00 is taken, then replaced by 3.10,
      // and 5.00 is refused as too high. The strict comparison keeps the first of two equal
      // versions and never accepts version 0.
      if (Centesimos(versao) > Centesimos(versaoEncontrada) && Centesimos(versao) <= Centesimos(Versao)) {
        versaoEncontrada = versao;
        encontrado = nome;
      }
    }
  }
  Versao = versaoEncontrada;
  return encontrado.empty() ? encontrado : pasta + encontrado;
}
