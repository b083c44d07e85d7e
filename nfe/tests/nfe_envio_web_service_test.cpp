// The raw sender over TLS: a request the host wrote goes out as it is, with the host's
// address and action, and the answer's SOAP body comes back whatever it says.
#include <gtest/gtest.h>

#include "nfe/nfe_envio_web_service.h"
#include "nfe/nfe_web_services.h"
#include "nfe/tests/sefaz_nfce_fixture.h"
#include "standins/sefaz/replies.h"

namespace nfe_test {
namespace {

constexpr const char* kLivre = "/ws/ServicoLivre.asmx";
constexpr const char* kAcao = "http://www.portalfiscal.inf.br/nfe/wsdl/ServicoLivre";
const std::string kPedido =
    "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
    "<xServ>STATUS</xServ></consStatServ>";

class EnvioWebServiceTest : public SefazNFCeTest {
 protected:
  // Assigns all three inputs on every call, so a case in a loop depends on nothing an earlier one
  // left. An empty caminho stays an empty URL instead of becoming the server's base address, which
  // is what the missing-address case needs.
  TNFeEnvioWebService& Preparado(const std::string& caminho, const std::string& acao) {
    TNFeEnvioWebService& envio = componente->WebServices().EnvioWebService();
    envio.XMLEnvio = kPedido;
    envio.URLEnvio = caminho.empty() ? std::string() : server->Url(caminho);
    envio.SoapActionEnvio = acao;
    return envio;
  }
};

TEST_F(EnvioWebServiceTest, TheRequestGoesAsItIsAndTheBodyComesBack) {
  const std::string corpo = "<resultado xmlns=\"x\"><cStat>999</cStat><xMotivo>Qualquer coisa</xMotivo></resultado>";
  server->Handle(kLivre, sefaz_standin::Always(sefaz_standin::Envelope(corpo)));
  std::vector<pcn::TStatusZOViNFe> estados;
  componente->OnStatusChange = [&] { estados.push_back(componente->Status()); };
  TNFeEnvioWebService& envio = Preparado(kLivre, kAcao);

  ASSERT_TRUE(envio.Executar());

  EXPECT_EQ(envio.RetWS(), corpo);
  // The answer above has no versao attribute, so 4.00 cannot have come from it; it matches the one
  // in kPedido.
  EXPECT_EQ(envio.Versao(), "4.00");
  const sefaz_standin::Request pedido = server->Requests().back();
  // The action doubles as the namespace of nfeDadosMsg, and kPedido must sit inside it byte for
  // byte.
  EXPECT_NE(pedido.body.find("<nfeDadosMsg xmlns=\"" + std::string(kAcao) + "\">" + kPedido + "</nfeDadosMsg>"),
            std::string::npos)
      << pedido.body;
  EXPECT_EQ(pedido.body.find("Header>"), std::string::npos);
  // SOAP 1.2 carries the action in Content-Type and SOAP 1.1 in SOAPAction, so either place
  // passes.
  const std::string acao = pedido.Header("Content-Type") + pedido.Header("SOAPAction");
  EXPECT_NE(acao.find(kAcao), std::string::npos) << acao;
  EXPECT_EQ(estados, (std::vector{pcn::TStatusZOViNFe::stEnvioWebService, pcn::TStatusZOViNFe::stIdle}));
}

TEST_F(EnvioWebServiceTest, WhatCannotBeSentIsReported) {
  struct Caso {
    std::string nome;
    std::string caminho;
    std::string acao;
    std::string mensagem;
  };
  const std::vector<Caso> casos = {
      {"sem endereco", "", kAcao, "URL não definida para: TNFeEnvioWebService"},
      {"sem acao", kLivre, "", "Servico não definido para: TNFeEnvioWebService"},
      // The stand-in's status service refuses an action that is not its own.
      {"acao recusada", kStatus, kAcao,
       "WebService: " + std::string(kAcao) +
           "\r\n- Inativo ou Inoperante tente "
           "novamente."},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TNFeEnvioWebService& envio = Preparado(caso.caminho, caso.acao);
    const std::string erro = Erro([&] { envio.Executar(); });
    // Only the start is compared, so an error may carry further detail after the expected text.
    EXPECT_EQ(erro.substr(0, caso.mensagem.size()), caso.mensagem) << erro;
    EXPECT_EQ(componente->Status(), pcn::TStatusZOViNFe::stIdle);
  }
}

}  // namespace
}  // namespace nfe_test
