#include "nfe/notas_fiscais.h"

#include <iterator>

#include "dfe/xml_well_formed.h"
#include "nfe/dfe_report.h"
#include "nfe/model/nfe_reader.h"
#include "nfe/nfe_component.h"
#include "nfe/nfe_exception.h"
#include "util/errors.h"
#include "util/files.h"
#include "util/strings.h"
#include "util/xml_tag.h"
#include "util/xml_text.h"

namespace {

// The name of the first element of the text (declarations and comments passed over).
std::string PrimeiroElemento(const std::string& texto) {
  std::size_t inicio = texto.find('<');
  while (inicio != std::string::npos && inicio + 1 < texto.size() &&
         (texto[inicio + 1] == '?' || texto[inicio + 1] == '!'))
    inicio = texto.find('<', inicio + 1);
  if (inicio == std::string::npos) return {};
  const std::size_t fim = texto.find_first_of(" \t\r\n/>", inicio + 1);
  return texto.substr(inicio + 1, fim == std::string::npos ? std::string::npos : fim - inicio - 1);
}

// Where the document at the start of the text ends (one past it): the end of the element it
// starts with when that is an nfeProc or procNFe wrapper, else of its first NFe element;
// npos when there is none.
std::size_t FimDoDocumento(const std::string& texto) {
  const std::string elemento = PrimeiroElemento(texto);
  for (const char* envelope : {"nfeProc", "procNFe"}) {
    if (elemento != envelope) continue;
    if (const auto documento = util::FindElement(texto, envelope)) return documento->end;
  }
  const auto nfe = util::FindElement(texto, "NFe");
  return nfe ? nfe->end : std::string::npos;
}

}  // namespace

NotaFiscal& TNotasFiscais::Add() { return Insert(Count()); }

NotaFiscal& TNotasFiscais::Insert(int Index) {
  if (Index < 0 || Index > Count()) throw pcn::EListaIndiceInvalido();
  auto nota = std::make_unique<NotaFiscal>(componente_);
  NotaFiscal& nova = *nota;
  notas_.insert(notas_.begin() + Index, std::move(nota));
  return nova;
}

std::size_t TNotasFiscais::Indice(int Index) const {
  if (Index < 0 || Index >= Count()) throw pcn::EListaIndiceInvalido();
  return static_cast<std::size_t>(Index);
}

NotaFiscal& TNotasFiscais::Items(int Index) { return *notas_[Indice(Index)]; }

const NotaFiscal& TNotasFiscais::Items(int Index) const { return *notas_[Indice(Index)]; }

void TNotasFiscais::SetItems(int Index, const NotaFiscal& valor) { Items(Index).Assign(valor); }

void TNotasFiscais::Delete(int Index) { notas_.erase(notas_.begin() + static_cast<std::ptrdiff_t>(Indice(Index))); }

void TNotasFiscais::GerarNFe() {
  for (const auto& nota : notas_) nota->GerarXML();
}

void TNotasFiscais::Assinar() {
  for (const auto& nota : notas_) nota->Assinar();
}

void TNotasFiscais::Validar() {
  for (const auto& nota : notas_) nota->Validar();
}

bool TNotasFiscais::VerificarAssinatura(std::string& Erros) {
  Erros.clear();
  if (notas_.empty()) {
    Erros = "Nenhuma " + componente_.GetNomeModeloDFe() + " carregada";
    return false;
  }
  bool todas = true;
  for (const auto& nota : notas_) {
    if (nota->VerificarAssinatura()) continue;
    todas = false;
    Erros += nota->ErroValidacao() + "\r\n";
  }
  return todas;
}

TZOViDFeDANFeReport& TNotasFiscais::ReportLigado() const {
  TZOViDFeDANFeReport* report = componente_.DANFE();
  if (report == nullptr) throw EZOViNFeException("Componente DANFE não associado.");
  return *report;
}

void TNotasFiscais::Imprimir() { ReportLigado().ImprimirDANFE(nullptr); }

void TNotasFiscais::ImprimirCancelado() { ReportLigado().ImprimirDANFECancelado(nullptr); }

void TNotasFiscais::ImprimirResumido() { ReportLigado().ImprimirDANFEResumido(nullptr); }

void TNotasFiscais::ImprimirPDF() { ReportLigado().ImprimirDANFEPDF(nullptr); }

void TNotasFiscais::ImprimirPDF(std::string& AStream) { ReportLigado().ImprimirDANFEPDF(AStream, nullptr); }

void TNotasFiscais::ImprimirResumidoPDF() { ReportLigado().ImprimirDANFEResumidoPDF(nullptr); }

void TNotasFiscais::ImprimirResumidoPDF(std::string& AStream) {
  ReportLigado().ImprimirDANFEResumidoPDF(AStream, nullptr);
}

bool TNotasFiscais::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFe) {
  const int antes = Count();
  std::string texto;
  try {
    texto = util::XmlTextInUtf8(util::ReadFileBytes(CaminhoArquivo));
  } catch (const util::ConvertError& e) {
    throw EZOViNFeException("Arquivo " + CaminhoArquivo + " ilegível: " + e.what());
  }
  const bool carregou = LoadFromString(texto, AGerarNFe);
  if (carregou)
    for (int i = antes; i < Count(); ++i) Items(i).SetNomeArq(CaminhoArquivo);
  return carregou;
}

bool TNotasFiscais::LoadFromStream(std::istream& AStream, bool AGerarNFe) {
  AStream.clear();
  AStream.seekg(0);
  const std::string bytes{std::istreambuf_iterator<char>(AStream), std::istreambuf_iterator<char>()};
  return LoadFromString(util::XmlTextInUtf8(bytes), AGerarNFe);
}

bool TNotasFiscais::LoadFromString(const std::string& AXMLString, bool AGerarNFe) {
  // The documents are cut out by scanning the text, which reads as XML does only a text that
  // is plain, well-formed XML.
  dfe::RequireWellFormedXmlDocuments(AXMLString, "XML da NF-e");
  // The documents are found by their element names as written: a text whose elements carry a
  // namespace prefix would load no document at all, so it is refused.
  if (const std::string prefixado = util::FirstPrefixedElement(AXMLString); !prefixado.empty())
    throw EZOViNFeException(std::string(pcn::kPrefixoNaoPermitido) + prefixado);
  // Texts in memory are UTF-8, so the declaration that opens the text (read by libxml2 above)
  // has nothing left to say.
  std::string resto = util::Trim(std::string_view(AXMLString).substr(util::EndOfLeadingDeclaration(AXMLString)));
  for (std::size_t corte = FimDoDocumento(resto); corte != std::string::npos; corte = FimDoDocumento(resto)) {
    const std::string documento = resto.substr(0, corte);
    resto = util::Trim(std::string_view(resto).substr(corte));
    Add();
    try {
      notas_.back()->LerXML(documento);
      if (AGerarNFe) notas_.back()->GerarXML();
    } catch (...) {
      notas_.pop_back();
      throw;
    }
  }
  return !notas_.empty();
}

bool TNotasFiscais::GravarXML(const std::string& APathNomeArquivo) {
  const std::string nome = util::ExtractFileName(APathNomeArquivo);
  const std::string pasta = util::ExtractFilePath(APathNomeArquivo);
  bool gravou = true;
  for (std::size_t i = 0; i < notas_.size() && gravou; ++i) gravou = notas_[i]->GravarXML(nome, pasta);
  return gravou;
}
