// Items: det frame, product fields and their formats, GTIN rules, NVE codes and the choice
// between the ICMS and ISSQN branches of the tax group.
#include <gtest/gtest.h>

#include <functional>

#include "nfe/model/tests/fixtures/nfe_writer_fixtures.h"

namespace pcn::testes {
namespace {

using Alertas = std::vector<std::string>;
using util::Currency;

// trecho is a fragment of the prod element, often with neighbouring tags to pin the order. ajustar
// also receives the document, because several formats depend on the layout version.
struct CasoProduto {
  const char* nome;
  std::function<void(TNFe&, TProd&)> ajustar;
  std::string trecho;
  Alertas alertas;
};

class CamposDoProduto : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoProduto> {};

// Alerts do not stop the writing, so each case checks text and messages apart. For example,
// 7891000100104 is a GTIN whose check digit should be 3; it is written as given and reported under
// I03 or I12, depending on the field.
TEST_P(CamposDoProduto, FormatoEAlertas) {
  TNFe nfe = NFCeSemComprador();
  // Drops the second of the fixture's two items, so the alerts and the extracted prod element can
  // come only from the item being adjusted.
  nfe.Det.Delete(1);
  GetParam().ajustar(nfe, nfe.Det[0].Prod);
  Gerar(nfe);
  EXPECT_TRUE(Contem(Elemento(xml_, "prod"), GetParam().trecho)) << Elemento(xml_, "prod");
  EXPECT_EQ(alertas_, GetParam().alertas);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CamposDoProduto,
    ::testing::Values(
        CasoProduto{"QuantidadeEValorUnitario",
                    [](TNFe&, TProd& prod) {
                      // Quantities get four decimals, unit values ten and totals two, and the
                      // numbers agree: 2.5 x 3.9 = 9.75.
                      prod.qCom = Currency::Parse("2.5");
                      prod.vUnCom = 3.9;
                      prod.vProd = Currency::Parse("9.75");
                    },
                    "<qCom>2.5000</qCom><vUnCom>3.9000000000</vUnCom><vProd>9.75</vProd>",
                    {}},
        CasoProduto{"ValorUnitarioAntesDe200",
                    [](TNFe& nfe, TProd& prod) {
                      // Under 1.10 the unit value has four decimals instead of ten.
                      nfe.infNFe.SetVersao(1.10);
                      prod.vUnCom = 3.9;
                    },
                    "<vUnCom>3.9000</vUnCom>",
                    {}},
        CasoProduto{
            "ValorZeroObrigatorio", [](TNFe&, TProd& prod) { prod.vProd = Currency(); }, "<vProd>0.00</vProd>", {}},
        CasoProduto{"AcessoriosZeradosOmitidos",
                    [](TNFe&, TProd&) {},
                    "<vUnTrib>24.9000000000</vUnTrib><indTot>1</indTot>",
                    {}},
        CasoProduto{"AcessoriosPreenchidos",
                    [](TNFe&, TProd& prod) {
                      // Together with the preceding case this shows that the four optional amounts
                      // appear only when nonzero: left at zero, vUnTrib is followed directly by
                      // indTot.
                      prod.vFrete = Currency::Parse("1");
                      prod.vSeg = Currency::Parse("0.5");
                      prod.vDesc = Currency::Parse("2.25");
                      // The smallest amount two decimals can express must still count as filled.
                      prod.vOutro = Currency::Parse("0.01");
                      // Written as 0, while an untouched product gives 1.
                      prod.IndTot = TpcnIndicadorTotal::itNaoSomaTotalNFe;
                    },
                    "<vFrete>1.00</vFrete><vSeg>0.50</vSeg><vDesc>2.25</vDesc><vOutro>0.01</vOutro><indTot>0</indTot>",
                    {}},
        CasoProduto{"GTINVazioViraSemGTIN", [](TNFe&, TProd&) {}, "<cEAN>SEM GTIN</cEAN>", {}},
        CasoProduto{"GTINComDigitoErrado",
                    [](TNFe&, TProd& prod) { prod.cEAN = "7891000100104"; },
                    "<cEAN>7891000100104</cEAN>",
                    {"I03/cEAN - Código GTIN inválido."}},
        CasoProduto{"GTINTributavelComDigitoErrado",
                    [](TNFe&, TProd& prod) { prod.cEANTrib = "7891000100104"; },
                    "<cEANTrib>7891000100104</cEANTrib>",
                    {"I12/cEANTrib - Código GTIN inválido."}},
        CasoProduto{"GTINVazioAntesDe400",
                    [](TNFe& nfe, TProd&) { nfe.infNFe.SetVersao(3.10); },
                    "<cProd>1001</cProd><cEAN/><xProd>",
                    {}},
        CasoProduto{"NCMDoCapitulo", [](TNFe&, TProd& prod) { prod.NCM = "00"; }, "<NCM>00</NCM>", {}},
        CasoProduto{"NCMDeSeteDigitos",
                    [](TNFe&, TProd& prod) { prod.NCM = "1006302"; },
                    "<NCM>1006302</NCM>",
                    {"I05/NCM - Conteúdo inválido"}},
        CasoProduto{"CESTComEscalaEFabricante",
                    [](TNFe&, TProd& prod) {
                      // The dots are removed, so 17.096.00 becomes 1709600.
                      prod.CEST = "17.096.00";
                      prod.indEscala = TpcnIndEscala::ieNaoRelevante;
                      prod.CNPJFab = "01027058000191";
                      prod.cBenef = "SP123456";
                    },
                    "</NCM><CEST>1709600</CEST><indEscala>N</indEscala><CNPJFab>01027058000191</CNPJFab>"
                    "<cBenef>SP123456</cBenef><CFOP>",
                    {}},
        CasoProduto{"CESTAntesDe400",
                    [](TNFe& nfe, TProd& prod) {
                      // In 3.10 CEST is still written, but cBenef is left out although it is set
                      // below. EXTIPI then comes straight before CFOP.
                      nfe.infNFe.SetVersao(3.10);
                      prod.CEST = "1709600";
                      prod.cBenef = "SP123456";
                      prod.EXTIPI = "01";
                    },
                    "</NCM><CEST>1709600</CEST><EXTIPI>01</EXTIPI><CFOP>",
                    {}},
        CasoProduto{"CFOPComPonto", [](TNFe&, TProd& prod) { prod.CFOP = "5.102"; }, "<CFOP>5102</CFOP>", {}},
        CasoProduto{"PedidoEFCI",
                    [](TNFe&, TProd& prod) {
                      prod.xPed = "PED-1";
                      // Only the digits survive, so "item 3" is written as 3.
                      prod.nItemPed = "item 3";
                      prod.nFCI = "B01F70AF-10BF-4B1F-848C-65FF57F616FE";
                    },
                    "<indTot>1</indTot><xPed>PED-1</xPed><nItemPed>3</nItemPed>"
                    "<nFCI>B01F70AF-10BF-4B1F-848C-65FF57F616FE</nFCI></prod>",
                    {}},
        CasoProduto{"RECOPIInvalido",
                    [](TNFe&, TProd& prod) { prod.nRECOPI = "12345678901234567890"; },
                    "<nRECOPI>12345678901234567890</nRECOPI></prod>",
                    {"L109/nRECOPI - Conteúdo inválido"}},
        CasoProduto{"NVEValidoEInvalido",
                    [](TNFe&, TProd& prod) {
                      // Two letters and four digits, the form accepted without an alert.
                      prod.NVE.New().NVE = "AB1234";
                      // Has the right length but no letters, so it is written and reported.
                      prod.NVE.New().NVE = "123456";
                      // An empty code yields no tag yet still raises an alert, which is why two
                      // alerts go with only two written codes.
                      prod.NVE.New().NVE = "";
                    },
                    "</NCM><NVE>AB1234</NVE><NVE>123456</NVE><CFOP>",
                    {"I05a/NVE - Conteúdo inválido", "I05a/NVE - Conteúdo inválido"}}),
    PeloNome());

// Writing changes the document it is given: an empty GTIN is replaced in the object too, not just
// in the XML. Code that reads the product after Gerar sees the literal text, not an empty string.
TEST_F(EscritorNFeTeste, GTINVazioFicaSemGTINNoDocumento) {
  TNFe nfe = NFCeSemComprador();
  Gerar(nfe);
  EXPECT_EQ(nfe.Det[0].Prod.cEAN, "SEM GTIN");
  EXPECT_EQ(nfe.Det[0].Prod.cEANTrib, "SEM GTIN");
}

TEST_F(EscritorNFeTeste, NoveNVEGeramUmAlerta) {
  TNFe nfe = NFCeSemComprador();
  // All nine codes are valid, so the limit of 8 is the only thing left to report.
  for (int i = 0; i < 9; ++i) nfe.Det[0].Prod.NVE.New().NVE = "AB1234";
  Gerar(nfe);
  EXPECT_EQ(alertas_, Alertas{"I05a/NVE - Número de ocorrências maior que o máximo permitido - Máximo 8"});
  // The ninth code is kept; going over the limit costs one alert, not the data.
  EXPECT_EQ(Ocorrencias(xml_, "<NVE>AB1234</NVE>"), 9u);
}

// nItemSubstituido is 1 when the first item must carry the homologation text and 0 when no item
// may.
struct CasoDescricao {
  const char* nome;
  int modelo;
  TpcnTipoAmbiente tpAmb;
  int nItemSubstituido;
};

class DescricaoDeHomologacao : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoDescricao> {};

// The replacement needs model 65 and the homologation environment together; the other two cases
// each lack one of these conditions.
TEST_P(DescricaoDeHomologacao, SoNoItemUmDaNFCe) {
  const std::string homologacao = "<xProd>NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xProd>";
  TNFe nfe = NFCeSemComprador();
  nfe.Ide.modelo = GetParam().modelo;
  nfe.Ide.tpAmb = GetParam().tpAmb;
  Gerar(nfe);
  // Anchored at the det tag, so the text must belong to item 1 and not merely occur somewhere.
  EXPECT_EQ(Contem(xml_, "<det nItem=\"1\"><prod><cProd>1001</cProd><cEAN>SEM GTIN</cEAN>" + homologacao),
            GetParam().nItemSubstituido == 1);
  // A count of one rules out a second replacement on the other item.
  EXPECT_EQ(Ocorrencias(xml_, homologacao), GetParam().nItemSubstituido == 1 ? 1u : 0u);
  EXPECT_TRUE(Contem(xml_, "<xProd>CAFE TORRADO 500G</xProd>"));
  // Unlike the empty GTIN, this substitution affects the XML only and leaves the product's own
  // description alone.
  EXPECT_EQ(nfe.Det[0].Prod.xProd, "ARROZ TIPO 1 5KG");
}

INSTANTIATE_TEST_SUITE_P(Casos, DescricaoDeHomologacao,
                         ::testing::Values(CasoDescricao{"NFCeHomologacao", 65, TpcnTipoAmbiente::taHomologacao, 1},
                                           CasoDescricao{"NFCeProducao", 65, TpcnTipoAmbiente::taProducao, 0},
                                           CasoDescricao{"NFeHomologacao", 55, TpcnTipoAmbiente::taHomologacao, 0}),
                         PeloNome());

TEST_F(EscritorNFeTeste, NumeroDoItemVemDoProduto) {
  TNFe nfe = NFCeSemComprador();
  // Neither 7 nor the 0 below matches the item's position, so a writer that numbered items by
  // index would fail.
  nfe.Det[0].Prod.nItem = 7;
  nfe.Det[1].Prod.nItem = 0;
  // The line break comes out as a semicolon: PRODUTO;PERECIVEL.
  nfe.Det[1].infAdProd = "PRODUTO\nPERECIVEL";
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_, "<det nItem=\"7\"><prod>"));
  // The first item has no additional text, so its det closes right after imposto. The zero is
  // written as it stands.
  EXPECT_TRUE(Contem(xml_, "</imposto></det><det nItem=\"0\"><prod>"));
  // infAdProd is the last child of det, and total follows the last item.
  EXPECT_TRUE(Contem(xml_, "</imposto><infAdProd>PRODUTO;PERECIVEL</infAdProd></det><total>"));
}

TEST_F(EscritorNFeTeste, ItensAlemDe990SaoEscritosComUmAlerta) {
  TNFe nfe = NFCeSemComprador();
  while (nfe.Det.Count() < 990) nfe.Det.New() = nfe.Det[0];
  // Exactly 990 items, the highest count that stays silent.
  Gerar(nfe);
  EXPECT_TRUE(alertas_.empty());
  nfe.Det.New() = nfe.Det[0];
  Gerar(nfe);
  // One alert for the whole document at 991 items, and the assertion below confirms that the extra
  // one is written.
  EXPECT_EQ(alertas_, Alertas{"H02/nItem - Número de ocorrências maior que o máximo permitido - Máximo 990"});
  EXPECT_EQ(Ocorrencias(xml_, "<det nItem="), 991u);
}

// escreveICMS is the expected branch; false means the item is treated as a service.
struct CasoRamo {
  const char* nome;
  double versao;
  TpcnISSQNcSitTrib cSitTrib;
  std::string cListServ;
  bool escreveICMS;
};

class RamoDoImposto : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoRamo> {};

// Either ISSQN field can switch the branch. A filled cSitTrib does so in the 2.00 case, with no
// service code. The code 14.01 does so in 4.00 but not in 3.00, where ICMS is still written.
TEST_P(RamoDoImposto, ISSQNExcluiICMS) {
  TNFe nfe = NFCeSemComprador();
  nfe.infNFe.SetVersao(GetParam().versao);
  // Every item must be changed, because the search below covers the whole document and one
  // remaining goods item would still produce an ICMS tag.
  for (int i = 0; i < nfe.Det.Count(); ++i) {
    nfe.Det[i].Imposto.ISSQN.cSitTrib = GetParam().cSitTrib;
    nfe.Det[i].Imposto.ISSQN.cListServ = GetParam().cListServ;
  }
  Gerar(nfe);
  EXPECT_EQ(Contem(xml_, "<ICMS>"), GetParam().escreveICMS);
  // vTotTrib opens the tax group whichever branch is taken.
  EXPECT_TRUE(Contem(xml_, "<imposto><vTotTrib>6.42</vTotTrib>"));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RamoDoImposto,
    ::testing::Values(CasoRamo{"Mercadoria", 4.00, TpcnISSQNcSitTrib::ISSQNcSitTribVazio, "", true},
                      CasoRamo{"SituacaoISSQN", 2.00, TpcnISSQNcSitTrib::ISSQNcSitTribNORMAL, "", false},
                      CasoRamo{"ServicoListado400", 4.00, TpcnISSQNcSitTrib::ISSQNcSitTribVazio, "14.01", false},
                      CasoRamo{"ServicoListado300", 3.00, TpcnISSQNcSitTrib::ISSQNcSitTribVazio, "14.01", true}),
    PeloNome());

}  // namespace
}  // namespace pcn::testes
