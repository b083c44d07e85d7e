// Item taxes besides ICMS: IPI, II, PIS, PIS-ST, COFINS and COFINS-ST. Each writer decides
// from the item's values whether its group is written and which sub-group the situation
// code (CST) asks for; conflicting value forms become alerts and one of them is written.
#include <initializer_list>
#include <string>

#include "nfe/model/nfe_writer.h"

namespace pcn {
namespace {

using T = TpcnTipoCampo;
using util::Currency;

constexpr std::string_view kDescricaoCST = "Código da situação tributária";
constexpr std::string_view kDescricaoVBC = "Valor da BC do ICMS";
constexpr std::string_view kDescricaoQBCProd = "BC da CIDE";
constexpr std::string_view kDescricaoVAliqProd = "Valor da alíquota (em reais)";

// The comparison is strict, so zero and negative amounts do not count and an empty list gives
// false. For {0, -5} the result is false, while AlgumNaoNulo returns true for the same list.
bool AlgumPositivo(std::initializer_list<Currency> valores) {
  for (const Currency valor : valores)
    if (valor > Currency()) return true;
  return false;
}

// A negative amount counts as filled here. GerarIPI and GerarGrupoPISCOFINS use this test to tell
// an untouched record from one that holds values.
bool AlgumNaoNulo(std::initializer_list<Currency> valores) {
  for (const Currency valor : valores)
    if (valor != Currency()) return true;
  return false;
}

// Tags, identifiers and texts that set the PIS writer apart from the COFINS writer.
struct LeiautePISCOFINS {
  // The constants below fill these members by position, and they are all string_view, so two
  // swapped entries would still compile and put an identifier or text on the wrong field. A new
  // member needs an entry at the same place in both constants.
  std::string_view grupo, idGrupo;
  std::string_view aliq, idAliq, qtde, idQtde, nt, idNT, outr, idOutr;
  std::string_view idCST, idVBC;
  std::string_view tagTaxa, idTaxa, descricaoTaxa;
  std::string_view idQBCProd, idVAliqProd;
  std::string_view tagValor, idValor, descricaoValor;
  std::string_view mensagemConflito;
};

constexpr LeiautePISCOFINS kLeiautePIS{
    "PIS",
    "Q01",
    "PISAliq",
    "Q02",
    "PISQtde",
    "Q03",
    "PISNT",
    "Q04",
    "PISOutr",
    "Q05",
    "Q06",
    "Q07",
    "pPIS",
    "Q08",
    "Alíquota do PIS (em percentual)",
    "Q10",
    "Q11",
    "vPIS",
    "Q09",
    "Valor do PIS",
    "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"};

constexpr LeiautePISCOFINS kLeiauteCOFINS{
    "COFINS",
    "S01",
    "COFINSAliq",
    "S02",
    "COFINSQtde",
    "S03",
    "COFINSNT",
    "S04",
    "COFINSOutr",
    "S05",
    "S06",
    "S07",
    "pCOFINS",
    "S08",
    "Alíquota da COFINS (em percentual)",
    "S09",
    "S10",
    "vCOFINS",
    "S11",
    "Valor do COFINS",
    "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"};

// The values of a PIS or COFINS record, in the writer's order.
struct ValoresPISCOFINS {
  std::string CST;
  // GerarPIS and GerarCOFINS fill this with a brace list, so the order matters: valor comes third,
  // before the quantity pair. ValoresST keeps its value after the quantity pair instead, and as
  // the members share one type the compiler will not notice a mix-up.
  Currency base, taxa, valor, quantidade, taxaQuantidade;
};

// Sub-group by situation code: 01-02 rate, 03 quantity, 04-09 not taxed, 49 and later other.
enum class SubgrupoPISCOFINS { Aliquota, Quantidade, NaoTributado, Outras };

// The tests run in ascending order, so each one relies on the smaller codes being gone already:
// "02" gives Aliquota, "07" passes the first two tests and gives NaoTributado, "49" falls through
// to Outras. std::stoi reads base 10, so a leading zero is harmless, but text that does not start
// with a number makes it throw.
SubgrupoPISCOFINS SubgrupoPorCST(const std::string& CST) {
  const int codigo = std::stoi(CST);
  if (codigo <= 2) return SubgrupoPISCOFINS::Aliquota;
  if (codigo == 3) return SubgrupoPISCOFINS::Quantidade;
  if (codigo <= 9) return SubgrupoPISCOFINS::NaoTributado;
  return SubgrupoPISCOFINS::Outras;
}

// Tells which codes keep their group outside model 55 even when all five amounts are zero. "06"
// and "49" give true; "01", "03" and "50" give false, so a record with those codes needs at least
// one nonzero amount.
bool CSTSemValoresExigeGrupo(const std::string& CST) {
  const int codigo = std::stoi(CST);
  return (codigo >= 4 && codigo <= 9) || codigo == 49 || codigo == 99;
}

// Tags, identifiers and texts that set PIS-ST apart from COFINS-ST.
struct LeiauteST {
  // Filled by position, like LeiautePISCOFINS, so the member order has to match both constants
  // below.
  std::string_view grupo, idGrupo, descricaoConflito, mensagemConflito;
  std::string_view idVBC, tagTaxa, idTaxa, descricaoTaxa, idQBCProd, idVAliqProd;
  std::string_view tagValor, idValor, descricaoValor;
  std::string_view tagIndicador, idIndicador, descricaoIndicador;
};

constexpr LeiauteST kLeiautePISST{
    "PISST",
    "R01",
    "Grupo PIS outras operações",
    "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
    "R02",
    "pPIS",
    "R03",
    "Alíquota do PIS (em percentual)",
    "R04",
    "R05",
    "vPIS",
    "R06",
    "Valor do PIS",
    "indSomaPISST",
    "R07",
    "Indica se o valor do PIS ST compõe o valor total da NF-e"};

constexpr LeiauteST kLeiauteCOFINSST{
    "COFINSST",
    "T01",
    "Grupo de COFINS Substituição Tributária",
    "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
    "T02",
    "pCOFINS",
    "T03",
    "Alíquota da COFINS (em percentual)",
    "T04",
    "T05",
    "vCOFINS",
    "T06",
    "Valor do COFINS",
    "indSomaCOFINSST",
    "T07",
    "Indica se o valor da COFINS ST compõe o valor total da NF-e"};

// A rate field: tcDe4 up to 7 characters when the layout asks for four decimals, else tcDe2 up to 5.
void CampoTaxa(TGerador& gerador, bool usarDe4, std::string_view id, std::string_view tag, Currency valor,
               std::string_view descricao) {
  // Type and maximum size switch together, both driven by the same flag; changing one without the
  // other would pair a decimal format with the wrong length.
  gerador.wCampo(usarDe4 ? T::tcDe4 : T::tcDe2, id, tag, 1, usarDe4 ? 7 : 5, 1, valor, descricao);
}

struct ValoresST {
  // The callers' brace lists follow this order, with valor after both value pairs, unlike in
  // ValoresPISCOFINS.
  Currency base, taxa, quantidade, taxaQuantidade, valor;
  std::string indicador;  // empty for the "not informed" indicator
};

}  // namespace

// Passes the writer's FUsar_tcDe4 setting to CampoTaxa. The free functions below cannot read that
// member, so they receive the flag as a parameter.
void TNFeW::wTaxa(std::string_view ID, std::string_view TAG, Currency valor, std::string_view Descricao) {
  CampoTaxa(Gerador, FUsar_tcDe4, ID, TAG, valor, Descricao);
}

// Only records the alert: the caller does the counting and goes on writing, so nothing is cut down
// to the maximum.
void TNFeW::AlertaMaximo(std::string_view ID, std::string_view TAG, std::string_view Descricao, int maximo) {
  Gerador.wAlerta(ID, TAG, Descricao,
                  "Número de ocorrências maior que o máximo permitido - Máximo " + std::to_string(maximo));
}

// Decides in three steps whether the item gets an IPI group (document model, taxed or not, filled
// or not), then writes the common fields followed by either IPITrib or IPINT.
void TNFeW::GerarIPI(int Index) {
  if (NFe.Ide.modelo != 55) return;
  // A non-const reference, because the default for cEnq further down is stored in the document
  // itself.
  TIPI& ipi = NFe.Det[Index].Imposto.IPI;
  // These four codes lead to IPITrib. Every other code leads to IPINT, and then the group exists
  // only if the option for non-taxed items is on.
  const bool tributado = ipi.CST == TpcnCstIpi::ipi00 || ipi.CST == TpcnCstIpi::ipi49 || ipi.CST == TpcnCstIpi::ipi50 ||
                         ipi.CST == TpcnCstIpi::ipi99;
  if (!tributado && !Opcoes.GerarTagIPIparaNaoTributado()) return;
  // An item counts as untouched only with code ipi00, no cEnq and five zero amounts. With ipi49
  // and the same zeros the group is still written, and the seal and producer fields play no part
  // in the test.
  const bool vazio = ipi.cEnq.empty() && ipi.CST == TpcnCstIpi::ipi00 &&
                     !AlgumNaoNulo({ipi.vBC, ipi.qUnid, ipi.vUnid, ipi.pIPI, ipi.vIPI});
  if (vazio) return;

  Gerador.wGrupo("IPI", "O01");
  if (!VersaoAPartirDe(4.00))
    Gerador.wCampo(T::tcStr, "O02", "clEnq", 1, 5, 0, ipi.clEnq,
                   "Classe de enquadramento do IPI para Cigarros e Bebidas");
  Gerador.wCampo(T::tcStr, "O03", "CNPJProd", 14, 14, 0, ipi.CNPJProd,
                 "CNPJ do produtor da mercadoria, quando diferente do emitente");
  Gerador.wCampo(T::tcStr, "O04", "cSelo", 1, 60, 0, ipi.cSelo, "Código do selo");
  Gerador.wCampo(T::tcInt, "O05", "qSelo", 1, 12, 0, ipi.qSelo, "Quantidade de selo de controle");
  // This has to come after the vazio test, which reads an empty cEnq as a sign of an untouched
  // item. The default stays in NFe after writing.
  if (ipi.cEnq.empty()) ipi.cEnq = "999";
  Gerador.wCampo(T::tcStr, "O06", "cEnq", 3, 3, 1, ipi.cEnq, "Código de Enquadramento Legal do IPI");

  if (tributado) {
    // The sum is positive as soon as one of two non-negative parts is filled: qUnid 10 with vUnid
    // 0 already selects the quantity form.
    const bool formaQuantidade = ipi.qUnid + ipi.vUnid > Currency();
    // The alert does not stop the writing. With vBC 100, pIPI 5 and qUnid 10, the alert is
    // recorded, qUnid and vUnid are written, and vBC and pIPI are left out.
    if (ipi.vBC + ipi.pIPI > Currency() && formaQuantidade)
      Gerador.wAlerta("O07", "IPITrib", "IPI Tributável",
                      "As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>");
    Gerador.wGrupo("IPITrib", "O07");
    Gerador.wCampo(T::tcStr, "O09", "CST", 2, 2, 1, CstIpiParaTexto(ipi.CST), kDescricaoCST);
    if (formaQuantidade) {
      Gerador.wCampo(T::tcDe4, "O11", "qUnid", 1, 16, 1, ipi.qUnid,
                     "Quantidade total na unidade padrão para tributação (somente para os produtos tributados por "
                     "unidade)");
      Gerador.wCampo(T::tcDe4, "O12", "vUnid", 1, 15, 1, ipi.vUnid, "Valor por Unidade Tributável");
    } else {
      Gerador.wCampo(T::tcDe2, "O10", "vBC", 1, 15, 1, ipi.vBC, kDescricaoVBC);
      wTaxa("O13", "pIPI", ipi.pIPI, "Alíquota do IPI");
    }
    // Written after either form, since the tax amount belongs to both.
    Gerador.wCampo(T::tcDe2, "O14", "vIPI", 1, 15, 1, ipi.vIPI, "Valor do Imposto sobre Produtos Industrializados");
    Gerador.wGrupo("/IPITrib");
  } else {
    Gerador.wGrupo("IPINT", "O08");
    Gerador.wCampo(T::tcStr, "O09", "CST", 2, 2, 1, CstIpiParaTexto(ipi.CST), kDescricaoCST);
    Gerador.wGrupo("/IPINT");
  }
  Gerador.wGrupo("/IPI");
}

void TNFeW::GerarII(int Index) {
  const TDetCollectionItem& item = NFe.Det[Index];
  const TII& ii = item.Imposto.II;
  // A CFOP starting with 3, such as "3102", forces the group even when the four amounts are zero.
  // The empty test must come first, because front() on an empty string is undefined.
  const bool importacao = !item.Prod.CFOP.empty() && item.Prod.CFOP.front() == '3';
  // Negative amounts alone do not open the group, as AlgumPositivo looks for values above zero.
  if (!AlgumPositivo({ii.vBc, ii.vDespAdu, ii.vII, ii.vIOF}) && !importacao) return;
  Gerador.wGrupo("II", "P01");
  Gerador.wCampo(T::tcDe2, "P02", "vBC", 1, 15, 1, ii.vBc, kDescricaoVBC);
  Gerador.wCampo(T::tcDe2, "P03", "vDespAdu", 1, 15, 1, ii.vDespAdu, "Valor das despesas aduaneiras");
  Gerador.wCampo(T::tcDe2, "P04", "vII", 1, 15, 1, ii.vII, "Valor do Imposto de Importação");
  Gerador.wCampo(T::tcDe2, "P04", "vIOF", 1, 15, 1, ii.vIOF, "Valor do Imposto sobre operações Financeiras");
  Gerador.wGrupo("/II");
}

namespace {

// Writes a PIS or COFINS group: the sub-group chosen by the CST with its fields.
void GerarGrupoPISCOFINS(TGerador& gerador, bool modelo55, const LeiautePISCOFINS& leiaute, const ValoresPISCOFINS& v,
                         bool usarDe4) {
  const bool comValores = AlgumNaoNulo({v.base, v.taxa, v.valor, v.quantidade, v.taxaQuantidade});
  // For model 55 the group is written whatever the amounts are. For other models, code "01" with
  // five zeros writes nothing, while "07" with five zeros still writes its not-taxed sub-group.
  if (!modelo55 && !comValores && !CSTSemValoresExigeGrupo(v.CST)) return;

  // These lambdas capture by reference and run before the function returns, so each sub-group
  // below is just a choice of which pieces to call and in what order.
  const auto campoCST = [&] { gerador.wCampo(T::tcStr, leiaute.idCST, "CST", 2, 2, 1, v.CST, kDescricaoCST); };
  const auto formaAliquota = [&] {
    gerador.wCampo(T::tcDe2, leiaute.idVBC, "vBC", 1, 15, 1, v.base, kDescricaoVBC);
    CampoTaxa(gerador, usarDe4, leiaute.idTaxa, leiaute.tagTaxa, v.taxa, leiaute.descricaoTaxa);
  };
  const auto formaQuantidade = [&] {
    gerador.wCampo(T::tcDe4, leiaute.idQBCProd, "qBCProd", 1, 16, 1, v.quantidade, kDescricaoQBCProd);
    gerador.wCampo(T::tcDe4, leiaute.idVAliqProd, "vAliqProd", 1, 15, 1, v.taxaQuantidade, kDescricaoVAliqProd);
  };
  const auto campoValor = [&] {
    gerador.wCampo(T::tcDe2, leiaute.idValor, leiaute.tagValor, 1, 15, 1, v.valor, leiaute.descricaoValor);
  };
  // Opens the sub-group, writes the CST, runs corpo for the remaining fields and closes with a
  // name built from the same tag, so opening and closing cannot drift apart.
  const auto grupo = [&](std::string_view tag, std::string_view id, const auto& corpo) {
    gerador.wGrupo(tag, id);
    campoCST();
    corpo();
    gerador.wGrupo("/" + std::string(tag));
  };

  gerador.wGrupo(leiaute.grupo, leiaute.idGrupo);
  switch (SubgrupoPorCST(v.CST)) {
    // In this case and the next one the code alone fixes the form: amounts of the other form are
    // not written, and no alert is raised for them.
    case SubgrupoPISCOFINS::Aliquota:
      grupo(leiaute.aliq, leiaute.idAliq, [&] {
        formaAliquota();
        campoValor();
      });
      break;
    case SubgrupoPISCOFINS::Quantidade:
      grupo(leiaute.qtde, leiaute.idQtde, [&] {
        formaQuantidade();
        campoValor();
      });
      break;
    // The empty body leaves the CST as the sole field of this sub-group.
    case SubgrupoPISCOFINS::NaoTributado: grupo(leiaute.nt, leiaute.idNT, [] {}); break;
    case SubgrupoPISCOFINS::Outras: {
      // Here the amounts choose the form and quantity wins, the reverse of GerarGrupoST. With base
      // 100, taxa 2 and quantidade 3, an alert is recorded and the quantity pair is written
      // without base or taxa.
      const bool porQuantidade = v.quantidade + v.taxaQuantidade > Currency();
      if (v.base + v.taxa > Currency() && porQuantidade)
        gerador.wAlerta(leiaute.idOutr, leiaute.outr, "Grupo PIS outras operações", leiaute.mensagemConflito);
      grupo(leiaute.outr, leiaute.idOutr, [&] {
        if (porQuantidade)
          formaQuantidade();
        else
          formaAliquota();
        campoValor();
      });
      break;
    }
  }
  gerador.wGrupo("/" + std::string(leiaute.grupo));
}

// Writes a PIS-ST or COFINS-ST group; the rate form wins over the quantity form.
void GerarGrupoST(TGerador& gerador, bool de400, const LeiauteST& leiaute, const ValoresST& v, bool usarDe4) {
  // Unlike GerarGrupoPISCOFINS, there is no CST or document model to force the group: without a
  // positive amount it is left out.
  if (!AlgumPositivo({v.base, v.taxa, v.quantidade, v.taxaQuantidade, v.valor})) return;
  const bool formaAliquota = v.base + v.taxa > Currency();
  const bool formaQuantidade = v.quantidade + v.taxaQuantidade > Currency();
  // Both forms are filled, so the alert is recorded and writing goes on with the rate form: base
  // 200, taxa 2 and quantidade 10 give vBC and the rate, and the quantity pair is dropped.
  if (formaAliquota && formaQuantidade)
    gerador.wAlerta(leiaute.idGrupo, leiaute.grupo, leiaute.descricaoConflito, leiaute.mensagemConflito);
  if (!formaAliquota && !formaQuantidade) {
    // Only the value is filled: no form can carry it, so the group is left out, but not silently.
    gerador.wAlerta(leiaute.idValor, leiaute.tagValor, leiaute.descricaoValor,
                    "Valor informado sem base de cálculo e alíquota nem quantidade e valor da alíquota");
    return;
  }
  gerador.wGrupo(leiaute.grupo, leiaute.idGrupo);
  if (formaAliquota) {
    gerador.wCampo(T::tcDe2, leiaute.idVBC, "vBC", 1, 15, 1, v.base, kDescricaoVBC);
    CampoTaxa(gerador, usarDe4, leiaute.idTaxa, leiaute.tagTaxa, v.taxa, leiaute.descricaoTaxa);
  } else {
    gerador.wCampo(T::tcDe4, leiaute.idQBCProd, "qBCProd", 1, 16, 1, v.quantidade, kDescricaoQBCProd);
    gerador.wCampo(T::tcDe4, leiaute.idVAliqProd, "vAliqProd", 1, 15, 1, v.taxaQuantidade, kDescricaoVAliqProd);
  }
  gerador.wCampo(T::tcDe2, leiaute.idValor, leiaute.tagValor, 1, 15, 1, v.valor, leiaute.descricaoValor);
  // The indicator needs layout 4.00 or later and a non-empty text; otherwise the group ends with
  // the tax value.
  if (de400 && !v.indicador.empty())
    gerador.wCampo(T::tcStr, leiaute.idIndicador, leiaute.tagIndicador, 1, 1, 1, v.indicador,
                   leiaute.descricaoIndicador);
  gerador.wGrupo("/" + std::string(leiaute.grupo));
}

}  // namespace

void TNFeW::GerarPIS(int Index) {
  const TPIS& pis = NFe.Det[Index].Imposto.PIS;
  // The list order is base, rate, value, quantity, rate per quantity. The CST text is later parsed
  // with std::stoi, so it must be numeric.
  GerarGrupoPISCOFINS(Gerador, NFe.Ide.modelo == 55, kLeiautePIS,
                      {CstPisParaTexto(pis.CST), pis.vBC, pis.pPIS, pis.vPIS, pis.qBCProd, pis.vAliqProd}, FUsar_tcDe4);
}

void TNFeW::GerarCOFINS(int Index) {
  const TCOFINS& cofins = NFe.Det[Index].Imposto.COFINS;
  GerarGrupoPISCOFINS(
      Gerador, NFe.Ide.modelo == 55, kLeiauteCOFINS,
      {CstCofinsParaTexto(cofins.CST), cofins.vBC, cofins.pCOFINS, cofins.vCOFINS, cofins.qBCProd, cofins.vAliqProd},
      FUsar_tcDe4);
}

void TNFeW::GerarPISST(int Index) {
  const TPISST& st = NFe.Det[Index].Imposto.PISST;
  // Here vPIS follows the quantity pair, as ValoresST expects, whereas GerarPIS passes it third.
  GerarGrupoST(Gerador, VersaoAPartirDe(4.00), kLeiautePISST,
               {st.vBc, st.pPis, st.qBCProd, st.vAliqProd, st.vPIS, IndSomaPISSTParaTexto(st.indSomaPISST)},
               FUsar_tcDe4);
}

void TNFeW::GerarCOFINSST(int Index) {
  const TCOFINSST& st = NFe.Det[Index].Imposto.COFINSST;
  GerarGrupoST(Gerador, VersaoAPartirDe(4.00), kLeiauteCOFINSST,
               {st.vBC, st.pCOFINS, st.qBCProd, st.vAliqProd, st.vCOFINS, IndSomaCOFINSSTParaTexto(st.indSomaCOFINSST)},
               FUsar_tcDe4);
}

}  // namespace pcn
