#pragma once
// NotaFiscal: one NF-e/NFC-e of the component's document list. It owns the document tree
// with its XML writer and reader, keeps the document's XML texts, file name and state, and
// carries out the per-document steps of issuing: generate the XML from the tree, sign it,
// add the NFC-e QR data, validate it against its schema, save and print it.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "nfe/model/nfe_reader.h"
#include "nfe/model/nfe_tree.h"
#include "nfe/model/nfe_writer.h"

class TZOViDFeDANFeReport;
class TZOViNFe;

class NotaFiscal {
 public:
  // A new document with the defaults taken from the component's settings (model, layout
  // version, environment, emission type, the report's DANFE type) and the layout's.
  explicit NotaFiscal(TZOViNFe& componente);
  NotaFiscal(const NotaFiscal&) = delete;
  NotaFiscal& operator=(const NotaFiscal&) = delete;

  // Copies the tree and the texts of another document.
  void Assign(const NotaFiscal& origem);

  pcn::TNFe NFe;

  // XML and XMLOriginal are the same text: the document as last generated or loaded, behind
  // the UTF-8 declaration. Writing XML reads it into the tree; writing XMLOriginal stores it
  // (and, when it holds a signature, also as XMLAssinado).
  const std::string& XML() const { return xmlOriginal_; }
  void SetXML(const std::string& value) { LerXML(value); }
  const std::string& XMLOriginal() const { return xmlOriginal_; }
  void SetXMLOriginal(const std::string& value);
  // The signed XML; reading it while it is empty signs the document first.
  const std::string& XMLAssinado();

  const std::string& NomeArq() const { return nomeArq_; }
  void SetNomeArq(const std::string& value) { nomeArq_ = value; }
  // The writer's alerts of the last generation, each followed by a line break.
  const std::string& Alertas() const { return alertas_; }
  const std::string& ErroValidacao() const { return erroValidacao_; }
  const std::string& ErroValidacaoCompleto() const { return erroValidacaoCompleto_; }

  // The protocol's status code and its classes.
  bool Confirmada() const;
  bool Processada() const;
  bool Cancelada() const;
  int cStat() const { return NFe.procNFe.cStat; }
  const std::string& Msg() const { return NFe.procNFe.xMotivo; }
  // The access key: the digits of infNFe's Id.
  std::string NumID() const;

  // Generates the XML from the tree with the writer options of the settings; the result
  // is XMLOriginal.
  std::string GerarXML();
  // Signs infNFe with the component's certificate (checked against the issuer's CNPJ
  // unless the host signs itself), reads the signature back into the tree, adds the NFC-e
  // QR code and consult URL, and saves the signed XML when the settings say so. An NFC-e
  // without CSC or its identifier is refused before anything is signed.
  void Assinar();
  // Checks the NFe element against its layout schema; raises EZOViNFeException with
  // ErroValidacao (with the schema's message too when ExibirErroSchema) on failure.
  void Validar();
  // Checks the signature of infNFe; false with ErroValidacao on failure.
  bool VerificarAssinatura();
  // Why the document's text (the signed XML, else the original) is not the text its
  // signature covers; empty when it is. The text this object signed is covered by its
  // signing; any other is checked as VerificarAssinatura checks it (the digest of infNFe
  // computed from the text, then the signature), once per text.
  const std::string& SignatureFault();
  // SignatureFault of a document this checkout signed: the signature must also be the shop's
  // own, not merely one that verifies with the certificate it carries: made with the
  // certificate the component signs with (loaded first when needed), or with one that names
  // the CNPJ base of the emitter its access key carries and, at the document's emission
  // (dhEmi), chains to an authority trusted for the component's certificate (a certificate
  // since renewed). A document whose emit/CNPJ is not its key's is not the shop's.
  std::string OwnSignatureFault();
  // Takes the document's text as one this checkout signed, byte for byte (what the caller
  // proved otherwise: the digest its sale row recorded of the journaled text): its signature
  // covers it, as after Assinar, so SignatureFault checks nothing.
  void ConfirmarTextoAssinado();
  // Why an NFC-e's QR code or consult address (infNFeSupl, outside the signature) is not
  // the one the component makes for this document from its CSC and the state's addresses;
  // empty when both are, and for an NF-e.
  std::string QRCodeFault() const;
  // Stores the XML and reads it into the tree; the reader's errors pass through.
  bool LerXML(const std::string& AXML);

  // The full name under which the document is saved: NomeArquivo (or the key + "-nfe.xml")
  // in its own folder, else in PathArquivo, else in the documents' folder of the settings.
  // Raises "ID Inválido. Impossível Salvar XML" when the document has no key.
  std::string CalcularNomeArquivoCompleto(const std::string& NomeArquivo = {}, const std::string& PathArquivo = {});
  // Saves XMLOriginal (generated first when empty) under CalcularNomeArquivoCompleto,
  // which becomes NomeArq.
  bool GravarXML(const std::string& NomeArquivo = {}, const std::string& PathArquivo = {});
  // Replaces the stream's content by XMLOriginal (generated first when empty).
  bool GravarStream(std::string& AStream);

  // The linked report's DANFE of this document.
  void Imprimir();
  void ImprimirPDF();
  bool ImprimirPDF(std::string& AStream);

  // Sends the XML (and, with EnviaPDF and a linked report, the DANFE's PDF) through the
  // component's mail link.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const std::vector<std::string>* sMensagem = nullptr, bool EnviaPDF = true,
                   const std::vector<std::string>* sCC = nullptr, const std::vector<std::string>* Anexos = nullptr,
                   const std::vector<std::string>* sReplyTo = nullptr);

 private:
  void AplicarOpcoesDoEscritor();
  void LerAssinatura(const std::string& assinado);
  // Fills the tree's QR data and puts their group into the signed XML.
  void AcrescentarQRCode(std::string& assinado);
  void PreencherQRCode();
  // The QR code text and the consult address (empty before layout 4.00) of this document.
  std::pair<std::string, std::string> QRCodeCalculado() const;
  // The signed XML, else the original one.
  const std::string& XMLParaConferir() const;
  // VerificarAssinatura of XMLParaConferir without touching ErroValidacao, the signature
  // also the emitter's own when asked; false with the reason in `erro`.
  bool ConferirAssinatura(std::string& erro, bool doCertificadoDoComponente) const;
  // The linked report, or "Componente DA" + model + " não associado.".
  TZOViDFeDANFeReport& ReportDoModelo();

  TZOViNFe& componente_;
  pcn::TNFeW escritor_{NFe};
  pcn::TNFeR leitor_{NFe};
  std::string xmlOriginal_;
  std::string xmlAssinado_;
  std::string nomeArq_;
  std::string alertas_;
  std::string erroValidacao_;
  std::string erroValidacaoCompleto_;
  std::optional<std::string> signatureFault_;  // SignatureFault of the current text, once known
};
