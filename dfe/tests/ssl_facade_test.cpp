/*
 * Covers the TDFeSSL facade itself: its defaults, the choice of crypt, signature and HTTP
 * strategies, the rules between certificate sources, and sending with or without a worker thread.
 * No network is used: FacadeTest installs a scripted transport that takes its answers from a
 * shared Roteiro and writes there what it was asked to send. A test therefore changes the script
 * first, then calls the facade, then reads the script back. The remaining tests use a plain
 * TDFeSSL, or one placed in a whole component.
 */
#include "dfe/dfe_ssl.h"
#include "dfe/ssl_openssl_crypt.h"
#include "dfe/xml_sign_libxml2.h"
#include "dfe/zovidfe.h"
#include "ssl_test_support.h"
#include "testsupport/temp_dir.h"
#include "testsupport/test_certificates.h"
#include "util/datetime.h"
#include "util/files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>
#include <atomic>
#include <condition_variable>
#include <mutex>

using testsupport::TestCertificates;

namespace {

// What the scripted transport answers and what it saw.
struct Roteiro {
  // The defaults describe a send that succeeds at once, so a test sets only what should differ.
  int codigo = 200;
  std::string resposta = "<ok/>";
  std::string descricaoErro;
  // Makes Execute throw after code and answer are filled in, as when the connection itself fails.
  bool falhar = false;
  bool bloquear = false;  // waits until aborted
  // Guards the fields that Execute and Abortar touch, which may run on different threads.
  std::mutex mutex;
  std::condition_variable abortado;
  // Is not reset after an abort, so a later blocking send on the same script would return at once.
  bool foiAbortado = false;
  // Counts calls of Execute. The download tests use it to tell a transfer from the use of the
  // local copy.
  int envios = 0;
  // Holds only the last request; every send overwrites it.
  std::string metodo, url, corpo, mime, soapAction, autorizacao;
};

// Replaces the network step of the HTTP strategy and leaves the rest of the base class in use, so
// the facade's own handling of requests, status and errors is what gets tested.
class TransporteRoteirizado : public TDFeSSLHttpClass {
 public:
  TransporteRoteirizado(TDFeSSL& ssl, std::shared_ptr<Roteiro> roteiro) : TDFeSSLHttpClass(ssl), roteiro_(roteiro) {}

  // The new instance shares the same script, so a send made through it still shows up in the
  // test's roteiro_ and can still be aborted from there.
  std::unique_ptr<TDFeSSLHttpClass> NovaInstancia() const override {
    return std::make_unique<TransporteRoteirizado>(FpDFeSSL, roteiro_);
  }
  std::string GetLastErrorDesc() const override { return roteiro_->descricaoErro; }
  // The flag is set under the lock before the notification, so a sender about to wait cannot miss
  // it.
  void Abortar() override {
    std::lock_guard<std::mutex> lock(roteiro_->mutex);
    roteiro_->foiAbortado = true;
    roteiro_->abortado.notify_all();
  }
  void Execute() override {
    // Runs before the mutex is taken, so the base class's preparation does not hold up Abortar.
    PrepararConexao();
    // A unique_lock is needed because waiting has to release the mutex; otherwise Abortar could
    // never set the flag.
    std::unique_lock<std::mutex> lock(roteiro_->mutex);
    ++roteiro_->envios;
    roteiro_->metodo = Method;
    roteiro_->url = URL;
    roteiro_->corpo = DataReq;
    roteiro_->mime = MimeType;
    roteiro_->soapAction = SoapAction;
    roteiro_->autorizacao = HeaderReq.GetHeaderValue("authorization");
    // The condition covers both a wake-up without cause and an abort that came before the wait
    // began.
    if (roteiro_->bloquear) roteiro_->abortado.wait(lock, [&] { return roteiro_->foiAbortado; });
    HTTPResultCode = roteiro_->codigo;
    DataResp = roteiro_->resposta;
    // Thrown last, so the status code and body set above are already there when the facade builds
    // its error text.
    if (roteiro_->falhar) throw std::runtime_error("conexão recusada");
  }

 private:
  std::shared_ptr<Roteiro> roteiro_;
};

// Supplies a facade with the CNPJ certificate as its source and the scripted transport in place.
// Tests that set their own certificate source replace the first and keep the second.
class FacadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ssl_ = dfe_test::FacadeCom(TestCertificates::Shared().eCnpj);
    // Done after FacadeCom so that the scripted transport is the strategy that stays. The facade
    // owns the transport, which in turn refers back to the facade.
    ssl_->DefinirSSLHttpClass(std::make_unique<TransporteRoteirizado>(*ssl_, roteiro_));
  }
  std::shared_ptr<Roteiro> roteiro_ = std::make_shared<Roteiro>();
  std::unique_ptr<TDFeSSL> ssl_;
};

TEST(FacadeDefaults, AfterConstruction) {
  TDFeSSL ssl;
  // With no library selected, operations reach base strategies that refuse them, so callers have
  // to choose before they load, sign or send.
  EXPECT_EQ(ssl.SSLCryptLib(), TSSLCryptLib::cryNone);
  EXPECT_EQ(ssl.SSLHttpLib(), TSSLHttpLib::httpNone);
  EXPECT_EQ(ssl.SSLXmlSignLib(), TSSLXmlSignLib::xsNone);
  EXPECT_EQ(ssl.SSLType(), TSSLType::LT_TLSv1_2);
  EXPECT_EQ(ssl.SSLDgst, dgstSHA1);
  EXPECT_EQ(ssl.StoreLocation, slCurrentUser);
  EXPECT_EQ(ssl.StoreName, "My");
  EXPECT_EQ(ssl.TimeOut(), 5000);
  EXPECT_FALSE(ssl.TimeOutPorThread());
  EXPECT_TRUE(ssl.UseCertificateHTTP());
  EXPECT_FALSE(ssl.CertificadoLido());
}

TEST(FacadeSelection, StrategiesByLibrary) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
  // The Windows choice and the OpenSSL choice lead to the same OpenSSL class here. The cast on a
  // pointer gives null for another type, so a wrong strategy fails the check without an exception.
  EXPECT_NE(dynamic_cast<TDFeOpenSSLCrypt*>(&ssl.SSLCryptClass()), nullptr);
  ssl.SetSSLCryptLib(TSSLCryptLib::cryNone);
  // Going back to none must put the base class in place again, not keep the last strategy.
  EXPECT_EQ(ssl.SSLCryptClass().NomeClasse(), "TDFeSSLCryptClass");
  ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
  EXPECT_NE(dynamic_cast<TDFeOpenSSLCrypt*>(&ssl.SSLCryptClass()), nullptr);
  ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
  EXPECT_NE(dynamic_cast<TDFeSSLXmlSignLibXml2*>(&ssl.SSLXmlSignClass()), nullptr);
  ssl.SetSSLHttpLib(TSSLHttpLib::httpWinHttp);
  EXPECT_EQ(ssl.SSLHttpLib(), TSSLHttpLib::httpWinHttp);
}

TEST(FacadeSelection, RefusedLibrariesKeepThePreviousStrategy) {
  // Each case pairs a setter call with the exact refusal expected, so one loop can cover all three
  // kinds of library.
  struct Caso {
    std::function<void(TDFeSSL&)> escolher;
    std::string mensagem;
  };
  const Caso casos[] = {
      {[](TDFeSSL& s) { s.SetSSLCryptLib(TSSLCryptLib::cryCapicom); },
       "Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}"},
      {[](TDFeSSL& s) { s.SetSSLXmlSignLib(TSSLXmlSignLib::xsXmlSec); },
       "Suporte a \"xsXmlSec\" foi desativado por compilação {$DEFINE DFE_SEM_OPENSSL} ou {$DEFINE DFE_SEM_XMLSEC}"},
      {[](TDFeSSL& s) { s.SetSSLXmlSignLib(TSSLXmlSignLib::xsMsXmlCapicom); },
       "Suporte a \"xsMsXmlCapicom\" disponível apenas em MSWINDOWS, e sem a diretiva de compilação {$DEFINE "
       "DFE_SEM_CAPICOM}"},
      {[](TDFeSSL& s) { s.SetSSLXmlSignLib(TSSLXmlSignLib::xsMsXml); },
       "Suporte a \"xsMsXml\" disponível apenas em MSWINDOWS"},
      {[](TDFeSSL& s) { s.SetSSLHttpLib(TSSLHttpLib::httpIndy); },
       "Suporte a \"httpIndy\" não disponível nesta plataforma"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.mensagem);
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    ssl.SetSSLHttpLib(TSSLHttpLib::httpWinHttp);
    // The addresses are remembered because the enum values alone would not reveal a strategy that
    // was dropped and built again. A refusal has to come before anything is replaced, or state
    // held by the old strategy would be lost.
    TDFeSSLCryptClass* crypt = &ssl.SSLCryptClass();
    TDFeSSLXmlSignClass* sign = &ssl.SSLXmlSignClass();
    TDFeSSLHttpClass* http = &ssl.SSLHttpClass();
    EXPECT_EQ(dfe_test::MensagemDe([&] { caso.escolher(ssl); }), caso.mensagem);
    EXPECT_EQ(ssl.SSLCryptLib(), TSSLCryptLib::cryWinCrypt);
    EXPECT_EQ(ssl.SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);
    EXPECT_EQ(ssl.SSLHttpLib(), TSSLHttpLib::httpWinHttp);
    EXPECT_EQ(&ssl.SSLCryptClass(), crypt);
    EXPECT_EQ(&ssl.SSLXmlSignClass(), sign);
    EXPECT_EQ(&ssl.SSLHttpClass(), http);
  }
}

TEST(FacadeSelection, BaseStrategiesRefuseTheirOperations) {
  TDFeSSL ssl;
  std::string msg;
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl.Assinar("<a/>", "a", ""); }),
            "TDFeSSLXmlSignClass.Assinar, não implementado");
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl.VerificarAssinatura("<a/>", msg); }),
            "\"ValidarAssinatura\" não suportado em: TDFeSSLXmlSignClass");
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl.LerCertificadosStore(); }),
            "\"LerCertificadosStore\" não suportado em: TDFeSSLCryptClass");
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl.SelecionarCertificado(); }),
            "\"SelecionarCertificado\" não suportado em: TDFeSSLCryptClass");
  // The source decides which loader is called: a serial leads to the store search, and the bytes
  // set further down take its place and lead to the PFX loader. The two refusals name different
  // methods, which proves the switch.
  ssl.SetNumeroSerie("01");
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl.CarregarCertificado(); }),
            "\"CarregarCertificadoDeNumeroSerie\" não suportado em: TDFeSSLCryptClass");
  ssl.SetDadosPFX("x");
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl.CarregarCertificado(); }),
            "\"CarregarCertificadoDeDadosPFX\" não implementado em: TDFeSSLCryptClass");
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl.CarregarCertificadoPublico("eA=="); }),
            "\"CarregarCertificadoPublico\" não suportado em: TDFeSSLCryptClass");
}

TEST_F(FacadeTest, CertificateSourcesExcludeEachOther) {
  // Spaces are removed and letters raised when the serial is set, so later comparisons work on one
  // form.
  ssl_->SetNumeroSerie("ab cd");
  EXPECT_EQ(ssl_->NumeroSerie(), "ABCD");
  EXPECT_EQ(ssl_->DadosPFX(), "");
  ssl_->SetArquivoPFX("/tmp/a.pfx");
  EXPECT_EQ(ssl_->NumeroSerie(), "");
  ssl_->SetNumeroSerie("01");
  EXPECT_EQ(ssl_->ArquivoPFX(), "");
  ssl_->SetURLPFX("https://exemplo/cert.pfx");
  EXPECT_EQ(ssl_->NumeroSerie(), "");
  // The order matters here: a file set after an address joins it, whereas a file set after a
  // serial replaces it. Bytes, set last, clear both the address and the file.
  ssl_->SetArquivoPFX("/tmp/copia.pfx");
  EXPECT_EQ(ssl_->URLPFX(), "https://exemplo/cert.pfx") << "the file is the local copy of the download";
  ssl_->SetDadosPFX("bytes");
  EXPECT_EQ(ssl_->ArquivoPFX(), "");
  EXPECT_EQ(ssl_->URLPFX(), "");
}

TEST_F(FacadeTest, SourceChangesUnloadButTheSamePasswordDoesNot) {
  ssl_->CarregarCertificado();
  // Settings may be applied again with the same value, and that must not force the certificate to
  // be read a second time.
  ssl_->SetSenha(dfe_test::kSenha);
  EXPECT_TRUE(ssl_->CertificadoLido());
  ssl_->SetSenha("outra");
  EXPECT_FALSE(ssl_->CertificadoLido());
  ssl_->SetSenha(dfe_test::kSenha);
  // Loads because the wrong password unloaded the certificate. Changing the password back is not
  // enough by itself.
  ssl_->CarregarCertificadoSeNecessario();
  EXPECT_TRUE(ssl_->CertificadoLido());
  ssl_->SetDadosPFX(TestCertificates::Shared().eCpf.ToPfx(dfe_test::kSenha));
  EXPECT_FALSE(ssl_->CertificadoLido());
  EXPECT_EQ(ssl_->CertCNPJ(), TestCertificates::kCpf) << "getters load the new certificate";
}

TEST_F(FacadeTest, SendUsesTheDefaultSoapTypeUnderTheLock) {
  // A named string is needed because Enviar takes the content by non-const reference.
  std::string xml = "<soap/>";
  EXPECT_EQ(ssl_->Enviar(xml, "https://127.0.0.1/ws", "urn:acao"), "<ok/>");
  EXPECT_EQ(roteiro_->mime, "application/soap+xml; charset=utf-8");
  EXPECT_EQ(roteiro_->metodo, "POST");
  EXPECT_EQ(roteiro_->corpo, "<soap/>");
  EXPECT_EQ(roteiro_->soapAction, "urn:acao");
  EXPECT_TRUE(ssl_->CertificadoLido()) << "the client certificate is loaded for the send";

  // A MIME type given by the caller replaces the SOAP default, and the authorization text goes
  // into the request headers.
  ssl_->Enviar(xml, "https://127.0.0.1/ws", "", "text/xml", "Bearer abc");
  EXPECT_EQ(roteiro_->mime, "text/xml");
  EXPECT_EQ(roteiro_->autorizacao, "Bearer abc");

  // Empty content turns the request into a GET, without an error.
  std::string vazio;
  ssl_->Enviar(vazio, "https://127.0.0.1/ws", "");
  EXPECT_EQ(roteiro_->metodo, "GET");
  // A successful try_lock shows that the send left the lock free. The check then owns the lock
  // itself and has to release it before another send.
  EXPECT_TRUE(ssl_->SecaoEnvio().try_lock()) << "the send lock is released";
  ssl_->SecaoEnvio().unlock();
}

TEST_F(FacadeTest, FailedSendComposesTheInternalErrorText) {
  roteiro_->codigo = 500;
  roteiro_->resposta = "<soap:Fault>falhou</soap:Fault>";
  roteiro_->descricaoErro = "Internal Server Error";
  std::string xml = "<soap/>";
  // The text is built in a fixed order: internal code, HTTP status, address, error description,
  // then the body received.
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl_->Enviar(xml, "https://127.0.0.1:8443/ws", ""); }),
            "Erro Interno: 0\r\nErro HTTP: 500\r\nURL: https://127.0.0.1:8443/ws\r\nInternal Server Error\r\n"
            "<soap:Fault>falhou</soap:Fault>");
  // The last argument switches the status check off, so the same 500 answer comes back as an
  // ordinary result.
  EXPECT_EQ(ssl_->Enviar(xml, "https://127.0.0.1:8443/ws", "", "", "", false), "<soap:Fault>falhou</soap:Fault>");

  roteiro_->falhar = true;
  // Status 0 with an empty body imitates a connection that never got an answer. The expected text
  // then ends right after the description and its line break.
  roteiro_->codigo = 0;
  roteiro_->resposta = "";
  roteiro_->descricaoErro = "Connection refused";
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl_->Enviar(xml, "https://127.0.0.1:1/ws", ""); }),
            "Erro Interno: 0\r\nErro HTTP: 0\r\nURL: https://127.0.0.1:1/ws\r\nConnection refused\r\n");
  // The lock has to be released on the exception path too, or one failed send would block all
  // later ones.
  EXPECT_TRUE(ssl_->SecaoEnvio().try_lock());
  ssl_->SecaoEnvio().unlock();
}

TEST_F(FacadeTest, HttpGetAndPostReturnTheBodyWithoutStatusCheck) {
  roteiro_->codigo = 404;
  roteiro_->resposta = "nao achei";
  // Unlike Enviar, these two return the body even for a 404; the caller has to look at
  // HTTPResultCode.
  EXPECT_EQ(ssl_->HTTPGet("https://127.0.0.1/x"), "nao achei");
  EXPECT_EQ(roteiro_->metodo, "GET");
  EXPECT_EQ(ssl_->HTTPResultCode(), 404);
  EXPECT_EQ(ssl_->HTTPPost("dados", "https://127.0.0.1/y"), "nao achei");
  EXPECT_EQ(roteiro_->metodo, "POST");
  EXPECT_EQ(roteiro_->corpo, "dados");
}

TEST_F(FacadeTest, WorkerSendAnswersFailsAndTimesOut) {
  // From here the sends run on a worker thread while the caller waits up to TimeOut.
  ssl_->SetTimeOutPorThread(true);
  std::string xml = "<soap/>";
  EXPECT_EQ(ssl_->Enviar(xml, "https://127.0.0.1/ws", ""), "<ok/>");

  roteiro_->codigo = 500;
  // Only the start is compared: the worker's error has to arrive in the calling thread with its
  // original text behind the added prefix.
  EXPECT_EQ(dfe_test::MensagemDe([&] {
              ssl_->Enviar(xml, "https://127.0.0.1/ws", "");
            }).rfind("Erro na thread de envio: Erro Interno: 0\r\nErro HTTP: 500", 0),
            0u);

  // A deadline below one second is a real deadline, not an immediate time-out.
  roteiro_->codigo = 200;
  ssl_->SetTimeOut(300);
  EXPECT_EQ(ssl_->Enviar(xml, "https://127.0.0.1/ws", ""), "<ok/>");

  // The transport now holds its answer until aborted, so the 50 ms deadline must pass first. The
  // facade then reports the time-out and calls Abortar, which also lets the blocked worker finish.
  roteiro_->bloquear = true;
  ssl_->SetTimeOut(50);
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl_->Enviar(xml, "https://127.0.0.1/ws", ""); }),
            "Timeout - Não foi possível obter a resposta do servidor");
  EXPECT_TRUE(roteiro_->foiAbortado);

  // Empty content is refused in this mode, whereas the direct send turns it into a GET.
  std::string vazio;
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl_->Enviar(vazio, "https://127.0.0.1/ws", ""); }),
            "TDFeSendThread, parâmetros inválidos");
}

TEST_F(FacadeTest, CertificateDownloadedFromAnAddress) {
  testsupport::TempDir pasta;
  const std::string url = "https://127.0.0.1/cert.pfx";
  // Each program start configures the address and the local copy again.
  auto configurar = [&] {
    // The address goes first, because a file set after it counts as its local copy.
    ssl_->SetURLPFX(url);
    ssl_->SetArquivoPFX(pasta.File("local.pfx"));
  };
  roteiro_->resposta = TestCertificates::Shared().eCnpj.ToPfx(dfe_test::kSenha);
  configurar();
  ssl_->CarregarCertificado();
  EXPECT_EQ(ssl_->CertCNPJ(), TestCertificates::kCnpj);
  // One load costs one transfer. The CNPJ read just before did not cause another.
  EXPECT_EQ(roteiro_->envios, 1);
  EXPECT_EQ(util::ReadFileBytes(pasta.File("local.pfx")), roteiro_->resposta) << "the download is kept as local copy";
  EXPECT_TRUE(ssl_->UseCertificateHTTP()) << "restored after the download";

  // A local copy valid for more than 15 days is used without downloading.
  configurar();
  // The copy on disk is the certificate stored by the first load, valid for about a year, so the
  // count stays at 1.
  ssl_->CarregarCertificado();
  EXPECT_EQ(roteiro_->envios, 1);

  // An expired copy written before today is downloaded again; another CNPJ is refused.
  util::WriteFileAtomic(pasta.File("local.pfx"), TestCertificates::Shared().expired.ToPfx(dfe_test::kSenha));
  // Sets access and modification time two days back. The age of the file decides whether an
  // expired copy is downloaded again.
  struct utimbuf anteontem {
    util::Now().AddDays(-2).ToTimeT(), util::Now().AddDays(-2).ToTimeT()
  };
  ASSERT_EQ(utime(pasta.File("local.pfx").c_str(), &anteontem), 0);
  // The server now offers the CPF certificate, whose number differs from the one in the local
  // copy. The transfer takes place, so the count rises to 2, but its result is refused.
  roteiro_->resposta = TestCertificates::Shared().eCpf.ToPfx(dfe_test::kSenha);
  configurar();
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl_->CarregarCertificado(); }),
            "CNPJ do Certificado obtido de " + url + " é diferente do CNPJ atual");
  EXPECT_EQ(roteiro_->envios, 2);

  // Written today, the expired copy is kept.
  ASSERT_EQ(utime(pasta.File("local.pfx").c_str(), nullptr), 0);
  configurar();
  // The expired certificate loads without an error and without a transfer, so a server that still
  // offers the old file is not asked again on every start that day.
  ssl_->CarregarCertificado();
  EXPECT_EQ(roteiro_->envios, 2);
}

TEST_F(FacadeTest, CertificateDownloadErrors) {
  const std::string url = "https://127.0.0.1/cert.pfx";
  // No local file is set, so each load below has to go to the address.
  ssl_->SetURLPFX(url);
  roteiro_->codigo = 404;
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl_->CarregarCertificado(); }),
            "Http erro 404, baixando Certificado de " + url);
  roteiro_->codigo = 200;
  roteiro_->resposta = "";
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl_->CarregarCertificado(); }), "Certificado obtido de " + url + " é inválido");
  // Bytes that are no PFX get the same message as an empty body; the caller learns the address but
  // not the kind of damage.
  roteiro_->resposta = "nao e pfx";
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl_->CarregarCertificado(); }), "Certificado obtido de " + url + " é inválido");

  // A long address is named whole.
  const std::string longa = "https://127.0.0.1/" + std::string(600, 'c') + "/cert.pfx";
  ssl_->SetURLPFX(longa);
  roteiro_->codigo = 404;
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl_->CarregarCertificado(); }),
            "Http erro 404, baixando Certificado de " + longa);
}

TEST(FacadeInComponent, SettingsReachTheFacade) {
  testsupport::TempDir pasta;
  TestCertificates::Shared().eCnpj.WritePfx(pasta.File("loja.pfx"), dfe_test::kSenha);
  // The component takes ownership of the facade, so the test reaches it through SSL() afterwards.
  auto componente = TZOViDFe::Criar<TZOViDFe>(std::make_unique<TDFeSSL>());
  // A cast to a reference throws if the component held any other type, so the checks below really
  // read the facade passed in.
  auto& ssl = dynamic_cast<TDFeSSL&>(componente->SSL());
  // One setting on the component selects all three libraries, which the checks below read one by
  // one.
  componente->Configuracoes().Geral().SetSSLLib(TSSLLib::libWinCrypt);
  componente->Configuracoes().Certificados().SetArquivoPFX(pasta.File("loja.pfx"));
  componente->Configuracoes().Certificados().SetSenha(dfe_test::kSenha);
  EXPECT_EQ(ssl.SSLCryptLib(), TSSLCryptLib::cryWinCrypt);
  EXPECT_EQ(ssl.SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);
  EXPECT_EQ(ssl.SSLHttpLib(), TSSLHttpLib::httpWinHttp);
  // This getter loads the certificate, so it succeeds only if the file and the password both
  // arrived from the settings.
  EXPECT_EQ(ssl.CertCNPJ(), TestCertificates::kCnpj);
}

TEST(ObterDigestDoXML, AlgorithmNames) {
  // The algorithm is taken from the part after "#" and compared without regard to case, as the
  // RSA-SHA512 row shows. XML without the attribute and an algorithm outside the supported set are
  // refused with different messages, the second quoting the name found.
  const std::pair<std::string, TSSLDgst> casos[] = {
      {"<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />", dgstSHA1},
      {"<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\" />", dgstSHA256},
      {"<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#RSA-SHA512\" />", dgstSHA512},
  };
  for (const auto& [xml, digest] : casos) EXPECT_EQ(TDFeSSLXmlSignClass::ObterDigestDoXML(xml), digest) << xml;
  EXPECT_EQ(dfe_test::MensagemDe([] { TDFeSSLXmlSignClass::ObterDigestDoXML("<a/>"); }),
            "Não foi possivel recuperar o \"Digest Algorithm\" do XML");
  EXPECT_EQ(dfe_test::MensagemDe([] {
              TDFeSSLXmlSignClass::ObterDigestDoXML(
                  "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#dsa-sha1\" />");
            }),
            "Digest Algorithm, \"dsa-sha1\" não suportado");
}

}  // namespace
