#pragma once
// TNotasFiscais: the NF-e component's list of documents. It runs the issuing steps over
// every document (stopping at the first failure), prints through the linked report and
// loads documents from XML files, streams and texts, one text possibly holding several.
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "nfe/nota_fiscal.h"

class TNotasFiscais {
 public:
  explicit TNotasFiscais(TZOViNFe& componente) : componente_(componente) {}
  TNotasFiscais(const TNotasFiscais&) = delete;
  TNotasFiscais& operator=(const TNotasFiscais&) = delete;

  TZOViNFe& ZOViNFe() const { return componente_; }

  // A new document with the defaults of the settings, appended or put at Index.
  NotaFiscal& Add();
  NotaFiscal& Insert(int Index);
  int Count() const { return static_cast<int>(notas_.size()); }
  // An index outside the list raises pcn::EListaIndiceInvalido.
  NotaFiscal& Items(int Index);
  const NotaFiscal& Items(int Index) const;
  NotaFiscal& operator[](int Index) { return Items(Index); }
  // The document at Index takes the tree and texts of `valor`.
  void SetItems(int Index, const NotaFiscal& valor);
  void Delete(int Index);
  void Clear() { notas_.clear(); }

  // Each document in list order; the first failure raises and ends the loop.
  void GerarNFe();
  void Assinar();
  void Validar();
  // True when every document's signature holds; Erros collects the failures, each
  // followed by a line break ("Nenhuma NFe carregada" for an empty list).
  bool VerificarAssinatura(std::string& Erros);

  // The linked report's prints of every document of the list.
  void Imprimir();
  void ImprimirCancelado();
  void ImprimirResumido();
  void ImprimirPDF();
  void ImprimirPDF(std::string& AStream);
  void ImprimirResumidoPDF();
  void ImprimirResumidoPDF(std::string& AStream);

  // Appends the documents of a file, stream or text (NFe, nfeProc or procNFe elements of
  // the NF-e namespace, one after the other, as libxml2 reads them: nfe::StoredDocuments)
  // and answers whether the list holds any document afterwards. With AGerarNFe each is
  // generated again from its tree. A file or stream is read in the encoding it declares
  // (util::XmlTextInUtf8); bytes it cannot read so raise, naming the file; its documents get
  // its name as NomeArq. A text that is not well-formed XML, carries a DOCTYPE or holds
  // anything but documents (another element, a part of a document out of its place or
  // namespace, a namespace prefix) raises, saying why, and loads nothing. A document that
  // cannot be read is not kept and its error passes through; those before it stay.
  bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFe = false);
  bool LoadFromStream(std::istream& AStream, bool AGerarNFe = false);
  bool LoadFromString(const std::string& AXMLString, bool AGerarNFe = false);

  // Saves every document while the previous one succeeded, under the name and folder
  // parts of APathNomeArquivo (each document's own name and folder when empty).
  bool GravarXML(const std::string& APathNomeArquivo = {});

 private:
  std::size_t Indice(int Index) const;
  TZOViDFeDANFeReport& ReportLigado() const;

  TZOViNFe& componente_;
  std::vector<std::unique_ptr<NotaFiscal>> notas_;
};
