#pragma once
// TZOViNFe: the NF-e/NFC-e component. It owns the NF-e settings tree, the document list,
// the event batch and the SEFAZ clients, links to a DANFE report, and answers what its
// base, its documents and its reports ask of it: model name and namespace, schema and
// service lookups with the contingency servers, the status-code classes, the contingency
// key of the DANFE and the NFC-e QR code and consult URL. Its SEFAZ operations send a
// batch of documents, send events (a cancellation and correction letters among them),
// query a key, void a range of numbers, administer the NFC-e CSC and ask the national
// distribution for documents.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dfe/layout/codes_events.h"
#include "dfe/zovidfe.h"
#include "nfe/carta_correcao.h"
#include "nfe/configuracoes_nfe.h"
#include "nfe/evento_nfe.h"
#include "nfe/inut_nfe.h"
#include "nfe/model/nfe_codes.h"
#include "nfe/model/nfe_services.h"
#include "nfe/model/nfe_tree.h"
#include "nfe/notas_fiscais.h"
#include "util/currency.h"
#include "util/datetime.h"

class TWebServices;
class TZOViDFeDANFeReport;

class TZOViNFe : public TZOViDFe {
 public:
  // Made through TZOViDFe::Criar<TZOViNFe>(facade), which builds the settings afterwards.
  explicit TZOViNFe(std::unique_ptr<IDFeSSL> ssl);
  // Unlinks the report, so neither side keeps a dangling link.
  ~TZOViNFe() override;

  TConfiguracoesNFe& Configuracoes() const { return static_cast<TConfiguracoesNFe&>(TZOViDFe::Configuracoes()); }
  TNotasFiscais& NotasFiscais() { return notasFiscais_; }
  const TNotasFiscais& NotasFiscais() const { return notasFiscais_; }

  // The linked report (not owned); linking one unlinks the previous one and links the
  // report back to this component.
  TZOViDFeDANFeReport* DANFE() const { return danfe_; }
  void SetDANFE(TZOViDFeDANFeReport* value);

  // The SEFAZ clients, made on first use (their settings exist by then).
  TWebServices& WebServices();
  // The batch of events EnviarEvento sends.
  nfe::TEventoNFe& EventoNFe() { return eventoNFe_; }
  // The correction letters EnviarCartaCorrecao sends.
  TCartaCorrecao& CartaCorrecao() { return cartaCorrecao_; }
  // A voiding request offered to hosts and reports; the component's voiding does not use it.
  nfe::TinutNFe& InutNFe() { return inutNFe_; }

  // Signs, validates and sends the documents as batch ALote (at most 50), synchronously
  // or not, compressed or not. True when SEFAZ authorised them; a refusal goes through
  // GerarException, and whatever the host's log handler marks handled ends the send with
  // false. With Imprimir and a linked report, each document authorised (nfe::Authorised) is
  // printed afterwards; a print failure does not change the result: it is logged and
  // kept in UltimoErroImpressao, and the authorised XML was saved before printing.
  bool Enviar(const std::string& ALote, bool Imprimir = true, bool Sincrono = false, bool Zipado = false);
  bool Enviar(std::int64_t ALote, bool Imprimir = true, bool Sincrono = false, bool Zipado = false);
  // What the last Enviar's printing failed with, one line per document; empty when it
  // printed everything it had to.
  const std::string& UltimoErroImpressao() const { return ultimoErroImpressao_; }

  // Sends the event batch (at most 20 events) as batch idLote. Each event gets sequence 1
  // when it has none and the configured environment; with documents loaded, its key, its
  // author's CNPJ and, for a cancellation, the authorisation protocol come from the
  // document of its key (a protocol query runs when that document has none). True when
  // SEFAZ processed the batch; each event's own answer is in its RetInfEvento.
  bool EnviarEvento(std::int64_t idLote);
  // Cancels every loaded document: its protocol is queried, then its cancellation event
  // is sent. True when every cancellation was registered and linked (nfe::EventLinked).
  bool Cancelamento(const std::string& AJustificativa, std::int64_t ALote = 0);
  // Now as the dhEvento of an event about the access key `chave` is written: on the clock
  // of the key's state under the settings' TimeZoneConf (pcn::HoraDoEstado).
  util::DateTime EventTimeFor(const std::string& chave);
  // Queries AChave (the document list is emptied first), or else each loaded document's
  // key; true when every query found the document processed or cancelled.
  bool Consultar(const std::string& AChave = {}, bool AExtrairEventos = false);
  // Sends the correction letters of CartaCorrecao().CCe as batch idLote: the event batch is
  // replaced by copies of them, typed as correction letters, and sent by EnviarEvento.
  bool EnviarCartaCorrecao(std::int64_t idLote);
  // Voids the numbers ANumInicial to ANumFinal of series ASerie of the configured model
  // (see TWebServices::Inutiliza). True when the range was voided; false when the host
  // handled the refusal.
  bool Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno, int ASerie, int ANumInicial,
                  int ANumFinal);
  // Lists, creates or revokes the NFC-e consumer security codes of the CNPJ base
  // ARaizCNPJ; the answer is in WebServices().AdministrarCSCNFCe(). A refusal goes
  // through GerarException; true when the service answered the operation.
  bool AdministrarCSC(const std::string& ARaizCNPJ, pcn::TpcnIndOperacao AIndOP, int AIdCSC,
                      const std::string& ACodigoCSC);
  // Asks the national distribution for the documents of ACNPJCPF: after AultNSU, the one
  // of ANSU or the one of AchNFe (the first given of ANSU and AchNFe wins over AultNSU).
  // The received documents are in WebServices().DistribuicaoDFe(). A refusal goes through
  // GerarException; true when the service answered (with documents or without).
  bool DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU, const std::string& ANSU,
                       const std::string& AchNFe);
  bool DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU);
  bool DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& ANSU);
  bool DistribuicaoDFePorChaveNFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AchNFe);

  pcn::TStatusZOViNFe Status() const { return status_; }
  // A new value is stored and announced through OnStatusChange.
  void SetStatus(pcn::TStatusZOViNFe stNewStatus);

  // Status-code classes of SEFAZ answers (nfe/sefaz_status.h): confirmed and processed
  // are nfe::Processed, cancelled is nfe::CancellationConfirmed.
  static bool CstatConfirmada(int AValue);
  static bool CstatProcessado(int AValue);
  static bool CstatCancelada(int AValue);
  // Whether a document goes through the authorisation layout (else the old reception one).
  static bool EhAutorizacao(pcn::TpcnVersaoDF AVersao, pcn::TpcnModeloDF AModelo, int AUFCodigo);

  // The schema of a message text, by its markers.
  static pcn::TSchemaNFe IdentificaSchema(const std::string& AXML);
  // The schema file of a service's request (best version not above VersaoServico); empty
  // when the service has no schema or none is found.
  std::string GerarNomeArqSchema(pcn::TLayOut ALayOut, double VersaoServico);
  // The schema file of an event's details, e.g. <schemas>/e110111_v1.00.xsd; empty for
  // version 0.
  std::string GerarNomeArqSchemaEvento(pcn::TSchemaNFe ASchemaEventoNFe, double VersaoServico);

  // The address table's section for state `uf`: "SVC-AN" or "SVC-RS" when the settings'
  // emission type is that virtual SEFAZ, else `uf` itself.
  std::string SecaoDoEstado(const std::string& uf);
  // Address, version, WSDL name and SOAP action of a service for the configured state,
  // environment and layout version; the virtual SEFAZ of the emission type (SVC-AN,
  // SVC-RS) takes the state's place.
  using TZOViDFe::LerServicoDeParams;
  void LerServicoDeParams(pcn::TLayOut LayOutServico, double& Versao, std::string& URL, std::string& Servico,
                          std::string& SoapAction);
  // The version of a service for the configured state (never the virtual SEFAZ), "4.00".
  using TZOViDFe::LerVersaoDeParams;
  std::string LerVersaoDeParams(pcn::TLayOut LayOutServico);

  // The 36-digit contingency key printed on the DANFE; raises EZOViNFeException when the
  // document's data do not make 35 digits.
  std::string GerarChaveContingencia(const pcn::TNFe& FNFe);

  // NFC-e QR code and consult URL. The QR code needs the CSC and its identifier from the
  // settings: without them it raises EZOViNFeException "CSC/IdCSC não configurado".
  // Raises EZOViNFeException "CSC/IdCSC não configurado" when the settings lack the CSC or
  // a non-zero identifier.
  void VerificarCSC() const;
  static pcn::TpcnVersaoQrCode AjustarVersaoQRCode(pcn::TpcnVersaoQrCode AVersaoQRCode, pcn::TpcnVersaoDF AVersaoXML);
  std::string GetURLConsultaNFCe(int CUF, pcn::TpcnTipoAmbiente TipoAmbiente, double Versao);
  std::string GetURLQRCode(int CUF, pcn::TpcnTipoAmbiente TipoAmbiente, const std::string& AChaveNFe,
                           const std::string& Destinatario, util::DateTime DataHoraEmissao, util::Currency ValorTotalNF,
                           util::Currency ValorTotalICMS, const std::string& DigestValue, double Versao);

  // Event and voiding prints of the linked report, with no document.
  void ImprimirEvento();
  void ImprimirEventoPDF();
  void ImprimirInutilizacao();
  void ImprimirInutilizacaoPDF();

  // Status stNFeEmail while the base sends, stIdle afterwards (also on failure).
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const std::vector<std::string>* sMensagem = nullptr, const std::vector<std::string>* sCC = nullptr,
                   const std::vector<std::string>* Anexos = nullptr, const std::string* StreamNFe = nullptr,
                   const std::string& NomeArq = {}, const std::vector<std::string>* sReplyTo = nullptr,
                   const std::vector<std::string>* sBCC = nullptr) override;

  // The event batch's request (generated first when it has none yet) into AStream; true.
  bool GravarStream(std::string& AStream);
  // Mails the event batch: its request as "<first event's Id digits>-procEventoNFe.xml",
  // the event's PDF printed by the linked report and the files in Anexos.
  void EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                         const std::vector<std::string>* sMensagem = nullptr,
                         const std::vector<std::string>* sCC = nullptr,
                         const std::vector<std::string>* Anexos = nullptr,
                         const std::vector<std::string>* sReplyTo = nullptr);

  std::string ObterNomeSchemaServico(const std::string& NomeServico) override;
  // "NFCe" for an NFC-e component, "NFe" otherwise.
  std::string GetNomeModeloDFe() override;
  std::string GetNameSpaceURI() override;

 protected:
  std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override;

 private:
  // The report; without one GerarException("Componente DANFE não associado.") and null
  // when the host handled it.
  TZOViDFeDANFeReport* ReportLigado();
  // False, after GerarException with `nenhum` or with `excedido` followed by the count,
  // for an empty batch or one of more than `maximo` items.
  bool QuantidadeAceita(int quantidade, int maximo, const std::string& nenhum, const std::string& excedido);
  // Prints the documents authorised by the last send, keeping what fails.
  void ImprimirAutorizadas();

  TNotasFiscais notasFiscais_;
  TCartaCorrecao cartaCorrecao_;
  nfe::TEventoNFe eventoNFe_;
  nfe::TinutNFe inutNFe_;
  std::unique_ptr<TWebServices> webServices_;
  std::string ultimoErroImpressao_;
  TZOViDFeDANFeReport* danfe_ = nullptr;
  pcn::TStatusZOViNFe status_ = pcn::TStatusZOViNFe::stIdle;
};
