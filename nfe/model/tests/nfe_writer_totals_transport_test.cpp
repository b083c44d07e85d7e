// Totals, transport and billing groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "nfe/model/tests/fixtures/nfe_writer_fixtures.h"
#include "nfe/model/tests/fixtures/nfe_writer_full_documents.h"

namespace pcn::testes {
namespace {

// A layout version and the complete ICMSTot element expected when no total has a value.
struct CasoICMSTot {
  const char* nome;
  double versao;
  const char* grupo;
};

// The mandatory totals grow with the version: 3.10 adds vICMSDeson to those of 2.00, and 4.00 adds
// vFCP, vFCPST, vFCPSTRet and vIPIDevol. Each has a fixed place in the sequence, so a new field
// cannot just be appended.
const CasoICMSTot kCasosICMSTot[] = {
    {"Versao400", 4.00,
     "<ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP><vBCST>0.00</vBCST>"
     "<vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><vProd>0.00</vProd><vFrete>0.00</vFrete>"
     "<vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>0.00"
     "</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>0.00</vNF></ICMSTot>"},
    {"Versao310", 3.10,
     "<ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vBCST>0.00</vBCST><vST>0.00</vST>"
     "<vProd>0.00</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI>"
     "<vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>0.00</vNF></ICMSTot>"},
    {"Versao200", 2.00,
     "<ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vBCST>0.00</vBCST><vST>0.00</vST><vProd>0.00</vProd><vFrete>0.00"
     "</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI><vPIS>0.00</vPIS><vCOFINS>0.00"
     "</vCOFINS><vOutro>0.00</vOutro><vNF>0.00</vNF></ICMSTot>"},
};

class TotaisZerados : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoICMSTot> {};

// Equality on the whole total element also proves that ISSQNtot and retTrib stay out while they
// have no values.
TEST_P(TotaisZerados, CamposObrigatoriosComZero) {
  TNFe nfe = NFeComCPF();
  nfe.infNFe.SetVersao(GetParam().versao);
  Gerar(nfe);
  EXPECT_EQ(Elemento(xml_, "total"), std::string("<total>") + GetParam().grupo + "</total>");
}

INSTANTIATE_TEST_SUITE_P(Casos, TotaisZerados, ::testing::ValuesIn(kCasosICMSTot), PeloNome());

// These totals are left out at zero, unlike the mandatory ones. Each expected fragment includes
// the neighbours, because the optional fields sit between mandatory ones and their place counts as
// much as their value.
TEST_F(EscritorNFeTeste, TotaisOpcionaisSoComValor) {
  TNFe nfe = NFeComCPF();
  TICMSTot& tot = nfe.Total.ICMSTot;
  tot.vICMSUFDest = V("1.5");
  tot.vICMSMono = V("2");
  tot.vTotTrib = V("3.25");
  Gerar(nfe);
  const std::string total = Elemento(xml_, "ICMSTot");
  EXPECT_TRUE(Contem(total, "<vICMSDeson>0.00</vICMSDeson><vICMSUFDest>1.50</vICMSUFDest><vFCP>")) << total;
  EXPECT_TRUE(Contem(total, "<vFCPSTRet>0.00</vFCPSTRet><vICMSMono>2.00</vICMSMono><vProd>")) << total;
  EXPECT_TRUE(Contem(total, "<vNF>0.00</vNF><vTotTrib>3.25</vTotTrib></ICMSTot>")) << total;
}

// A deduction of 5 and a tax regime do not create ISSQNtot, but vPIS 1 does. Once the group
// exists, the deduction and the regime set earlier are written along with it.
TEST_F(EscritorNFeTeste, TotalDoISSQNSoPelosCincoPrimeirosValores) {
  TNFe nfe = NFeComCPF();
  TISSQNtot& iss = nfe.Total.ISSQNtot;
  iss.vDeducao = V("5");
  iss.cRegTrib = TpcnRegTribISSQN::RTISSMEI;
  Gerar(nfe);
  EXPECT_FALSE(Contem(xml_, "<ISSQNtot>"));
  iss.vPIS = V("1");
  iss.dCompet = util::DateTime::Encode(2026, 3, 10);
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_,
                     "</ICMSTot><ISSQNtot><vPIS>1.00</vPIS><dCompet>2026-03-10</dCompet><vDeducao>5.00"
                     "</vDeducao><cRegTrib>5</cRegTrib></ISSQNtot></total>"));
  // RTISSMEI was written as 5; RTISSNenhum drops the element instead of writing a code for it.
  iss.cRegTrib = TpcnRegTribISSQN::RTISSNenhum;
  Gerar(nfe);
  EXPECT_FALSE(Contem(xml_, "<cRegTrib>"));
}

// A single withheld amount brings in retTrib, and the group then holds that amount alone, without
// zeros for the others.
TEST_F(EscritorNFeTeste, RetencoesSoComValor) {
  TNFe nfe = NFeComCPF();
  Gerar(nfe);
  EXPECT_FALSE(Contem(xml_, "<retTrib>"));
  nfe.Total.retTrib.vRetPrev = V("4");
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_, "</ICMSTot><retTrib><vRetPrev>4.00</vRetPrev></retTrib></total>"));
}

// Carrier data and the transporta element expected. CNPJCPF is one property for both kinds of
// number; the case shows which tag its content must lead to.
struct CasoTransportadora {
  const char* nome;
  const char* CNPJCPF;
  const char* IE;
  const char* UF;
  const char* grupo;
  const char* alerta;
};

const CasoTransportadora kCasosTransportadora[] = {
    {"Isento", "19131243000197", " ISENTO ", "SP",
     "<transporta><CNPJ>19131243000197</CNPJ><xNome>TRANSP</xNome><IE>ISENTO</IE><UF>SP</UF></transporta>", ""},
    {"IEComPontosSoDigitos", "", "110.042.490.114", "",
     "<transporta><xNome>TRANSP</xNome><IE>110042490114</IE></transporta>", ""},
    {"CPFPreenchidoComZeros", "123456", "", "SP",
     "<transporta><CPF>00000123456</CPF><xNome>TRANSP</xNome><UF>SP</UF></transporta>", ""},
    {"UFInvalida", "", "", "XX", "<transporta><xNome>TRANSP</xNome><UF>XX</UF></transporta>",
     "X10/UF - Conteúdo inválido"},
};

class GrupoTransportadora : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoTransportadora> {};

// modFrete is not set here and comes out as 9. The expected text spans all of transp, so the
// carrier must be its only other content.
TEST_P(GrupoTransportadora, Campos) {
  TNFe nfe = NFeComCPF();
  TTransporta& transporta = nfe.Transp.Transporta;
  transporta.CNPJCPF = GetParam().CNPJCPF;
  transporta.xNome = "TRANSP";
  transporta.IE = GetParam().IE;
  transporta.UF = GetParam().UF;
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_, std::string("<transp><modFrete>9</modFrete>") + GetParam().grupo + "</transp>"))
      << Elemento(xml_, "transp");
  if (*GetParam().alerta != '\0') {
    EXPECT_TRUE(TemAlerta(alertas_, GetParam().alerta));
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, GrupoTransportadora, ::testing::ValuesIn(kCasosTransportadora), PeloNome());

// A name made of blanks counts as no name, so transporta is not written as an empty element.
TEST_F(EscritorNFeTeste, TransportadoraVaziaNaoEEscrita) {
  TNFe nfe = NFeComCPF();
  nfe.Transp.Transporta.xNome = "  ";
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_, "<transp><modFrete>9</modFrete></transp>"));
}

// The city code alone brings in retTransp. The amounts follow as zeros, and the missing CFOP is
// kept as an empty element with an alert, since it is required once the group exists. Either form
// of empty element is accepted.
TEST_F(EscritorNFeTeste, RetencaoDoTransporteSoComMunicipio) {
  TNFe nfe = NFeComCPF();
  nfe.Transp.retTransp.cMunFG = 3550308;
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_,
                     "<retTransp><vServ>0.00</vServ><vBCRet>0.00</vBCRet><pICMSRet>0.00</pICMSRet><vICMSRet>0.00"
                     "</vICMSRet><CFOP></CFOP><cMunFG>3550308</cMunFG></retTransp>") ||
              Contem(xml_, "</vICMSRet><CFOP/><cMunFG>3550308</cMunFG></retTransp>"))
      << Elemento(xml_, "retTransp");
  EXPECT_TRUE(TemAlerta(alertas_, "X16/CFOP - Nenhum valor informado"));
  // Another invalid city does not remove the group's trigger; it is reported under its own code,
  // X17.
  nfe.Transp.retTransp.cMunFG = 1234567;
  Gerar(nfe);
  EXPECT_TRUE(TemAlerta(alertas_, "X17/cMunFG - Conteúdo inválido"));
}

// Six trailers are one more than allowed: all six are written and the alert appears exactly once,
// not once for each extra trailer.
TEST_F(EscritorNFeTeste, VeiculoEReboquesTodosEscritosComAlertaAcimaDeCinco) {
  TNFe nfe = NFeComCPF();
  nfe.Transp.veicTransp.placa = "ABC1234";
  nfe.Transp.veicTransp.UF = "ZZ";
  for (int i = 0; i < 6; ++i) nfe.Transp.Reboque.New().placa = "REB000" + std::to_string(i);
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_, "<veicTransp><placa>ABC1234</placa><UF>ZZ</UF></veicTransp><reboque><placa>REB0000"));
  EXPECT_EQ(Ocorrencias(xml_, "<reboque>"), 6u);
  EXPECT_TRUE(TemAlerta(alertas_, "X20/UF - Conteúdo inválido"));
  EXPECT_EQ(std::count(alertas_.begin(), alertas_.end(),
                       "X22/reboque - Número de ocorrências maior que o máximo permitido - Máximo 5"),
            1);
  // Clear starts the list afresh, so five new trailers test the limit itself. The check below also
  // relies on Gerar replacing alertas_, or the alert of the first run would still be found.
  nfe.Transp.Reboque.Clear();
  for (int i = 0; i < 5; ++i) nfe.Transp.Reboque.New().placa = "REB000" + std::to_string(i);
  Gerar(nfe);
  EXPECT_FALSE(TemAlerta(alertas_, "X22/reboque - Número de ocorrências maior que o máximo permitido - Máximo 5"));
}

// Each seal gets its own lacres element, in the order of insertion. In a volume the unset fields
// are skipped except qVol, so the empty second volume is still written, with qVol 0.
TEST_F(EscritorNFeTeste, VagaoBalsaEVolumesComLacres) {
  TNFe nfe = NFeComCPF();
  nfe.Transp.vagao = "VG1";
  TVolCollectionItem& vol = nfe.Transp.Vol.New();
  vol.qVol = 2;
  vol.pesoB = V("1.5");
  vol.Lacres.New().nLacre = "L1";
  vol.Lacres.New().nLacre = "L2";
  nfe.Transp.Vol.New();
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_,
                     "<transp><modFrete>9</modFrete><vagao>VG1</vagao><vol><qVol>2</qVol><pesoB>1.500</pesoB>"
                     "<lacres><nLacre>L1</nLacre></lacres><lacres><nLacre>L2</nLacre></lacres></vol><vol><qVol>0"
                     "</qVol></vol></transp>"))
      << Elemento(xml_, "transp");
}

// An option value, a layout version and the fat element expected from an invoice with just a net
// value.
struct CasoFatura {
  const char* nome;
  bool obrigatorios;
  double versao;
  const char* fat;
};

// The zeros for vOrig and vDesc need both conditions: the option switched on and layout 4.00. If
// either is missing, vLiq stands alone.
const CasoFatura kCasosFatura[] = {
    {"ObrigatoriosEm400", true, 4.00, "<fat><vOrig>0.00</vOrig><vDesc>0.00</vDesc><vLiq>10.00</vLiq></fat>"},
    {"OpcaoDesligada", false, 4.00, "<fat><vLiq>10.00</vLiq></fat>"},
    {"AntesDe400", true, 3.10, "<fat><vLiq>10.00</vLiq></fat>"},
};

class GrupoFatura : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoFatura> {};

// The fixture's Gerar is not used here, because the option has to be set on the writer before
// GerarXml runs. The results are therefore read from this writer's own Gerador and not from xml_
// and alertas_.
TEST_P(GrupoFatura, CamposObrigatoriosPelaOpcao) {
  TNFe nfe = NFeComCPF();
  nfe.infNFe.SetVersao(GetParam().versao);
  nfe.Cobr.Fat.vLiq = V("10");
  TNFeW escritor(nfe);
  escritor.Opcoes.CamposFatObrigatorios = GetParam().obrigatorios;
  escritor.GerarXml();
  EXPECT_EQ(Elemento(escritor.Gerador.ArquivoFormatoXML, "cobr"), std::string("<cobr>") + GetParam().fat + "</cobr>");
  EXPECT_TRUE(escritor.Gerador.ListaDeAlertas.empty());
}

INSTANTIATE_TEST_SUITE_P(Casos, GrupoFatura, ::testing::ValuesIn(kCasosFatura), PeloNome());

// A number of instalments and whether the count alert is expected for it.
struct CasoDuplicatas {
  const char* nome;
  int quantidade;
  bool alerta;
};

class Duplicatas : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoDuplicatas> {};

// The limit is inclusive: 120 instalments give no alert and 121 give exactly one. In both cases
// every instalment is written.
TEST_P(Duplicatas, TodasEscritasEAlertaAcimaDe120) {
  TNFe nfe = NFeComCPF();
  for (int i = 0; i < GetParam().quantidade; ++i) {
    TDupCollectionItem& dup = nfe.Cobr.Dup.New();
    dup.nDup = std::to_string(i + 1);
    dup.dVenc = util::DateTime::Encode(2026, 4, 1);
    dup.vDup = V("1");
  }
  Gerar(nfe);
  // nFat and the other invoice fields are empty, so cobr must open directly with the first
  // instalment, numbered 1 from i + 1.
  EXPECT_TRUE(Contem(xml_, "<cobr><dup><nDup>1</nDup><dVenc>2026-04-01</dVenc><vDup>1.00</vDup></dup>"));
  EXPECT_EQ(Ocorrencias(xml_, "<dup>"), static_cast<std::size_t>(GetParam().quantidade));
  EXPECT_EQ(std::count(alertas_.begin(), alertas_.end(),
                       "Y07/dup - Número de ocorrências maior que o máximo permitido - Máximo 120"),
            GetParam().alerta ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, Duplicatas,
                         ::testing::Values(CasoDuplicatas{"CentoEVinte", 120, false},
                                           CasoDuplicatas{"CentoEVinteEUma", 121, true}),
                         PeloNome());

// An invoice number of three blanks counts as empty, so neither fat nor an empty cobr wrapper is
// written.
TEST_F(EscritorNFeTeste, SemFaturaNemDuplicatasNaoHaCobranca) {
  TNFe nfe = NFeComCPF();
  nfe.Cobr.Fat.nFat = "   ";
  Gerar(nfe);
  EXPECT_FALSE(Contem(xml_, "<cobr>"));
}

}  // namespace
}  // namespace pcn::testes
