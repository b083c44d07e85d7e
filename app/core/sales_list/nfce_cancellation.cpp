#include "app/core/sales_list/nfce_cancellation.h"

#include <exception>
#include <stdexcept>

#include "app/core/nfce/nfce_issuer.h"
#include "app/core/sales_list/authorised_xml.h"
#include "nfe/nfe_component.h"
#include "nfe/nfe_consulta.h"
#include "nfe/nfe_envio_evento.h"
#include "nfe/nfe_web_services.h"
#include "nfe/sefaz_status.h"

namespace app {

namespace {

constexpr const char* kJustificativa = "Cancelamento de NFCE";

// Whether SEFAZ holds the NFC-e of `chave` cancelled; false also when it cannot be asked.
bool CanceladaNaSefaz(TZOViNFe& componente, const std::string& chave) {
  try {
    componente.Consultar(chave);
  } catch (const std::exception&) {
    return false;
  }
  return nfe::Cancelled(componente.WebServices().Consulta().cStat());
}

}  // namespace

NfceCancellation CancelarNFCe(ZOViNfceIssuer& nfce, const std::string& chave, int nota, util::DateTime emissao) {
  nfce.LerConfiguracaoNFCe();
  TZOViNFe& componente = nfce.ZOViNFe1();
  TNotasFiscais& notas = componente.NotasFiscais();
  notas.Clear();
  const std::string arquivo = ArquivoNFCeAutorizada(componente, chave, emissao);
  if (!notas.LoadFromFile(arquivo, false)) throw std::runtime_error("Nenhuma NFC-e no arquivo " + arquivo);

  nfe::TEventoNFe& eventos = componente.EventoNFe();
  eventos.Evento.Clear();
  eventos.idLote = nota;
  nfe::TInfEvento& evento = eventos.Evento.New().InfEvento;
  evento.dhEvento = componente.EventTimeFor(chave);
  evento.tpEvento = pcn::TpcnTpEvento::teCancelamento;
  evento.detEvento.xJust = kJustificativa;
  TNFeEnvEvento& envio = componente.WebServices().EnvEvento();
  envio.Clear();

  NfceCancellation resultado;
  try {
    componente.EnviarEvento(nota);
  } catch (const std::exception& e) {
    resultado.motivo = e.what();
  }
  const nfe::TRetInfEventoCollection& respostas = envio.EventoRetorno().retEvento;
  if (respostas.Count() > 0 && nfe::EventRegistered(respostas[0].RetInfEvento.cStat)) {
    resultado.answer = CancellationAnswer::Registered;
    return resultado;
  }
  const bool respondido = respostas.Count() > 0 && resultado.motivo.empty();
  if (respondido) resultado.motivo = respostas[0].RetInfEvento.xMotivo;
  if (CanceladaNaSefaz(componente, chave)) {
    resultado.answer = CancellationAnswer::AlreadyCancelled;
  } else {
    resultado.answer = respondido ? CancellationAnswer::Refused : CancellationAnswer::Failed;
  }
  return resultado;
}

}  // namespace app
