/*
 * Asks for a receipt's state a single time through the base query and reports whether the batch is
 * finished; one still in process gives false, with no further try.
 */
#include "nfe/nfe_recibo.h"

#include "dfe/layout/layout_state_codes.h"
#include "nfe/sefaz_status.h"

TNFeRecibo::TNFeRecibo(TZOViNFe& AOwner, TNotasFiscais& ANotasFiscais)
    : ReceiptQueryService(AOwner, ANotasFiscais, pcn::TStatusZOViNFe::stNFeRecibo) {}

bool TNFeRecibo::TratarResposta() {
  // Must come first, as cStat() below answers from what it reads.
  LerResposta();
  return nfe::BatchProcessed(cStat());
}

std::string TNFeRecibo::ObterMsgLog() {
  return FormatarLog(
      "Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nRecibo: %s \r\nStatus Código: %s \r\nStatus "
      "Descrição: %s \r\nUF: %s \r\n",
      {versao(), pcn::TipoAmbienteParaTexto(TpAmb()), verAplic(), Recibo(), std::to_string(cStat()), xMotivo(),
       pcn::SiglaDoCodigoUF(cUF())});
}
