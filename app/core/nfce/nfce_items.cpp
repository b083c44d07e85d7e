/*
 * Turns the item rows of one sale into det entries of the NFC-e tree, with product data, discount
 * share and tax groups. GerarItensNFCe loads the natureza table into a map, runs one joined item
 * query, then handles each row of positive quantity in a single pass. Within a row the order
 * matters: the CFOP that DecidirSituacao picks is the key into that map, and vProd must be set
 * before CalcularContribuicao takes it as the base for PIS and COFINS. Discount shares are rounded
 * row by row and summed, and the difference is settled after the loop.
 */
#include "app/core/nfce/nfce_items.h"

#include <exception>
#include <map>
#include <stdexcept>

#include "app/core/common/vorn_utils.h"
#include "app/core/sale/sale_items.h"
#include "util/number_format.h"
#include "util/strings.h"

namespace app {

namespace {

// The left joins keep an item whose product has no packaging, NCM, IBPT or benefit row; those
// columns are then null. b.ncm_id is selected as BENEFICIO just to show whether a benefit row
// matched. The ORDER BY fixes the order in which items are numbered.
constexpr const char* kItens =
    "SELECT i.pro_id, i.icu_qtd_produto, i.icu_vlr_produto, (i.icu_qtd_produto * i.icu_vlr_produto) AS total_produto, "
    "i.icu_base_icms, i.icu_per_icms, i.icu_vlr_icms, p.pro_descricao, p.pro_cod_barras, p.pro_cest, "
    "p.pro_tipo_substituido, p.pro_tipo_importado, p.pro_cst_pis, p.pro_cst_cofins, p.pro_per_pis, p.pro_per_cofins, "
    "e.emb_unidade, n.ncm_codigo, t.ibpt_nacional, t.ibpt_importado, b.ncm_id AS beneficio, b.cbe_00, b.cbe_10, "
    "b.cbe_20, b.cbe_30, b.cbe_40, b.cbe_41, b.cbe_50, b.cbe_51, b.cbe_60, b.cbe_70, b.cbe_90 "
    "FROM item_nfce i JOIN produto p ON p.pro_id = i.pro_id "
    "LEFT JOIN embalagem e ON e.emb_id = p.emb_id LEFT JOIN ncm n ON n.ncm_id = p.ncm_id "
    "LEFT JOIN ibpt t ON t.ibpt_ncm = n.ncm_codigo LEFT JOIN codigo_beneficio b ON b.ncm_id = p.ncm_id "
    "WHERE i.cup_id = ? ORDER BY i.icu_id";

// The benefit columns of CODIGO_BENEFICIO, by the situation's last two characters.
constexpr const char* kBeneficios[] = {"00", "10", "20", "30", "40", "41", "50", "51", "60", "70", "90"};

// CST of PIS and COFINS that suspend or exempt them.
bool SemContribuicao(const std::string& cst) { return cst == "06" || cst == "07" || cst == "08" || cst == "09"; }

struct Natureza {
  std::string cstPis;
  std::string cstCofins;
};
using Naturezas = std::map<std::string, Natureza>;  // by NAT_CFOP, the first row of each

Naturezas LerNaturezas(db::Transaction& leitura) {
  Naturezas naturezas;
  const db::ResultSet rows =
      leitura.Execute("SELECT nat_cfop, nat_cst_pis, nat_cst_cofins FROM natureza ORDER BY nat_id");
  // emplace does nothing when the key is already there, so with rows in nat_id order the lowest
  // nat_id wins for a repeated NAT_CFOP.
  for (std::size_t i = 0; i < rows.RowCount(); ++i)
    naturezas.emplace(rows(i, "NAT_CFOP").AsString(),
                      Natureza{rows(i, "NAT_CST_PIS").AsString(), rows(i, "NAT_CST_COFINS").AsString()});
  return naturezas;
}

// One contribution (PIS or COFINS) as the item gets it.
struct Contribuicao {
  std::string cst;  // the CST text chosen: the product's, the nature's or "01"
  util::Currency base, aliquota, valor;
};

// verificar_PisCofins and the group's values: the CST of the product, else of the nature
// of the CFOP, else "01"; the rate of the product when above zero, else the company's;
// base and value only when the nature exists, neither CST suspends or exempts, the
// company is not in the Simples Nacional and some rate is above zero.
Contribuicao CalcularContribuicao(const std::string& cstProduto, const std::string* cstNatureza, double perProduto,
                                  double perEmpresa, int regime, util::Currency vProd) {
  Contribuicao c;
  const std::string produto = util::Trim(cstProduto);
  // A missing nature and one with a blank CST both give an empty text here, but only the missing
  // one, a null pointer, rules out the calculation below.
  const std::string natureza = cstNatureza ? util::Trim(*cstNatureza) : std::string();
  c.cst = !produto.empty() ? produto : !natureza.empty() ? natureza : "01";
  // The nature's CST counts even when the product's was chosen: product "01" with nature "07"
  // keeps CST "01" but gets no base, rate or value.
  const bool incide = cstNatureza != nullptr && !SemContribuicao(natureza) && !SemContribuicao(produto) &&
                      regime != 1 && (perEmpresa > 0 || perProduto > 0);
  if (!incide) return c;
  c.aliquota = util::Currency::FromDouble(perProduto > 0 ? perProduto : perEmpresa);
  c.base = vProd;
  // For example, a vProd of 200.00 with product rate 0 and company rate 1.65 gives 200.00 * 1.65 /
  // 100 = 3.30.
  c.valor = util::Currency::FromDouble(arredondar_valor(c.base.ToDouble() * c.aliquota.ToDouble() / 100));
  return c;
}

// The bar code number as text when it has exactly 13 characters, else "SEM GTIN".
std::string GTIN(double codigoBarras) {
  // Only the length is tested: a text of 8, 12 or 14 characters gives the same "SEM GTIN" as an
  // empty one.
  const std::string texto = util::DoubleToText(codigoBarras, 15);
  return texto.size() == 13 ? texto : "SEM GTIN";
}

}  // namespace

// Any regime other than 1 takes the CST branch. Only the field of the branch taken is set, and the
// other keeps its default, so callers must look at `simples` before reading cst or csosn. Regime
// 3, no substitution and segment 0 give "000", cst00 and CFOP 5101.
NfceSituation DecidirSituacao(int regime, bool substituido, int segmentacao) {
  NfceSituation s;
  s.simples = regime == 1;
  s.cfop = substituido ? "5405" : "5102";
  if (s.simples) {
    s.situacao = substituido ? "500" : "102";
    s.csosn = substituido ? pcn::TpcnCSOSNIcms::csosn500 : pcn::TpcnCSOSNIcms::csosn102;
  } else {
    s.situacao = substituido ? "060" : "000";
    s.cst = substituido ? pcn::TpcnCSTIcms::cst60 : pcn::TpcnCSTIcms::cst00;
  }
  // Runs after the CFOP is chosen and touches 5102 alone; a substituted item stays at 5405 in
  // every segment.
  if (segmentacao == 0 && s.cfop == "5102") s.cfop = "5101";
  return s;
}

void GerarItensNFCe(db::Transaction& leitura, int cupId, const NfceTaxSettings& empresa, util::Currency desconto,
                    util::Currency total, pcn::TNFe& nfe) {
  try {
    const Naturezas naturezas = LerNaturezas(leitura);
    const db::ResultSet rows = leitura.Execute(kItens, {cupId});
    // `total` is already net of the discount, so d + t is the goods value: a discount of 10 and a
    // total of 90 give r = 0.1, and a row worth 30 gets 3.
    const double d = desconto.ToDouble();
    const double t = total.ToDouble();
    // The discount share: the whole discount for a sale of one row, else the item's
    // part of the goods before the discount (none when there is nothing to share).
    const double r = d + t == 0 ? 0 : d / (d + t);
    util::Currency descontos;
    // Points into nfe.Det while more items are appended, so it relies on New() leaving earlier
    // elements where they are.
    pcn::TDetCollectionItem* maior = nullptr;
    for (std::size_t i = 0; i < rows.RowCount(); ++i) {
      const auto campo = [&](const char* nome) -> const db::Value& { return rows(i, nome); };
      const double quantidade = campo("ICU_QTD_PRODUTO").AsDouble();
      if (quantidade <= 0) continue;
      const double totalProduto = campo("TOTAL_PRODUTO").AsDouble();
      const NfceSituation situacao =
          DecidirSituacao(empresa.regime, campo("PRO_TIPO_SUBSTITUIDO").AsFlag(), empresa.segmentacao);

      pcn::TDetCollectionItem& det = nfe.Det.New();
      pcn::TProd& prod = det.Prod;
      // Taken from the collection's count and not from the row index, so skipped rows leave no gap
      // in the numbering.
      prod.nItem = nfe.Det.Count();
      prod.cProd = campo("PRO_ID").AsString();
      prod.xProd = campo("PRO_DESCRICAO").AsString();
      prod.cEAN = GTIN(campo("PRO_COD_BARRAS").AsDouble());
      prod.cEANTrib = prod.cEAN;
      prod.NCM = campo("NCM_CODIGO").AsString();
      prod.CFOP = situacao.cfop;
      prod.uCom = campo("EMB_UNIDADE").AsString();
      prod.uTrib = prod.uCom;
      prod.qCom = campo("ICU_QTD_PRODUTO").AsCurrency();
      prod.qTrib = prod.qCom;
      prod.vUnCom = campo("ICU_VLR_PRODUTO").AsDouble();
      prod.vUnTrib = prod.vUnCom;
      prod.vProd = LineTotal(prod.qCom, campo("ICU_VLR_PRODUTO").AsCurrency());
      prod.CEST = campo("PRO_CEST").AsString();
      prod.IndTot = pcn::TpcnIndicadorTotal::itSomaTotalNFe;

      // A single row takes the discount as it stands, with no ratio to round. Otherwise the sign
      // is tested with the truncated ratio, while the share itself uses the full one.
      if (rows.RowCount() < 2) {
        prod.vDesc = desconto;
      } else if (arredondar_valor(totalProduto * truncar_valor(r)) >= 0) {
        prod.vDesc = util::Currency::FromDouble(arredondar_valor(totalProduto * r));
      }
      descontos += prod.vDesc;
      // The strict comparison keeps the first of several items with equal vProd.
      if (maior == nullptr || prod.vProd > maior->Prod.vProd) maior = &det;

      if (!campo("BENEFICIO").IsNull()) {
        // "060" gives "60" and so CBE_60; "102" gives "02", which is not in kBeneficios, so cBenef
        // is left alone. The list also keeps campo from being asked for a column the query does
        // not select.
        const std::string coluna = situacao.situacao.substr(1, 2);
        for (const char* beneficio : kBeneficios)
          if (coluna == beneficio) prod.cBenef = campo(("CBE_" + coluna).c_str()).AsString();
      }

      pcn::TImposto& imposto = det.Imposto;
      const double aliquota =
          campo("PRO_TIPO_IMPORTADO").AsFlag() ? campo("IBPT_IMPORTADO").AsDouble() : campo("IBPT_NACIONAL").AsDouble();
      // Quantity 2 at 10.00 with a rate of 13.45 gives 20 * 13.45 / 100 = 2.69.
      imposto.vTotTrib = util::Currency::FromDouble(arredondar_valor(quantidade * prod.vUnCom * aliquota / 100));

      pcn::TICMS& icms = imposto.ICMS;
      icms.orig = pcn::TpcnOrigemMercadoria::oeNacional;
      icms.modBC = pcn::TpcnDeterminacaoBaseIcms::dbiValorOperacao;
      // Base, rate and value of ICMS are copied from the item row as the sale stored them; nothing
      // is recalculated here.
      icms.vBC = campo("ICU_BASE_ICMS").AsCurrency();
      icms.pICMS = campo("ICU_PER_ICMS").AsCurrency();
      icms.vICMS = campo("ICU_VLR_ICMS").AsCurrency();
      icms.modBCST = pcn::TpcnDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
      if (situacao.simples)
        icms.CSOSN = situacao.csosn;
      else
        icms.CST = situacao.cst;

      // The lookup uses the final CFOP, so with segment 0 an item without substitution needs a
      // natureza row for 5101, not 5102, to get PIS and COFINS values.
      const auto natureza = naturezas.find(prod.CFOP);
      const bool temNatureza = natureza != naturezas.end();
      const Contribuicao pis =
          CalcularContribuicao(campo("PRO_CST_PIS").AsString(), temNatureza ? &natureza->second.cstPis : nullptr,
                               campo("PRO_PER_PIS").AsDouble(), empresa.perPis, empresa.regime, prod.vProd);
      bool ok = false;
      imposto.PIS.CST = pcn::TextoParaCstPis(ok, pis.cst);
      imposto.PIS.vBC = pis.base;
      imposto.PIS.pPIS = pis.aliquota;
      imposto.PIS.vPIS = pis.valor;
      const Contribuicao cofins =
          CalcularContribuicao(campo("PRO_CST_COFINS").AsString(), temNatureza ? &natureza->second.cstCofins : nullptr,
                               campo("PRO_PER_COFINS").AsDouble(), empresa.perCofins, empresa.regime, prod.vProd);
      imposto.COFINS.CST = pcn::TextoParaCstCofins(ok, cofins.cst);
      imposto.COFINS.vBC = cofins.base;
      imposto.COFINS.pCOFINS = cofins.aliquota;
      imposto.COFINS.vCOFINS = cofins.valor;
    }
    // With a discount of 1.00 over three items of 10.00, each share rounds from 0.333 to 0.33, the
    // sum is 0.99, and the first item ends with 0.34. `maior` is null when no row had a positive
    // quantity.
    if (maior != nullptr) maior->Prod.vDesc += desconto - descontos;
  } catch (const std::exception& e) {
    // Items appended before the failure remain in `nfe`, so the caller must not go on with that
    // tree.
    throw std::runtime_error(std::string("Falha na Tag PRODUTOS - ") + e.what());
  }
}

}  // namespace app
