// Status, document-status and receipt queries with the status answer, and the
// taxpayer-register query with its answer, against the official schemas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mensagens_teste.h"
#include "nfe/cons_cad.h"
#include "nfe/cons_reci_dfe.h"
#include "nfe/cons_sit_nfe.h"
#include "nfe/cons_stat_serv.h"
#include "nfe/ret_cons_cad.h"
#include "nfe/ret_cons_stat_serv.h"
#include "respostas_teste.h"

namespace nfe {
namespace {

using teste::Alertas;
using teste::kChaveA;
using teste::Momento;

constexpr const char* kNamespace = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
// The single-digit month, minute and second show whether file names fill each part to two digits.
const util::DateTime kAgora = util::DateTime::Encode(2024, 5, 10, 14, 5, 9);

TEST(ConsStatServTest, RequestWithTheStateIsValidAndNamedByTheTime) {
  // The arguments are the layout version, the namespace attribute as ready-made text, the suffix
  // of the root's name and whether cUF is written.
  TConsStatServ pedido("4.00", kNamespace, "", true);
  pedido.tpAmb = pcn::TpcnTipoAmbiente::taHomologacao;
  pedido.cUF = 35;
  EXPECT_TRUE(pedido.GerarXML()) << Alertas(pedido.Gerador);
  EXPECT_EQ(pedido.Gerador.ArquivoFormatoXML,
            "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
            "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>");
  EXPECT_EQ(teste::ErroDeSchema(pedido.Gerador.ArquivoFormatoXML, "consStatServ_v4.00.xsd"), "");

  // Generating again starts from an empty text.
  EXPECT_TRUE(pedido.GerarXML());
  // The search starts at position 1 to pass over the root at position 0; finding another would
  // mean the second call appended to the first text.
  EXPECT_EQ(pedido.Gerador.ArquivoFormatoXML.find("<consStatServ", 1), std::string::npos);

  // The clock has to be fixed before the name is asked for, since the name is the current time as
  // year to second followed by the suffix.
  teste::RelogioFixo relogio(kAgora);
  EXPECT_EQ(pedido.ObterNomeArquivo(), "20240510140509-ped-sta.xml");
}

// The suffix is added to the root's name, and cUF is left out although it is set, because the last
// argument is false. The two spaces before versao are expected: an empty namespace still leaves
// its separator. An environment that was not set is written as 1.
TEST(ConsStatServTest, SuffixAndStateFollowTheConstructor) {
  TConsStatServ pedido("3.10", "", "NFe", false);
  pedido.cUF = 35;
  EXPECT_TRUE(pedido.GerarXML());
  EXPECT_EQ(pedido.Gerador.ArquivoFormatoXML,
            "<consStatServNFe  versao=\"3.10\"><tpAmb>1</tpAmb><xServ>STATUS</xServ></consStatServNFe>");
}

TEST(RetConsStatServTest, AnswerGivesEveryField) {
  const std::string resposta =
      teste::RetConsStatServ("<dhRetorno>2024-05-10T18:30:00-03:00</dhRetorno><xObs>Manutencao programada</xObs>");
  // The sample is checked against the schema first, so that the reader is tested on an answer the
  // service could really give.
  ASSERT_EQ(teste::ErroDeSchema(resposta, "retConsStatServ_v4.00.xsd"), "");

  TRetConsStatServ leitor("");
  EXPECT_TRUE(teste::Ler(leitor, &TRetConsStatServ::LerXml, resposta));
  EXPECT_EQ(leitor.versao, "4.00");
  EXPECT_EQ(leitor.tpAmb, pcn::TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(leitor.verAplic, "SP_NFE_PL009_V4");
  EXPECT_EQ(leitor.cStat, 107);
  EXPECT_EQ(leitor.xMotivo, "Serviço em Operação");
  EXPECT_EQ(leitor.cUF, 35);
  EXPECT_EQ(Momento(leitor.dhRecbto), "2024-05-10 14:00:00");
  EXPECT_EQ(leitor.tMed, 1);
  // The time is kept as written: 18:30:00-03:00 reads as 18:30:00, with the offset not applied.
  EXPECT_EQ(Momento(leitor.dhRetorno), "2024-05-10 18:30:00");
  EXPECT_EQ(leitor.xObs, "Manutencao programada");
}

TEST(RetConsStatServTest, MissingOptionalFieldsReadEmptyAndOtherRootsAreNotRead) {
  TRetConsStatServ leitor("");
  // The date is filled beforehand to show that an absent element clears the field, so a reader
  // used twice does not keep the earlier answer's date.
  leitor.dhRetorno = kAgora;
  EXPECT_TRUE(teste::Ler(leitor, &TRetConsStatServ::LerXml, teste::RetConsStatServ("")));
  EXPECT_TRUE(leitor.dhRetorno.IsEmpty());
  EXPECT_EQ(leitor.xObs, "");

  // A reader built with the suffix "NFe" does not accept the root without it, and its fields stay
  // at their initial values.
  TRetConsStatServ outraRaiz("NFe");
  EXPECT_FALSE(teste::Ler(outraRaiz, &TRetConsStatServ::LerXml, teste::RetConsStatServ("")));
  EXPECT_EQ(outraRaiz.cStat, 0);

  // A date that does not parse ends the read; what came before it stays.
  TRetConsStatServ dataRuim("");
  // Month 13 makes LerXml return false, yet cStat and tMed are already filled. A caller must
  // therefore look at the result and not take a filled cStat as proof of a complete read.
  EXPECT_FALSE(teste::Ler(dataRuim, &TRetConsStatServ::LerXml,
                          teste::RetConsStatServ("<dhRetorno>2024-13-10T18:30:00-03:00</dhRetorno>")));
  EXPECT_EQ(dataRuim.cStat, 107);
  EXPECT_EQ(dataRuim.tMed, 1);
}

// The file is named by the key and not by the time, so this test needs no fixed clock.
TEST(ConsSitNFeTest, RequestIsValidAndNamedByTheKey) {
  TConsSitNFe pedido;
  pedido.tpAmb = pcn::TpcnTipoAmbiente::taHomologacao;
  pedido.chNFe = kChaveA;
  pedido.Versao = "4.00";
  EXPECT_TRUE(pedido.GerarXML()) << Alertas(pedido.Gerador);
  EXPECT_EQ(pedido.Gerador.ArquivoFormatoXML,
            std::string("<consSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                        "<xServ>CONSULTAR</xServ><chNFe>") +
                kChaveA + "</chNFe></consSitNFe>");
  EXPECT_EQ(teste::ErroDeSchema(pedido.Gerador.ArquivoFormatoXML, "consSitNFe_v4.00.xsd"), "");
  EXPECT_EQ(pedido.ObterNomeArquivo(), std::string(kChaveA) + "-ped-sit.xml");
}

TEST(ConsSitNFeTest, KeyWithSeparatorsIsWrittenWithAnAlert) {
  TConsSitNFe pedido;
  // These are the digits of kChaveA in groups of four. The request keeps the spaces and GerarXML
  // returns false with an alert, while the file name is made from the digits alone and so equals
  // that of the plain key.
  pedido.chNFe = "3524 0511 2223 3300 0181 6500 1000 0001 2311 2345 6788";
  pedido.Versao = "4.00";
  EXPECT_FALSE(pedido.GerarXML());
  EXPECT_NE(pedido.Gerador.ArquivoFormatoXML.find("<chNFe>3524 0511"), std::string::npos);
  EXPECT_NE(Alertas(pedido.Gerador).find("Chave da NFe"), std::string::npos) << Alertas(pedido.Gerador);
  EXPECT_EQ(pedido.ObterNomeArquivo(), std::string(kChaveA) + "-ped-sit.xml");
}

TEST(ConsReciDFeTest, RequestIsValidAndNamedByTheReceipt) {
  // The suffix goes into the root's name, so "NFe" gives consReciNFe, the name the schema below
  // expects.
  TConsReciDFe pedido("4.00", kNamespace, "NFe");
  pedido.tpAmb = pcn::TpcnTipoAmbiente::taHomologacao;
  pedido.nRec = "351000000012345";
  EXPECT_TRUE(pedido.GerarXML()) << Alertas(pedido.Gerador);
  EXPECT_EQ(pedido.Gerador.ArquivoFormatoXML,
            "<consReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
            "<nRec>351000000012345</nRec></consReciNFe>");
  EXPECT_EQ(teste::ErroDeSchema(pedido.Gerador.ArquivoFormatoXML, "consReciNFe_v4.00.xsd"), "");
  EXPECT_EQ(pedido.ObterNomeArquivo(), "351000000012345-ped-rec.xml");
}

TEST(ConsReciDFeTest, ReceiptOfTheWrongSizeOrNotDigitsGivesAnAlert) {
  // The first receipt has 14 digits where 15 are needed. The second has 15 characters, so it
  // passes on length and fails only for its letter. The third is empty.
  for (const std::string nRec : {"35100000001234", "35100000001234X", ""}) {
    SCOPED_TRACE(nRec);
    TConsReciDFe pedido("4.00", kNamespace, "NFe");
    pedido.nRec = nRec;
    EXPECT_FALSE(pedido.GerarXML());
    EXPECT_NE(Alertas(pedido.Gerador).find("Numero do recibo"), std::string::npos) << Alertas(pedido.Gerador);
  }
}

// IE wins over CNPJ, and CNPJ over CPF; the identifiers that lose are dropped without an alert. A
// 13-digit CNPJ is zero-filled to 14 in the text but still makes GerarXML return false. With no
// identifier at all, a CNPJ of zeros is written and the result is false too.
TEST(ConsCadTest, OneIdentifierIsWrittenByPrecedence) {
  struct Caso {
    std::string nome, IE, CNPJ, CPF, identificador;
    bool valido;
  };
  const std::vector<Caso> casos = {
      {"os tres", "111222333444", teste::kCNPJ, teste::kCPF, "<IE>111222333444</IE>", true},
      {"CNPJ e CPF", "", teste::kCNPJ, teste::kCPF, "<CNPJ>11222333000181</CNPJ>", true},
      {"so CPF", "", "", teste::kCPF, "<CPF>52998224725</CPF>", true},
      {"CNPJ de 13 digitos", "", "1222333000181", "", "<CNPJ>01222333000181</CNPJ>", false},
      {"nenhum", "", "", "", "<CNPJ>00000000000000</CNPJ>", false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TConsCad pedido;
    pedido.UF = "SP";
    pedido.IE = caso.IE;
    pedido.CNPJ = caso.CNPJ;
    pedido.CPF = caso.CPF;
    pedido.Versao = "2.00";
    EXPECT_EQ(pedido.GerarXML(), caso.valido) << Alertas(pedido.Gerador);
    const std::string& xml = pedido.Gerador.ArquivoFormatoXML;
    EXPECT_EQ(xml, std::string("<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons>"
                               "<xServ>CONS-CAD</xServ><UF>SP</UF>") +
                       caso.identificador + "</infCons></ConsCad>");
    // Only requests GerarXML accepts are put to the schema; for the others the text alone is
    // checked.
    if (caso.valido) {
      EXPECT_EQ(teste::ErroDeSchema(xml, "consCad_v2.00.xsd"), "");
    }
  }
}

// The two registrations differ in name and in the length of their CNPJ, so each item can be told
// apart. The first name carries an escaped ampersand, which must come back as a plain one.
TEST(RetConsCadTest, EachRegistrationBecomesAnItem) {
  const std::string resposta = teste::RetConsCad(
      teste::kCNPJ, teste::InfCad(teste::kCNPJ, "MERCADO &amp; CIA") + teste::InfCad("1222333000181", "FILIAL"));
  TRetConsCad leitor;
  EXPECT_TRUE(teste::Ler(leitor, &TRetConsCad::LerXML, resposta));
  EXPECT_EQ(leitor.versao, "2.00");
  EXPECT_EQ(leitor.verAplic, "SP-CAD_V2");
  EXPECT_EQ(leitor.cStat, 111);
  EXPECT_EQ(leitor.UF, "SP");
  EXPECT_EQ(Momento(leitor.dhCons), "2024-05-10 14:00:00");
  EXPECT_EQ(leitor.cUF, 35);
  ASSERT_EQ(leitor.InfCad.Count(), 2);
  const TInfCadCollectionItem& primeiro = leitor.InfCad[0];
  EXPECT_EQ(primeiro.IE, "111222333444");
  EXPECT_EQ(primeiro.CNPJ, teste::kCNPJ);
  EXPECT_EQ(primeiro.UF, "SP");
  EXPECT_EQ(primeiro.cSit, 1);
  EXPECT_EQ(primeiro.indCredNFe, 1);
  EXPECT_EQ(primeiro.indCredCTe, 4);
  EXPECT_EQ(primeiro.xNome, "MERCADO & CIA");
  EXPECT_EQ(primeiro.xRegApur, "NORMAL");
  // The activity code is held as a number, as the postcode below is, so leading zeros are not kept
  // and anyone printing them must fill them in.
  EXPECT_EQ(primeiro.CNAE, 4711302);
  EXPECT_EQ(Momento(primeiro.dIniAtiv), "2010-03-01 00:00:00");
  EXPECT_EQ(Momento(primeiro.dUltSit), "2015-06-30 00:00:00");
  // The registration has no closing date, which reads as an empty date and not as an error.
  EXPECT_TRUE(primeiro.dBaixa.IsEmpty());
  EXPECT_EQ(primeiro.xLgr, "RUA DAS FLORES");
  EXPECT_EQ(primeiro.cMun, 3550308);
  EXPECT_EQ(primeiro.xMun, "SAO PAULO");
  EXPECT_EQ(primeiro.CEP, 1001000);
  // The 13-digit CNPJ of the second registration is zero-filled, and the answer's own
  // CNPJ ends with it.
  EXPECT_EQ(leitor.InfCad[1].CNPJ, "01222333000181");
  EXPECT_EQ(leitor.InfCad[1].xNome, "FILIAL");
  EXPECT_EQ(leitor.CNPJ, "01222333000181");
}

// The schema check stands apart from the test above because that one uses a 13-digit CNPJ on
// purpose; here both CNPJs have their 14 digits.
TEST(RetConsCadTest, OfficialAnswerIsValid) {
  EXPECT_EQ(teste::ErroDeSchema(teste::RetConsCad(teste::kCNPJ, teste::InfCad(teste::kCNPJ, "MERCADO")),
                                "retConsCad_v2.00.xsd"),
            "");
}

// An answer with no registration still gives one item, with empty fields and a cSit of 0. Count()
// alone therefore does not tell whether a taxpayer was found.
TEST(RetConsCadTest, AnswerWithoutRegistrationGivesOneEmptyItem) {
  TRetConsCad leitor;
  EXPECT_TRUE(teste::Ler(leitor, &TRetConsCad::LerXML, teste::RetConsCad("1222333000181", "")));
  EXPECT_EQ(leitor.CNPJ, "01222333000181");
  ASSERT_EQ(leitor.InfCad.Count(), 1);
  EXPECT_EQ(leitor.InfCad[0].IE, "");
  EXPECT_EQ(leitor.InfCad[0].cSit, 0);
}

TEST(RetConsCadTest, MissingGroupOrBadDate) {
  TRetConsCad semGrupo;
  // Without the group that holds the answer's fields nothing is read: cStat stays 0 although the
  // text has a cStat of 111 directly under the root.
  EXPECT_FALSE(
      teste::Ler(semGrupo, &TRetConsCad::LerXML, "<retConsCad versao=\"2.00\"><cStat>111</cStat></retConsCad>"));
  EXPECT_EQ(semGrupo.cStat, 0);
  EXPECT_EQ(semGrupo.InfCad.Count(), 0);

  std::string cadastro = teste::InfCad(teste::kCNPJ, "MERCADO");
  // 30 February has the right form but is no real date, so this reaches the calendar check. If the
  // sample stopped holding the date, find would give npos and replace would throw, so the test
  // could not pass by accident.
  cadastro.replace(cadastro.find("2015-06-30"), 10, "2015-02-30");
  TRetConsCad dataRuim;
  EXPECT_FALSE(teste::Ler(dataRuim, &TRetConsCad::LerXML, teste::RetConsCad(teste::kCNPJ, cadastro)));
  // The failed read keeps what it had: the status, and the item already added with the name read
  // before the bad date.
  EXPECT_EQ(dataRuim.cStat, 111);
  ASSERT_EQ(dataRuim.InfCad.Count(), 1);
  EXPECT_EQ(dataRuim.InfCad[0].xNome, "MERCADO");
}

}  // namespace
}  // namespace nfe
