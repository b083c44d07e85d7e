// Item groups of the service tax (ISSQN), the interstate ICMS share of the destination state
// (ICMSUFDest), the returned tax (impostoDevol) and the item observations (obsItem).
#include "dfe/layout/field_checks.h"
#include "dfe/layout/layout_text.h"
#include "nfe/model/nfe_writer.h"
#include "util/strings.h"

namespace pcn {
namespace {

using T = TpcnTipoCampo;
using util::Currency;

// The service-list code as a number: the code itself before 3.10; from 3.10 its characters
// 1-2 and 4-5, so "01.07" gives 107. 0 when it is not a number.
int CodigoListaServico(const std::string& cListServ, bool de310) {
  // Copy counts from 1, so position 3, the separator, is skipped: "14.01" gives "14" + "01" and
  // then 1401. A code without its leading zero fails: "1.07" gives "1." + "7", which holds a dot
  // and ends as 0.
  const std::string codigo = de310 ? util::Copy(cListServ, 1, 2) + util::Copy(cListServ, 4, 2) : cListServ;
  // Tested before the conversion because std::stoi throws on a text without a leading number and
  // quietly stops at the first other character, which would turn "14x" into 14.
  if (codigo.empty() || codigo.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoi(codigo);
}

}  // namespace

// Called from the service branch of GerarImposto, which has already decided against ICMS. It may
// still write nothing, as its own test looks at other values.
void TNFeW::GerarISSQN(int Index) {
  const TISSQN& issqn = NFe.Det[Index].Imposto.ISSQN;
  // Any one of these five values opens the group. cSitTrib is not among them, so an item that
  // reached this branch through cSitTrib alone gets no ISSQN element.
  const bool comValores = issqn.vBC > Currency() || issqn.vAliq > Currency() || issqn.vISSQN > Currency() ||
                          issqn.cMunFG > 0 || !issqn.cListServ.empty();
  if (!comValores) return;
  const bool de310 = VersaoAPartirDe(3.10);

  Gerador.wGrupo("ISSQN", "U01");
  Gerador.wCampo(T::tcDe2, "U02", "vBC", 1, 15, 1, issqn.vBC, "Valor da Base de Cálculo do ISSQN");
  wTaxa("U03", "vAliq", issqn.vAliq, "Alíquota");
  Gerador.wCampo(T::tcDe2, "U04", "vISSQN", 1, 15, 1, issqn.vISSQN,
                 "Valor do Imposto sobre Serviço de Qualquer Natureza");
  Gerador.wCampo(T::tcInt, "U05", "cMunFG", 7, 7, 1, issqn.cMunFG, "Código do Município FG");
  if (!CodigoMunicipioValido(issqn.cMunFG))
    Gerador.wAlerta("U05", "cMunFG", "Código do Município FG", kConteudoInvalido);
  // The code is written as filled in, and its length follows the layout: exactly 5 from 3.10, as
  // in "01.07", and 3 or 4 before, as in "107" or "1401".
  Gerador.wCampo(T::tcStr, "U06", "cListServ", de310 ? 5 : 3, de310 ? 5 : 4, 1, issqn.cListServ,
                 "Lista Prestação de Serviços");
  // The lookup runs on request only, and an empty code is left to the field call above.
  // CodigoListaServico needs the same de310 flag as that call, because the flag decides how the
  // text is split.
  if (Opcoes.ValidarListaServicos() && !issqn.cListServ.empty() &&
      !ItemListaServicoValido(CodigoListaServico(issqn.cListServ, de310)))
    Gerador.wAlerta("U06", "cListServ", "Lista Prestação de Serviços", kConteudoInvalido);
  // cSitTrib belongs to layouts from 2.00 up to but not including 3.00. The block from 3.10 starts
  // again at U07 with vDeducao, so a 3.00 document has neither.
  if (VersaoAPartirDe(2.00) && !VersaoAPartirDe(3.00))
    Gerador.wCampo(T::tcStr, "U07", "cSitTrib", 1, 1, 1, ISSQNcSitTribParaTexto(issqn.cSitTrib),
                   "Código de Tributação do ISSQN");
  // The deductions, discounts, retention and service details are passed as optional, whereas
  // indISS and indIncentivo are passed as required.
  if (de310) {
    Gerador.wCampo(T::tcDe2, "U07", "vDeducao", 1, 15, 0, issqn.vDeducao, "Valor da Dedução");
    Gerador.wCampo(T::tcDe2, "U08", "vOutro", 1, 15, 0, issqn.vOutro, "Valor Outras Deduções");
    Gerador.wCampo(T::tcDe2, "U09", "vDescIncond", 1, 15, 0, issqn.vDescIncond, "Valor Desconto Incondicionado");
    Gerador.wCampo(T::tcDe2, "U10", "vDescCond", 1, 15, 0, issqn.vDescCond, "Valor Desconto Condicionado");
    Gerador.wCampo(T::tcDe2, "U12", "vISSRet", 1, 15, 0, issqn.vISSRet, "Valor Retenção ISS");
    Gerador.wCampo(T::tcStr, "U13", "indISS", 1, 1, 1, indISSParaTexto(issqn.indISS),
                   "Indicador da Exigibilidade do ISS");
    Gerador.wCampo(T::tcStr, "U14", "cServico", 1, 20, 0, issqn.cServico, "Código do Serviço");
    Gerador.wCampo(T::tcInt, "U15", "cMun", 1, 7, 0, issqn.cMun, "Código do Município");
    Gerador.wCampo(T::tcInt, "U16", "cPais", 1, 4, 0, issqn.cPais, "Código do País");
    Gerador.wCampo(T::tcStr, "U17", "nProcesso", 1, 30, 0, issqn.nProcesso, "Número do Processo");
    Gerador.wCampo(T::tcStr, "U18", "indIncentivo", 1, 1, 1, indIncentivoParaTexto(issqn.indIncentivo),
                   "Indicador de Incentivo Fiscal");
  }
  Gerador.wGrupo("/ISSQN");
}

// No test is made here: GerarImposto calls this method when pICMSInterPart is above zero, and a
// new caller would have to apply the same condition.
void TNFeW::GerarICMSUFDest(int Index) {
  const TICMSUFDest& uf = NFe.Det[Index].Imposto.ICMSUFDest;
  constexpr std::string_view kDescricaoBase = "Valor da BC do ICMS na UF do destinatário";
  Gerador.wGrupo("ICMSUFDest", "NA01");
  Gerador.wCampo(T::tcDe2, "NA03", "vBCUFDest", 1, 15, 1, uf.vBCUFDest, kDescricaoBase);
  if (VersaoAPartirDe(4.00))
    Gerador.wCampo(T::tcDe2, "NA04", "vBCFCPUFDest", 1, 15, 1, uf.vBCFCPUFDest, kDescricaoBase);
  wTaxa("NA05", "pFCPUFDest", uf.pFCPUFDest, "Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza");
  wTaxa("NA07", "pICMSUFDest", uf.pICMSUFDest, "Alíquota interna da UF do destinatário");
  // This rate goes out with two fixed decimals, while the other percentages of the group go
  // through wTaxa.
  Gerador.wCampo(T::tcDe2, "NA09", "pICMSInter", 1, 5, 1, uf.pICMSInter, "Alíquota interestadual das UF envolvidas");
  wTaxa("NA11", "pICMSInterPart", uf.pICMSInterPart, "Percentual provisório de partilha entre os Estados");
  Gerador.wCampo(T::tcDe2, "NA13", "vFCPUFDest", 1, 15, 1, uf.vFCPUFDest,
                 "Valor do ICMS realtivo ao Fundo de Combate à Pobreza");
  Gerador.wCampo(T::tcDe2, "NA15", "vICMSUFDest", 1, 15, 1, uf.vICMSUFDest,
                 "Valor do ICMS de partilha para a UF do destinatário");
  Gerador.wCampo(T::tcDe2, "NA17", "vICMSUFRemet", 1, 15, 1, uf.vICMSUFRemet,
                 "Valor do ICMS de partilha para a UF do remetente");
  Gerador.wGrupo("/ICMSUFDest");
}

// Its values lie on the item itself, not in Imposto, and GerarDet calls it after imposto is
// closed, so impostoDevol becomes a sibling of imposto inside det. The test for pDevol above zero
// is also made there.
void TNFeW::GerarImpostoDevol(int Index) {
  const TDetCollectionItem& item = NFe.Det[Index];
  Gerador.wGrupo("impostoDevol", "U50");
  Gerador.wCampo(T::tcDe2, "U51", "pDevol", 1, 5, 1, item.pDevol, "Percentual da Mercadoria Devolvida");
  Gerador.wGrupo("IPI", "U60");
  Gerador.wCampo(T::tcDe2, "U61", "vIPIDevol", 1, 15, 1, item.vIPIDevol, "Valor do IPI Devolvido");
  Gerador.wGrupo("/IPI");
  Gerador.wGrupo("/impostoDevol");
}

// The texts decide, not the field names: an observation with xCampo but no xTexto is left out. The
// early return avoids an empty obsItem when both texts are missing.
void TNFeW::GerarObsItem(int Index) {
  const TDetCollectionItem& item = NFe.Det[Index];
  if (item.obsCont.xTexto.empty() && item.obsFisco.xTexto.empty()) return;
  Gerador.wGrupo("obsItem", "VA01");
  if (!item.obsCont.xTexto.empty()) GerarObservacao("obsCont", "VA02", "VA03", "VA04", item.obsCont, false);
  if (!item.obsFisco.xTexto.empty()) GerarObservacao("obsFisco", "VA05", "VA06", "VA07", item.obsFisco, false);
  Gerador.wGrupo("/obsItem");
}

// xCampo is an attribute of the opening tag and so does not pass through wCampo; that is why its
// length and presence are checked by hand below.
void TNFeW::GerarObservacao(std::string_view tag, std::string_view id, std::string_view idAlerta,
                            std::string_view idTexto, const TobsItem& obs, bool apararCampo) {
  constexpr std::string_view kDescricaoCampo = "Identificação do Campo";
  const std::string campoAparado = util::Trim(obs.xCampo);
  // Both operands are existing strings, so the reference binds without a copy. apararCampo affects
  // what is written; the checks use the trimmed name in either case, so a name of blanks counts as
  // empty.
  const std::string& campo = apararCampo ? campoAparado : obs.xCampo;
  const std::string elemento(tag);
  Gerador.wGrupo(elemento + " " + XmlAttribute("xCampo", campo), id);
  // The limit counts characters, not bytes: "Observação" is 10 although it takes 12 bytes in
  // UTF-8. A name of 20 passes and one of 21 gets the alert.
  if (util::Utf8Length(campoAparado) > 20)
    Gerador.wAlerta(idAlerta, "xCampo", kDescricaoCampo, "Tamanho maior que o máximo permitido");
  else if (campoAparado.empty())
    Gerador.wAlerta(idAlerta, "xCampo", kDescricaoCampo, "Nenhum valor informado");
  Gerador.wCampo(T::tcStr, idTexto, "xTexto", 1, 60, 1, obs.xTexto, "Conteúdo do Campo");
  // The closing tag takes the bare element name, without the attribute that was added to the
  // opening one.
  Gerador.wGrupo("/" + elemento);
}

}  // namespace pcn
