#pragma once
// gerar_NFCe: the NFC-e of a finished sale as a document tree, filled from the sale row,
// its items, the company row and the configuration row, with the payments the buyer
// gave. Any group that cannot be built stops the building with the group's message, so a
// document with missing items or payments is never sent.
#include "app/core/nfce/nfce_sale.h"
#include "app/db/db_connection.h"
#include "dfe/layout/codes_identification.h"
#include "dfe/layout/time_zone.h"
#include "nfe/model/nfe_tree.h"
#include "util/datetime.h"

namespace app {

// The identification the issue gives the document.
struct NfceIdentification {
  int serie = 1;   // vSerieNF
  int numero = 0;  // nNF
  pcn::TpcnTipoAmbiente tpAmb = pcn::TpcnTipoAmbiente::taHomologacao;
  util::DateTime emissao;  // now, on the machine's clock
  // The offsets the document's date-times are written with; dhEmi is `emissao` on the
  // clock of the offset this gives the issuer's state, so it names the moment it was made.
  pcn::TTimeZoneConf fuso;
};

// Fills `nfe` (a new document of the component's list, with its defaults), reading in
// `leitura`. Throws std::runtime_error with the group's message: "Falha na tag IDE - ",
// "Falha na tag EMITENTE - ", "Falha na tag DESTINATARIO - ", "Falha na Tag PRODUTOS - ",
// "Falha na tag TOTAL - ", "Falha na tag FATURA - " or "Falha ao Validar Centavos - ",
// followed by the cause.
void gerar_NFCe(db::Transaction& leitura, const NfceSale& venda, const NfceIdentification& identificacao,
                pcn::TNFe& nfe);

}  // namespace app
