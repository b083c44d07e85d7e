// Items of the document: det with its product group prod, the NVE codes and the head of
// the tax group imposto (the ICMS branch or the ISSQN branch, then PIS and COFINS).
#include "dfe/base/numeros_exportacao.h"
#include "dfe/base/validador.h"
#include "nfe/model/document_texts.h"
#include "nfe/model/nfe_writer.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace pcn {
namespace {

using T = TpcnTipoCampo;

// Used both to fill a blank barcode and to recognise that filler in alertaGTIN; the two uses must
// stay equal, or the filler itself would be checked as a barcode.
constexpr std::string_view kSemGTIN = "SEM GTIN";
constexpr std::string_view kDescricaoCEST = "Código Identificador da Substitução Tributária";

}  // namespace

// Builds one det per item, in list order. The nItem attribute comes from prod.nItem and not from
// the loop index, so numbering has to be done before this runs. The steps follow the order of the
// elements inside det.
void TNFeW::GerarDet() {
  const int quantidade = NFe.Det.Count();
  for (int i = 0; i < quantidade; ++i) {
    const TDetCollectionItem& item = NFe.Det[i];
    Gerador.wGrupo("det nItem=\"" + std::to_string(item.Prod.nItem) + "\"", "H01");
    GerarProd(i);
    GerarImposto(i);
    if (item.pDevol > util::Currency()) GerarImpostoDevol(i);
    Gerador.wCampo(T::tcStr, "V01", "infAdProd", 1, 500, 0, item.infAdProd, "Informações adicionais do Produto");
    GerarObsItem(i);
    Gerador.wGrupo("/det");
  }
  // Items beyond the limit are still written: 990 give no alert, 991 give one for the whole
  // document.
  if (quantidade > 990) AlertaMaximo("H02", "nItem", "Numero do item", 990);
}

// The product is taken by non-const reference because blank barcodes are replaced in the document
// itself, not just in the XML. The subgroups DI, detExport and those after nFCI are called at
// their place in prod, so their order matters as much as that of the fields.
void TNFeW::GerarProd(int Index) {
  TProd& prod = NFe.Det[Index].Prod;
  const bool de400 = VersaoAPartirDe(4.00);
  // Unit prices go out with ten decimals from 2.00 on and with four before; vUnCom and vUnTrib
  // share the choice.
  const T tipoValorUnitario = VersaoAPartirDe(2.00) ? T::tcDe10 : T::tcDe4;
  // Empty codes and the "SEM GTIN" filler are skipped. For the rest the text returned by
  // MensagemValidacaoGTIN is passed straight to wAlerta, without a test here.
  const auto alertaGTIN = [this](std::string_view id, std::string_view tag, const std::string& gtin,
                                 std::string_view descricao) {
    if (!gtin.empty() && gtin != kSemGTIN) Gerador.wAlerta(id, tag, descricao, dfe::MensagemValidacaoGTIN(gtin));
  };

  Gerador.wGrupo("prod", "I01");
  Gerador.wCampo(T::tcStr, "I02", "cProd", 1, 60, 1, prod.cProd, "Código do produto ou serviço");
  // Has to come before the field and its check, which both read prod.cEAN. The change stays in
  // NFe, so code that reads the item afterwards sees "SEM GTIN" too; a second run finds it filled
  // and leaves it alone.
  if (de400 && util::Trim(prod.cEAN).empty()) prod.cEAN = kSemGTIN;
  Gerador.wCampo(T::tcStr, "I03", "cEAN", 0, 14, 1, prod.cEAN, "Código de Barra do Item");
  alertaGTIN("I03", "cEAN", prod.cEAN, "Código de Barra do Item");
  Gerador.wCampo(T::tcStr, "I03a", "cBarra", 3, 30, 0, prod.cBarra, "Código de Barras próprio ou de terceiros");
  Gerador.wCampo(T::tcStr, "I04", "xProd", 1, 120, 1, ProductNameInDocument(NFe, prod),
                 "Descrição do Produto ou Serviço");
  Gerador.wCampo(T::tcStr, "I05", "NCM", 2, 8, VersaoAPartirDe(2.00) ? 1 : 0, prod.NCM, "Código NCM");
  // Only digits are counted, so separators do not matter: "22030000" passes with 8, "2203" gets
  // the alert with 4. An empty NCM counts 0 and gets it as well, even before 2.00, where the field
  // is passed as optional.
  const std::size_t digitosNCM = util::SomenteDigitos(prod.NCM).size();
  if (digitosNCM != 2 && digitosNCM != 8) Gerador.wAlerta("I05", "NCM", "Código NCM", kConteudoInvalido);
  GerarNVE(prod);
  const std::string CEST = util::SomenteDigitos(prod.CEST);
  if (de400) {
    // From 4.00 indEscala and CNPJFab depend on CEST: without it, neither is written even if
    // filled. cBenef stands outside this condition.
    if (!CEST.empty()) {
      Gerador.wCampo(T::tcStr, "I05c", "CEST", 7, 7, 1, CEST, kDescricaoCEST);
      Gerador.wCampo(T::tcStr, "I05d", "indEscala", 1, 1, 0, IndEscalaParaTexto(prod.indEscala),
                     "Indicador de Escala de Produção");
      Gerador.wCampo(T::tcStr, "I05e", "CNPJFab", 14, 14, 0, prod.CNPJFab, "CNPJ do Fabricante da Mercadoria");
    }
    Gerador.wCampo(T::tcStr, "I05f", "cBenef", 8, 10, 0, prod.cBenef,
                   "Código de Benefício Fiscal na UF aplicado ao item");
  } else {
    Gerador.wCampo(T::tcStr, "I05w", "CEST", 7, 7, 0, CEST, kDescricaoCEST);
  }
  Gerador.wCampo(T::tcStr, "I06", "EXTIPI", 2, 3, 0, prod.EXTIPI, "EX_TIPI");
  Gerador.wCampo(T::tcEsp, "I08", "CFOP", 4, 4, 1, util::SomenteDigitos(prod.CFOP), "CFOP");
  Gerador.wCampo(T::tcStr, "I09", "uCom", 1, 6, 1, prod.uCom, "Unidade Comercial");
  Gerador.wCampo(T::tcDe4, "I10", "qCom", 0, 15, 1, prod.qCom, "Quantidade Comercial");
  Gerador.wCampo(tipoValorUnitario, "I10a", "vUnCom", 0, 21, 1, prod.vUnCom, "Valor Unitário de Comercialização");
  Gerador.wCampo(T::tcDe2, "I11", "vProd", 0, 15, 1, prod.vProd, "Valor Total Bruto dos Produtos ou Serviços");
  // Same replacement as for cEAN, made separately because the taxable unit can have a barcode of
  // its own.
  if (de400 && util::Trim(prod.cEANTrib).empty()) prod.cEANTrib = kSemGTIN;
  Gerador.wCampo(T::tcStr, "I12", "cEANTrib", 0, 14, 1, prod.cEANTrib, "Código de Barra do Item Tributação");
  alertaGTIN("I12", "cEANTrib", prod.cEANTrib, "Código de Barra do Item Tributação");
  Gerador.wCampo(T::tcStr, "I12a", "cBarraTrib", 3, 30, 0, prod.cBarraTrib,
                 "Código de Barras próprio ou de terceiros (Tributação)");
  Gerador.wCampo(T::tcStr, "I13", "uTrib", 1, 6, 1, prod.uTrib, "Unidade Tributável");
  Gerador.wCampo(T::tcDe4, "I14", "qTrib", 0, 15, 1, prod.qTrib, "Quantidade Tributável");
  Gerador.wCampo(tipoValorUnitario, "I14a", "vUnTrib", 0, 21, 1, prod.vUnTrib, "Valor unitário de Tributação");
  Gerador.wCampo(T::tcDe2, "I15", "vFrete", 0, 15, 0, prod.vFrete, "Valor Total do Frete");
  Gerador.wCampo(T::tcDe2, "I16", "vSeg", 0, 15, 0, prod.vSeg, "Valor Total do Seguro");
  Gerador.wCampo(T::tcDe2, "I17", "vDesc", 0, 15, 0, prod.vDesc, "Valor do desconto");
  Gerador.wCampo(T::tcDe2, "I17a", "vOutro", 0, 15, 0, prod.vOutro, "Outras Despesas Acessórias");
  if (VersaoAPartirDe(2.00))
    Gerador.wCampo(T::tcStr, "I17b", "indTot", 1, 1, 1, IndicadorTotalParaTexto(prod.IndTot),
                   "Indicador de soma no total da NFe");
  GerarDI(Index);
  GerarDetExport(Index);
  Gerador.wCampo(T::tcStr, "I30", "xPed", 1, 15, 0, prod.xPed, "Pedido");
  Gerador.wCampo(T::tcStr, "I31", "nItemPed", 1, 6, 0, util::SomenteDigitos(prod.nItemPed),
                 "Item do Pedido de Compra da DI – adição");
  Gerador.wCampo(T::tcStr, "I70", "nFCI", 36, 36, 0, prod.nFCI, "Número de Controle da FCI");
  if (de400) GerarRastro(Index);
  GerarVeicProd(Index);
  GerarMed(Index);
  GerarArma(Index);
  GerarComb(Index);
  Gerador.wCampo(T::tcStr, "L109", "nRECOPI", 20, 20, 0, prod.nRECOPI, "Número do RECOPI");
  // The number is optional, so a blank one is not checked.
  if (!util::Trim(prod.nRECOPI).empty() && !dfe::ChecarNumeroRECOPI(prod.nRECOPI))
    Gerador.wAlerta("L109", "nRECOPI", "Número do RECOPI", kConteudoInvalido);
  Gerador.wGrupo("/prod");
}

// Writes one NVE element per code. More than 8 codes add an alert, but the surplus is written all
// the same.
void TNFeW::GerarNVE(const TProd& prod) {
  constexpr std::string_view kDescricao = "Nomenclatura de Valor Aduaneiro e Estatística";
  for (int i = 0; i < prod.NVE.Count(); ++i) {
    const std::string& codigo = prod.NVE[i].NVE;
    Gerador.wCampo(T::tcStr, "I05a", "NVE", 6, 6, 0, codigo, kDescricao);
    if (!dfe::ChecarCodigoNVE(codigo)) Gerador.wAlerta("I05a", "NVE", kDescricao, kConteudoInvalido);
  }
  if (prod.NVE.Count() > 8) AlertaMaximo("I05a", "NVE", "Numero do item", 8);
}

// An item is taxed either as a service or as goods, so ISSQN and ICMS exclude each other here; II
// exists in the goods branch alone. PIS, COFINS and their ST groups are called after both
// branches.
void TNFeW::GerarImposto(int Index) {
  const TImposto& imposto = NFe.Det[Index].Imposto;
  Gerador.wGrupo("imposto", "M01");
  Gerador.wCampo(T::tcDe2, "M02", "vTotTrib", 1, 15, 0, imposto.vTotTrib, "Valor Aproximado Total de Tributos");
  // A filled cSitTrib selects the service branch in any layout. A filled cListServ does so only
  // above 3.00; the small margin keeps a 3.00 stored with a rounding error from counting as later,
  // while 3.10 clearly passes.
  const bool ramoISSQN = imposto.ISSQN.cSitTrib != TpcnISSQNcSitTrib::ISSQNcSitTribVazio ||
                         (Versao() > 3.00 + 1e-9 && !imposto.ISSQN.cListServ.empty());
  if (ramoISSQN) {
    // In the service branch IPI comes before ISSQN and from 3.00 on only; in the goods branch it
    // follows ICMS in all layouts.
    if (VersaoAPartirDe(3.00)) GerarIPI(Index);
    GerarISSQN(Index);
  } else {
    GerarICMS(Index);
    GerarIPI(Index);
    GerarII(Index);
  }
  GerarPIS(Index);
  GerarPISST(Index);
  GerarCOFINS(Index);
  GerarCOFINSST(Index);
  // The share percentage alone decides: with pICMSInterPart at zero the group is left out,
  // whatever its other values hold. The test stands after both branches, so it applies to services
  // as well.
  if (imposto.ICMSUFDest.pICMSInterPart > util::Currency()) GerarICMSUFDest(Index);
  Gerador.wGrupo("/imposto");
}

}  // namespace pcn
