// The texts a DANFE prints from parts of a document.
#include "dfe/base/mascaras.h"
#include "nfe/dfe_report.h"
#include "nfe/model/document_texts.h"
#include "nfe/money_format.h"
#include "util/strings.h"

namespace {

constexpr const char* kQuebra = "\r\n";

// Item indexes count from zero; callers test them here before reading Det.
bool ItemValido(const pcn::TNFe& nfe, int inItem) { return inItem >= 0 && inItem < nfe.Det.Count(); }

// "xCampo: xTexto" of each entry joined by ";", then "; "; empty without entries.
std::string Observacoes(const pcn::TobsContCollection& lista) {
  // Without this return an empty list would still yield the closing "; ".
  if (lista.Count() == 0) return {};
  std::string texto;
  for (int i = 0; i < lista.Count(); ++i) {
    // Entries A/x and B/y give "A: x;B: y; ", with the final blank letting another text follow
    // directly.
    if (i > 0) texto += ";";
    texto += lista[i].xCampo + ": " + lista[i].xTexto;
  }
  return texto + "; ";
}

}  // namespace

// Item texts use this both as their leading separator and as the replacement for each ";" they
// contain.
std::string TZOViDFeDANFeReport::SeparadorDetalhamentos() const { return QuebraLinhaEmDetalhamentos ? kQuebra : " - "; }

std::string TZOViDFeDANFeReport::ManterCodigo(const std::string& scEAN, const std::string& scProd) const {
  const std::string ean = util::Trim(scEAN);
  // "SEM GTIN" is the NF-e text for a product without a barcode, so it falls back to the product
  // code like an empty one. The match is exact in case, after trimming.
  if (ImprimeCodigoEan && !ean.empty() && ean != "SEM GTIN") return ean;
  return util::Trim(scProd);
}

std::string TZOViDFeDANFeReport::ManterNomeImpresso(const std::string& sXNome, const std::string& sXFant) const {
  // The trade name is not trimmed, so one made only of blanks counts as filled.
  return ImprimeNomeFantasia && !sXFant.empty() ? sXFant : sXNome;
}

std::string TZOViDFeDANFeReport::ManterUnidades(const std::string& sUCom, const std::string& sUTrib) const {
  std::string texto = util::Trim(sUCom);
  const std::string tributavel = util::Trim(sUTrib);
  // The two units are not compared: "UN" and "UN" print on two lines. A caller that wants a single
  // line passes the second one empty.
  if (!tributavel.empty()) texto += kQuebra + tributavel;
  return texto;
}

std::string TZOViDFeDANFeReport::ManterQuantidades(double dQCom, double dQTrib) const {
  // Decimals are forced, so with the default two places 3 and 36 give "3,00" and "36,00" on
  // separate lines. A second quantity of zero or less is left out.
  std::string texto = FormatarQuantidade(dQCom, true);
  if (dQTrib > 0) texto += kQuebra + FormatarQuantidade(dQTrib, true);
  return texto;
}

std::string TZOViDFeDANFeReport::ManterValoresUnitarios(double dVCom, double dVTrib) const {
  std::string texto = FormatarValorUnitario(dVCom);
  // The second line depends on its own value alone, not on whether the unit or quantity printed
  // one.
  if (dVTrib > 0) texto += kQuebra + FormatarValorUnitario(dVTrib);
  return texto;
}

std::string TZOViDFeDANFeReport::ManterInfAdFisco(const pcn::TNFe& ANFe) const {
  const std::string& fisco = ANFe.InfAdic.infAdFisco;
  if (fisco.empty()) return {};
  // A separator is needed only when complementary information exists to follow, and a text already
  // ending in ";" is not given another. The empty case has returned by now, which back() requires.
  if (ANFe.InfAdic.infCpl.empty() || fisco.back() == ';') return fisco;
  return fisco + "; ";
}

std::string TZOViDFeDANFeReport::TrataDocumento(const std::string& sCNPJCPF) const {
  if (sCNPJCPF.empty()) return {};
  // The length alone picks the label, so the number must come without punctuation: a CPF written
  // with dots and dash also has 14 characters and would be labelled CNPJ.
  return (sCNPJCPF.size() == 14 ? " CNPJ: " : " CPF: ") + dfe::MascararCNPJouCPF(sCNPJCPF);
}

std::string TZOViDFeDANFeReport::ManterinfAdProd(const pcn::TNFe& aNFE, int inItem) const {
  if (ExibeInforAdicProduto != TinfAdcProd::infDescricao || !ItemValido(aNFE, inItem)) return {};
  const std::string separador = SeparadorDetalhamentos();
  // With " - " as separator, "cor azul;lote 7" becomes " - cor azul - lote 7" once the leading
  // separator is added below. Text that is empty after trimming adds no separator.
  const std::string texto = util::ReplaceAll(util::Trim(aNFE.Det[inItem].infAdProd), ";", separador);
  return texto.empty() ? texto : separador + texto;
}

std::string TZOViDFeDANFeReport::ManterXPedNItemPed(const pcn::TNFe& aNFE, int inItem) const {
  if (!ImprimeXPedNItemPed || !ItemValido(aNFE, inItem)) return {};
  const pcn::TProd& prod = aNFE.Det[inItem].Prod;
  // One filled field is enough to print both labels, the other then having no value after it.
  if (prod.xPed.empty() && prod.nItemPed.empty()) return {};
  // The leading ";" becomes the separator from the product name: order 45, item 2 gives " -
  // N.Pedido = 45  N.Item = 2" when line breaks are off. A ";" inside either value is replaced
  // too.
  return util::ReplaceAll(";N.Pedido = " + prod.xPed + "  N.Item = " + prod.nItemPed, ";", SeparadorDetalhamentos());
}

std::string TZOViDFeDANFeReport::ManterXProd(const pcn::TNFe& aNFE, int inItem) const {
  if (!ItemValido(aNFE, inItem)) return {};
  // The two additions bring their own leading separator or are empty, so the parts join without
  // one here.
  return pcn::ProductNameInDocument(aNFE, aNFE.Det[inItem].Prod) + ManterinfAdProd(aNFE, inItem) +
         ManterXPedNItemPed(aNFE, inItem);
}

std::string TZOViDFeDANFeReport::ManterInfCompl(const pcn::TNFe& ANFe) const { return ANFe.InfAdic.infCpl; }

std::string TZOViDFeDANFeReport::ManterInfContr(const pcn::TNFe& ANFe) const {
  // ImprimeInfContr governs only the taxpayer's remarks; those for the tax authority in
  // ManterObsFisco have no switch.
  return ImprimeInfContr ? Observacoes(ANFe.InfAdic.obsCont) : std::string();
}

std::string TZOViDFeDANFeReport::ManterObsFisco(const pcn::TNFe& ANFe) const {
  return Observacoes(ANFe.InfAdic.obsFisco);
}

std::string TZOViDFeDANFeReport::ManterProcreferenciado(const pcn::TNFe& ANFe) const {
  const pcn::TprocRefCollection& processos = ANFe.InfAdic.procRef;
  if (processos.Count() == 0) return {};
  std::string texto;
  for (int i = 0; i < processos.Count(); ++i) {
    // Processes are joined like the remarks above, ";" between them and "; " at the end.
    if (i > 0) texto += ";";
    texto += "PROCESSO OU ATO CONCESSÓRIO Nº: " + processos[i].nProc +
             " - ORIGEM: " + pcn::IndicadorProcessoParaDescricao(processos[i].indProc);
  }
  return texto + "; ";
}

std::string TZOViDFeDANFeReport::ManterVprod(double dVProd, double dvDesc) const {
  // With ImprimeTotalLiquido, a value of 100 and a discount of 10 print as 90; otherwise the
  // discount is ignored.
  return nfe::FormatMoney(ImprimeTotalLiquido ? dVProd - dvDesc : dVProd);
}

std::string TZOViDFeDANFeReport::ManterCst(pcn::TpcnCRT dCRT, pcn::TpcnCSOSNIcms dCSOSN, pcn::TpcnCSTIcms dCST) const {
  using pcn::TpcnCSTIcms;
  // These four single-stage codes print as CST even for a Simples Nacional issuer. With
  // crtSimplesNacional, cst61 gives the CST text, while a code outside the four gives the CSOSN
  // text.
  const bool monofasico = dCST == TpcnCSTIcms::cst02 || dCST == TpcnCSTIcms::cst15 || dCST == TpcnCSTIcms::cst53 ||
                          dCST == TpcnCSTIcms::cst61;
  if (dCRT == pcn::TpcnCRT::crtSimplesNacional && !monofasico) return pcn::CSOSNIcmsParaTexto(dCSOSN);
  return pcn::CSTIcmsParaTexto(dCST);
}

std::string TZOViDFeDANFeReport::ManterdvTotTrib(double dvTotTrib) const {
  // With the option off, the result is a formatted zero, not an empty text.
  return nfe::FormatMoney(ExibeTotalTributosItem ? dvTotTrib : 0.0);
}
