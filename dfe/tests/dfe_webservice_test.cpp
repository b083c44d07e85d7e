// The SOAP template sending through the component's facade to the stand-in SEFAZ.
#include "dfe/dfe_webservice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "dfe/base/dfe_exception.h"
#include "dfe/dfe_ssl.h"
#include "dfe/layout/time_zone.h"
#include "dfe/tests/sefaz_test_server.h"
#include "standins/sefaz/replies.h"
#include "util/datetime.h"
#include "util/files.h"

using namespace sefaz_standin;
using dfe_test::Certs;

namespace {

// The service namespace appears in the table and in the expected envelopes, where it qualifies
// both the header and the data element.
const std::string kServico = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4";
const std::string kAcao = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF";
const std::string kDados =
    "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
    "<xServ>STATUS</xServ></consStatServ>";
const std::string kRetorno =
    "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><cStat>107</cStat>"
    "<xMotivo>Serviço em Operação</xMotivo></retConsStatServ>";
// Envelopes are compared as text, so the order of these attributes matters as much as their
// values.
const std::string kAtributos =
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"";

// A status service whose steps tests adjust.
class TServicoStatus : public TDFeWebService {
 public:
  using TDFeWebService::AssinarDadosMsg;
  using TDFeWebService::TDFeWebService;

  std::string acao;  // replaces the table's action when set ("*": none)
  // Replaces the namespace from the table when set. It lets a test get past the namespace check
  // and reach the check of the action.
  std::string servico;
  std::string dados = kDados;
  std::string msgLog;
  // Makes the URL step deliver nothing although the table has an entry, to reach the check for a
  // missing address.
  bool urlVazia = false;
  // Puts an XML declaration in front of the envelope already while it is built, to show that
  // sending does not add a second one.
  bool envelopeDeclarado = false;

  // An empty element name leaves out the whole soap12:Header, not just the element inside it.
  void SemCabecalho() { SetHeaderElement(""); }
  // Opens the protected file names to tests: the first is for what is sent, the second for what
  // comes back. They form the end of the name, after a time stamp.
  void Arquivos(const std::string& env, const std::string& resp) {
    SetArqEnv(env);
    SetArqResp(resp);
  }

 protected:
  std::string NomeClasse() const override { return "TServicoStatus"; }
  // One lookup delivers address, namespace and action together. The last two are kept in members
  // for DefinirServicoEAction, so this step has to run before that one. State SP, test environment
  // and version 4.00 lead to section NFCe_SP_H, key NfeStatusServico_4.00.
  void DefinirURL() override {
    double versao = 4.00;
    std::string url;
    const TWebServicesConf& ws = Configuracoes().WebServices();
    Owner().LerServicoDeParams("NFCe", ws.UF(), ws.Ambiente, "NfeStatusServico", versao, url, servicoTabela_,
                               acaoTabela_);
    SetURL(urlVazia ? "" : url);
    SetVersaoServico("4.00");
  }
  // Uses the values found by DefinirURL unless the test has set its own. An action of "*" is
  // passed on as it is and is understood by the base class as "send no action".
  void DefinirServicoEAction() override {
    SetServico(servico.empty() ? servicoTabela_ : servico);
    SetSoapAction(acao.empty() ? acaoTabela_ : acao);
  }
  void DefinirDadosMsg() override { SetDadosMsg(dados); }
  // The base class has to build the envelope first, since the declaration is put in front of its
  // result.
  void MontarEnvelopeSoap() override {
    TDFeWebService::MontarEnvelopeSoap();
    if (envelopeDeclarado) SetEnvelopeSoap("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + EnvelopeSoap());
  }
  std::string GerarVersaoDadosSoap() override { return "<versaoDados>" + VersaoServico() + "</versaoDados>"; }
  // Cuts the status answer out of whatever the server wrapped around it. Without both tags RetWS
  // is not set, and ChecarRetornoVazio, which must therefore come after the cut, deals with the
  // empty result.
  bool TratarResposta() override {
    const std::size_t inicio = RetornoWS().find("<retConsStatServ");
    const std::size_t fim = RetornoWS().find("</retConsStatServ>");
    if (inicio != std::string::npos && fim != std::string::npos)
      SetRetWS(RetornoWS().substr(inicio, fim + 18 - inicio));
    ChecarRetornoVazio();
    return true;
  }
  std::string ObterMsgLog() override { return msgLog; }

 private:
  std::string servicoTabela_, acaoTabela_;
};

// A service that implements no step.
class TMyService : public TDFeWebService {
 public:
  using TDFeWebService::TDFeWebService;

 protected:
  // The class name is the one thing supplied here, and it is what the error text uses to tell
  // which service lacks a step.
  std::string NomeClasse() const override { return "TMyService"; }
};

// Builds a service table in the three-section form. The main section holds the address and names
// two further sections through WSDL and SoapAction; the same key, NfeStatusServico_4.00, is then
// looked up in each of them.
std::string Tabela(const std::string& url) {
  return "[NFCe_SP_H]\nNfeStatusServico_4.00=" + url + "\nWSDL=WSDL_V4\nSoapAction=SOAP_V4\n[WSDL_V4]\n" +
         "NfeStatusServico_4.00=" + kServico + "\n[SOAP_V4]\nNfeStatusServico_4.00=" + kAcao + "\n";
}

// Runs the whole path for real: service object, component, facade and a local server standing in
// for SEFAZ. Tests change the server's handler, the settings or the component's events, then look
// at the result, the recorded requests and the log.
class WebServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto facade = std::make_unique<TDFeSSL>();
    // The pointer is taken before the facade moves into the component, which owns it from then on;
    // it stays valid as long as the component does.
    ssl = facade.get();
    ssl->SetCABundle(dfe_test::WriteCaBundle(dir));
    componente = TZOViDFe::Criar<TZOViDFe>(std::move(facade));
    TConfiguracoes& conf = componente->Configuracoes();
    // The library is chosen before the certificate is given and before anything is sent, because a
    // new component has none selected.
    conf.Geral().SetSSLLib(TSSLLib::libWinCrypt);
    conf.Certificados().SetDadosPFX(Certs().eCnpj.ToPfx("1234"));
    conf.Certificados().SetSenha("1234");
    conf.Arquivos().SetPathSalvar(dir.File("docs"));
    conf.WebServices().SetUF("SP");
    conf.WebServices().DefinirParamsDeTexto(Tabela(server->Url("/ws/NFeStatusServico4")));
    // A short limit in milliseconds, so a test whose server does not answer ends after about a
    // second.
    conf.WebServices().SetTimeOut(1000);
    // Loads the table given as text just above. It has to be called again after the table is
    // replaced, as the test of the preparation checks does.
    componente->CarregarParametrosServicos(false);
    componente->OnGerarLog = [this](const std::string& linha, bool& tratado) {
      log.push_back(linha);
      // The handler's answer decides how a failure ends: handled makes Executar return false, not
      // handled lets the exception out. It reads the member at the time of the call, so a test can
      // switch it later.
      tratado = tratarLog;
    };
    // The normal answer, a status reply inside nfeResultMsg. Tests that need a failure replace
    // this handler.
    server->Handle("/ws/NFeStatusServico4", Always(Envelope("<nfeResultMsg>" + kRetorno + "</nfeResultMsg>")));
  }
  void TearDown() override { util::SetClock(nullptr); }

  // Gives the error text, or "sem falha" when Executar comes back without throwing, which includes
  // a return value of false. Exceptions of other types pass through and fail the test.
  std::string FalhaDe(TDFeWebService& servico) {
    try {
      servico.Executar();
    } catch (const EZOViDFeException& erro) {
      return erro.what();
    }
    return "sem falha";
  }

  // Looks for a complete log line, not a part of one, so the expected text must include prefixes
  // such as "ERRO: ".
  bool Registrou(const std::string& linha) const { return std::find(log.begin(), log.end(), linha) != log.end(); }

  testsupport::TempDir dir;
  // Declared before componente, so it is destroyed after it, and the server is still there while
  // the component and its facade are taken down. It already runs when SetUp asks for its URL.
  std::unique_ptr<SefazServer> server = dfe_test::StartServer();
  TDFeSSL* ssl = nullptr;
  std::unique_ptr<TZOViDFe> componente;
  std::vector<std::string> log;
  bool tratarLog = false;
};

// The reference case: address, envelope, headers and client certificate are checked as the server
// received them, and the answer both as delivered and as cut out.
TEST_F(WebServiceTest, ExecutarSendsTheEnvelopeAndHandsBackTheAnswer) {
  TServicoStatus servico(*componente);
  EXPECT_TRUE(servico.Executar());

  EXPECT_EQ(servico.URL(), server->Url("/ws/NFeStatusServico4"));
  EXPECT_EQ(servico.RetWS(), kRetorno);
  EXPECT_NE(servico.RetornoWS().find("<nfeResultMsg>" + kRetorno), std::string::npos);
  // Written out in full, so a change in element order, namespace or blanks is noticed. The
  // declaration is not part of it: it goes in front when the request is sent.
  const std::string envelope = "<soap12:Envelope " + kAtributos + "><soap12:Header><nfeCabecMsg xmlns=\"" + kServico +
                               "\"><cUF>35</cUF><versaoDados>4.00</versaoDados></nfeCabecMsg></soap12:Header>" +
                               "<soap12:Body><nfeDadosMsg xmlns=\"" + kServico + "\">" + kDados +
                               "</nfeDadosMsg></soap12:Body></soap12:Envelope>";
  ASSERT_EQ(server->RequestCount(), 1);
  const Request pedido = server->Requests().front();
  EXPECT_EQ(pedido.body, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + envelope);
  // The action is sent between double quotes, which belong to the header's value.
  EXPECT_EQ(pedido.Header("SOAPAction"), "\"" + kAcao + "\"");
  EXPECT_EQ(pedido.Header("Content-Type"), "application/soap+xml; charset=utf-8");
  // The server sees the subject of the client certificate, which shows that the PFX from the
  // settings was used for the connection.
  EXPECT_NE(pedido.clientSubject.find("EMPRESA TESTE LTDA:11222333000181"), std::string::npos);
  EXPECT_TRUE(Registrou("Inicio TServicoStatus"));
}

// Two ways of leaving a part out. The star differs from a missing action: the star sends no
// SOAPAction header, while a missing action is an error.
TEST_F(WebServiceTest, WithoutHeaderElementAndWithActionStarNeitherIsSent) {
  TServicoStatus servico(*componente);
  servico.SemCabecalho();
  servico.acao = "*";
  EXPECT_TRUE(servico.Executar());
  EXPECT_EQ(servico.SoapAction(), "");
  const Request pedido = server->Requests().front();
  EXPECT_FALSE(pedido.HasHeader("SOAPAction"));
  EXPECT_EQ(pedido.body, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope " + kAtributos +
                             "><soap12:Body><nfeDadosMsg xmlns=\"" + kServico + "\">" + kDados +
                             "</nfeDadosMsg></soap12:Body></soap12:Envelope>");
}

// An XML declaration is allowed only at the very start of a document, so it must not be doubled.
// An envelope that contains a Signature element is sent without one.
TEST_F(WebServiceTest, TheUtf8DeclarationIsAddedOnceAndNeverToASignedEnvelope) {
  const std::string declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  struct Caso {
    bool declarado;
    std::string dados;
    bool comDeclaracao;
  };
  // In order: the declaration is added, an existing one is kept, and none is added to signed data.
  const Caso casos[] = {
      {false, kDados, true},
      {true, kDados, true},
      {false, "<consStatServ><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/></consStatServ>", false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(testing::Message() << "declarado " << caso.declarado << ", dados " << caso.dados);
    TServicoStatus servico(*componente);
    servico.envelopeDeclarado = caso.declarado;
    servico.dados = caso.dados;
    servico.Executar();
    // The server keeps the requests of all the cases, so the current one is the last.
    const std::string corpo = server->Requests().back().body;
    EXPECT_EQ(corpo.starts_with(declaracao), caso.comDeclaracao) << corpo;
    // The search starts at position 1 to skip a declaration at the front; any hit is a second one.
    EXPECT_EQ(corpo.find(declaracao, 1), std::string::npos) << corpo;
    // The envelope must follow directly: at the length of the declaration, or at 0 when there is
    // none.
    EXPECT_EQ(corpo.find("<soap12:Envelope"), caso.comDeclaracao ? declaracao.size() : 0u);
  }
}

TEST_F(WebServiceTest, BothSaveSwitchesWriteFourFiles) {
  // File names begin with the time, so the fixed clock turns 12/12/2026 10:20:30 into the prefix
  // 20261212102030.
  util::SetClock(std::make_shared<util::FixedClock>(util::DateTime::Encode(2026, 12, 12, 10, 20, 30)));
  // The general switch is on by default, so this one is enough to have both on.
  componente->Configuracoes().WebServices().Salvar = true;
  TServicoStatus servico(*componente);
  servico.Arquivos("ped-sta", "sta");
  servico.Executar();

  std::set<std::string> nomes;
  for (const auto& entrada : std::filesystem::directory_iterator(dir.File("docs")))
    nomes.insert(entrada.path().filename().string());
  EXPECT_EQ(nomes, (std::set<std::string>{"20261212102030-ped-sta.xml", "20261212102030-ped-sta-soap.xml",
                                          "20261212102030-sta.xml", "20261212102030-sta-soap.xml"}));
  const std::string pasta = dir.File("docs") + "/20261212102030-";
  // The files without "-soap" hold the bare data and the bare answer, each with a declaration that
  // the strings themselves do not have. The "-soap" request file equals what the server received,
  // byte for byte.
  EXPECT_EQ(util::ReadTextFile(pasta + "ped-sta.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kDados);
  EXPECT_EQ(util::ReadTextFile(pasta + "ped-sta-soap.xml"), server->Requests().front().body);
  EXPECT_EQ(util::ReadTextFile(pasta + "sta.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kRetorno);
  EXPECT_NE(util::ReadTextFile(pasta + "sta-soap.xml").find("<nfeResultMsg>" + kRetorno), std::string::npos);
}

// Two separate conditions are needed for a file: a switch and a name. The first service has names
// but both switches are off; the second has both switches on but no names. The folder itself must
// not be created either.
TEST_F(WebServiceTest, WithTheSaveSwitchesOffOrNoFileNamesNothingIsWritten) {
  componente->Configuracoes().Geral().Salvar = false;
  TServicoStatus semSalvar(*componente);
  semSalvar.Arquivos("ped-sta", "sta");
  semSalvar.Executar();
  componente->Configuracoes().Geral().Salvar = true;
  componente->Configuracoes().WebServices().Salvar = true;
  TServicoStatus semNomes(*componente);
  semNomes.Executar();
  EXPECT_FALSE(util::DirectoryExists(dir.File("docs")));
}

// The first request fails and the second succeeds, so the outcome depends on the handler asking
// for another attempt.
TEST_F(WebServiceTest, OnTransmitErrorMayRetryOnce) {
  server->Handle("/ws/NFeStatusServico4", FailOnceThen(Always(Envelope(kRetorno))));
  std::vector<int> codigos;
  componente->OnTransmitError = [&codigos](int http, int interno, const std::string&, const std::string&,
                                           const std::string&, bool& Retentar, bool&) {
    codigos.push_back(http);
    codigos.push_back(interno);
    // Two numbers are added per call, so the size is 2 in the first call only. A second failure
    // would not be tried again.
    Retentar = codigos.size() == 2;
  };
  TServicoStatus servico(*componente);
  EXPECT_TRUE(servico.Executar());
  EXPECT_EQ(server->RequestCount(), 2);
  // One call of the handler: no HTTP status, because the connection was dropped, and the internal
  // code 12030.
  EXPECT_EQ(codigos, (std::vector<int>{0, 12030}));
  EXPECT_EQ(servico.RetWS(), kRetorno);
}

// Marking a transmission failure as handled suppresses that error but does not make the call
// succeed: the answer is still empty, and this is then reported as an error of its own.
TEST_F(WebServiceTest, AHandledFailureEndsWithAnEmptyAnswer) {
  server->Handle("/ws/NFeStatusServico4", Always(Dropped()));
  componente->OnTransmitError = [](int, int, const std::string&, const std::string&, const std::string&, bool&,
                                   bool& Tratado) { Tratado = true; };
  TServicoStatus servico(*componente);
  EXPECT_EQ(FalhaDe(servico), "\r\nErro ao obter resposta do webservice.");
  EXPECT_EQ(server->RequestCount(), 1);
  EXPECT_TRUE(Registrou("ERRO: \r\nErro ao obter resposta do webservice."));
}

// A handler that keeps asking for a retry must not loop for ever. The cap counts all
// transmissions, the first included, and the caller still gets the error of the transmission,
// while the log says that it was given up.
TEST_F(WebServiceTest, RetriesStopAtTheCap) {
  server->Handle("/ws/NFeStatusServico4", Always(Dropped()));
  componente->OnTransmitError = [](int, int, const std::string&, const std::string&, const std::string&, bool& Retentar,
                                   bool&) { Retentar = true; };
  TServicoStatus servico(*componente);
  EXPECT_NE(FalhaDe(servico).find("Erro Interno: 12030"), std::string::npos);
  EXPECT_EQ(server->RequestCount(), TDFeWebService::kMaxTransmissoes);
  EXPECT_TRUE(Registrou("Transmissão abandonada após 10 tentativas: " + server->Url("/ws/NFeStatusServico4")));
}

// A SOAP fault arrives with HTTP status 500 and a readable body. The error text combines both
// codes, the address and, after an empty line, the server's own explanation.
TEST_F(WebServiceTest, AServerFaultReachesTheHostWithTheComposedText) {
  server->Handle("/ws/NFeStatusServico4", Always(Fault("Rejeição: Falha no Schema XML")));
  TServicoStatus servico(*componente);
  const std::string falha = FalhaDe(servico);
  EXPECT_TRUE(falha.starts_with(
      "\r\nErro Interno: 0\r\nErro HTTP: 500\r\nURL: " + server->Url("/ws/NFeStatusServico4") + "\r\n\r\n"))
      << falha;
  EXPECT_NE(falha.find("Rejeição: Falha no Schema XML"), std::string::npos);

  // The same failure with a log handler that reports it as handled: Executar returns false and
  // does not throw.
  tratarLog = true;
  TServicoStatus tratado(*componente);
  EXPECT_FALSE(tratado.Executar());
}

// The check runs before anything is sent, hence no request in the first part. The clock is set one
// day past the date read from the certificate itself, so the test does not depend on when that
// certificate was issued.
TEST_F(WebServiceTest, AnExpiredCertificateStopsTheCallUnlessValidityIsNotChecked) {
  const util::DateTime vencimento = ssl->CertDataVenc();
  util::SetClock(std::make_shared<util::FixedClock>(vencimento.AddDays(1)));
  TServicoStatus servico(*componente);
  EXPECT_EQ(FalhaDe(servico), "\r\nData de Validade do Certificado já expirou: " + vencimento.Format("dd/mm/yyyy"));
  EXPECT_EQ(server->RequestCount(), 0);

  componente->Configuracoes().Certificados().VerificarValidade = false;
  // The same object can be executed again after a failure; nothing of the first error remains.
  EXPECT_TRUE(servico.Executar());
  EXPECT_EQ(server->RequestCount(), 1);
}

// A host can take over the transmission. The facade is then not used, as the request count of 0
// shows, but preparing the envelope and treating the answer work as before.
TEST_F(WebServiceTest, TheHostsOnTransmitReplacesTheFacade) {
  std::string enviado;
  componente->OnTransmit = [&enviado](const std::string& Dados, const std::string&, const std::string&,
                                      const std::string&, std::string& Resposta, int& http, int& interno) {
    enviado = Dados;
    Resposta = "<r>" + kRetorno + "</r>";
    http = 200;
    interno = 0;
  };
  TServicoStatus servico(*componente);
  EXPECT_TRUE(servico.Executar());
  EXPECT_EQ(servico.RetWS(), kRetorno);
  EXPECT_EQ(enviado, servico.EnvelopeSoap());
  EXPECT_EQ(server->RequestCount(), 0);

  // A replacement that reports an internal code and no answer counts as a failed transmission,
  // with a short text in place of the composed one.
  componente->OnTransmit = [](const std::string&, const std::string&, const std::string&, const std::string&,
                              std::string&, int&, int& interno) { interno = 12029; };
  EXPECT_EQ(FalhaDe(servico), "\r\nErro ao Transmitir");
}

// Each check stops the call before anything is sent and names the service class. The order is
// address, namespace, action, so a test of a later check has to supply what the earlier ones ask
// for.
TEST_F(WebServiceTest, PreparationChecksAddressNamespaceAndAction) {
  struct Caso {
    bool urlVazia;
    std::string servico, acao, mensagem;
  };
  const Caso casos[] = {
      {true, "", "", "URL não definida para: TServicoStatus"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.mensagem);
    TServicoStatus servico(*componente);
    servico.urlVazia = caso.urlVazia;
    EXPECT_EQ(FalhaDe(servico), caso.mensagem);
  }
  // This table has an address but names no WSDL or SoapAction section. The first service stops at
  // the namespace; the second supplies its own and gets as far as the action.
  componente->Configuracoes().WebServices().DefinirParamsDeTexto(
      "[NFCe_SP_H]\nNfeStatusServico_4.00=" + server->Url("/ws/NFeStatusServico4") + "\n");
  componente->CarregarParametrosServicos(false);
  TServicoStatus semServico(*componente);
  EXPECT_EQ(FalhaDe(semServico), "Servico não definido para: TServicoStatus");
  TServicoStatus semAcao(*componente);
  semAcao.servico = kServico;
  EXPECT_EQ(FalhaDe(semAcao), "SoapAction não definido para: TServicoStatus");
  EXPECT_EQ(server->RequestCount(), 0);
}

// A step that a service does not implement is reported when it is needed, not when the object is
// made. DefinirURL is named because it is the first of the missing steps to be reached.
TEST_F(WebServiceTest, AMissingStepFailsThroughTheLogHandler) {
  TMyService servico(*componente);
  EXPECT_EQ(FalhaDe(servico), "DefinirURL não implementado para: TMyService");
  EXPECT_TRUE(Registrou("ERRO: DefinirURL não implementado para: TMyService"));
}

// Showing a message needs two conditions: Visualizar is on and the log handler did not deal with
// it. Logging depends on neither.
TEST_F(WebServiceTest, TheLogMessageIsShownOnlyWhenNotHandledAndVisualizarIsOn) {
  struct Caso {
    bool visualizar, tratado;
    bool mostrada;
  };
  const Caso casos[] = {{true, false, true}, {false, false, false}, {true, true, false}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(testing::Message() << "visualizar " << caso.visualizar << ", tratado " << caso.tratado);
    componente->Configuracoes().WebServices().Visualizar = caso.visualizar;
    tratarLog = caso.tratado;
    std::vector<std::string> mostradas;
    TServicoStatus servico(*componente);
    servico.msgLog = "Status: 107";
    servico.OnExibirMensagem = [&mostradas](const std::string& texto) { mostradas.push_back(texto); };
    servico.Executar();
    EXPECT_EQ(mostradas, caso.mostrada ? std::vector<std::string>{"Status: 107"} : std::vector<std::string>{});
    EXPECT_TRUE(Registrou("Status: 107"));
  }
}

// The generator's text options are copied from the settings at the moment of the call, so later
// changes to the settings need another call.
TEST_F(WebServiceTest, CopiarOpcoesGeradorTakesTheTextOptionsOfTheSettings) {
  TConfiguracoes& conf = componente->Configuracoes();
  conf.Geral().SetFormatoAlerta("%TAG%: %MSG%");
  conf.Geral().RetirarAcentos = false;
  conf.Geral().RetirarEspacos = false;
  conf.Geral().IdentarXML = true;
  conf.WebServices().QuebradeLinha = ";";
  pcn::TGeradorOpcoes opcoes;
  TServicoStatus(*componente).CopiarOpcoesGerador(opcoes);
  EXPECT_EQ(opcoes.FormatoAlerta, "%TAG%: %MSG%");
  EXPECT_FALSE(opcoes.RetirarAcentos);
  EXPECT_FALSE(opcoes.RetirarEspacos);
  EXPECT_TRUE(opcoes.IdentarXML);
  EXPECT_EQ(opcoes.QuebraLinha, ";");

  // The setter has already replaced the format without markers by the default, and the second call
  // overwrites the earlier value in opcoes.
  conf.Geral().SetFormatoAlerta("sem marcadores");
  TServicoStatus(*componente).CopiarOpcoesGerador(opcoes);
  EXPECT_EQ(opcoes.FormatoAlerta, TGeralConf::kFormatoAlertaPadrao);
}

// Besides filling opcoes, the call changes the time zone used by the whole process, so that
// generated dates follow the component's settings.
TEST_F(WebServiceTest, CopiarOpcoesGeradorSetsTheProcessTimeZoneFromTheSettings) {
  pcn::TTimeZoneConf& fuso = componente->Configuracoes().WebServices().TimeZoneConf;
  fuso.SetModoDeteccao(pcn::TTimeZoneModoDeteccao::tzManual);
  fuso.SetTimeZoneStr("-04:00");
  pcn::TGeradorOpcoes opcoes;
  TServicoStatus(*componente).CopiarOpcoesGerador(opcoes);
  EXPECT_EQ(pcn::ConfiguracaoFusoHorario().ModoDeteccao(), pcn::TTimeZoneModoDeteccao::tzManual);
  EXPECT_EQ(pcn::ConfiguracaoFusoHorario().TimeZoneStr(), "-04:00");
  // Puts a default configuration back, as TearDown does not do it and later tests would otherwise
  // work at -04:00.
  pcn::ConfiguracaoFusoHorario().Assign(pcn::TTimeZoneConf());
}

// Signing goes through the facade with the certificate from SetUp. The signed XML becomes
// DadosMsg, with the Signature as the last child of the event element.
TEST_F(WebServiceTest, AssinarDadosMsgSignsThroughTheFacadeOrReportsWhy) {
  const std::string evento =
      "<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento Id=\"ID1\"><cOrgao>35"
      "</cOrgao></infEvento></evento>";
  TServicoStatus servico(*componente);
  servico.AssinarDadosMsg(evento, "evento", "infEvento");
  EXPECT_NE(servico.DadosMsg().find("<Signature"), std::string::npos);
  EXPECT_TRUE(servico.DadosMsg().ends_with("</Signature></evento>"));

  try {
    // The last argument is the heading of the error message, and the reason follows on the next
    // line. Neither element name occurs in the XML, so signing has to fail.
    servico.AssinarDadosMsg(evento, "inexistente", "infInexistente", "", "", "", "Falha ao assinar evento");
    // FAIL leaves the test by returning, not by throwing, so the catch below cannot swallow it.
    FAIL() << "signed a missing element";
  } catch (const EZOViDFeException& erro) {
    EXPECT_TRUE(std::string(erro.what()).starts_with("Falha ao assinar evento\r\n")) << erro.what();
  }
}

}  // namespace
