// Identification group ide by layout version, contingency, and the referenced documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "nfe/model/tests/fixtures/nfe_writer_fixtures.h"

namespace pcn::testes {
namespace {

using Alertas = std::vector<std::string>;

// A 44-digit key whose last digit, 8, is the modulo 11 check digit of the first 43: the weighted
// sum is 520, the remainder 3, and 11 - 3 = 8. Changing any other digit means recomputing it, or
// the cases that expect no alert start to fail.
const std::string kChave = "35260311222333000181650010000012341123456788";
// Built from kChave during static initialization, so it must stay below it in this file.
const std::string kNFref = "<NFref><refNFe>" + kChave + "</refNFe></NFref>";

// ajustar edits the shared document before writing, and ide is the complete expected element, so a
// case fails on an extra tag as well as on a missing one.
struct CasoIde {
  const char* nome;
  double versao;
  std::function<void(TIde&)> ajustar;
  std::string ide;
};

class GrupoIdePorVersao : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoIde> {};

// Comparing the whole element pins order and absence together. The payment indicator appears in
// 3.10 and 2.00 but not in 4.00, while idDest, indFinal and indPres are missing from 2.00, which
// also writes dEmi as a bare date.
TEST_P(GrupoIdePorVersao, CamposEOrdemDaVersao) {
  TNFe nfe = NFCeSemComprador();
  nfe.infNFe.SetVersao(GetParam().versao);
  // Every version gets one reference because its position moves: after verProc in 4.00 and 3.10,
  // but between cMunFG and tpImp in 2.00.
  nfe.Ide.NFref.New().refNFe = kChave;
  // Runs after the common setup, so a case can override anything set above.
  GetParam().ajustar(nfe.Ide);
  Gerar(nfe);
  EXPECT_EQ(Elemento(xml_, "ide"), GetParam().ide);
}

INSTANTIATE_TEST_SUITE_P(
    Versoes, GrupoIdePorVersao,
    ::testing::Values(
        CasoIde{"V400", 4.00, [](TIde& ide) { ide.indIntermed = TindIntermed::iiOperacaoSemIntermediador; },
                "<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA DE MERCADORIA</natOp><mod>65</mod><serie>1</serie>"
                "<nNF>1234</nNF><dhEmi>2026-03-10T14:30:15-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest>"
                "<cMunFG>3550308</cMunFG><tpImp>4</tpImp><tpEmis>1</tpEmis><cDV>8</cDV><tpAmb>1</tpAmb>"
                "<finNFe>1</finNFe><indFinal>1</indFinal><indPres>1</indPres><indIntermed>0</indIntermed>"
                "<procEmi>0</procEmi><verProc>PDV 1.0</verProc>" +
                    kNFref + "</ide>"},
        CasoIde{"V310", 3.10, [](TIde& ide) { ide.indPag = TpcnIndicadorPagamento::ipPrazo; },
                "<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA DE MERCADORIA</natOp><indPag>1</indPag>"
                "<mod>65</mod><serie>1</serie><nNF>1234</nNF><dhEmi>2026-03-10T14:30:15-03:00</dhEmi><tpNF>1</tpNF>"
                "<idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>4</tpImp><tpEmis>1</tpEmis><cDV>8</cDV>"
                "<tpAmb>1</tpAmb><finNFe>1</finNFe><indFinal>1</indFinal><indPres>1</indPres><procEmi>0</procEmi>"
                "<verProc>PDV 1.0</verProc>" +
                    kNFref + "</ide>"},
        CasoIde{
            "V200", 2.00,
            [](TIde& ide) {
              // Version 2.00 splits the exit moment into two tags, so date and time come from
              // separate fields.
              ide.dSaiEnt = util::DateTime::Encode(2026, 3, 11);
              // 1899-12-30 is day zero of the date type, which makes this value a pure time of
              // day. Only 08:05:00 reaches the output.
              ide.hSaiEnt = util::DateTime::Encode(1899, 12, 30, 8, 5, 0);
            },
            "<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA DE MERCADORIA</natOp><indPag>0</indPag>"
            "<mod>65</mod><serie>1</serie><nNF>1234</nNF><dEmi>2026-03-10</dEmi><dSaiEnt>2026-03-11</dSaiEnt>"
            "<hSaiEnt>08:05:00</hSaiEnt><tpNF>1</tpNF><cMunFG>3550308</cMunFG>" +
                kNFref +
                "<tpImp>4</tpImp><tpEmis>1</tpEmis><cDV>8</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><procEmi>0</procEmi>"
                "<verProc>PDV 1.0</verProc></ide>"}),
    PeloNome());

// comData decides whether an exit date is set, and escreve whether it must show up. They differ
// for model 65, where a date that is set is still left out.
struct CasoSaida {
  const char* nome;
  int modelo;
  bool comData;
  bool escreve;
};

class DataDeSaida : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoSaida> {};

TEST_P(DataDeSaida, SoNaNFeComData) {
  TNFe nfe = NFCeSemComprador();
  nfe.Ide.modelo = GetParam().modelo;
  // Without a date the field keeps the value the fixture gave it, which is how the NFeSemData case
  // covers the omission.
  if (GetParam().comData) nfe.Ide.dSaiEnt = util::DateTime::Encode(2026, 3, 11, 9, 0, 0);
  Gerar(nfe);
  // Includes the neighbouring tags, so the field must sit exactly between dhEmi and tpNF.
  EXPECT_EQ(Contem(xml_, "</dhEmi><dhSaiEnt>2026-03-11T09:00:00-03:00</dhSaiEnt><tpNF>"), GetParam().escreve);
  // Needed for the negative cases: the check above would also pass if the tag were written in
  // another place or format, while this one demands that the name be absent altogether.
  EXPECT_EQ(Contem(xml_, "dhSaiEnt"), GetParam().escreve);
}

INSTANTIATE_TEST_SUITE_P(Casos, DataDeSaida,
                         ::testing::Values(CasoSaida{"NFeComData", 55, true, true},
                                           CasoSaida{"NFeSemData", 55, false, false},
                                           CasoSaida{"NFCeComData", 65, true, false}),
                         PeloNome());

// esperado is what must stand between verProc and the end of ide. An empty string therefore means
// that nothing at all may come there.
struct CasoContingencia {
  const char* nome;
  double versao;
  util::DateTime dhCont;
  std::string xJust;
  std::string esperado;
};

class Contingencia : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoContingencia> {};

// Filling either field is enough to write both tags. A justification alone yields the zero date
// 1899-12-30T00:00:00-03:00, and a date alone yields an empty xJust. Version 2.00 writes the same
// moment without the -03:00 offset.
TEST_P(Contingencia, DataEJustificativaDepoisDeVerProc) {
  TNFe nfe = NFCeSemComprador();
  nfe.infNFe.SetVersao(GetParam().versao);
  nfe.Ide.dhCont = GetParam().dhCont;
  nfe.Ide.xJust = GetParam().xJust;
  // No NFref is added in this test; in 4.00 it would come after verProc and break the match up to
  // the closing ide tag.
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_, "<verProc>PDV 1.0</verProc>" + GetParam().esperado + "</ide>")) << Elemento(xml_, "ide");
}

// Half an hour before the 14:30:15 emission time seen in the ide cases, so writing the wrong date
// field would show.
const util::DateTime kEntrada = util::DateTime::Encode(2026, 3, 10, 14, 0, 0);
const std::string kJustificativa = "SEM CONEXAO COM A SEFAZ AUTORIZADORA";

INSTANTIATE_TEST_SUITE_P(
    Casos, Contingencia,
    ::testing::Values(
        CasoContingencia{"Normal", 4.00, {}, "", ""},
        CasoContingencia{"DataEJustificativa", 4.00, kEntrada, kJustificativa,
                         "<dhCont>2026-03-10T14:00:00-03:00</dhCont><xJust>" + kJustificativa + "</xJust>"},
        CasoContingencia{"SoJustificativa",
                         4.00,
                         {},
                         kJustificativa,
                         "<dhCont>1899-12-30T00:00:00-03:00</dhCont><xJust>" + kJustificativa + "</xJust>"},
        CasoContingencia{"SoData", 4.00, kEntrada, "", "<dhCont>2026-03-10T14:00:00-03:00</dhCont><xJust/>"},
        CasoContingencia{"Versao200", 2.00, kEntrada, kJustificativa,
                         "<dhCont>2026-03-10T14:00:00</dhCont><xJust>" + kJustificativa + "</xJust>"}),
    PeloNome());

// preencher fills one fresh reference. NFref is the complete expected group, and alertas the exact
// list of messages in order, so an empty list asserts silence.
struct CasoReferencia {
  const char* nome;
  double versao;
  std::function<void(TNFrefCollectionItem&)> preencher;
  std::string NFref;
  Alertas alertas;
};

class DocumentoReferenciado : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoReferencia> {};

// Invalid content is reported but the group is still written, hence the two separate checks. A key
// typed with dots and spaces is reduced to its digits and raises no alert.
TEST_P(DocumentoReferenciado, GrupoEAlertas) {
  TNFe nfe = NFCeSemComprador();
  nfe.infNFe.SetVersao(GetParam().versao);
  // The only reference in the document, so the NFref element extracted below can be no other.
  GetParam().preencher(nfe.Ide.NFref.New());
  Gerar(nfe);
  EXPECT_EQ(Elemento(xml_, "NFref"), GetParam().NFref);
  EXPECT_EQ(alertas_, GetParam().alertas);
}

// Replaces the check digit 8 with 1 and keeps the length at 44, so only the digit check can
// object. As refNFe or refCTe it raises an alert; as refNFeSig it passes silently. The text is
// written unchanged in all three.
const std::string kChaveDigitoErrado = kChave.substr(0, 43) + "1";

INSTANTIATE_TEST_SUITE_P(
    Casos, DocumentoReferenciado,
    ::testing::Values(
        CasoReferencia{"ChaveComPontos",
                       4.00,
                       [](auto& ref) { ref.refNFe = "3526.0311 2223 3300 0181 6500 1000 0012 3411 2345 6788"; },
                       kNFref,
                       {}},
        CasoReferencia{"ChaveComDigitoErrado",
                       4.00,
                       [](auto& ref) { ref.refNFe = kChaveDigitoErrado; },
                       "<NFref><refNFe>" + kChaveDigitoErrado + "</refNFe></NFref>",
                       {"B13/refNFe - Conteúdo inválido"}},
        CasoReferencia{"ChaveComAssinaturaSemConferencia",
                       4.00,
                       [](auto& ref) { ref.refNFeSig = kChaveDigitoErrado; },
                       "<NFref><refNFeSig>" + kChaveDigitoErrado + "</refNFeSig></NFref>",
                       {}},
        CasoReferencia{"NotaModelo1",
                       4.00,
                       [](auto& ref) {
                         // Starts the group from default values before filling it.
                         ref.RefNF = {};
                         ref.RefNF.cUF = 35;
                         ref.RefNF.AAMM = "2603";
                         // The mask is stripped on output, giving 11222333000181.
                         ref.RefNF.CNPJ = "11.222.333/0001-81";
                         // Numeric here but padded to two digits in the XML, so 1 becomes 01.
                         ref.RefNF.modelo = 1;
                         ref.RefNF.serie = 2;
                         ref.RefNF.nNF = 10;
                       },
                       "<NFref><refNF><cUF>35</cUF><AAMM>2603</AAMM><CNPJ>11222333000181</CNPJ><mod>01</mod>"
                       "<serie>2</serie><nNF>10</nNF></refNF></NFref>",
                       {}},
        CasoReferencia{
            "NotaModelo2Antes400",
            3.10,
            [](auto& ref) {
              // 99 is no state code, so it raises the B15 alert and is still written as given.
              ref.RefNF.cUF = 99;
              // Month 13 triggers the period alert.
              ref.RefNF.AAMM = "2613";
              ref.RefNF.CNPJ = "11222333000181";
              // Model 2 is reported under 3.10. The serie is left unset in this case and comes out
              // as 0.
              ref.RefNF.modelo = 2;
              ref.RefNF.nNF = 10;
            },
            "<NFref><refNF><cUF>99</cUF><AAMM>2613</AAMM><CNPJ>11222333000181</CNPJ><mod>02</mod>"
            "<serie>0</serie><nNF>10</nNF></refNF></NFref>",
            {"B15/cUF - Conteúdo inválido", "B16/AAMM - Periodo inválido", "B18/mod - Modelo de documento inválido"}},
        CasoReferencia{"NotaSemNumero",
                       4.00,
                       [](auto& ref) {
                         // nNF stays unset, and that suppresses the whole refNF group: the result
                         // is an empty NFref pair without alerts, even though state and model are
                         // filled.
                         ref.RefNF.cUF = 35;
                         ref.RefNF.modelo = 1;
                       },
                       "<NFref></NFref>",
                       {}},
        CasoReferencia{"NotaDeProdutor",
                       4.00,
                       [](auto& ref) {
                         ref.RefNFP.cUF = 35;
                         ref.RefNFP.AAMM = "2601";
                         // Eleven digits remain once the mask is removed, so the value goes out
                         // under CPF instead of CNPJ.
                         ref.RefNFP.CNPJCPF = "111.444.777-35";
                         ref.RefNFP.IE = "ISENTO";
                         // A string in this group, unlike the integer modelo of RefNF, so the
                         // leading zero is supplied here.
                         ref.RefNFP.modelo = "04";
                         ref.RefNFP.serie = 1;
                         ref.RefNFP.nNF = 77;
                       },
                       "<NFref><refNFP><cUF>35</cUF><AAMM>2601</AAMM><CPF>11144477735</CPF><IE>ISENTO</IE>"
                       "<mod>04</mod><serie>1</serie><nNF>77</nNF></refNFP></NFref>",
                       {}},
        CasoReferencia{"CTe",
                       4.00,
                       [](auto& ref) { ref.refCTe = kChaveDigitoErrado; },
                       "<NFref><refCTe>" + kChaveDigitoErrado + "</refCTe></NFref>",
                       {"B20i/refCTe - Conteúdo inválido"}},
        CasoReferencia{"CupomFiscal",
                       4.00,
                       [](auto& ref) {
                         ref.RefECF.modelo = TpcnECFModRef::ECFModRef2D;
                         // Padded to three digits, 001, while nCOO below is padded to six, 000123.
                         ref.RefECF.nECF = "1";
                         ref.RefECF.nCOO = "123";
                       },
                       "<NFref><refECF><mod>2D</mod><nECF>001</nECF><nCOO>000123</nCOO></refECF></NFref>",
                       {}},
        CasoReferencia{"CupomComNumeroInvalido",
                       4.00,
                       [](auto& ref) {
                         ref.RefECF.modelo = TpcnECFModRef::ECFModRef2B;
                         // Not a number, so 000 is written in its place and the alert quotes the
                         // original text in brackets.
                         ref.RefECF.nECF = "ABC";
                         ref.RefECF.nCOO = "9";
                       },
                       "<NFref><refECF><mod>2B</mod><nECF>000</nECF><nCOO>000009</nCOO></refECF></NFref>",
                       {"B20l/nECF - Conteúdo inválido [ABC]"}}),
    PeloNome());

// Covers both sides of the limit on one document: 999 references are silent, and the thousandth
// brings a single alert without being dropped.
TEST_F(EscritorNFeTeste, MilReferenciasSaoEscritasComUmAlerta) {
  const std::string alerta = "B12a/NFref - Número de ocorrências maior que o máximo permitido - Máximo 999";
  TNFe nfe = NFCeSemComprador();
  for (int i = 0; i < 999; ++i) nfe.Ide.NFref.New().refNFe = kChave;
  Gerar(nfe);
  EXPECT_TRUE(alertas_.empty());
  nfe.Ide.NFref.New().refNFe = kChave;
  // Second run on the same object. xml_ must hold just this run's output, otherwise the count
  // below would be 1999 instead of 1000.
  Gerar(nfe);
  EXPECT_EQ(alertas_, Alertas{alerta});
  std::size_t escritas = 0;
  // Restarting one character past each hit moves the search on to the next opening tag; npos ends
  // the loop.
  for (std::size_t pos = xml_.find("<NFref>"); pos != std::string::npos; pos = xml_.find("<NFref>", pos + 1))
    ++escritas;
  EXPECT_EQ(escritas, 1000u);
}

}  // namespace
}  // namespace pcn::testes
