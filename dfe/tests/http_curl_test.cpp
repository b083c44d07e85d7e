// The libcurl strategy behind the security facade: the facade's certificate, settings and
// composed error texts, over real TLS against the stand-in SEFAZ.
#include <gtest/gtest.h>

#include <chrono>

#include "dfe/base/dfe_exception.h"
#include "dfe/dfe_ssl.h"
#include "dfe/http_curl.h"
#include "dfe/tests/sefaz_test_server.h"
#include "standins/sefaz/replies.h"
#include "standins/sefaz/soap.h"
#include "testsupport/thrown_message.h"

using namespace sefaz_standin;
using namespace std::chrono_literals;
using dfe_test::Certs;

namespace {

class CurlStrategyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.SetSSLHttpLib(TSSLHttpLib::httpWinHttp);
    ssl.SetDadosPFX(Certs().eCnpj.ToPfx("1234"));
    ssl.SetSenha("1234");
    ssl.SetCABundle(dfe_test::WriteCaBundle(dir));
  }

  TDFeHttpCurl& Strategy() { return dynamic_cast<TDFeHttpCurl&>(ssl.SSLHttpClass()); }

  std::string Send(const std::string& path, bool validate = true) {
    std::string xml = dfe_test::kStatusEnvelope;
    return ssl.Enviar(xml, server->Url(path), "urn:acao", "", "", validate);
  }

  std::string FailureOf(const std::string& path) {
    return testsupport::ThrownMessage<EZOViDFeException>([&] { Send(path); }, "no failure");
  }

  testsupport::TempDir dir;
  std::unique_ptr<SefazServer> server = dfe_test::StartServer();
  TDFeSSL ssl;
};

TEST_F(CurlStrategyTest, TheFacadeSendsWithTheLoadedCertificate) {
  server->Handle("/ws", Always(Envelope("<ret><cStat>107</cStat></ret>")));
  const std::string answer = Send("/ws");
  EXPECT_NE(answer.find("<cStat>107</cStat>"), std::string::npos);
  EXPECT_EQ(ssl.HTTPResultCode(), 200);
  EXPECT_EQ(ssl.InternalErrorCode(), 0);
  EXPECT_EQ(Strategy().HeaderResp.GetHeaderValue("Content-Type"), "application/soap+xml; charset=utf-8");
  ASSERT_EQ(server->RequestCount(), 1);
  const Request request = server->Requests().front();
  EXPECT_NE(request.clientSubject.find("CN=EMPRESA TESTE LTDA:11222333000181"), std::string::npos);
  EXPECT_EQ(request.Header("Content-Type"), "application/soap+xml; charset=utf-8");
  EXPECT_EQ(request.Header("SOAPAction"), "\"urn:acao\"");
  EXPECT_EQ(request.tlsVersion, "TLSv1.2");  // the facade's default SSLType
}

TEST_F(CurlStrategyTest, FailuresGiveTheComposedText) {
  const std::string url = server->Url("/ws");
  const std::string fault = MakeFault("soap:Receiver", "Erro no servidor");
  Reply grande = EmptyBody(500);
  grande.body = std::string(1 << 20, 'x');
  struct Case {
    Reply reply;
    std::string message;
  };
  const Case cases[] = {
      {Fault("Erro no servidor"), "Erro Interno: 0\r\nErro HTTP: 500\r\nURL: " + url + "\r\n\r\n" + fault},
      {Delayed(10s, Envelope("<tarde/>")),
       "Erro Interno: 12002\r\nErro HTTP: 0\r\nURL: " + url + "\r\nErro: 12002 - TimeOut de Requisição\r\n"},
      {Redirect(302, "outro"), "Erro Interno: 0\r\nErro HTTP: 404\r\nURL: " + url + "\r\n\r\n"},
      // A long answer: its start only, and its size.
      {grande, "Erro Interno: 0\r\nErro HTTP: 500\r\nURL: " + url + "\r\n\r\n" + std::string(500, 'x') +
                   "... (resposta de 1048576 bytes)"},
  };
  ssl.SetTimeOut(300);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    server->Handle("/ws", Always(c.reply));
    EXPECT_EQ(FailureOf("/ws"), c.message);
    server->Stop();
    server->Start();
  }
}

TEST_F(CurlStrategyTest, TheAnswerLimitOfTheStrategyHoldsForEverySend) {
  server->Handle("/ws", Always(Envelope("<r>" + std::string(4096, 'x') + "</r>")));
  Strategy().MaxAnswerBytes = 1024;
  EXPECT_EQ(FailureOf("/ws"), "Erro Interno: 63\r\nErro HTTP: 200\r\nURL: " + server->Url("/ws") +
                                  "\r\nErro: 63 - A resposta do servidor excede o tamanho máximo permitido\r\n");
}

// A send's own limit (its service's largest answer) holds for that send, on the facade's
// thread too, and the strategy's limit when it is the lower; the next send, or a GET, has the
// strategy's limit again.
TEST_F(CurlStrategyTest, ASendsAnswerLimitHoldsForThatSendOnly) {
  const std::string body = "<r>" + std::string(4096, 'x') + "</r>";
  server->Handle("/ws", Always(Envelope(body)));
  const std::string tooLarge = "Erro Interno: 63\r\nErro HTTP: 200\r\nURL: " + server->Url("/ws") +
                               "\r\nErro: 63 - A resposta do servidor excede o tamanho máximo permitido\r\n";
  const auto sendWithin = [&](std::size_t limit) {
    std::string xml = dfe_test::kStatusEnvelope;
    return ssl.Enviar(xml, server->Url("/ws"), "urn:acao", "", "", true, limit);
  };
  for (const bool onThread : {false, true}) {
    SCOPED_TRACE(onThread ? "on the facade's thread" : "on the caller's thread");
    ssl.SetTimeOutPorThread(onThread);
    EXPECT_EQ(testsupport::ThrownMessage<EZOViDFeException>([&] { sendWithin(1024); }, "no failure"),
              onThread ? "Erro na thread de envio: " + tooLarge : tooLarge);
    EXPECT_NE(sendWithin(64 * 1024).find(body), std::string::npos);
    EXPECT_NE(Send("/ws").find(body), std::string::npos);
    Strategy().MaxAnswerBytes = 1024;
    EXPECT_NE(testsupport::ThrownMessage<EZOViDFeException>([&] { sendWithin(64 * 1024); }, "no failure"),
              "no failure");
    Strategy().MaxAnswerBytes = TZOViCurlReqResp::kDefaultMaxAnswerBytes;
  }
  EXPECT_ANY_THROW(sendWithin(1024));
  EXPECT_NE(ssl.HTTPGet(server->Url("/ws")).find(body), std::string::npos);
}

TEST_F(CurlStrategyTest, HttpGetSendsNoBody) {
  server->Handle("/pfx", [](const Request&) {
    Reply reply;
    reply.body = "bytes";
    return reply;
  });
  EXPECT_EQ(ssl.HTTPGet(server->Url("/pfx")), "bytes");
  const Request request = server->Requests().front();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.body, "");
  EXPECT_FALSE(request.HasHeader("Content-Type"));
}

TEST_F(CurlStrategyTest, WithoutReturnCodeCheckAFaultIsTheAnswer) {
  server->Handle("/ws", Always(Fault("Erro no servidor")));
  EXPECT_NE(Send("/ws", false).find("Erro no servidor"), std::string::npos);
  EXPECT_EQ(ssl.HTTPResultCode(), 500);
}

TEST_F(CurlStrategyTest, AnEmptyAnswerIsReturnedEmpty) {
  server->Handle("/ws", Always(EmptyBody()));
  EXPECT_EQ(Send("/ws"), "");
}

TEST_F(CurlStrategyTest, WithoutUseCertificateHttpNoClientCertificateIsPresented) {
  server->Handle("/ws", Always(Envelope("<r/>")));
  ssl.SetUseCertificateHTTP(false);
  // TLS 1.2 (the facade's default) refuses the client within the handshake.
  EXPECT_EQ(FailureOf("/ws"), "Erro Interno: 12157\r\nErro HTTP: 0\r\nURL: " + server->Url("/ws") +
                                  "\r\nErro: 12157 - Erro relacionado ao Canal Seguro\r\n");
  EXPECT_EQ(dfe_test::RefusedHandshakesReaching(*server, 1), 1);
  EXPECT_EQ(server->RequestCount(), 0);
}

TEST_F(CurlStrategyTest, AWorkerThreadSendUsesACopyOfTheStrategy) {
  server->Handle("/ws", Always(Envelope("<r>ok</r>")));
  ssl.SetTimeOutPorThread(true);
  ssl.SetTimeOut(3000);
  EXPECT_NE(Send("/ws").find("<r>ok</r>"), std::string::npos);
  EXPECT_EQ(server->RequestCount(), 1);
}

}  // namespace
