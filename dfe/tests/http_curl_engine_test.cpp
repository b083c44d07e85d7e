// The libcurl engine against the stand-in SEFAZ over real TLS on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "dfe/http_curl_engine.h"
#include "dfe/tests/sefaz_test_server.h"
#include "standins/sefaz/replies.h"
#include "testsupport/tcp_listener.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

using namespace sefaz_standin;
using namespace std::chrono_literals;
using dfe_test::Certs;

namespace {

class CurlEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Settings().CABundle = dfe_test::WriteCaBundle(dir);
    engine.SetCertificate(Certs().eCnpj.Cert(), Certs().eCnpj.Key());
    engine.Settings().TimeOut = 2000;
    engine.Settings().MimeType = "application/soap+xml";
  }

  std::string Post(const std::string& path, const std::string& body = dfe_test::kStatusEnvelope) {
    engine.SetURL(server->Url(path));
    std::string resp;
    engine.Execute(body, resp);
    return resp;
  }

  std::string FailureOf(const std::string& path) {
    return testsupport::ThrownMessage<EZOViCurlReqResp>([&] { Post(path); }, "no failure");
  }

  testsupport::TempDir dir;
  std::unique_ptr<SefazServer> server = dfe_test::StartServer();
  TZOViCurlReqResp engine;
};

TEST_F(CurlEngineTest, PostsWithTheClientCertificateAndTheComposedHeaders) {
  server->Handle("/ws/Status", Always(Envelope("<retConsStatServ><cStat>107</cStat></retConsStatServ>")));
  engine.Settings().SOAPAction = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF";
  const std::string resp = Post("/ws/Status");

  EXPECT_NE(resp.find("<cStat>107</cStat>"), std::string::npos);
  EXPECT_EQ(engine.HttpResultCode(), 200);
  EXPECT_EQ(engine.InternalErrorCode(), 0);
  ASSERT_EQ(server->RequestCount(), 1);
  const Request request = server->Requests().front();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/ws/Status");
  EXPECT_EQ(request.body, dfe_test::kStatusEnvelope);
  EXPECT_NE(request.clientSubject.find("CN=EMPRESA TESTE LTDA:11222333000181"), std::string::npos);
  EXPECT_EQ(request.Header("Host"), "127.0.0.1:" + std::to_string(server->Port()));
  EXPECT_EQ(request.Header("Content-Type"), "application/soap+xml; charset=utf-8");
  EXPECT_EQ(request.Header("Accept-Charset"), "utf-8");
  EXPECT_EQ(request.Header("SOAPAction"),
            "\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF\"");
  EXPECT_FALSE(request.HasHeader("Expect"));
  EXPECT_EQ(request.tlsVersion, "TLSv1.3");
}

TEST_F(CurlEngineTest, NoSoapActionHeaderWhenTheActionIsEmpty) {
  server->Handle("/ws", Always(Envelope("<r/>")));
  Post("/ws");
  ASSERT_EQ(server->RequestCount(), 1);
  EXPECT_FALSE(server->Requests().front().HasHeader("SOAPAction"));
}

TEST_F(CurlEngineTest, AServerStatusIsNoTransportFailure) {
  struct Case {
    Reply reply;
    int status;
    const char* bodyPart;
  };
  const Case cases[] = {
      {Fault("Erro no servidor"), 500, "<soap:Text xml:lang=\"pt-BR\">Erro no servidor</soap:Text>"},
      {EmptyBody(200), 200, ""},
      {EmptyBody(404), 404, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status);
    server->Handle("/ws", Always(c.reply));
    const std::string resp = Post("/ws");
    EXPECT_EQ(engine.HttpResultCode(), c.status);
    EXPECT_EQ(engine.InternalErrorCode(), 0);
    if (*c.bodyPart)
      EXPECT_NE(resp.find(c.bodyPart), std::string::npos) << resp;
    else
      EXPECT_EQ(resp, "");
  }
}

TEST_F(CurlEngineTest, EncodeDataToUtf8SendsWindows1252DataAsUtf8) {
  server->Handle("/ws", Always(Envelope("<r/>")));
  engine.Settings().EncodeDataToUTF8 = true;
  Post("/ws", "<a>Servi\xE7o</a>");
  EXPECT_EQ(server->Requests().front().body, "<a>Serviço</a>");
}

TEST_F(CurlEngineTest, ReadsALargeAnswerWhole) {
  const std::string big(300 * 1024, 'x');
  for (const Reply& reply : {Envelope("<r>" + big + "</r>"), Chunked(Envelope("<r>" + big + "</r>"))}) {
    SCOPED_TRACE(reply.chunked ? "chunked" : "whole");
    server->Handle("/ws", Always(reply));
    const std::string resp = Post("/ws");
    EXPECT_NE(resp.find("<r>" + big + "</r>"), std::string::npos) << reply.chunked;
    const bool sentInChunks = std::find(engine.HeaderResp().begin(), engine.HeaderResp().end(),
                                        "Transfer-Encoding: chunked") != engine.HeaderResp().end();
    EXPECT_EQ(sentInChunks, reply.chunked);
    EXPECT_EQ(resp.find("\r\n4000\r\n"), std::string::npos) << "chunk sizes are not part of the body";
  }
}

TEST_F(CurlEngineTest, RedirectionsKeepOrDropTheBodyByStatus) {
  struct Case {
    int status;
    const char* method;
    bool keepsBody;
  };
  const Case cases[] = {
      {307, "POST", true}, {308, "POST", true}, {301, "GET", false}, {302, "GET", false}, {303, "GET", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status);
    auto fresh = dfe_test::StartServer();
    server.swap(fresh);
    server->Handle("/ws/a/Servico.asmx", Always(Redirect(c.status, "Novo.asmx")));
    server->Handle("/ws/a/Novo.asmx", Always(Envelope("<ok/>")));
    engine.Clear();
    engine.SetCertificate(Certs().eCnpj.Cert(), Certs().eCnpj.Key());
    engine.Settings().MimeType = "application/soap+xml";
    engine.AddHeader("Authorization: Basic dGVzdGU=");
    const std::string resp = Post("/ws/a/Servico.asmx");

    EXPECT_NE(resp.find("<ok/>"), std::string::npos) << c.status;
    EXPECT_EQ(engine.HttpResultCode(), 200);
    EXPECT_EQ(engine.RedirectionCount(), 1);
    ASSERT_EQ(server->RequestCount(), 2) << c.status;
    const Request second = server->Requests()[1];
    EXPECT_EQ(second.target, "/ws/a/Novo.asmx");
    EXPECT_EQ(second.method, c.method) << c.status;
    EXPECT_EQ(second.body, c.keepsBody ? dfe_test::kStatusEnvelope : "") << c.status;
    EXPECT_EQ(second.Header("Authorization"), c.keepsBody ? "Basic dGVzdGU=" : "") << c.status;
    EXPECT_EQ(second.Header("Content-Type"),
              c.keepsBody ? "application/soap+xml; charset=utf-8" : "text/html; charset=utf-8")
        << c.status;
  }
}

TEST_F(CurlEngineTest, ARedirectionNeverLeavesTheOriginOfTheRequest) {
  testsupport::TcpListener plain;  // a plain HTTP peer on this machine
  auto other = dfe_test::StartServer();
  other->Handle("/ws", Always(Envelope("<outro/>")));
  const std::string port = std::to_string(server->Port());
  struct Case {
    const char* name;
    std::string location;
  };
  const Case cases[] = {
      {"plain HTTP, same host", "http://127.0.0.1:" + std::to_string(plain.Port()) + "/ws"},
      {"plain HTTP, same port", "http://127.0.0.1:" + port + "/ws"},
      {"another port", other->Url("/ws")},
      {"another host name", "https://localhost:" + port + "/ws"},
      {"another host, scheme-relative", "//localhost:" + port + "/ws"},
      {"another host behind credentials", "https://127.0.0.1:" + port + "@localhost:" + port + "/ws"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server->Handle("/ws/Servico", Always(Redirect(307, c.location)));
    engine.AddHeader("Authorization: Basic c2VncmVkbw==");
    const int before = server->RequestCount();
    EXPECT_EQ(FailureOf("/ws/Servico"),
              "Falha ao Receber Resposta. Erro: 12156 - O servidor redirecionou a requisição para outro protocolo, "
              "servidor ou porta; o redirecionamento foi recusado");
    EXPECT_EQ(engine.InternalErrorCode(), 12156);
    EXPECT_EQ(engine.HttpResultCode(), 307);
    EXPECT_EQ(engine.RedirectionCount(), 0);
    EXPECT_EQ(server->RequestCount(), before + 1) << "only the request to the origin";
  }
  EXPECT_FALSE(plain.WaitForConnections(1, 100)) << plain.Received();
  EXPECT_EQ(other->RequestCount(), 0);
}

TEST_F(CurlEngineTest, AnAbsoluteRedirectionToTheSameOriginIsFollowed) {
  server->Handle("/ws/Servico",
                 Always(Redirect(307, "HTTPS://127.0.0.1:" + std::to_string(server->Port()) + "/ws/Novo")));
  server->Handle("/ws/Novo", Always(Envelope("<ok/>")));
  EXPECT_NE(Post("/ws/Servico").find("<ok/>"), std::string::npos);
  EXPECT_EQ(engine.RedirectionCount(), 1);
  EXPECT_EQ(server->Requests().back().body, dfe_test::kStatusEnvelope);
}

TEST_F(CurlEngineTest, AnAnswerPastItsSizeLimitFailsTheSend) {
  constexpr std::size_t kMiB = 1024 * 1024;
  struct Case {
    const char* name;
    Reply reply;
    std::size_t limit;
  };
  const Case cases[] = {
      {"length over the default limit", Flood(TZOViCurlReqResp::kDefaultMaxAnswerBytes + 1),
       TZOViCurlReqResp::kDefaultMaxAnswerBytes},
      {"length over a limit of 1 MiB", Flood(64 * kMiB), kMiB},
      {"chunks without end in sight", Chunked(Flood(64 * kMiB)), kMiB},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server->Handle("/ws", Always(c.reply));
    engine.Settings().MaxAnswerBytes = c.limit;
    const auto start = std::chrono::steady_clock::now();
    std::string resp;
    engine.SetURL(server->Url("/ws"));
    try {
      engine.Execute(dfe_test::kStatusEnvelope, resp);
      ADD_FAILURE() << "the whole flood was taken";
    } catch (const EZOViCurlReqResp& error) {
      EXPECT_STREQ(
          error.what(),
          "Falha ao Ler Dados da Resposta. Erro: 63 - A resposta do servidor excede o tamanho máximo permitido");
    }
    EXPECT_EQ(engine.InternalErrorCode(), 63);
    EXPECT_LE(resp.size(), c.limit);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    server->Stop();  // ends the flood at once
    server->Start();
  }
}

TEST_F(CurlEngineTest, ATricklingServerCannotHoldTheSendPastTwiceTheTimeOut) {
  // A byte every 50 ms never leaves the connection silent for the 400 ms time-out; the whole
  // answer would take well over ten seconds.
  server->Handle("/ws", Always(Trickled(50ms, Envelope("<r>" + std::string(200, 'x') + "</r>"))));
  engine.Settings().TimeOut = 400;
  const auto start = std::chrono::steady_clock::now();
  const std::string failure = FailureOf("/ws");
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(failure, "Falha ao Ler Dados da Resposta. Erro: 12002 - TimeOut de Requisição");
  EXPECT_EQ(engine.InternalErrorCode(), 12002);
  EXPECT_GE(elapsed, 750ms);
  EXPECT_LT(elapsed, 3s);
  server->Stop();
}

TEST_F(CurlEngineTest, TheConnectionIsKeptForTheNextRequestsWhileTheServerKeepsItOpen) {
  server->Handle("/ws", Always(Envelope("<ok/>")));
  for (int i = 0; i < 3; ++i) EXPECT_NE(Post("/ws").find("<ok/>"), std::string::npos);
  EXPECT_EQ(server->Handshakes(), 1);
  // The server closes it (as after its idle time): the next request opens another.
  server->Stop();
  server->Start();
  EXPECT_NE(Post("/ws").find("<ok/>"), std::string::npos);
  EXPECT_EQ(server->Handshakes(), 2);
  EXPECT_EQ(server->RequestCount(), 4);
}

TEST_F(CurlEngineTest, AKeptConnectionThatDropsIsOpenedAgainOnceBeforeTheRequestFails) {
  server->Handle("/ws", Always(Envelope("<ok/>")));
  Post("/ws");
  server->Handle("/ws", FailOnceThen(Always(Envelope("<again/>"))));
  EXPECT_NE(Post("/ws").find("<again/>"), std::string::npos);
  EXPECT_EQ(server->RequestCount(), 3);
  EXPECT_EQ(server->Handshakes(), 2);

  server->Handle("/ws", Always(Dropped()));
  EXPECT_TRUE(FailureOf("/ws").starts_with("Falha ao Receber Resposta. Erro: 12030"));
  EXPECT_EQ(server->RequestCount(), 5) << "sent on the kept connection, then once on a new one";
  EXPECT_EQ(server->Handshakes(), 3);
}

// A kept connection serves only requests sent with the client certificate and the server
// trust it was opened with.
TEST_F(CurlEngineTest, AnotherCertificateOrTrustOpensAnotherConnection) {
  server->Handle("/ws", Always(Envelope("<ok/>")));
  Post("/ws");
  engine.SetCertificate(Certs().eCpf.Cert(), Certs().eCpf.Key());
  Post("/ws");
  EXPECT_EQ(server->Handshakes(), 2);
  EXPECT_NE(server->Requests().back().clientSubject.find("CN=FULANO DE TAL:52998224725"), std::string::npos);
  Post("/ws");
  EXPECT_EQ(server->Handshakes(), 2);

  testsupport::TempDir other;
  engine.Settings().CABundle = dfe_test::WriteCaBundle(other);
  Post("/ws");
  EXPECT_EQ(server->Handshakes(), 3);
  engine.Settings().CABundle = dfe_test::WriteCaBundle(dir);
  engine.SetCertificate(Certs().eCnpj.Cert(), Certs().eCnpj.Key());
  Post("/ws");
  EXPECT_EQ(server->Handshakes(), 4);
  EXPECT_NE(server->Requests().back().clientSubject.find("CN=EMPRESA TESTE LTDA:11222333000181"), std::string::npos);
}

TEST_F(CurlEngineTest, AnEleventhRedirectionIsNotFollowed) {
  server->Handle("/loop", Always(Redirect(302, "loop")));
  Post("/loop");
  EXPECT_EQ(engine.HttpResultCode(), 302);
  EXPECT_EQ(engine.RedirectionCount(), 10);
  EXPECT_EQ(server->RequestCount(), 11);
}

TEST_F(CurlEngineTest, TransportFailuresGiveTheStepAndTheErrorText) {
  struct Case {
    Reply reply;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {Delayed(10s, Envelope("<tarde/>")), 12002, "Falha ao Receber Resposta. Erro: 12002 - TimeOut de Requisição"},
      {Dropped(), 12030,
       "Falha ao Receber Resposta. Erro: 12030 - A conexão com o servidor foi redefinida ou encerrada, ou um protocolo "
       "SSL incompatível foi encontrado"},
  };
  engine.Settings().TimeOut = 300;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code);
    server->Handle("/ws", Always(c.reply));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FailureOf("/ws"), c.message);
    EXPECT_EQ(engine.InternalErrorCode(), c.code);
    EXPECT_EQ(engine.HttpResultCode(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    server->Stop();  // ends the scripted wait at once
    server->Start();
  }
}

TEST_F(CurlEngineTest, AClosedPortFailsToConnect) {
  const int port = server->Port();
  server.reset();
  engine.SetURL("https://127.0.0.1:" + std::to_string(port) + "/ws");
  std::string resp;
  try {
    engine.Execute(dfe_test::kStatusEnvelope, resp);
    FAIL() << "sent to a closed port";
  } catch (const EZOViCurlReqResp& error) {
    EXPECT_STREQ(error.what(), "Falha abrindo Conexão HTTP. Erro: 12029 - Conexão com o Servidor falhou");
  }
  EXPECT_EQ(engine.InternalErrorCode(), 12029);
}

TEST_F(CurlEngineTest, TheServerRefusesAClientWithoutATrustedCertificate) {
  server->Handle("/ws", Always(Envelope("<r/>")));
  const testsupport::TestCertificate& foreign = dfe_test::ForeignCertificates::Shared().client;
  struct Case {
    X509* cert;
    EVP_PKEY* key;
  };
  const Case cases[] = {{nullptr, nullptr}, {foreign.Cert(), foreign.Key()}};
  int refused = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cert ? "foreign certificate" : "no certificate");
    engine.SetCertificate(c.cert, c.key);
    // TLS 1.3 refuses the client after the client has finished its handshake: the refusal
    // reaches it while sending or while waiting for the answer.
    const std::string failure = FailureOf("/ws");
    EXPECT_TRUE(failure.starts_with("Falha Enviando a Requisição. Erro: 1203") ||
                failure.starts_with("Falha ao Receber Resposta. Erro: 1203"))
        << failure;
    EXPECT_TRUE(engine.InternalErrorCode() == 12030 || engine.InternalErrorCode() == 12031);
    ++refused;
    EXPECT_EQ(dfe_test::RefusedHandshakesReaching(*server, refused), refused);
  }
  EXPECT_EQ(server->RequestCount(), 0);
}

TEST_F(CurlEngineTest, TheClientRefusesAnUntrustedServer) {
  const auto& foreign = dfe_test::ForeignCertificates::Shared();
  const std::pair<const char*, const testsupport::TestCertificate*> servers[] = {
      {"foreign CA", &foreign.server}, {"wrong name", &foreign.wrongName}, {"expired", &foreign.expiredServer}};
  for (const auto& [name, certificate] : servers) {
    SCOPED_TRACE(name);
    server = dfe_test::StartServer(*certificate);
    server->Handle("/ws", Always(Envelope("<cStat>100</cStat>")));
    EXPECT_EQ(FailureOf("/ws"),
              "Falha Enviando a Requisição. Erro: 12175 - Um ou mais erros foram encontrados no certificado Secure "
              "Sockets Layer (SSL) enviado pelo servidor");
    EXPECT_EQ(server->RequestCount(), 0);
  }
}

TEST_F(CurlEngineTest, TrustedCertificatesMayComeFromAFolder) {
  testsupport::TempDir folder;
  util::WriteFileAtomic(folder.File("ac-raiz.crt"), Certs().ca.Certificate().CertDer());
  util::WriteFileAtomic(folder.File("leia-me.txt"), "não é certificado");
  engine.Settings().CABundle = folder.Path();
  server->Handle("/ws", Always(Envelope("<r/>")));
  Post("/ws");
  EXPECT_EQ(engine.HttpResultCode(), 200);
}

TEST_F(CurlEngineTest, TlsVersionChoicesGiveWhatTheyName) {
  server->Handle("/ws", Always(Envelope("<r/>")));
  struct Case {
    TSSLType type;
    const char* version;
  };
  const Case cases[] = {
      {TSSLType::LT_TLSv1_2, "TLSv1.2"}, {TSSLType::LT_TLSv1_3, "TLSv1.3"}, {TSSLType::LT_all, "TLSv1.3"}};
  for (const auto& c : cases) {
    engine.Settings().SSLType = c.type;
    Post("/ws");
    EXPECT_EQ(server->Requests().back().tlsVersion, c.version) << static_cast<int>(c.type);
  }
  for (TSSLType obsolete : {TSSLType::LT_SSLv2, TSSLType::LT_SSLv3, TSSLType::LT_SSHv2}) {
    SCOPED_TRACE(testing::Message() << "TSSLType " << static_cast<int>(obsolete));
    engine.Settings().SSLType = obsolete;
    EXPECT_EQ(FailureOf("/ws"), "Falha ajustando SSL. Protocolo não suportado: use TLS 1.2 ou superior");
  }
  EXPECT_EQ(server->RequestCount(), 3);
}

TEST_F(CurlEngineTest, AnExplicitProxyIsUsedExceptForLocalhost) {
  server->Handle("/ws", Always(Envelope("<r/>")));
  auto closed = dfe_test::StartServer();
  const int closedPort = closed->Port();
  closed.reset();
  engine.Settings().ProxyHost = "127.0.0.1";
  engine.Settings().ProxyPort = std::to_string(closedPort);
  EXPECT_EQ(FailureOf("/ws"), "Falha abrindo Conexão HTTP. Erro: 12029 - Conexão com o Servidor falhou");

  engine.SetURL("https://localhost:" + std::to_string(server->Port()) + "/ws");
  std::string resp;
  engine.Execute(dfe_test::kStatusEnvelope, resp);
  EXPECT_EQ(engine.HttpResultCode(), 200);
}

TEST_F(CurlEngineTest, AbortarStopsARunningRequest) {
  server->Handle("/ws", Always(Delayed(10s, Envelope("<r/>"))));
  engine.Settings().TimeOut = 5000;
  std::thread aborter([this] {
    while (server->RequestCount() == 0) std::this_thread::sleep_for(5ms);
    engine.Abortar();
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(FailureOf("/ws"), "Conexão foi abortada");
  aborter.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST_F(CurlEngineTest, LogsEveryStepWithTheTimeOfDay) {
  server->Handle("/ws", Always(Envelope("<r/>")));
  engine.Settings().LogFile = dir.File("http.log");
  Post("/ws");
  const std::string log = util::ReadTextFile(engine.Settings().LogFile);
  EXPECT_NE(log.find(" - OpenSession, URL: " + server->Url("/ws") + ", Proxy: \n"), std::string::npos) << log;
  EXPECT_NE(log.find(" - OpenRequest, Method: POST, URI: /ws, UseSSL: True\n"), std::string::npos);
  EXPECT_NE(log.find(" - Send\n"), std::string::npos);
  EXPECT_NE(log.find(" - Receive\n"), std::string::npos);
  EXPECT_NE(log.find(" -   SetHeaderReq:\nHost: 127.0.0.1:"), std::string::npos);
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(log[0])) && log[2] == ':' && log[8] == ':' && log[12] == ' ');
}

TEST_F(CurlEngineTest, TheLogHoldsNoCredentials) {
  server->Handle("/ws", Always(Envelope("<r/>")));
  setenv("https_proxy", "http://caixa:segredo-do-proxy@127.0.0.1:1", 1);
  setenv("no_proxy", "127.0.0.1", 1);
  engine.Settings().LogFile = dir.File("http.log");
  engine.AddHeader("Authorization: Basic c2VncmVkby1kYS1jb250YQ==");
  Post("/ws");
  unsetenv("https_proxy");
  unsetenv("no_proxy");
  EXPECT_EQ(server->Requests().back().Header("Authorization"), "Basic c2VncmVkby1kYS1jb250YQ==");
  const std::string log = util::ReadTextFile(engine.Settings().LogFile);
  EXPECT_EQ(log.find("segredo"), std::string::npos) << log;
  EXPECT_EQ(log.find("c2VncmVkby1kYS1jb250YQ"), std::string::npos) << log;
  EXPECT_NE(log.find(" -   FindIEProxy: http://127.0.0.1:1\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\r\nAuthorization: ***"), std::string::npos) << log;
}

}  // namespace
