// The sale receipt's items, their adjustments, the totals and the payments.
#include <algorithm>
#include <cmath>

#include "dfe/layout/layout_text.h"
#include "nfe/danfce/danfce_fortes.h"
#include "nfe/danfce/danfce_report.h"
#include "nfe/danfce/dfe_report_fortes.h"
#include "nfe/model/document_texts.h"
#include "nfe/money_format.h"
#include "util/number_text.h"
#include "util/strings.h"

using nfe::Align;
using nfe::Arial;
using nfe::ReportBand;

namespace {

// Builds the bands for the items, their adjustments, the totals and the payments of a sale
// receipt. The item and payment methods work on the entry that fNumItem or fNumPagto points to;
// they neither move nor check that position, so it must be valid before each call.
// rlbDetItemBeforePrint formats the figures once and passes them to one of three MontarItem
// methods, chosen by the driver's layout options. The adjustment bands share AjusteDoItem and
// decide among themselves which one carries the net value.
constexpr double kMargemItens = 2;  // mm at each side of the item and payment bands
constexpr double kRecuoAjuste = 3;  // mm before the titles of an item's adjustments
// Used both for the column itself and for the width LinhaQuantidade fills, so the quantity text
// keeps clear of the total when this changes.
constexpr double kLarguraTotalItem = 44;
// Placeholder that the one-line and two-line layouts put in their text and
// PreencherDescricaoProduto replaces; both sides must use the same mark.
constexpr const char* kDescricao = "[DesProd]";
// The decimals of the document's quantities (qCom) and unit values (vUnCom).
constexpr int kCasasQuantidade = 4;
constexpr int kCasasValorUnitario = 10;

// The decimals `valor` has, from `minimo` up to `maximo`: 0,347 has 3.
int CasasDoValor(double valor, int minimo, int maximo) {
  int casas = std::max(minimo, 0);
  // Tries one more decimal until the scaled value is whole. For 0,347 with a minimum of 2 and a
  // maximum of 4, 34,7 fails and 347 passes, giving 3. A value that never becomes whole gets the
  // maximum, and a minimum above the maximum is returned unchanged because the loop does not run.
  for (double escala = std::pow(10.0, casas); casas < maximo; ++casas, escala *= 10) {
    const double escalado = std::abs(valor) * escala;
    // Decimal fractions are rarely exact in binary, so a scaled value this close to an integer
    // counts as whole; an exact comparison could add needless decimals.
    if (std::abs(escalado - std::round(escalado)) < 1e-6) break;
  }
  return casas;
}

// A quantity or unit value with the decimals it has (at least those of the settings): the
// line then multiplies out to its total, as a weighed 0,347 KG X 37,77 = 13,11 does.
// The settings' own mask, when they give one, stands.
std::string ComSuasCasas(double valor, int casasMinimas, int casasMaximas) {
  const int casas = CasasDoValor(valor, casasMinimas, casasMaximas);
  return nfe::FormatMoney(valor, util::MascaraCasasDecimais(static_cast<std::int16_t>(casas), true));
}

}  // namespace

std::string TZOViNFeDANFCeFortesFr::PreencherDescricaoProduto(const std::string& linha, const std::string& descricao,
                                                              double largura, const nfe::ReportFont& fonte,
                                                              const nfe::TextMeasure& medida) {
  const double alvo = largura - 40;
  // With no room beyond the 40 px reserve, no length could be chosen sensibly, so the line comes
  // back empty.
  if (alvo <= 0) return {};
  // Counted in characters, not bytes, to agree with Utf8Left; a byte count would give accented
  // descriptions too little padding.
  const std::size_t comprimento = util::Utf8Length(descricao);
  // Below any real width, so the first pass cannot be mistaken for one that added nothing.
  double larguraAnterior = -1;
  // Grows the description one character at a time, always from the original line so the
  // placeholder is still there. With largura 280 the target is 240 px, and a 4-character
  // description starts with 6 blanks. At least 10 characters are kept even if the line is already
  // too wide. The loop has no upper limit: it relies on the two exits below, and without the
  // second a font measure that ignores blanks would keep it running forever.
  for (std::size_t n = 10;; ++n) {
    const std::string parte =
        n <= comprimento ? util::Utf8Left(descricao, n) : descricao + std::string(n - comprimento, ' ');
    std::string preenchida = util::ReplaceAll(linha, kDescricao, parte);
    const double larguraLinha = medida.Width(preenchida, fonte);
    // Past the description only blanks are added; when they add no width the line has
    // reached its widest.
    if (larguraLinha >= alvo || (n >= comprimento && larguraLinha <= larguraAnterior)) return preenchida;
    larguraAnterior = larguraLinha;
  }
}

std::string TZOViNFeDANFCeFortesFr::LinhaQuantidade(const std::string& quantidade, const std::string& unidade,
                                                    const std::string& valorUnitario) const {
  // A band is created just to ask its usable width. From that come off the total's column and a 10
  // px gap: 270 px would leave 216 for the quantity text.
  const double largura = Banda("rlbDetItem", kMargemItens).Width() - kLarguraTotalItem - 10;
  return TDFeReportFortes::EspacejarTextoGrafico("| " + quantidade + "|" + unidade + " X " + valorUnitario + "|",
                                                 largura, dono_.FonteLinhaItem, medida_);
}

std::string TZOViNFeDANFCeFortesFr::Descricao() const {
  return util::Trim(pcn::ProductNameInDocument(NFe(), NFe().Det[fNumItem].Prod));
}

TZOViNFeDANFCeFortesFr::LinhaItem TZOViNFeDANFCeFortesFr::MontarItemEmUmaLinha(
    const std::string& numero, const std::string& codigo, const std::string& quantidade, const std::string& unidade,
    const std::string& valorUnitario, const std::string& total) const {
  // Quantity, unit value and total follow the description in the same text, so padding the
  // description pushes them towards the right edge. The other two fields stay empty, and the
  // caller adds no second row.
  const std::string linha =
      numero + " " + codigo + " " + kDescricao + " " + quantidade + " " + unidade + " X " + valorUnitario + " " + total;
  return {PreencherDescricaoProduto(linha, Descricao(), Banda("rlbDetItem", kMargemItens).Width(), dono_.FonteLinhaItem,
                                    medida_),
          {},
          {}};
}

TZOViNFeDANFCeFortesFr::LinhaItem TZOViNFeDANFCeFortesFr::MontarItemEmDuasLinhas(
    const std::string& numero, const std::string& codigo, const std::string& quantidade, const std::string& unidade,
    const std::string& valorUnitario, const std::string& total) const {
  // The placeholder ends the line here, so a long description is cut at the paper's width and a
  // short one merely gains trailing blanks.
  return {PreencherDescricaoProduto(numero + " " + codigo + " " + kDescricao, Descricao(),
                                    Banda("rlbDetItem", kMargemItens).Width(), dono_.FonteLinhaItem, medida_),
          LinhaQuantidade(quantidade, unidade, valorUnitario), total};
}

TZOViNFeDANFCeFortesFr::LinhaItem TZOViNFeDANFCeFortesFr::MontarItemDescricaoCompleta(
    const std::string& numero, const std::string& codigo, const std::string& quantidade, const std::string& unidade,
    const std::string& valorUnitario, const std::string& total) const {
  std::string linha = numero + " " + codigo + " " + Descricao();
  const std::string adicional = dono_.ManterinfAdProd(NFe(), fNumItem);
  // Trimming serves the test alone. The text is appended as received and without a separator, so
  // any leading blank or break it has is what sets it apart from the description.
  if (!util::Trim(adicional).empty()) linha += adicional;
  return {linha, LinhaQuantidade(quantidade, unidade, valorUnitario), total};
}

ReportBand TZOViNFeDANFCeFortesFr::rlbDetItemBeforePrint() const {
  const pcn::TProd& prod = NFe().Det[fNumItem].Prod;
  const std::string numero = pcn::InteiroComZeros(prod.nItem, 3);
  const std::string codigo = dono_.ManterCodigo(prod.cEAN, prod.cProd);
  const double qCom = prod.qCom.ToDouble();
  const bool mascara = dono_.CasasDecimais.Formato == pcn::TDetFormato::tdetMascara;
  // Whole quantities use the driver's format even without a mask. A fractional one keeps its own
  // decimals, never fewer than the setting asks for: with a setting of 2, 1,5 gets two and 0,347
  // gets three.
  const std::string quantidade = mascara || qCom == std::trunc(qCom)
                                     ? dono_.FormatarQuantidade(qCom, false)
                                     : ComSuasCasas(qCom, dono_.CasasDecimais.qCom(), kCasasQuantidade);
  const std::string unidade = util::Trim(prod.uCom);
  // Unlike the quantity, a whole unit value has no separate path: without a mask it simply
  // receives the minimum number of decimals.
  const std::string valorUnitario = mascara
                                        ? dono_.FormatarValorUnitario(prod.vUnCom)
                                        : ComSuasCasas(prod.vUnCom, dono_.CasasDecimais.vUnCom(), kCasasValorUnitario);
  const std::string total = nfe::FormatMoney(prod.vProd);

  // The one-line option is tested first and so prevails over the two-line one; the full
  // description is what remains when neither is set.
  const LinhaItem item = dono_.ImprimeEmUmaLinha()
                             ? MontarItemEmUmaLinha(numero, codigo, quantidade, unidade, valorUnitario, total)
                         : dono_.ImprimeEmDuasLinhas()
                             ? MontarItemEmDuasLinhas(numero, codigo, quantidade, unidade, valorUnitario, total)
                             : MontarItemDescricaoCompleta(numero, codigo, quantidade, unidade, valorUnitario, total);
  nfe::BandBuilder banda = Banda("rlbDetItem", kMargemItens);
  const nfe::ReportFont& fonte = dono_.FonteLinhaItem;
  banda.Text({"mLinhaItem", item.linha, fonte});
  // Must use the same test as the choice above: the one-line layout leaves quantity and total
  // empty, and this row would print blank.
  if (!dono_.ImprimeEmUmaLinha())
    banda.Columns({"mLinhaTotalItem", item.quantidade, fonte}, {"lTotalItem", item.total, fonte, Align::kRight},
                  kLarguraTotalItem, 0, true);
  return banda.Finish();
}

// Lays out an adjustment as title and value, plus a net value row when liquido is not null. The
// pointer is read during the call and not kept, so callers can pass the address of a local.
ReportBand TZOViNFeDANFCeFortesFr::AjusteDoItem(const std::string& banda, const nfe::ReportFont& fonte,
                                                const std::string& titulo, const std::string& valor, double largura,
                                                const std::string* liquido) const {
  nfe::BandBuilder construtor = Banda(banda, kMargemItens);
  // The indent is defined in millimetres, while the column widths are in pixels.
  const double recuo = kRecuoAjuste * nfe::kPixelsPorMilimetro;
  construtor.Columns({"lTitulo", titulo, fonte}, {"lValor", valor, fonte, Align::kRight}, largura, recuo);
  if (liquido != nullptr)
    construtor.Columns({"lTitValorLiquido", "Valor Líquido", fonte}, {"lValorLiquido", *liquido, fonte, Align::kRight},
                       largura, recuo);
  return construtor.Finish(liquido != nullptr ? 24 : 12);
}

ReportBand TZOViNFeDANFCeFortesFr::rlbDescItemBeforePrint() const {
  const pcn::TProd& prod = NFe().Det[fNumItem].Prod;
  const std::string liquido = nfe::FormatMoney(prod.vProd - prod.vDesc);
  // The net value belongs under the last adjustment. For an item of 10,00 with discount 1,00 and
  // freight 2,00, this band shows the discount alone, and the freight band shows 11,00; printing
  // 9,00 here would give an intermediate figure as the net.
  const bool mostraLiquido = prod.vFrete + prod.vSeg + prod.vOutro <= util::Currency();
  // vDesc is held as a positive amount and subtracted above, so the minus sign comes from the
  // mask.
  return AjusteDoItem("rlbDescItem", dono_.FonteLinhaItem, "Desconto", nfe::FormatMoney(prod.vDesc, "-,0.00"), 54,
                      mostraLiquido ? &liquido : nullptr);
}

ReportBand TZOViNFeDANFCeFortesFr::rlbFreteItemBeforePrint() const {
  const pcn::TProd& prod = NFe().Det[fNumItem].Prod;
  // The discount is taken off here too, because this figure replaces the one the discount band
  // leaves out when there is freight.
  const std::string liquido = nfe::FormatMoney(prod.vProd + prod.vFrete - prod.vDesc);
  const bool mostraLiquido = prod.vSeg + prod.vOutro <= util::Currency();
  // This band keeps the report's font, not the item font.
  return AjusteDoItem("rlbFreteItem", Arial(7), "Frete", nfe::FormatMoney(prod.vFrete, "+,0.00"), 64,
                      mostraLiquido ? &liquido : nullptr);
}

ReportBand TZOViNFeDANFCeFortesFr::rlbOutroItemBeforePrint() const {
  const pcn::TProd& prod = NFe().Det[fNumItem].Prod;
  // Insurance and other charges share one row, so 1,00 and 2,00 appear as a single 3,00. The net
  // takes in every adjustment, and no later band could carry it, so it is passed unconditionally.
  const std::string liquido = nfe::FormatMoney(prod.vSeg + prod.vOutro + prod.vFrete + prod.vProd - prod.vDesc);
  return AjusteDoItem("rlbOutroItem", dono_.FonteLinhaItem, "Acréscimo",
                      nfe::FormatMoney(prod.vSeg + prod.vOutro, "+,0.00"), 64, &liquido);
}

ReportBand TZOViNFeDANFCeFortesFr::rlbTotalBeforePrint() const {
  const pcn::TNFe& nfe = NFe();
  nfe::BandBuilder banda = Banda("rlbTotal", kMargemItens);
  const nfe::ReportFont negrito = Arial(7, true);
  // Counts the document's item entries, not the units sold: two entries of 3 units each give 2.
  banda.Columns({"lTitQtdTotalItens", "QTD. TOTAL DE ITENS", negrito},
                {"lQtdTotalItens", pcn::InteiroComZeros(nfe.Det.Count(), 3), negrito, Align::kRight}, 64);
  // Sums the product and service totals, so products of 80,00 and services of 20,00 show 100,00;
  // discount and freight are not applied in this figure.
  banda.Columns(
      {"lTitValorTotal", "VALOR TOTAL R$", negrito},
      {"lValorTotal", nfe::FormatMoney(nfe.Total.ICMSTot.vProd + nfe.Total.ISSQNtot.vServ), negrito, Align::kRight},
      64);
  return banda.Finish(24);
}

ReportBand TZOViNFeDANFCeFortesFr::TotalComValor(const std::string& banda, const std::string& titulo,
                                                 const std::string& valor, bool tituloNegrito) const {
  // The control names are the same for every total, so the band name is what tells one from
  // another.
  nfe::BandBuilder construtor = Banda(banda, kMargemItens);
  construtor.Columns({"lTitulo", titulo, Arial(7, tituloNegrito)}, {"lValor", valor, Arial(7, true), Align::kRight},
                     tituloNegrito ? 64 : 44);
  return construtor.Finish();
}

ReportBand TZOViNFeDANFCeFortesFr::rlbPagamentoTitulo() const {
  nfe::BandBuilder banda = Banda("rlbPagamentoTitulo", kMargemItens);
  // The value column is wider than in the payment rows, but both are right-aligned, so the amounts
  // still end under the heading.
  banda.Columns({"lTitFormaPagto", "FORMA DE PAGAMENTO", Arial(7)},
                {"lTitValorPago", "Valor Pago", Arial(7), Align::kRight}, 48);
  return banda.Finish();
}

ReportBand TZOViNFeDANFCeFortesFr::rlbPagamentoBeforePrint() const {
  // One call gives one payment, so the caller advances fNumPagto and collects a band for each.
  const pcn::TpagCollectionItem& pagamento = NFe().pag[fNumPagto];
  nfe::BandBuilder banda = Banda("rlbPagamento", kMargemItens);
  banda.Columns({"lMeioPagamento", dono_.ManterDescricaoPagamentos(pagamento), Arial(7)},
                {"lValorPagamento", nfe::FormatMoney(pagamento.vPag), Arial(7), Align::kRight}, kLarguraTotalItem);
  return banda.Finish();
}
