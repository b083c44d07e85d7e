/*
 * Creates the SEFAZ clients over one component and runs the operations that need more than a
 * single call. A send goes through the batch client and, if the answer is a receipt, hands that
 * receipt to the polling client, whose result is copied back. Sending and voiding both turn a
 * failure the host has already handled into false, while other exceptions reach the caller.
 */
#include "nfe/nfe_web_services.h"

#include "dfe/layout/field_checks.h"
#include "nfe/administrar_csc_nfce.h"
#include "nfe/distribuicao_dfe.h"
#include "nfe/handled_failure.h"
#include "nfe/nfe_component.h"
#include "nfe/nfe_consulta.h"
#include "nfe/nfe_consulta_cadastro.h"
#include "nfe/nfe_envio_evento.h"
#include "nfe/nfe_envio_web_service.h"
#include "nfe/nfe_inutilizacao.h"
#include "nfe/nfe_recepcao.h"
#include "nfe/nfe_recibo.h"
#include "nfe/nfe_ret_recepcao.h"
#include "nfe/nfe_status_servico.h"
#include "nfe/sefaz_status.h"
#include "util/plain_text.h"

// The document and event lists are taken from AOwner here, so it must already be able to supply
// them.
TWebServices::TWebServices(TZOViNFe& AOwner)
    : zoviNFe_(AOwner),
      statusServico_(std::make_unique<TNFeStatusServico>(AOwner)),
      enviar_(std::make_unique<TNFeRecepcao>(AOwner, AOwner.NotasFiscais())),
      retorno_(std::make_unique<TNFeRetRecepcao>(AOwner, AOwner.NotasFiscais())),
      recibo_(std::make_unique<TNFeRecibo>(AOwner, AOwner.NotasFiscais())),
      consulta_(std::make_unique<TNFeConsulta>(AOwner, AOwner.NotasFiscais())),
      inutilizacao_(std::make_unique<TNFeInutilizacao>(AOwner)),
      consultaCadastro_(std::make_unique<TNFeConsultaCadastro>(AOwner)),
      envEvento_(std::make_unique<TNFeEnvEvento>(AOwner, AOwner.EventoNFe())),
      administrarCSCNFCe_(std::make_unique<TAdministrarCSCNFCe>(AOwner)),
      distribuicaoDFe_(std::make_unique<TDistribuicaoDFe>(AOwner)),
      envioWebService_(std::make_unique<TNFeEnvioWebService>(AOwner)) {}

// Defined here because unique_ptr needs the complete client types to delete them, and the header
// only forward-declares them.
TWebServices::~TWebServices() = default;

bool TWebServices::Envia(std::int64_t ALote, bool ASincrono, bool AZipado) {
  return Envia(std::to_string(ALote), ASincrono, AZipado);
}

bool TWebServices::Envia(const std::string& ALote, bool ASincrono, bool AZipado) {
  enviar_->Clear();
  // A batch that ends without polling never runs this client, so its earlier answer would
  // otherwise remain visible.
  retorno_->Clear();
  enviar_->SetLote(ALote);
  enviar_->SetSincrono(ASincrono);
  enviar_->SetZipado(AZipado);

  try {
    return EnviaLote();
  } catch (const nfe::HandledFailure&) {
    return false;
  }
}

bool TWebServices::EnviaLote() {
  const bool aceito = enviar_->Executar();
  // Executar returning false is not yet a refusal: a receipt status together with a receipt number
  // still leads to polling.
  const bool porRecibo = nfe::ReceiptGiven(enviar_->cStat()) && !enviar_->Recibo().empty();
  if (!aceito && !porRecibo) {
    // Returns only when the host handled the error, hence the false that follows.
    zoviNFe_.GerarException(enviar_->Msg());
    return false;
  }
  if (enviar_->Sincrono() && !porRecibo) return true;

  retorno_->SetRecibo(enviar_->Recibo());
  const bool processado = retorno_->Executar();
  // Copied before the failure check, so Enviar also shows the outcome when no document was
  // authorised. Without a protocol, Enviar keeps the status of its own answer.
  if (retorno_->NFeRetorno().ProtDFe.Count() > 0)
    enviar_->TakeReceiptResult(retorno_->cStat(), retorno_->xMotivo(), retorno_->Protocolo());
  if (!processado) {
    zoviNFe_.GerarException(retorno_->Msg());
    return false;
  }
  return true;
}

bool TWebServices::Inutiliza(const std::string& ACNPJ, const std::string& AJustificativa, int Ano, int Modelo,
                             int Serie, int NumeroInicial, int NumeroFinal) {
  const std::string digitos = util::SomenteDigitos(ACNPJ);
  // Thrown outside the try and before the client's fields change, so the caller gets it directly
  // and the host cannot turn it into false.
  if (!pcn::CNPJouCPFValido(digitos)) throw EZOViNFeException("CNPJ: " + digitos + ", inválido.");
  TNFeInutilizacao& inutilizacao = *inutilizacao_;
  inutilizacao.CNPJ = digitos;
  inutilizacao.Modelo = Modelo;
  inutilizacao.Serie = Serie;
  inutilizacao.Ano = Ano;
  inutilizacao.NumeroInicial = NumeroInicial;
  inutilizacao.NumeroFinal = NumeroFinal;
  inutilizacao.SetJustificativa(AJustificativa);
  // A justification the host let pass is not there: the error was reported, nothing goes out.
  if (inutilizacao.Justificativa().empty()) return false;
  try {
    if (inutilizacao.Executar()) return true;
    zoviNFe_.GerarException(inutilizacao.Msg());
  } catch (const nfe::HandledFailure&) {
  }
  // Reached when GerarException returns after a refusal or when a handled failure was caught.
  return false;
}
