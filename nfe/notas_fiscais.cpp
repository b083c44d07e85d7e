/*
 * Keeps the component's documents in order and applies issuing, checking, printing, loading and
 * saving to them as a group. Loaded text is split into single documents, each appended first and
 * then read by its own NotaFiscal; files and streams are turned into text and take the same path.
 * Generation, signing and schema validation let the first exception through, leaving earlier
 * documents processed, while signature checking visits the whole list and gathers the errors.
 * Printing hands the linked report a null document to mean the list.
 */
#include "nfe/notas_fiscais.h"

#include <iterator>

#include "nfe/dfe_report.h"
#include "nfe/nfe_component.h"
#include "nfe/nfe_exception.h"
#include "nfe/stored_documents.h"
#include "util/files.h"
#include "util/xml_text.h"

NotaFiscal& TNotasFiscais::Add() { return Insert(Count()); }

NotaFiscal& TNotasFiscais::Insert(int Index) {
  // Index may equal Count, which appends: a list of three accepts 0 to 3, whereas Indice accepts
  // only 0 to 2.
  if (Index < 0 || Index > Count()) throw pcn::EListaIndiceInvalido();
  auto nota = std::make_unique<NotaFiscal>(componente_);
  // Taken before the move empties nota. The document lives on the heap, so the reference survives
  // later growth of the vector and ends only when the document is removed.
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
  // An empty list counts as a failure, so true is never the answer when nothing was checked.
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
  const bool carregou = LoadFromString(nfe::StoredXmlText(CaminhoArquivo), AGerarNFe);
  // Only the documents from position antes onward came from this file; those already in the list
  // keep their names.
  if (carregou)
    for (int i = antes; i < Count(); ++i) Items(i).SetNomeArq(CaminhoArquivo);
  return carregou;
}

bool TNotasFiscais::LoadFromStream(std::istream& AStream, bool AGerarNFe) {
  // A stream read to its end may carry a fail state that would make seekg do nothing, so the state
  // is cleared first. Reading then starts at the beginning, whatever the current position was.
  AStream.clear();
  AStream.seekg(0);
  const std::string bytes{std::istreambuf_iterator<char>(AStream), std::istreambuf_iterator<char>()};
  return LoadFromString(util::XmlTextInUtf8(bytes), AGerarNFe);
}

bool TNotasFiscais::LoadFromString(const std::string& AXMLString, bool AGerarNFe) {
  // Which documents the text holds, and where, is what libxml2 read of it; each is handed to
  // the reader as a text written from that tree.
  for (const std::string& documento : nfe::StoredDocuments(AXMLString)) {
    // The document is appended before reading because its own LerXML fills it; the catch below
    // removes it again, so no half-read entry stays in the list.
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
  // A path that is only a folder, such as /x/, leaves nome empty, and each document is then saved
  // there under its key. The loop ends at the first save that answers false.
  const std::string nome = util::ExtractFileName(APathNomeArquivo);
  const std::string pasta = util::ExtractFilePath(APathNomeArquivo);
  bool gravou = true;
  for (std::size_t i = 0; i < notas_.size() && gravou; ++i) gravou = notas_[i]->GravarXML(nome, pasta);
  return gravou;
}
