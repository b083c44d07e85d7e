// The NFC-e CSC administration over TLS against the stand-in SEFAZ: the codes listed, a
// new one made and revoked, refusals, and the saved exchange kept from other users.
#include <gtest/gtest.h>

#include <filesystem>

#include "nfe/administrar_csc_nfce.h"
#include "nfe/nfe_web_services.h"
#include "nfe/tests/sefaz_nfce_fixture.h"
#include "standins/sefaz/replies.h"

namespace nfe_test {
namespace {

using sefaz_standin::Always;
using sefaz_standin::Envelope;

// Amazonas has the service; its address is the stand-in's.
constexpr const char* kCscAM = "/nfce-services/services/CscNFCe";
// The first eight digits of the CNPJ 11222333000181, the part its branches share.
constexpr const char* kRaiz = "11222333";

class AdministrarCSCTest : public SefazNFCeTest {
 protected:
  // The state is set before any test body runs, so that requests go to the Amazonas address.
  AdministrarCSCTest() { componente->Configuracoes().WebServices().SetUF("AM"); }
  TAdministrarCSCNFCe& Servico() { return componente->WebServices().AdministrarCSCNFCe(); }
};

TEST_F(AdministrarCSCTest, CodesAreListedMadeAndRevoked) {
  // Listing and making a code take 0 and an empty text for the code; only revoking, further down,
  // names one.
  ASSERT_TRUE(componente->AdministrarCSC(kRaiz, pcn::TpcnIndOperacao::ioConsultaCSC, 0, ""));
  // A reference into the service, whose contents change with the next operation; it is read only
  // before that.
  const nfe::TRetAdmCSCNFCe& lista = Servico().retAdmCSCNFCe();
  EXPECT_EQ(lista.cStat, 150);
  ASSERT_EQ(lista.dadosCsc.Count(), 1);
  EXPECT_EQ(lista.dadosCsc[0].idCsc, dfe_test::kIdCsc);
  EXPECT_EQ(lista.dadosCsc[0].codigoCsc, dfe_test::kCsc);
  // No official schema describes these messages: the request is checked as text.
  const std::string pedido = UltimoPedido(kCscAM);
  EXPECT_NE(pedido.find("<soap12:Body><nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe\">"
                        "<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><tpAmb>2</tpAmb>"
                        "<indOp>1</indOp><raizCNPJ>11222333</raizCNPJ></admCscNFCe></nfeDadosMsg></soap12:Body>"),
            std::string::npos)
      << pedido;
  // Searched without a prefix, so that a SOAP header under any prefix would be found.
  EXPECT_EQ(pedido.find("Header>"), std::string::npos);

  ASSERT_TRUE(componente->AdministrarCSC(kRaiz, pcn::TpcnIndOperacao::ioNovoCSC, 0, ""));
  EXPECT_EQ(Servico().retAdmCSCNFCe().cStat, 151);
  // Copied, not referenced: the revocation below needs this number and code while its own answer
  // takes their place in the service.
  const nfe::TRetdadosCscCollectionItem novo = Servico().retAdmCSCNFCe().dadosCsc[0];
  EXPECT_EQ(novo.idCsc, 2);
  EXPECT_FALSE(novo.codigoCsc.empty());

  ASSERT_TRUE(componente->AdministrarCSC(kRaiz, pcn::TpcnIndOperacao::ioRevogaCSC, novo.idCsc, novo.codigoCsc));
  EXPECT_EQ(Servico().retAdmCSCNFCe().cStat, 152);
  // The number goes out padded to six digits: 2 becomes 000002.
  EXPECT_NE(UltimoPedido(kCscAM).find("<dadosCsc><idCsc>000002</idCsc><codigoCsc>" + novo.codigoCsc +
                                      "</codigoCsc></dadosCsc>"),
            std::string::npos);
  EXPECT_EQ(componente->Status(), pcn::TStatusZOViNFe::stIdle);
}

TEST_F(AdministrarCSCTest, ARefusalGoesThroughTheErrorRoad) {
  // The same refusal is tried in both modes. Here it surfaces as an error whose text is the reason
  // given in the answer.
  const std::string erro =
      Erro([&] { componente->AdministrarCSC("99888777", pcn::TpcnIndOperacao::ioConsultaCSC, 0, ""); });
  EXPECT_EQ(Servico().retAdmCSCNFCe().cStat, 593);
  EXPECT_EQ(erro, Servico().retAdmCSCNFCe().xMotivo);

  // From here the call returns false instead, and the same text ends up as the last log entry.
  tratarLog = true;
  EXPECT_FALSE(componente->AdministrarCSC("99888777", pcn::TpcnIndOperacao::ioConsultaCSC, 0, ""));
  EXPECT_EQ(log.back(), "ERRO: " + erro);
}

// 150 to 153 answer the operation; anything else is a refusal.
TEST_F(AdministrarCSCTest, OnlyTheStatusesOfAnAnsweredOperationAreSuccess) {
  struct Caso {
    int cStat;
    bool sucesso;
  };
  // Both edges of the range from inside and outside: 149 and 154 fail, 150 and 153 pass.
  for (const Caso& caso : {Caso{149, false}, Caso{150, true}, Caso{153, true}, Caso{154, false}}) {
    SCOPED_TRACE(caso.cStat);
    // Replaces the reply at that address for each case, so the status is the only thing that
    // decides.
    server->Handle(kCscAM, Always(Envelope("<nfeResultMsg><retAdmCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                                           "versao=\"1.00\"><tpAmb>2</tpAmb><indOp>1</indOp><cStat>" +
                                           std::to_string(caso.cStat) + "</cStat><xMotivo>Motivo " +
                                           std::to_string(caso.cStat) + "</xMotivo></retAdmCscNFCe></nfeResultMsg>")));
    // Runs the service directly, so a refusal is seen as a plain false. The reason is available
    // afterwards whether it succeeded or not.
    EXPECT_EQ(Servico().Executar(), caso.sucesso);
    EXPECT_EQ(Servico().Msg(), "Motivo " + std::to_string(caso.cStat));
  }
}

TEST_F(AdministrarCSCTest, TheSavedExchangeIsReadableByItsOwnerOnly) {
  // Set before the call, since the files are written during the exchange.
  componente->Configuracoes().WebServices().Salvar = true;
  ASSERT_TRUE(componente->AdministrarCSC(kRaiz, pcn::TpcnIndOperacao::ioConsultaCSC, 0, ""));

  // Without the count the test would pass when no file matched, as the loop would then check
  // nothing.
  int salvos = 0;
  for (const auto& entrada : std::filesystem::directory_iterator(pasta.File("docs"))) {
    const std::string nome = entrada.path().filename().string();
    if (nome.find("csc") == std::string::npos) continue;
    SCOPED_TRACE(nome);
    ++salvos;
    // Compared for equality: read and write for the owner and no other bit, so one extra
    // permission fails the test.
    EXPECT_EQ(entrada.status().permissions(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
  EXPECT_EQ(salvos, 4);  // request and answer, each with its SOAP envelope
}

}  // namespace
}  // namespace nfe_test
