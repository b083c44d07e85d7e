/*
 * Implements the parts of the component that need no SEFAZ call of their own: making the settings
 * and service clients, linking the report, announcing status changes, and printing or mailing
 * events. The prints go through ReportLigado, which raises when no report is linked and gives null
 * if the host handled that, so callers test the pointer. EnviarEmailEvento joins the pieces: it
 * takes the request from GravarStream, has the report print the PDF, and passes both to
 * EnviarEmail. EnviarEmail moves the shared status to stNFeEmail and back to stIdle around the
 * base's send.
 */
#include "nfe/nfe_component.h"

#include "nfe/dfe_report.h"
#include "nfe/model/nfe_writer.h"
#include "nfe/nfe_web_services.h"
#include "nfe/sefaz_status.h"
#include "util/plain_text.h"

// The document list receives the component while it is still under construction: members declared
// after notasFiscais_, danfe_ and status_ among them, are not initialised yet at that point.
TZOViNFe::TZOViNFe(std::unique_ptr<IDFeSSL> ssl) : TZOViDFe(std::move(ssl)), notasFiscais_(*this) {}

TZOViNFe::~TZOViNFe() { SetDANFE(nullptr); }

TWebServices& TZOViNFe::WebServices() {
  if (!webServices_) webServices_ = std::make_unique<TWebServices>(*this);
  return *webServices_;
}

std::unique_ptr<TConfiguracoes> TZOViNFe::CriarConfiguracoes() { return TConfiguracoesNFe::Criar(this); }

std::string TZOViNFe::GetNomeModeloDFe() { return pcn::PrefixoDoModeloDF(Configuracoes().Geral().ModeloDF()); }

std::string TZOViNFe::GetNameSpaceURI() { return std::string(pcn::kNamespaceNFe); }

// Keeps the link symmetric: a component's danfe_ and that report's zoviNFe_ point at each other or
// are both null. If report R is linked to component A and B links R, A's danfe_ becomes null
// before R points to B.
void TZOViNFe::SetDANFE(TZOViDFeDANFeReport* value) {
  if (value == danfe_) return;
  if (danfe_ != nullptr) danfe_->zoviNFe_ = nullptr;
  danfe_ = nullptr;
  if (value == nullptr) return;
  if (value->zoviNFe_ != nullptr) value->zoviNFe_->danfe_ = nullptr;
  value->zoviNFe_ = this;
  danfe_ = value;
}

void TZOViNFe::SetStatus(pcn::TStatusZOViNFe stNewStatus) {
  if (stNewStatus == status_) return;
  // Stored before the handler runs, so a handler that reads Status() sees the new value.
  status_ = stNewStatus;
  if (OnStatusChange) OnStatusChange();
}

bool TZOViNFe::CstatConfirmada(int AValue) { return nfe::Processed(AValue); }

bool TZOViNFe::CstatProcessado(int AValue) { return nfe::Processed(AValue); }

bool TZOViNFe::CstatCancelada(int AValue) { return nfe::CancellationConfirmed(AValue); }

// Under 3.10 the single exception is an NFC-e with state code 13: that pair gives false, while an
// NF-e with code 13 gives true. Versions 2.00 and 3.00 give false for every model and state.
bool TZOViNFe::EhAutorizacao(pcn::TpcnVersaoDF AVersao, pcn::TpcnModeloDF AModelo, int AUFCodigo) {
  switch (AVersao) {
    case pcn::TpcnVersaoDF::ve310: return AModelo != pcn::TpcnModeloDF::moNFCe || AUFCodigo != 13;
    case pcn::TpcnVersaoDF::ve400: return true;
    case pcn::TpcnVersaoDF::ve200:
    case pcn::TpcnVersaoDF::ve300: break;
  }
  return false;
}

TZOViDFeDANFeReport* TZOViNFe::ReportLigado() {
  if (danfe_ == nullptr) GerarException("Componente DANFE não associado.");
  return danfe_;
}

void TZOViNFe::ImprimirEvento() {
  if (TZOViDFeDANFeReport* report = ReportLigado()) report->ImprimirEVENTO(nullptr);
}

void TZOViNFe::ImprimirEventoPDF() {
  if (TZOViDFeDANFeReport* report = ReportLigado()) report->ImprimirEVENTOPDF(nullptr);
}

void TZOViNFe::ImprimirInutilizacao() {
  if (TZOViDFeDANFeReport* report = ReportLigado()) report->ImprimirINUTILIZACAO(nullptr);
}

void TZOViNFe::ImprimirInutilizacaoPDF() {
  if (TZOViDFeDANFeReport* report = ReportLigado()) report->ImprimirINUTILIZACAOPDF(nullptr);
}

void TZOViNFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                           const std::vector<std::string>* sMensagem, const std::vector<std::string>* sCC,
                           const std::vector<std::string>* Anexos, const std::string* StreamNFe,
                           const std::string& NomeArq, const std::vector<std::string>* sReplyTo,
                           const std::vector<std::string>* sBCC) {
  SetStatus(pcn::TStatusZOViNFe::stNFeEmail);
  try {
    TZOViDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFe, NomeArq, sReplyTo, sBCC);
  } catch (...) {
    // The status returns to stIdle, not to what it was before the call, and the failure still
    // reaches the caller.
    SetStatus(pcn::TStatusZOViNFe::stIdle);
    throw;
  }
  SetStatus(pcn::TStatusZOViNFe::stIdle);
}

bool TZOViNFe::GravarStream(std::string& AStream) {
  // A request text already generated is returned as it stands.
  if (eventoNFe_.Gerador.ArquivoFormatoXML.empty()) eventoNFe_.GerarXML();
  AStream = eventoNFe_.Gerador.ArquivoFormatoXML;
  return true;
}

void TZOViNFe::EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                                 const std::vector<std::string>* sMensagem, const std::vector<std::string>* sCC,
                                 const std::vector<std::string>* Anexos, const std::vector<std::string>* sReplyTo) {
  // The attachment is named after the first event: without one there is nothing to mail.
  if (eventoNFe_.Evento.Count() == 0) {
    GerarException("ERRO: Nenhum Evento adicionado ao Lote");
    return;
  }
  // A copy, because the caller's list is const and the PDF's path is appended to it.
  std::vector<std::string> anexos = Anexos != nullptr ? *Anexos : std::vector<std::string>();
  std::string evento;
  GravarStream(evento);
  // Must come before ArquivoPDF is read. When the host handles a missing report, nothing is
  // printed and the mail leaves without the PDF.
  ImprimirEventoPDF();
  if (danfe_ != nullptr) anexos.push_back(danfe_->ArquivoPDF());
  EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &evento,
              util::SomenteDigitos(eventoNFe_.Evento[0].InfEvento.id) + "-procEventoNFe.xml", sReplyTo, nullptr);
}
