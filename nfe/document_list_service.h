#pragma once
// What the three clients that carry documents share (the batch sender, the receipt poller
// and the single receipt query): the batch's layout version from its first document, its
// address (the first document's model and state, its environment checked against the
// settings), and bringing an authorisation protocol into its document: the digest check,
// the protocol fields, the nfeProc and the saved file.
#include <string>

#include "nfe/model/proc_nfe.h"
#include "nfe/nfe_web_service.h"

class NotaFiscal;
class TNotasFiscais;

namespace nfe {

class DocumentListService : public TNFeWebService {
 public:
  DocumentListService(TZOViNFe& AOwner, TNotasFiscais& ANotasFiscais);

  // The environment of the request: the settings'.
  pcn::TpcnTipoAmbiente TpAmb() const { return tpAmb_; }

 protected:
  // No SOAP header when the batch's version is 4.00.
  bool SemCabecalhoSoap() const override;

  // The version of the first document's layout; the settings' without documents.
  pcn::TpcnVersaoDF VersaoDoLote() const;
  // The address of the authorisation layout, or the reception one when the batch's
  // version, model and state do not use it. Raises EZOViNFeException when the first
  // document's environment is not the configured one.
  void DefinirURLDoLote(pcn::TLayOut autorizacao, pcn::TLayOut recepcao);
  // Whether the layout chosen is the authorisation one.
  bool LayoutDeAutorizacao() const { return autorizacao_; }

  TNotasFiscais& NotasFiscais() const { return notasFiscais_; }
  // The first document whose key is `chave`; nullptr when none is.
  NotaFiscal* NotaDaChave(const std::string& chave) const;
  // Brings a protocol (its fields, and its protNFe element as received) into its
  // document: a processed one must prove it (RequireProtocolOf) and give an nfeProc of the
  // schema (BuildNfeProc) before anything changes, any other is checked by
  // CheckGivenDigest; the protocol fields are copied, a confirmed document becomes its
  // nfeProc, and the document is saved when the settings say so.
  void AtualizarNota(NotaFiscal& nota, const pcn::TProcNFe& protocolo, const std::string& xmlProtocolo);

  void SetTpAmb(pcn::TpcnTipoAmbiente value) { tpAmb_ = value; }

 private:
  TNotasFiscais& notasFiscais_;
  pcn::TpcnTipoAmbiente tpAmb_{};
  bool autorizacao_ = true;
};

// Copies the fields a protocol gives a document: environment, application version, key,
// receipt time, number, digest, status, reason and the tax service's message.
void CopyProtocolFields(const pcn::TProcNFe& protocolo, pcn::TProcNFe& procNFe);

// The first document of the list whose key is exactly `chave`; nullptr when none is.
NotaFiscal* FindDocument(TNotasFiscais& notas, const std::string& chave);

// A document is processed (authorised or denied) only by a protocol of that very document:
// its key is the document's, its status a processed one, its digest the document's own
// signature digest, that signature covers the document's text (NotaFiscal::SignatureFault:
// the digest of its infNFe as the signer computes it), and its environment is the
// document's. Raises EZOViNFeException naming what does not match, whatever the settings say.
void RequireProtocolOf(const pcn::TProcNFe& protocolo, NotaFiscal& nota);

// Any other protocol (a rejection, a cancellation) is checked by its digest only, when
// `validarDigest` (the ValidarDigest setting) and both digests are given: a different one
// raises EZOViNFeException "DigestValue do documento <key> não confere.".
void CheckGivenDigest(const pcn::TProcNFe& protocolo, const NotaFiscal& nota, bool validarDigest);

// The nfeProc of a signed document (its declaration dropped) and its protocol element as
// received; raises EZOViNFeException with the writer's alerts when it cannot be built, and
// when the whole is not of the layout's schema (procNFe of `versao`, read by libxml2 without
// entities or network): a protocol that is not a plain protNFe is never stored.
std::string BuildNfeProc(const std::string& documento, const std::string& protocolo, const std::string& versao,
                         const TDFeWebService& servico, TZOViNFe& componente);

// Saves a document that got its protocol, when Arquivos.Salvar is on (and, with
// SalvarApenasNFeProcessadas, only a processed one): over its file when it has one that
// exists, and under its default name unless that is the file just written.
void SaveUpdatedDocument(NotaFiscal& nota, TZOViNFe& componente);

}  // namespace nfe
