#pragma once
// The items of a sale's NFC-e and their taxes: one det item per item row of positive
// quantity (returned items are not written), with its product data, the CFOP and ICMS
// situation the company's regime and segment and the product's tax substitution decide,
// the tax-benefit code, the approximate tax burden of the IBPT table, its share of the
// sale's discount and its PIS and COFINS groups.
#include <string>

#include "app/db/db_connection.h"
#include "nfe/model/codes_taxes.h"
#include "nfe/model/nfe_tree.h"
#include "util/currency.h"

namespace app {

// The company row's settings the items depend on.
struct NfceTaxSettings {
  int regime = 0;        // REGIME_TRIBUTARIO: 1 Simples Nacional
  int segmentacao = 0;   // TIPO_SEGMENTACAO: 0 turns CFOP 5102 into 5101
  double perPis = 0;     // PER_PIS
  double perCofins = 0;  // PER_COFINS
};

// CFOP and ICMS situation of an item: the situation's three-character code (the benefit
// code is looked up with it) and the CST or CSOSN set in the ICMS group.
struct NfceSituation {
  std::string cfop;
  std::string situacao;  // "000", "060", "102" or "500"
  bool simples = false;  // CSOSN (Simples Nacional) rather than CST
  pcn::TpcnCSTIcms cst = pcn::TpcnCSTIcms::cst00;
  pcn::TpcnCSOSNIcms csosn = pcn::TpcnCSOSNIcms::csosn102;
};
NfceSituation DecidirSituacao(int regime, bool substituido, int segmentacao);

// Appends the det items of sale `cupId` to `nfe`, reading in `leitura`. `desconto` is the
// sale's total discount and `total` the sale's total after it; the items' discount shares
// add up to `desconto` (the cents that rounding leaves over go to the largest item).
// Throws std::runtime_error "Falha na Tag PRODUTOS - " + the cause: no item is left out.
void GerarItensNFCe(db::Transaction& leitura, int cupId, const NfceTaxSettings& empresa, util::Currency desconto,
                    util::Currency total, pcn::TNFe& nfe);

}  // namespace app
