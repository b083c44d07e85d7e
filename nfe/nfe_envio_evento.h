#pragma once
// TNFeEnvEvento: registers the component's batch of events at SEFAZ. Each event is copied
// with the fields its type needs, the envEvento request is written, every event is signed
// on its own, the request and each event's details are checked against their schemas,
// and for every event SEFAZ registered the procEventoNFe (the signed event and its answer)
// is built and saved.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "nfe/evento_nfe.h"
#include "nfe/nfe_web_service.h"
#include "nfe/ret_evento_nfe.h"

class TNFeEnvEvento : public TNFeWebService {
 public:
  TNFeEnvEvento(TZOViNFe& AOwner, nfe::TEventoNFe& AEvento);

  // Empties the answer and makes a fresh answer reader; idLote stays.
  void Clear() override;

  std::int64_t idLote = 0;
  nfe::TEventoNFe& Evento() const { return evento_; }

  int cStat() const { return cStat_; }
  const std::string& xMotivo() const { return xMotivo_; }
  // The first event's before the call, the answer's after it.
  pcn::TpcnTipoAmbiente TpAmb() const { return tpAmb_; }
  const std::string& CNPJ() const { return cnpj_; }
  const std::string& IE() const { return ie_; }
  // The whole answer, with one retEvento entry per event answered.
  const nfe::TRetEventoNFe& EventoRetorno() const { return *eventoRetorno_; }

 protected:
  std::string NomeClasse() const override { return "TNFeEnvEvento"; }
  // The address of the first event's key (model and state, or the virtual SEFAZ); the
  // national environment ("AN") for the types the state does not take.
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  // Writes, signs and checks the request; raises EZOViNFeException when the request or an
  // event's details break their schemas, before anything is sent.
  void DefinirDadosMsg() override;
  // True when the batch was processed (nfe::EventBatchProcessed). Each event takes the
  // answer entry of its own key, type, sequence and environment; a registered one
  // (nfe::EventRegistered) gets its procEventoNFe, saved under the folder of its own type
  // when the settings say so, once it follows the layout's schema. An answer the reader
  // could not read whole, one with two entries for one event, or a registered event whose
  // procEventoNFe breaks the schema gives no event anything: false, with Msg saying so.
  bool TratarResposta() override;
  std::string ObterMsgLog() override;
  std::string ObterPrefixoArquivo() override { return std::to_string(idLote); }

 private:
  // The answer entries (0-based) of the event: its key, type, sequence and environment.
  std::vector<int> EntradasDoEvento(const nfe::TInfEvento& evento) const;
  // The registered event: the request's signed event and the answer's entry for it.
  std::string MontarProcEvento(std::size_t evento, const nfe::TRetInfEvento& resposta) const;
  // Whether the registered event follows the layout's schema; `erro` says why not.
  bool ProcEventoNoLeiaute(const std::string& procEvento, std::string& erro) const;
  void ValidarDetalhes(const std::string& envEvento) const;

  nfe::TEventoNFe& evento_;
  int cStat_ = 0;
  std::string xMotivo_;
  pcn::TpcnTipoAmbiente tpAmb_{};
  std::string cnpj_;
  std::string ie_;
  std::unique_ptr<nfe::TRetEventoNFe> eventoRetorno_;
  // Per event of the batch, in order: the schema of its details and its signed element.
  std::vector<pcn::TSchemaNFe> schemas_;
  std::vector<std::string> eventosAssinados_;
};
