#include "nfe/nfe_web_services.h"

#include "nfe/handled_failure.h"
#include "nfe/nfe_component.h"
#include "nfe/nfe_consulta.h"
#include "nfe/nfe_envio_evento.h"
#include "nfe/nfe_recepcao.h"
#include "nfe/nfe_recibo.h"
#include "nfe/nfe_ret_recepcao.h"
#include "nfe/nfe_status_servico.h"

namespace {

constexpr int kReciboGerado = 103;

}  // namespace

TWebServices::TWebServices(TZOViNFe& AOwner)
    : zoviNFe_(AOwner),
      statusServico_(std::make_unique<TNFeStatusServico>(AOwner)),
      enviar_(std::make_unique<TNFeRecepcao>(AOwner, AOwner.NotasFiscais())),
      retorno_(std::make_unique<TNFeRetRecepcao>(AOwner, AOwner.NotasFiscais())),
      recibo_(std::make_unique<TNFeRecibo>(AOwner, AOwner.NotasFiscais())),
      consulta_(std::make_unique<TNFeConsulta>(AOwner, AOwner.NotasFiscais())),
      envEvento_(std::make_unique<TNFeEnvEvento>(AOwner, AOwner.EventoNFe())) {}

TWebServices::~TWebServices() = default;

bool TWebServices::Envia(std::int64_t ALote, bool ASincrono, bool AZipado) {
  return Envia(std::to_string(ALote), ASincrono, AZipado);
}

bool TWebServices::Envia(const std::string& ALote, bool ASincrono, bool AZipado) {
  enviar_->Clear();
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
  const bool porRecibo = enviar_->cStat() == kReciboGerado && !enviar_->Recibo().empty();
  if (!aceito && !porRecibo) {
    zoviNFe_.GerarException(enviar_->Msg());
    return false;
  }
  if (enviar_->Sincrono() && !porRecibo) return true;

  retorno_->SetRecibo(enviar_->Recibo());
  const bool processado = retorno_->Executar();
  if (retorno_->NFeRetorno().ProtDFe.Count() > 0)
    enviar_->TakeReceiptResult(retorno_->cStat(), retorno_->xMotivo(), retorno_->Protocolo());
  if (!processado) {
    zoviNFe_.GerarException(retorno_->Msg());
    return false;
  }
  return true;
}
