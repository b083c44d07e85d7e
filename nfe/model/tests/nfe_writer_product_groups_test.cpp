// Product-specific groups: import declarations, export details, traceability, vehicles,
// medicines, weapons and fuels, and their count limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "nfe/model/tests/fixtures/nfe_writer_fixtures.h"
#include "nfe/model/tests/fixtures/nfe_writer_full_documents.h"

namespace pcn::testes {
namespace {

// Fuel of the first item with the state of consumption; every other fuel field as given.
TComb& Combustivel(TNFe& nfe, int cProdANP) {
  // The reference points into the caller's document, so a test can go on changing the fuel through
  // it and call Gerar again without a second lookup.
  TComb& comb = nfe.Det[0].Prod.comb;
  comb.cProdANP = cProdANP;
  comb.descANP = "OLEO DIESEL";
  comb.UFcons = "SP";
  return comb;
}

// One biodiesel percentage: valor is the text handed to V, and escrito is the exact text expected
// inside pBio. The test body does not read nome; GoogleTest needs parameter names to be unique and
// made of letters, digits or underscores.
struct CasoPercentual {
  const char* nome;
  const char* valor;
  const char* escrito;  // "" when the field is left out
};

class PercentualDoBiodiesel : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoPercentual> {};

// With a value, pBio must be the last element of comb. With zero, UFCons must close the group
// instead, so a stray empty pBio would fail the test too.
TEST_P(PercentualDoBiodiesel, TipoPeloValor) {
  TNFe nfe = NFeComCPF();
  Combustivel(nfe, 820101001).pBio = V(GetParam().valor);
  Gerar(nfe);
  const std::string comb = Elemento(xml_, "comb");
  if (*GetParam().escrito == '\0')
    EXPECT_TRUE(Contem(comb, "<UFCons>SP</UFCons></comb>")) << comb;
  else
    EXPECT_TRUE(Contem(comb, std::string("<pBio>") + GetParam().escrito + "</pBio></comb>")) << comb;
}

// The number of decimals follows the value: 100 has none, 0.5 gets three (0.500), while 0.1234 and
// 12.5 get four (0.1234 and 12.5000). Zero drops the field.
INSTANTIATE_TEST_SUITE_P(Casos, PercentualDoBiodiesel,
                         ::testing::Values(CasoPercentual{"Cem", "100", "100"},
                                           CasoPercentual{"MeioPorCento", "0.5", "0.500"},
                                           CasoPercentual{"QuatroDecimais", "0.1234", "0.1234"},
                                           CasoPercentual{"DozeEMeio", "12.5", "12.5000"},
                                           CasoPercentual{"Zero", "0", ""}),
                         PeloNome());

// 12.5 needs seven characters where the field allows five: written, with the length alert.
TEST_F(EscritorNFeTeste, PercentualLongoDoBiodieselAlertaOTamanho) {
  TNFe nfe = NFeComCPF();
  Combustivel(nfe, 820101001).pBio = V("12.5");
  Gerar(nfe);
  // The alert quotes the percentage as it was set, 12.5, and not the seven characters 12.5000 that
  // go into the XML.
  EXPECT_TRUE(TemAlerta(alertas_, "LA17/pBio - Tamanho maior que o máximo permitido [12.5]"));
}

// cProdANP decides for the whole group. With the code at 0, comb is left out even though CODIF,
// qTemp, the pump number and the state of consumption are all filled in.
TEST_F(EscritorNFeTeste, CombustivelSemCodigoANPNaoEscreveGrupo) {
  TNFe nfe = NFeComCPF();
  TComb& comb = Combustivel(nfe, 0);
  comb.CODIF = "123";
  comb.qTemp = V("10");
  comb.encerrante.nBico = 1;
  Gerar(nfe);
  EXPECT_FALSE(Contem(xml_, "<comb>"));
}

// Meter readings alone do not create encerrante; the pump number nBico does. Once nBico is 3 the
// group appears with the readings set before, and nTanque, which was not set, comes out as 0.
TEST_F(EscritorNFeTeste, EncerranteSoComBico) {
  TNFe nfe = NFeComCPF();
  TComb& comb = Combustivel(nfe, 820101001);
  comb.encerrante.vEncIni = V("100");
  comb.encerrante.vEncFin = V("150");
  Gerar(nfe);
  EXPECT_FALSE(Contem(xml_, "<encerrante>"));
  comb.encerrante.nBico = 3;
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_,
                     "<encerrante><nBico>3</nBico><nTanque>0</nTanque><vEncIni>100.000</vEncIni>"
                     "<vEncFin>150.000</vEncFin></encerrante>"));
}

// The LPG shares depend on the product code. Under 210203001, pGLP 100 is written as 100.00 and
// pGNn 97.5 as 97.5000, and the unset pGNi and vPart are still written as zeros.
TEST_F(EscritorNFeTeste, ParcelasDoGLP) {
  TNFe nfe = NFeComCPF();
  TComb& comb = Combustivel(nfe, 210203001);
  comb.pGLP = V("100");
  comb.pGNn = V("97.5");
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_,
                     "<descANP>OLEO DIESEL</descANP><pGLP>100.00</pGLP><pGNn>97.5000</pGNn><pGNi>0.0000</pGNi>"
                     "<vPart>0.00</vPart>"));
  // Changing just the code, with the shares still filled in, shows that the code and not the
  // values lets them through. The negative check also relies on Gerar replacing xml_ instead of
  // appending to it.
  comb.cProdANP = 820101001;
  Gerar(nfe);
  EXPECT_FALSE(Contem(xml_, "<pGLP>"));
}

// Layout 1.10 has its own shape: descANP is skipped although Combustivel filled it, and the ICMS
// values go into ICMSComb and ICMSCons, with unset ones as 0.00. The UFCons written is MG from
// ICMSCons, not the SP held by the fuel itself.
TEST_F(EscritorNFeTeste, CombustivelDeLeiauteAntigoComICMSDoCombustivel) {
  TNFe nfe = NFeComCPF();
  nfe.infNFe.SetVersao(1.10);
  TComb& comb = Combustivel(nfe, 820101001);
  comb.pMixGN = V("1.5");
  comb.ICMS.vBCICMS = V("100");
  comb.ICMS.vICMS = V("12");
  comb.ICMSCons.UFcons = "MG";
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_,
                     "<comb><cProdANP>820101001</cProdANP><pMixGN>1.5000</pMixGN><ICMSComb><vBCICMS>100.00"
                     "</vBCICMS><vICMS>12.00</vICMS><vBCICMSST>0.00</vBCICMSST><vICMSST>0.00</vICMSST></ICMSComb>"
                     "<ICMSCons><vBCICMSSTCons>0.00</vBCICMSSTCons><vICMSSTCons>0.00</vICMSSTCons><UFCons>MG"
                     "</UFCons></ICMSCons></comb>"))
      << Elemento(xml_, "comb");
}

// The alert names the property, UFcons, while the XML element is spelled UFCons. Text compared
// with alerts must keep the property's spelling.
TEST_F(EscritorNFeTeste, UFDeConsumoInvalidaAlertaComATagDaPropriedade) {
  TNFe nfe = NFeComCPF();
  Combustivel(nfe, 820101001).UFcons = "XX";
  Gerar(nfe);
  EXPECT_TRUE(TemAlerta(alertas_, "L120/UFcons - Conteúdo inválido"));
}

// A transport route for an import declaration, and whether a zero vAFRMM is expected in the output
// for it.
struct CasoAFRMM {
  const char* nome;
  TpcnTipoViaTransp via;
  bool escrito;
};

class ValorDaAFRMM : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoAFRMM> {};

// vAFRMM is left unset, so the route alone decides: by sea the zero is written as 0.00, by air the
// element is missing. Comparing the search result with escrito covers both outcomes in one check.
TEST_P(ValorDaAFRMM, ZeroSoNaViaMaritima) {
  TNFe nfe = NFeComCPF();
  TDICollectionItem& di = nfe.Det[0].Prod.DI.New();
  di.nDi = "123";
  di.UFDesemb = "SP";
  di.tpViaTransp = GetParam().via;
  Gerar(nfe);
  EXPECT_EQ(Contem(xml_, "<vAFRMM>0.00</vAFRMM>"), GetParam().escrito) << Elemento(xml_, "DI");
}

INSTANTIATE_TEST_SUITE_P(Casos, ValorDaAFRMM,
                         ::testing::Values(CasoAFRMM{"Maritima", TpcnTipoViaTransp::tvMaritima, true},
                                           CasoAFRMM{"Aerea", TpcnTipoViaTransp::tvAerea, false}),
                         PeloNome());

// Comparing the whole DI element fixes the order of its fields and rules out extra ones. With road
// transport, for example, an unset vAFRMM must not show up between tpViaTransp and tpIntermedio.
TEST_F(EscritorNFeTeste, DeclaracaoDeImportacaoComAdicao) {
  TNFe nfe = NFeComCPF();
  TDICollectionItem& di = nfe.Det[0].Prod.DI.New();
  di.nDi = "2612345678";
  di.dDi = util::DateTime::Encode(2026, 2, 10);
  di.xLocDesemb = "SANTOS";
  // ZZ is not a Brazilian state, so it raises the I22 alert checked at the end, yet it is written
  // unchanged.
  di.UFDesemb = "ZZ";
  di.dDesemb = util::DateTime::Encode(2026, 2, 12);
  // The enum values are written as their codes: tvRodoviaria as 7 and, on the next line,
  // tiEncomenda as 3.
  di.tpViaTransp = TpcnTipoViaTransp::tvRodoviaria;
  di.tpIntermedio = TpcnTipoIntermedio::tiEncomenda;
  di.CNPJ = "01027058000191";
  di.UFTerceiro = "RJ";
  di.cExportador = "EXP";
  TAdiCollectionItem& adi = di.adi.New();
  adi.nSeqAdi = 2;
  adi.cFabricante = "FAB";
  adi.nDraw = "123";
  Gerar(nfe);
  EXPECT_EQ(Elemento(xml_, "DI"),
            "<DI><nDI>2612345678</nDI><dDI>2026-02-10</dDI><xLocDesemb>SANTOS</xLocDesemb><UFDesemb>ZZ</UFDesemb>"
            "<dDesemb>2026-02-12</dDesemb><tpViaTransp>7</tpViaTransp><tpIntermedio>3</tpIntermedio>"
            "<CNPJ>01027058000191</CNPJ><UFTerceiro>RJ</UFTerceiro><cExportador>EXP</cExportador>"
            "<adi><nSeqAdic>2</nSeqAdic><cFabricante>FAB</cFabricante><nDraw>123</nDraw></adi></DI>");
  // Both invalid values, ZZ and the drawback number 123, are already in the XML compared above.
  // Validation adds alerts and does not hold content back.
  EXPECT_TRUE(TemAlerta(alertas_, "I22/UFDesemb - Conteúdo inválido"));
  EXPECT_TRUE(TemAlerta(alertas_, "I29a/nDraw - Conteúdo inválido"));
}

// An added export item yields a detExport element even while it is empty, and both ways of writing
// an empty element are accepted. exportInd appears after the access key is filled in, and then nRE
// is written empty beside it.
TEST_F(EscritorNFeTeste, ExportacaoIndiretaSoComRegistroOuChave) {
  TNFe nfe = NFeComCPF();
  TdetExportCollectionItem& exportacao = nfe.Det[0].Prod.detExport.New();
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_, "<detExport></detExport>") || Contem(xml_, "<detExport/>")) << Elemento(xml_, "prod");
  // The key has the right length, 44 digits, but a wrong check digit. The modulo 11 weighted sum
  // of the first 43 digits is 415, which leaves 8 and calls for 3, while the key ends in 5.
  exportacao.chNFe = "35260311222333000181550010000000771102030405";
  exportacao.qExport = V("2");
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_,
                     "<detExport><exportInd><nRE></nRE><chNFe>35260311222333000181550010000000771102030405"
                     "</chNFe><qExport>2.0000</qExport></exportInd></detExport>") ||
              Contem(xml_, "<detExport><exportInd><nRE/><chNFe>"))
      << Elemento(xml_, "detExport");
  EXPECT_TRUE(TemAlerta(alertas_, "I54/chNFe - Conteúdo inválido"));
}

// The chassis decides whether veicProd exists. Three blanks count as empty, so colour and year
// alone write nothing.
TEST_F(EscritorNFeTeste, VeiculoSoComChassi) {
  TNFe nfe = NFeComCPF();
  TveicProd& veiculo = nfe.Det[0].Prod.veicProd;
  veiculo.xCor = "AZUL";
  veiculo.anoFab = 2026;
  veiculo.chassi = "   ";
  Gerar(nfe);
  EXPECT_FALSE(Contem(xml_, "<veicProd>"));
  veiculo.chassi = "9BWZZZ377VT004251";
  Gerar(nfe);
  // tpOp, lota and tpRest were never set in this test; their defaults come out as 1, 0 and 0. An
  // empty cCorDENATRAN is kept as an element, in either empty form.
  EXPECT_TRUE(Contem(xml_, "<veicProd><tpOp>1</tpOp><chassi>9BWZZZ377VT004251</chassi>"));
  EXPECT_TRUE(Contem(xml_, "<cCorDENATRAN></cCorDENATRAN><lota>0</lota><tpRest>0</tpRest></veicProd>") ||
              Contem(xml_, "<cCorDENATRAN/><lota>0</lota><tpRest>0</tpRest></veicProd>"))
      << Elemento(xml_, "veicProd");
}

// In layout 1.10 the same two properties go out under older tags: Cilin as CM3 and CMT as CMKG.
// Both are copied as text, so the leading zeros of 000001500 must survive, and lota does not exist
// there.
TEST_F(EscritorNFeTeste, VeiculoDeLeiauteAntigoUsaCM3ECMKG) {
  TNFe nfe = NFeComCPF();
  nfe.infNFe.SetVersao(1.10);
  TveicProd& veiculo = nfe.Det[0].Prod.veicProd;
  veiculo.chassi = "9BWZZZ377VT004251";
  veiculo.Cilin = "1600";
  veiculo.CMT = "000001500";
  Gerar(nfe);
  const std::string grupo = Elemento(xml_, "veicProd");
  EXPECT_TRUE(Contem(grupo, "<CM3>1600</CM3>")) << grupo;
  EXPECT_TRUE(Contem(grupo, "<CMKG>000001500</CMKG>")) << grupo;
  EXPECT_FALSE(Contem(grupo, "<lota>"));
}

// A medicine code and whether the K01a alert is expected for it.
struct CasoANVISA {
  const char* nome;
  const char* codigo;
  bool alerta;
};

class CodigoANVISA : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoANVISA> {};

// A code is written whether or not it is accepted. Six characters pass when they spell ISENTO,
// while six digits raise the alert; thirteen digits pass.
TEST_P(CodigoANVISA, SeisCaracteresSoSeIsento) {
  TNFe nfe = NFeComCPF();
  TmedCollectionItem& med = nfe.Det[0].Prod.med.New();
  med.cProdANVISA = GetParam().codigo;
  med.vPMC = V("9.9");
  Gerar(nfe);
  EXPECT_TRUE(
      Contem(xml_, std::string("<med><cProdANVISA>") + GetParam().codigo + "</cProdANVISA><vPMC>9.90</vPMC></med>"));
  EXPECT_EQ(TemAlerta(alertas_, "K01a/cProdANVISA - Valor inválido."), GetParam().alerta);
}

INSTANTIATE_TEST_SUITE_P(Casos, CodigoANVISA,
                         ::testing::Values(CasoANVISA{"Isento", "ISENTO", false},
                                           CasoANVISA{"SeisDigitos", "123456", true},
                                           CasoANVISA{"TrezeDigitos", "1234567890123", false}),
                         PeloNome());

// Layout 3.10 writes the batch fields and leaves cProdANVISA out even though it is set. The unset
// vPMC still appears as 0.00, and the quantity 2 gets three decimals.
TEST_F(EscritorNFeTeste, MedicamentoDeLeiauteAntigoComLote) {
  TNFe nfe = NFeComCPF();
  nfe.infNFe.SetVersao(3.10);
  TmedCollectionItem& med = nfe.Det[0].Prod.med.New();
  med.cProdANVISA = "ISENTO";
  med.nLote = "L1";
  med.qLote = V("2");
  med.dFab = util::DateTime::Encode(2026, 1, 1);
  med.dVal = util::DateTime::Encode(2027, 1, 1);
  Gerar(nfe);
  EXPECT_EQ(Elemento(xml_, "med"),
            "<med><nLote>L1</nLote><qLote>2.000</qLote><dFab>2026-01-01</dFab>"
            "<dVal>2027-01-01</dVal><vPMC>0.00</vPMC></med>");
}

// A number of medicines for one item under a given layout version, with the full text of the count
// alert expected.
struct CasoLimite {
  const char* nome;
  double versao;
  int quantidade;
  const char* alerta;  // "" when none
};

class LimiteDeMedicamentos : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoLimite> {};

// Going over the limit must neither cut the list nor repeat the alert: two medicines in 4.00 give
// two med elements and one alert.
TEST_P(LimiteDeMedicamentos, TodosEscritosEUmAlerta) {
  TNFe nfe = NFeComCPF();
  nfe.infNFe.SetVersao(GetParam().versao);
  for (int i = 0; i < GetParam().quantidade; ++i) nfe.Det[0].Prod.med.New().cProdANVISA = "ISENTO";
  Gerar(nfe);
  std::size_t escritos = 0;
  // Each search starts one character after the previous hit, so every med tag is counted once and
  // the loop ends at npos.
  for (std::size_t pos = xml_.find("<med>"); pos != std::string::npos; pos = xml_.find("<med>", pos + 1)) ++escritos;
  EXPECT_EQ(escritos, static_cast<std::size_t>(GetParam().quantidade));
  // Counting by the start of the message leaves out the maximum at its end, so a count alert
  // quoting another limit would still be noticed. The full text is checked separately below.
  const auto limite = std::count_if(alertas_.begin(), alertas_.end(), [](const std::string& alerta) {
    return alerta.starts_with("K01/med - Número de ocorrências maior que o máximo permitido");
  });
  if (*GetParam().alerta == '\0') {
    EXPECT_EQ(limite, 0);
  } else {
    EXPECT_EQ(limite, 1);
    EXPECT_TRUE(TemAlerta(alertas_, GetParam().alerta));
  }
}

// The same two medicines pass in 3.10 and raise the alert in 4.00, so the limit of one belongs to
// the layout and not to the group itself.
INSTANTIATE_TEST_SUITE_P(
    Casos, LimiteDeMedicamentos,
    ::testing::Values(CasoLimite{"UmEm400", 4.00, 1, ""},
                      CasoLimite{"DoisEm400", 4.00, 2,
                                 "K01/med - Número de ocorrências maior que o máximo permitido - Máximo 1"},
                      CasoLimite{"DoisEm310", 3.10, 2, ""}),
    PeloNome());

// The weapon is added before the batch, but the XML must have rastro first: the order comes from
// the layout, not from the order in which a caller fills the item.
TEST_F(EscritorNFeTeste, ArmaERastroSoDesde400) {
  TNFe nfe = NFeComCPF();
  TarmaCollectionItem& arma = nfe.Det[0].Prod.arma.New();
  arma.tpArma = TpcnTipoArma::taUsoRestrito;
  arma.nSerie = "S1";
  arma.nCano = "C1";
  arma.descr = "PISTOLA";
  TRastroCollectionItem& rastro = nfe.Det[0].Prod.rastro.New();
  rastro.nLote = "L9";
  rastro.qLote = V("1.5");
  rastro.dFab = util::DateTime::Encode(2026, 1, 2);
  rastro.dVal = util::DateTime::Encode(2027, 1, 2);
  rastro.cAgreg = "AG1";
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_,
                     "<rastro><nLote>L9</nLote><qLote>1.500</qLote><dFab>2026-01-02</dFab><dVal>2027-01-02"
                     "</dVal><cAgreg>AG1</cAgreg></rastro><arma><tpArma>1</tpArma><nSerie>S1</nSerie>"
                     "<nCano>C1</nCano><descr>PISTOLA</descr></arma>"));
  // The batch stays in the document; lowering the version to 3.10 is enough to keep rastro out of
  // the XML.
  nfe.infNFe.SetVersao(3.10);
  Gerar(nfe);
  EXPECT_FALSE(Contem(xml_, "<rastro>"));
}

}  // namespace
}  // namespace pcn::testes
