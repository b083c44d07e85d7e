#pragma once
// Reader of the tax service's event texts: the answer to an event batch (retEnvEvento), a
// single answer (retEvento) and a registered event (procEventoNFe: the signed event and its
// answer), each element read where the schema puts it; the event is read also from a batch
// of events sent (envEvento). The caller puts the text into Leitor and calls LerXml.
#include <cstdint>
#include <string>

#include "dfe/layout/codes_identification.h"
#include "dfe/layout/leitor.h"
#include "dfe/layout/signature.h"
#include "nfe/inf_evento.h"
#include "nfe/ret_inf_evento.h"

namespace nfe {

class TRetEventoNFe {
 public:
  // Its reader reads each element where the schema puts it (pcn::TLeitor::DirectChildrenOnly).
  TRetEventoNFe();

  // Fills the event and its signature when the text holds an evento, then the answer header
  // and one retEvento entry per answered event. Never raises: false when the text holds
  // neither an event nor an answer, or when a field could not be read (the fields read
  // before it keep their values). Reading again appends further entries.
  bool LerXml();

  std::int64_t idLote = 0;
  pcn::TLeitor Leitor;
  std::string versao;
  pcn::TpcnTipoAmbiente tpAmb{};
  std::string verAplic;
  int cOrgao = 0;
  int cStat = 0;
  std::string xMotivo;
  TInfEvento InfEvento;
  pcn::TSignature signature;
  TRetInfEventoCollection retEvento;
  std::string XML;      // the text the caller read, kept by the caller
  std::string failure;  // why the last read gave false (ReadWithoutRaising)

 private:
  bool LerEvento();
  void LerDetalhes();
  bool LerLote();
  bool LerRespostaAvulsa();
  void LerCabecalho();
  void LerRespostaDoEvento(TRetInfEvento& resposta);
};

}  // namespace nfe
