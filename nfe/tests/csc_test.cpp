// Administration of the NFC-e consumer security codes: the request against a fixed text
// (the layout has no published schema for it) and its answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mensagens_teste.h"
#include "nfe/adm_csc_nfce.h"
#include "nfe/ret_adm_csc_nfce.h"
#include "respostas_teste.h"

namespace nfe {
namespace {

using pcn::TpcnIndOperacao;
using teste::Alertas;

// Fills the code and its identifier for every operation, so that when they are absent from a
// request it is GerarXML that left them out.
TAdmCSCNFCe Pedido(TpcnIndOperacao operacao) {
  TAdmCSCNFCe pedido;
  pedido.Versao = "1.00";
  pedido.tpAmb = pcn::TpcnTipoAmbiente::taHomologacao;
  pedido.indOP = operacao;
  pedido.raizCNPJ = "11222333";
  pedido.idCsc = 1;
  pedido.codigoCsc = "0123456789ABCDEF";
  return pedido;
}

TEST(AdmCSCNFCeTest, OnlyARevocationCarriesTheCode) {
  struct Caso {
    TpcnIndOperacao operacao;
    std::string corpo;
  };
  // The bodies hold the operation's number and, for the revocation alone, the dadosCsc group,
  // where identifier 1 is zero-filled to six digits as "000001".
  const std::vector<Caso> casos = {
      {TpcnIndOperacao::ioConsultaCSC, "<indOp>1</indOp><raizCNPJ>11222333</raizCNPJ>"},
      {TpcnIndOperacao::ioNovoCSC, "<indOp>2</indOp><raizCNPJ>11222333</raizCNPJ>"},
      {TpcnIndOperacao::ioRevogaCSC,
       "<indOp>3</indOp><raizCNPJ>11222333</raizCNPJ><dadosCsc><idCsc>000001</idCsc>"
       "<codigoCsc>0123456789ABCDEF</codigoCsc></dadosCsc>"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(pcn::IndOperacaoParaTexto(caso.operacao));
    TAdmCSCNFCe pedido = Pedido(caso.operacao);
    EXPECT_TRUE(pedido.GerarXML()) << Alertas(pedido.Gerador);
    EXPECT_EQ(pedido.Gerador.ArquivoFormatoXML,
              "<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><tpAmb>2</tpAmb>" + caso.corpo +
                  "</admCscNFCe>");
  }
}

// Each of the three fields breaks its size: a CNPJ root of 7 digits instead of 8, an identifier of
// 7 digits where 6 fit, and a code of 4 characters instead of 16. The operation has to be the
// revocation, since the others do not write the last two.
TEST(AdmCSCNFCeTest, WrongSizesAreWrittenWithAlerts) {
  TAdmCSCNFCe pedido = Pedido(TpcnIndOperacao::ioRevogaCSC);
  pedido.raizCNPJ = "1122233";
  pedido.idCsc = 1234567;
  pedido.codigoCsc = "0123";
  EXPECT_FALSE(pedido.GerarXML());
  const std::string alertas = Alertas(pedido.Gerador);
  for (const std::string campo : {"raizCNPJ", "idCsc", "codigoCsc"}) {
    SCOPED_TRACE(campo);
    // An alert names its field at the end of a path, just before a parenthesis; searching for both
    // marks keeps a field name inside another word from matching.
    EXPECT_NE(alertas.find("/" + campo + "("), std::string::npos) << alertas;
  }
  // The identifier that is too long is written whole and not cut, so only the false result and the
  // alert tell the caller.
  EXPECT_NE(pedido.Gerador.ArquivoFormatoXML.find("<idCsc>1234567</idCsc>"), std::string::npos);
}

TEST(AdmCSCNFCeTest, FileIsNamedByTheTime) {
  teste::RelogioFixo relogio(util::DateTime::Encode(2024, 5, 10, 9, 8, 7));
  // An empty request is enough, since the name depends on the clock and not on any field.
  EXPECT_EQ(TAdmCSCNFCe().ObterNomeArquivo(), "20240510090807-ped-csc.xml");
}

TEST(RetAdmCSCNFCeTest, EachCodeBecomesAnItem) {
  TRetAdmCSCNFCe leitor;
  // The identifiers arrive as zero-filled text and are read as numbers, "000002" becoming 2, while
  // the codes stay as text. The items keep the order of the answer.
  EXPECT_TRUE(teste::Ler(leitor, &TRetAdmCSCNFCe::LerXml,
                         teste::RetAdmCscNFCe(150, "1",
                                              "<dadosCsc><idCsc>000001</idCsc><codigoCsc>0123456789ABCDEF</codigoCsc>"
                                              "</dadosCsc><dadosCsc><idCsc>000002</idCsc>"
                                              "<codigoCsc>FEDCBA9876543210</codigoCsc></dadosCsc>")));
  EXPECT_EQ(leitor.versao, "1.00");
  EXPECT_EQ(leitor.tpAmb, pcn::TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(leitor.indOP, TpcnIndOperacao::ioConsultaCSC);
  EXPECT_EQ(leitor.cStat, 150);
  EXPECT_EQ(leitor.xMotivo, "Consulta de CSC realizada");
  ASSERT_EQ(leitor.dadosCsc.Count(), 2);
  EXPECT_EQ(leitor.dadosCsc[0].idCsc, 1);
  EXPECT_EQ(leitor.dadosCsc[0].codigoCsc, "0123456789ABCDEF");
  EXPECT_EQ(leitor.dadosCsc[1].idCsc, 2);
  EXPECT_EQ(leitor.dadosCsc[1].codigoCsc, "FEDCBA9876543210");
}

// The row with "7" is an operation the enumeration does not have: it reads as ioConsultaCSC, so
// that value does not prove the answer was to a query.
TEST(RetAdmCSCNFCeTest, AnswerWithoutCodesGivesOneItemOfIdZero) {
  struct Caso {
    std::string indOp;
    TpcnIndOperacao lida;
  };
  for (const Caso& caso :
       std::vector<Caso>{{"3", TpcnIndOperacao::ioRevogaCSC}, {"7", TpcnIndOperacao::ioConsultaCSC}}) {
    SCOPED_TRACE(caso.indOp);
    TRetAdmCSCNFCe leitor;
    // Set to a value neither row expects, so the checks below prove that the read replaced it,
    // even for the unknown number.
    leitor.indOP = TpcnIndOperacao::ioNovoCSC;
    EXPECT_TRUE(teste::Ler(leitor, &TRetAdmCSCNFCe::LerXml, teste::RetAdmCscNFCe(153, caso.indOp, "")));
    EXPECT_EQ(leitor.indOP, caso.lida);
    EXPECT_EQ(leitor.cStat, 153);
    // One item is present even without codes, so a caller must look at its idCsc of 0 and not at
    // the count.
    ASSERT_EQ(leitor.dadosCsc.Count(), 1);
    EXPECT_EQ(leitor.dadosCsc[0].idCsc, 0);
    EXPECT_EQ(leitor.dadosCsc[0].codigoCsc, "");
  }
}

TEST(RetAdmCSCNFCeTest, AnswerWithoutItsRootIsNotRead) {
  TRetAdmCSCNFCe semRaiz;
  // The text has the request's root in place of the answer's. The read returns false before it
  // takes cStat or adds an item, unlike an answer with its root but no codes, which succeeds with
  // one empty item.
  EXPECT_FALSE(teste::Ler(semRaiz, &TRetAdmCSCNFCe::LerXml, "<admCscNFCe><cStat>150</cStat></admCscNFCe>"));
  EXPECT_EQ(semRaiz.cStat, 0);
  EXPECT_EQ(semRaiz.dadosCsc.Count(), 0);
}

}  // namespace
}  // namespace nfe
