// Item taxes besides ICMS: IPI, II, PIS, PIS-ST, COFINS, COFINS-ST, ISSQN, ICMSUFDest and the
// item observations, written into whole documents.
#include <gtest/gtest.h>

#include <string>

#include "nfe/model/tests/fixtures/nfe_writer_fixtures.h"
#include "nfe/model/tests/fixtures/nfe_writer_full_documents.h"

namespace pcn::testes {
namespace {

using util::Currency;

// The CPF NFC-e, or the same document as an NF-e.
TNFe Documento(int modelo) { return modelo == 55 ? NFeComCPF() : NFCeComCPF(); }

// The text of the first item's imposto element.
std::string ImpostoDoItem1(const std::string& xml) { return Elemento(xml, "imposto"); }

// One IPI set-up and its result. The amounts are texts for V, and an empty alerta is a strict
// expectation: the document must then produce no alert at all.
struct CasoIPI {
  const char* nome;
  int modelo;
  TpcnCstIpi CST;
  const char *vBC, *pIPI, *qUnid, *vUnid, *vIPI;
  const char* cEnq;
  const char* grupo;  // the whole IPI element, or "" when none is written
  const char* alerta;
};

// NFC-e never gets the group, even with amounts. In NF-e, CST 53 is written without amounts, while
// CST 00 with everything at zero is left out. An empty cEnq becomes 999. In the conflict row vUnid
// 2 is enough to choose the quantity form although qUnid is 0, and vIPI stays the given 2.00 and
// not the product of the two.
const CasoIPI kCasosIPI[] = {
    {"NFCeNuncaTemIPI", 65, TpcnCstIpi::ipi50, "100", "10", "0", "0", "10", "", "", ""},
    {"NaoTributadoComEnquadramentoPadrao", 55, TpcnCstIpi::ipi53, "0", "0", "0", "0", "0", "",
     "<IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>", ""},
    {"RegistroVazioNaoEscreve", 55, TpcnCstIpi::ipi00, "0", "0", "0", "0", "0", "", "", ""},
    {"FormaDeAliquota", 55, TpcnCstIpi::ipi00, "100", "10", "0", "0", "10", "123",
     "<IPI><cEnq>123</cEnq><IPITrib><CST>00</CST><vBC>100.00</vBC><pIPI>10.0000</pIPI><vIPI>10.00</vIPI></IPITrib></"
     "IPI>",
     ""},
    {"ConflitoEscreveAFormaDeQuantidade", 55, TpcnCstIpi::ipi50, "100", "10", "0", "2", "2", "",
     "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><qUnid>0.0000</qUnid><vUnid>2.0000</vUnid><vIPI>2.00</vIPI></IPITrib>"
     "</IPI>",
     "O07/IPITrib - As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>"},
};

class GrupoIPI : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoIPI> {};

// The amounts are copied straight from the case, so a row can combine the rate form and the
// quantity form, which is how the conflict is provoked.
TEST_P(GrupoIPI, GrupoEAlerta) {
  const CasoIPI& caso = GetParam();
  TNFe nfe = Documento(caso.modelo);
  TIPI& ipi = nfe.Det[0].Imposto.IPI;
  ipi.CST = caso.CST;
  ipi.vBC = V(caso.vBC);
  ipi.pIPI = V(caso.pIPI);
  ipi.qUnid = V(caso.qUnid);
  ipi.vUnid = V(caso.vUnid);
  ipi.vIPI = V(caso.vIPI);
  ipi.cEnq = caso.cEnq;
  Gerar(nfe);
  const std::string imposto = ImpostoDoItem1(xml_);
  if (std::string(caso.grupo).empty()) {
    EXPECT_FALSE(Contem(imposto, "<IPI>")) << imposto;
  } else {
    // The leading end tag of ICMS fixes the position too: IPI must follow it with nothing in
    // between.
    EXPECT_TRUE(Contem(imposto, "</ICMS>" + std::string(caso.grupo))) << imposto;
  }
  // GoogleTest evaluates the streamed message just when the check fails, which here means the list
  // has an element, so front() is not reached on an empty list.
  if (std::string(caso.alerta).empty())
    EXPECT_TRUE(alertas_.empty()) << alertas_.front();
  else
    EXPECT_TRUE(TemAlerta(alertas_, caso.alerta));
}

INSTANTIATE_TEST_SUITE_P(Casos, GrupoIPI, ::testing::ValuesIn(kCasosIPI), PeloNome());

// Writing changes the document: the default 999 chosen for an empty cEnq is stored back into the
// item. Code that compares or reuses a document after Gerar must expect this.
TEST_F(EscritorNFeTeste, EnquadramentoPadraoDoIPIFicaNoDocumento) {
  TNFe nfe = Documento(55);
  nfe.Det[0].Imposto.IPI.CST = TpcnCstIpi::ipi53;
  Gerar(nfe);
  EXPECT_EQ(nfe.Det[0].Imposto.IPI.cEnq, "999");
}

// clEnq is written before cEnq in 3.10 and disappears in 4.00 for the same document, whose
// property stays filled in.
TEST_F(EscritorNFeTeste, ClasseDeEnquadramentoDoIPISoAntesDe400) {
  TNFe nfe = Documento(55);
  nfe.infNFe.SetVersao(3.10);
  TIPI& ipi = nfe.Det[0].Imposto.IPI;
  ipi.CST = TpcnCstIpi::ipi53;
  ipi.clEnq = "ABCDE";
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_, "<IPI><clEnq>ABCDE</clEnq><cEnq>999</cEnq><IPINT>"));
  nfe.infNFe.SetVersao(4.00);
  Gerar(nfe);
  EXPECT_FALSE(Contem(xml_, "<clEnq>"));
}

// II has two independent triggers. The plain item has neither and gets no group; CFOP 3102 forces
// it with every amount at 0.00; and a single amount, vIOF 1.5, brings it in under a domestic CFOP.
TEST_F(EscritorNFeTeste, ImpostoDeImportacaoPorValorOuPorCFOPDeImportacao) {
  TNFe nfe = Documento(55);
  Gerar(nfe);
  EXPECT_FALSE(Contem(xml_, "<II>"));
  nfe.Det[0].Prod.CFOP = "3102";
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_, "<II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII><vIOF>0.00</vIOF></II>"));
  // Back to a domestic CFOP before setting the amount; with 3102 still in place the group would
  // appear anyway and the check on vIOF would not prove the second trigger.
  nfe.Det[0].Prod.CFOP = "5102";
  nfe.Det[0].Imposto.II.vIOF = V("1.5");
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_, "<vIOF>1.50</vIOF></II>"));
}

// One PIS set-up for either document model, with the whole PIS element expected. As in the IPI
// cases, the amounts are texts for V.
struct CasoPIS {
  const char* nome;
  int modelo;
  TpcnCstPis CST;
  const char *vBC, *pPIS, *qBCProd, *vAliqProd, *vPIS;
  const char* grupo;  // the PIS element, or "" when none is written
};

// With every amount at zero the model matters: NFC-e drops CST 01 and 50 but keeps 07, 49 and 99,
// while NF-e writes CST 01 with zeros. The CST picks the subgroup: PISAliq for 01, PISQtde for 03,
// PISNT for 07, PISOutr for 49 and 99. When PISOutr has both forms filled in, the quantity form is
// written.
const CasoPIS kCasosPIS[] = {
    {"NFCeCST01SemValoresNaoEscreve", 65, TpcnCstPis::pis01, "0", "0", "0", "0", "0", ""},
    {"NFeCST01SemValoresEscreve", 55, TpcnCstPis::pis01, "0", "0", "0", "0", "0",
     "<PIS><PISAliq><CST>01</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISAliq></PIS>"},
    {"NFCeCST49SemValoresOutrasOperacoes", 65, TpcnCstPis::pis49, "0", "0", "0", "0", "0",
     "<PIS><PISOutr><CST>49</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISOutr></PIS>"},
    {"NFCeCST07NaoTributado", 65, TpcnCstPis::pis07, "0", "0", "0", "0", "0",
     "<PIS><PISNT><CST>07</CST></PISNT></PIS>"},
    {"NFCeCST99SemValores", 65, TpcnCstPis::pis99, "0", "0", "0", "0", "0",
     "<PIS><PISOutr><CST>99</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISOutr></PIS>"},
    {"NFCeCST50SemValoresNaoEscreve", 65, TpcnCstPis::pis50, "0", "0", "0", "0", "0", ""},
    {"NFCeCST01ComValores", 65, TpcnCstPis::pis01, "10", "1.65", "0", "0", "0.17",
     "<PIS><PISAliq><CST>01</CST><vBC>10.00</vBC><pPIS>1.6500</pPIS><vPIS>0.17</vPIS></PISAliq></PIS>"},
    {"CST03PorQuantidade", 65, TpcnCstPis::pis03, "0", "0", "10", "0.5", "5",
     "<PIS><PISQtde><CST>03</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.5000</vAliqProd><vPIS>5.00</vPIS></PISQtde>"
     "</PIS>"},
    {"OutrasOperacoesComAsDuasFormasEscreveQuantidade", 55, TpcnCstPis::pis99, "100", "1.65", "10", "0.5", "5",
     "<PIS><PISOutr><CST>99</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.5000</vAliqProd><vPIS>5.00</vPIS></PISOutr>"
     "</PIS>"},
};

class GrupoPIS : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoPIS> {};

// An absent group is checked by its opening tag, a present one by its full text, so a wrong
// subgroup, a different number of decimals or an extra field all fail.
TEST_P(GrupoPIS, SubgrupoPeloCST) {
  const CasoPIS& caso = GetParam();
  TNFe nfe = Documento(caso.modelo);
  TPIS& pis = nfe.Det[0].Imposto.PIS;
  pis.CST = caso.CST;
  pis.vBC = V(caso.vBC);
  pis.pPIS = V(caso.pPIS);
  pis.qBCProd = V(caso.qBCProd);
  pis.vAliqProd = V(caso.vAliqProd);
  pis.vPIS = V(caso.vPIS);
  Gerar(nfe);
  const std::string imposto = ImpostoDoItem1(xml_);
  if (std::string(caso.grupo).empty())
    EXPECT_FALSE(Contem(imposto, "<PIS>")) << imposto;
  else
    EXPECT_TRUE(Contem(imposto, caso.grupo)) << imposto;
}

INSTANTIATE_TEST_SUITE_P(Casos, GrupoPIS, ::testing::ValuesIn(kCasosPIS), PeloNome());

// The base vBC alone, without pCOFINS, counts as the rate form, so together with the quantity
// fields it raises the conflict alert. The quantity form is then written and vBC is dropped.
TEST_F(EscritorNFeTeste, COFINSOutrasOperacoesComAsDuasFormasAlertaEEscreveQuantidade) {
  TNFe nfe = Documento(55);
  TCOFINS& cofins = nfe.Det[0].Imposto.COFINS;
  cofins.CST = TpcnCstCofins::cof49;
  cofins.vBC = V("100");
  cofins.qBCProd = V("10");
  cofins.vAliqProd = V("0.5");
  cofins.vCOFINS = V("5");
  // CST 07 reduces PIS to one short, known element, which lets the expected text also prove that
  // COFINS comes directly after it.
  nfe.Det[0].Imposto.PIS.CST = TpcnCstPis::pis07;
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_,
                     "<PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSOutr><CST>49</CST><qBCProd>10.0000"
                     "</qBCProd><vAliqProd>0.5000</vAliqProd><vCOFINS>5.00</vCOFINS></COFINSOutr></COFINS>"));
  EXPECT_TRUE(TemAlerta(alertas_,
                        "S05/COFINSOutr - As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto "
                        "com as TAG <qBCProd> e <vAliqProd>"));
}

// One PIS-ST set-up. The version is part of the case because the indicator depends on it; vBc and
// pPis keep the spelling of the document's properties.
struct CasoST {
  const char* nome;
  double versao;
  const char *vBc, *pPis, *qBCProd, *vAliqProd, *vPIS;
  TIndSomaPISST indSoma;
  const char* grupo;  // the PISST element, or "" when none is written
  const char* alerta;
};

// A conflict is settled the other way round from PISOutr: vBC 100 and pPIS 1.65 win over qBCProd
// 10, and the rate form is written. The indicator goes out in 4.00 but not in 3.10, and cannot
// create the group alone. A lone vPIS of 1.65 writes nothing either, but it does raise an alert,
// so the amount is not lost silently.
const CasoST kCasosST[] = {
    {"ConflitoEscreveAFormaDeAliquota", 4.00, "100", "1.65", "10", "0", "1.65", TIndSomaPISST::ispNenhum,
     "<PISST><vBC>100.00</vBC><pPIS>1.6500</pPIS><vPIS>1.65</vPIS></PISST>",
     "R01/PISST - As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"},
    {"FormaDeQuantidadeComIndicador", 4.00, "0", "0", "10", "0.5", "5", TIndSomaPISST::ispPISSTCompoe,
     "<PISST><qBCProd>10.0000</qBCProd><vAliqProd>0.5000</vAliqProd><vPIS>5.00</vPIS><indSomaPISST>1</indSomaPISST>"
     "</PISST>",
     ""},
    {"IndicadorSoAPartirDe400", 3.10, "100", "1.65", "0", "0", "1.65", TIndSomaPISST::ispPISSTCompoe,
     "<PISST><vBC>100.00</vBC><pPIS>1.6500</pPIS><vPIS>1.65</vPIS></PISST>", ""},
    {"SemValoresNaoEscreve", 4.00, "0", "0", "0", "0", "0", TIndSomaPISST::ispPISSTCompoe, "", ""},
    {"SoOValorNaoEscreveMasAlerta", 4.00, "0", "0", "0", "0", "1.65", TIndSomaPISST::ispNenhum, "",
     "R06/vPIS - Valor informado sem base de cálculo e alíquota nem quantidade e valor da alíquota"},
};

class GrupoPISST : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoST> {};

// The sought text is framed by the end of PIS and the start of COFINS, so the group's position is
// checked along with its form.
TEST_P(GrupoPISST, FormaEIndicador) {
  const CasoST& caso = GetParam();
  TNFe nfe = Documento(55);
  nfe.infNFe.SetVersao(caso.versao);
  TPISST& st = nfe.Det[0].Imposto.PISST;
  st.vBc = V(caso.vBc);
  st.pPis = V(caso.pPis);
  st.qBCProd = V(caso.qBCProd);
  st.vAliqProd = V(caso.vAliqProd);
  st.vPIS = V(caso.vPIS);
  st.indSomaPISST = caso.indSoma;
  Gerar(nfe);
  const std::string imposto = ImpostoDoItem1(xml_);
  if (std::string(caso.grupo).empty())
    EXPECT_FALSE(Contem(imposto, "<PISST>")) << imposto;
  else
    EXPECT_TRUE(Contem(imposto, std::string("</PIS>") + caso.grupo + "<COFINS>")) << imposto;
  // An empty alerta makes no demand here, unlike in the IPI cases, where it requires an empty
  // list.
  if (*caso.alerta != '\0') {
    EXPECT_TRUE(TemAlerta(alertas_, caso.alerta));
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, GrupoPISST, ::testing::ValuesIn(kCasosST), PeloNome());

// A quantity of 1 next to a full rate form is enough for the conflict alert, and as in PIS-ST the
// rate form is written. The indicator comes after the value, with NaoCompoe written as 0, and the
// group closes imposto.
TEST_F(EscritorNFeTeste, COFINSSTComIndicadorDepoisDoValor) {
  TNFe nfe = Documento(55);
  TCOFINSST& st = nfe.Det[0].Imposto.COFINSST;
  st.vBC = V("100");
  st.pCOFINS = V("7.6");
  st.vCOFINS = V("7.6");
  st.qBCProd = V("1");
  st.indSomaCOFINSST = TIndSomaCOFINSST::iscCOFINSSTNaoCompoe;
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_,
                     "</COFINS><COFINSST><vBC>100.00</vBC><pCOFINS>7.6000</pCOFINS><vCOFINS>7.60</vCOFINS>"
                     "<indSomaCOFINSST>0</indSomaCOFINSST></COFINSST></imposto>"));
  EXPECT_TRUE(TemAlerta(alertas_,
                        "T01/COFINSST - As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com "
                        "as TAG <qBCProd> e <vAliqProd>"));
}

// Before 3.10 rates have two decimals and at most five characters.
TEST_F(EscritorNFeTeste, AliquotasComDuasCasasAntesDe310) {
  // The rate 1.65 comes out as 1.65 in layout 3.00, where the 4.00 cases above expect 1.6500.
  TNFe nfe = Documento(55);
  nfe.infNFe.SetVersao(3.00);
  TPIS& pis = nfe.Det[0].Imposto.PIS;
  pis.vBC = V("10");
  pis.pPIS = V("1.65");
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_, "<pPIS>1.65</pPIS>"));
}

// A layout version, the service code in the form that version's case uses, and the ISSQN element
// expected from one common set of values.
struct CasoISSQN {
  const char* nome;
  double versao;
  const char* cListServ;
  const char* grupo;
};

// The rate 5 has four decimals in 4.00 and two in 2.00 and 3.00. cSitTrib appears in 2.00 alone,
// and the fields from vDeducao to indIncentivo in 4.00 alone. The service code is expected exactly
// as given, with its dot in 01.07 and without one in 107.
const CasoISSQN kCasosISSQN[] = {
    {"Versao400", 4.00, "01.07",
     "<ISSQN><vBC>200.00</vBC><vAliq>5.0000</vAliq><vISSQN>10.00</vISSQN><cMunFG>3550308</cMunFG>"
     "<cListServ>01.07</cListServ><vDeducao>1.00</vDeducao><indISS>1</indISS><cServico>ABC</cServico>"
     "<cMun>3550308</cMun><nProcesso>77</nProcesso><indIncentivo>2</indIncentivo></ISSQN>"},
    {"Versao200ComSituacao", 2.00, "107",
     "<ISSQN><vBC>200.00</vBC><vAliq>5.00</vAliq><vISSQN>10.00</vISSQN><cMunFG>3550308</cMunFG>"
     "<cListServ>107</cListServ><cSitTrib>N</cSitTrib></ISSQN>"},
    {"Versao300SemSituacao", 3.00, "107",
     "<ISSQN><vBC>200.00</vBC><vAliq>5.00</vAliq><vISSQN>10.00</vISSQN><cMunFG>3550308</cMunFG>"
     "<cListServ>107</cListServ></ISSQN>"},
};

class GrupoISSQN : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoISSQN> {};

// Every field is filled in whatever the version, so a field missing from the output was left out
// by the layout and not for lack of a value.
TEST_P(GrupoISSQN, CamposPorVersao) {
  const CasoISSQN& caso = GetParam();
  TNFe nfe = Documento(55);
  nfe.infNFe.SetVersao(caso.versao);
  TISSQN& issqn = nfe.Det[0].Imposto.ISSQN;
  issqn.vBC = V("200");
  issqn.vAliq = V("5");
  issqn.vISSQN = V("10");
  issqn.cMunFG = 3550308;
  issqn.cListServ = caso.cListServ;
  issqn.cSitTrib = TpcnISSQNcSitTrib::ISSQNcSitTribNORMAL;
  issqn.vDeducao = V("1");
  issqn.indISS = TpcnindISS::iiExigivel;
  issqn.cServico = "ABC";
  issqn.cMun = 3550308;
  issqn.nProcesso = "77";
  // Codes are not simple yes or no flags: iiNao is written as 2, and iiExigivel above as 1.
  issqn.indIncentivo = TpcnindIncentivo::iiNao;
  issqn.indISSRet = TpcnindISSRet::iirSim;
  Gerar(nfe);
  EXPECT_TRUE(Contem(ImpostoDoItem1(xml_), caso.grupo)) << ImpostoDoItem1(xml_);
  // An item taxed by ISSQN must not carry ICMS as well; the two are alternatives inside imposto.
  EXPECT_FALSE(Contem(ImpostoDoItem1(xml_), "<ICMS>")) << "o ramo do ISSQN não tem ICMS";
  // indISSRet was set to iirSim above, yet none of the three versions writes it.
  EXPECT_FALSE(Contem(xml_, "indISSRet"));
}

INSTANTIATE_TEST_SUITE_P(Casos, GrupoISSQN, ::testing::ValuesIn(kCasosISSQN), PeloNome());

// With just the service code and the city filled in, the group is still written. An unknown city
// code raises the alert and stays in the XML as given.
TEST_F(EscritorNFeTeste, MunicipioDoISSQNInvalidoAlerta) {
  TNFe nfe = Documento(55);
  TISSQN& issqn = nfe.Det[0].Imposto.ISSQN;
  issqn.cListServ = "01.07";
  issqn.cMunFG = 1234567;
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_, "<cMunFG>1234567</cMunFG>"));
  EXPECT_TRUE(TemAlerta(alertas_, "U05/cMunFG - Conteúdo inválido"));
}

// In 4.00 every listed field is written, zeros included. Rates are not uniform: pICMSInter 12 has
// two decimals (12.00), while pICMSInterPart 100 has four (100.0000).
TEST_F(EscritorNFeTeste, PartilhaDoICMSComBaseDoFCPSoDesde400) {
  TNFe nfe = Documento(55);
  TICMSUFDest& uf = nfe.Det[0].Imposto.ICMSUFDest;
  uf.vBCUFDest = V("100");
  uf.vBCFCPUFDest = V("100");
  uf.pICMSInter = V("12");
  uf.pICMSInterPart = V("100");
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_,
                     "<ICMSUFDest><vBCUFDest>100.00</vBCUFDest><vBCFCPUFDest>100.00</vBCFCPUFDest>"
                     "<pFCPUFDest>0.0000</pFCPUFDest><pICMSUFDest>0.0000</pICMSUFDest><pICMSInter>12.00"
                     "</pICMSInter><pICMSInterPart>100.0000</pICMSInterPart><vFCPUFDest>0.00</vFCPUFDest>"
                     "<vICMSUFDest>0.00</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet></ICMSUFDest>"));
  // vBCFCPUFDest still holds 100, but in 3.10 it must vanish, leaving pFCPUFDest directly after
  // vBCUFDest.
  nfe.infNFe.SetVersao(3.10);
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_, "<ICMSUFDest><vBCUFDest>100.00</vBCUFDest><pFCPUFDest>"));
  // A default Currency is zero. Clearing pICMSInterPart removes the whole group although vBCUFDest
  // is still 100, so the share, not the base, decides whether the group exists.
  uf.pICMSInterPart = Currency();
  Gerar(nfe);
  EXPECT_FALSE(Contem(xml_, "<ICMSUFDest>"));
}

// An attribute value for the item observation, the opening tag expected for it, and the alert,
// where empty means that no alert at all is allowed.
struct CasoObsItem {
  const char* nome;
  const char* xCampo;
  const char* elemento;
  const char* alerta;
};

// The attribute is never cut or trimmed: 21 characters are too long but written in full, and the
// blanks around Lote stay. An empty name gives an empty attribute and an alert. Quotes, ampersand
// and angle brackets are escaped, so A"B" becomes A&quot;B&quot; in the XML.
const CasoObsItem kCasosObsItem[] = {
    {"CampoDe21CaracteresEscritoInteiro", "ABCDEFGHIJKLMNOPQRSTU", "<obsCont xCampo=\"ABCDEFGHIJKLMNOPQRSTU\">",
     "VA03/xCampo - Tamanho maior que o máximo permitido"},
    {"CampoVazio", "", "<obsCont xCampo=\"\">", "VA03/xCampo - Nenhum valor informado"},
    {"AspasEComercialEscapados", "A\"B\" & <C>", "<obsCont xCampo=\"A&quot;B&quot; &amp; &lt;C&gt;\">", ""},
    {"BrancosMantidos", " Lote ", "<obsCont xCampo=\" Lote \">", ""},
};

class ObservacaoDoItem : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoObsItem> {};

// The sought text runs from the end of imposto to the end of det, so obsItem must be the last
// child of the item and hold nothing but this observation.
TEST_P(ObservacaoDoItem, AtributoEAlerta) {
  const CasoObsItem& caso = GetParam();
  TNFe nfe = Documento(55);
  nfe.Det[0].obsCont.xCampo = caso.xCampo;
  nfe.Det[0].obsCont.xTexto = "TEXTO";
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_, std::string("</imposto><obsItem>") + caso.elemento +
                               "<xTexto>TEXTO</xTexto></obsCont>"
                               "</obsItem></det>"))
      << Elemento(xml_, "obsItem");
  if (*caso.alerta != '\0')
    EXPECT_TRUE(TemAlerta(alertas_, caso.alerta));
  else
    EXPECT_TRUE(alertas_.empty()) << alertas_.front();
}

INSTANTIATE_TEST_SUITE_P(Casos, ObservacaoDoItem, ::testing::ValuesIn(kCasosObsItem), PeloNome());

// A name without text is not enough for obsFisco, and obsItem is not left behind as an empty
// wrapper. After the text is set, both appear with the name as an attribute.
TEST_F(EscritorNFeTeste, ObservacaoDoFiscoDoItemSemTextoNaoEEscrita) {
  TNFe nfe = Documento(55);
  nfe.Det[0].obsFisco.xCampo = "CAMPO";
  Gerar(nfe);
  EXPECT_FALSE(Contem(xml_, "<obsItem>"));
  nfe.Det[0].obsFisco.xTexto = "FISCO";
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_, "<obsItem><obsFisco xCampo=\"CAMPO\"><xTexto>FISCO</xTexto></obsFisco></obsItem>"));
}

}  // namespace
}  // namespace pcn::testes
