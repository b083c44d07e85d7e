/*
 * Checks the settings tree of a fiscal component: its defaults, how setters clean values and pass
 * them to the TLS facade, how save folders are composed, and how the tree is copied and stored in
 * an INI file. The base fixture builds a component over a real facade and keeps references to
 * both, so a test can change a setting and read it back on either side. Tests that depend on the
 * time install a fixed clock, process-wide state that TearDown clears. The INI fixture adds a
 * temporary folder and a routine that fills a tree with non-default values.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "dfe/base/dfe_exception.h"
#include "dfe/tests/componente_teste.h"
#include "testsupport/temp_dir.h"
#include "testsupport/test_certificates.h"
#include "util/files.h"
#include "util/ini_file.h"

namespace {

// A clock that stands still at the given instant, so that results built from the time can be
// compared with literal text.
class RelogioFixo : public util::Clock {
 public:
  explicit RelogioFixo(util::DateTime agora) : agora_(agora) {}
  util::DateTime Now() const override { return agora_; }

 private:
  util::DateTime agora_;
};

// Each test gets a fresh component, so settings changed in one test cannot leak into the next. The
// clock is the exception, as it belongs to the process.
class ConfiguracoesTest : public ::testing::Test {
 protected:
  // Removes a clock installed by FixarRelogio even when the test failed; without this, later tests
  // in the same process would run at the fixed time.
  void TearDown() override { util::SetClock(nullptr); }
  void FixarRelogio(util::DateTime agora) { util::SetClock(std::make_shared<RelogioFixo>(agora)); }

  // Must stay the first of the three members: conf and ssl are initialised from it, and both refer
  // to objects that live no longer than the component.
  std::unique_ptr<TComponenteTeste> componente = TComponenteTeste::Novo();
  TConfiguracoes& conf = componente->Configuracoes();
  TDFeSSL& ssl = *componente->facade;
};

// Nothing is set before these checks, so they describe what a host gets when it configures
// nothing. The INI tests rely on this: their values differ from these defaults, so a key that was
// not read shows up.
TEST_F(ConfiguracoesTest, DefaultsOfEveryGroup) {
  const TGeralConf& geral = conf.Geral();
  EXPECT_EQ(geral.SSLLib(), TSSLLib::libNone);
  EXPECT_EQ(geral.SSLCryptLib(), TSSLCryptLib::cryNone);
  EXPECT_EQ(geral.SSLHttpLib(), TSSLHttpLib::httpNone);
  EXPECT_EQ(geral.SSLXmlSignLib(), TSSLXmlSignLib::xsNone);
  EXPECT_EQ(geral.FormaEmissao, pcn::TpcnTipoEmissao::teNormal);
  // The code is the number for the emission type, kept apart from the enumerator: teNormal gives
  // 1.
  EXPECT_EQ(geral.FormaEmissaoCodigo(), 1);
  EXPECT_TRUE(geral.Salvar);
  EXPECT_TRUE(geral.ExibirErroSchema);
  EXPECT_EQ(geral.FormatoAlerta(), "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
  EXPECT_TRUE(geral.RetirarAcentos);
  EXPECT_TRUE(geral.RetirarEspacos);
  EXPECT_FALSE(geral.IdentarXML);
  EXPECT_TRUE(geral.ValidarDigest);

  const TWebServicesConf& ws = conf.WebServices();
  EXPECT_FALSE(ws.Visualizar);
  EXPECT_EQ(ws.UF(), "SP");
  // The numeric state code follows from the state letters, SP giving 35, and is not a separate
  // setting.
  EXPECT_EQ(ws.UFCodigo(), 35);
  EXPECT_EQ(ws.Ambiente, pcn::TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(ws.AmbienteCodigo(), 2);
  // Joining the four texts checks them in one go: the sum is empty exactly when all four are.
  EXPECT_EQ(ws.ProxyHost() + ws.ProxyPort() + ws.ProxyUser() + ws.ProxyPass(), "");
  EXPECT_EQ(ws.AguardarConsultaRet, 0u);
  EXPECT_EQ(ws.Tentativas(), 5);
  EXPECT_EQ(ws.IntervaloTentativas(), 1000u);
  EXPECT_FALSE(ws.AjustaAguardaConsultaRet);
  EXPECT_FALSE(ws.Salvar);
  EXPECT_TRUE(ws.Params.empty());
  EXPECT_EQ(ws.TimeOut(), 5000);
  EXPECT_FALSE(ws.TimeOutPorThread());
  EXPECT_EQ(ws.QuebradeLinha, "|");
  EXPECT_EQ(ws.SSLType(), TSSLType::LT_TLSv1_2);
  EXPECT_EQ(ws.ResourceName, "ZOViServicos");
  EXPECT_EQ(ws.TimeZoneConf.ModoDeteccao(), pcn::TTimeZoneModoDeteccao::tzSistema);

  const TCertificadosConf& cert = conf.Certificados();
  // The same joining trick covers the three certificate sources, the serial number and the
  // password.
  EXPECT_EQ(cert.URLPFX() + cert.ArquivoPFX() + cert.DadosPFX() + cert.NumeroSerie() + cert.Senha(), "");
  EXPECT_TRUE(cert.VerificarValidade);

  const TArquivosConf& arq = conf.Arquivos();
  EXPECT_TRUE(arq.Salvar);
  // One expression for seven flags: a single flag that starts as true makes the whole condition
  // true and fails the check.
  EXPECT_FALSE(arq.AdicionarLiteral || arq.SepararPorCNPJ || arq.SepararPorIE || arq.SepararPorModelo ||
               arq.SepararPorAno || arq.SepararPorMes() || arq.SepararPorDia());
  EXPECT_EQ(arq.OrdenacaoPath.Count(), 0u);
  EXPECT_EQ(arq.DownloadDFe.PathDownload, "");
  EXPECT_FALSE(arq.DownloadDFe.SepararPorNome);
  // With an owner, the default paths hang below the folder of the executable, here that of the
  // test program. Folder settings end in a slash; the services file is a plain file name.
  EXPECT_EQ(arq.PathSalvar(), util::ExecutableFolder() + "Docs/");
  EXPECT_EQ(arq.PathSchemas(), util::ExecutableFolder() + "Schemas/");
  EXPECT_EQ(arq.IniServicos(), util::ExecutableFolder() + "ZOViServicos.ini");

  EXPECT_EQ(conf.RespTec().IdCSRT, 0);
  EXPECT_EQ(conf.RespTec().CSRT, "");
  EXPECT_EQ(conf.SessaoIni(), "NFe");  // the descendant's tree, made during construction
  EXPECT_EQ(conf.ChaveCryptINI, "");
}

// A tree can be made with a null owner. It still takes its section name from the argument, but it
// has no default folders, and setters that normally forward to a facade must work without one.
TEST_F(ConfiguracoesTest, PathsOfATreeWithoutOwnerStayEmptyUntilSet) {
  auto semDono = TConfiguracoes::Criar(nullptr, "NFe");
  EXPECT_EQ(semDono->SessaoIni(), "NFe");
  EXPECT_EQ(semDono->Arquivos().PathSalvar(), "");
  // The setter trims the blanks on both sides and adds the closing slash, so "  /tmp/docs " is
  // read back as "/tmp/docs/".
  semDono->Arquivos().SetPathSalvar("  /tmp/docs ");
  EXPECT_EQ(semDono->Arquivos().PathSalvar(), "/tmp/docs/");
  semDono->Geral().SetSSLLib(TSSLLib::libOpenSSL);  // nothing to forward to
  EXPECT_EQ(semDono->Geral().SSLCryptLib(), TSSLCryptLib::cryOpenSSL);
}

// A preset stands for three separate choices: cryptography, HTTP and XML signature. Setting it
// must change the three in the settings and in the facade alike, or the component would report one
// library and work with another.
TEST_F(ConfiguracoesTest, LibraryPresetsSetTheThreeLibrariesAndTheFacade) {
  struct Caso {
    TSSLLib lib;
    TSSLCryptLib crypt;
    TSSLHttpLib http;
    TSSLXmlSignLib xmlSign;
  };
  const Caso casos[] = {
      {TSSLLib::libOpenSSL, TSSLCryptLib::cryOpenSSL, TSSLHttpLib::httpOpenSSL, TSSLXmlSignLib::xsLibXml2},
      {TSSLLib::libWinCrypt, TSSLCryptLib::cryWinCrypt, TSSLHttpLib::httpWinHttp, TSSLXmlSignLib::xsLibXml2},
      {TSSLLib::libNone, TSSLCryptLib::cryNone, TSSLHttpLib::httpNone, TSSLXmlSignLib::xsNone},
  };
  // The cases run in sequence on one component, so each preset has to replace what the previous
  // one left. libNone comes last to show that the libraries can also be cleared again.
  for (const Caso& caso : casos) {
    SCOPED_TRACE(testing::Message() << "TSSLLib " << static_cast<int>(caso.lib));
    conf.Geral().SetSSLLib(caso.lib);
    EXPECT_EQ(conf.Geral().SSLLib(), caso.lib);
    EXPECT_EQ(conf.Geral().SSLCryptLib(), caso.crypt);
    EXPECT_EQ(conf.Geral().SSLHttpLib(), caso.http);
    EXPECT_EQ(conf.Geral().SSLXmlSignLib(), caso.xmlSign);
    EXPECT_EQ(ssl.SSLCryptLib(), caso.crypt);
    EXPECT_EQ(ssl.SSLHttpLib(), caso.http);
    EXPECT_EQ(ssl.SSLXmlSignLib(), caso.xmlSign);
  }
}

// A refused preset must leave no half-changed state. Starting from libOpenSSL, and not from the
// default libNone, lets the checks tell "kept as it was" from "reset".
TEST_F(ConfiguracoesTest, PresetsOfLibrariesThisMachineLacksAreRefused) {
  conf.Geral().SetSSLLib(TSSLLib::libOpenSSL);
  for (const TSSLLib lib : {TSSLLib::libCapicom, TSSLLib::libCapicomDelphiSoap}) {
    SCOPED_TRACE(testing::Message() << "TSSLLib " << static_cast<int>(lib));
    EXPECT_THROW(conf.Geral().SetSSLLib(lib), EZOViDFeException);
    // The preset, the library below it and the facade are checked after the exception, since a
    // setter that stored its value before asking the facade would fail here.
    EXPECT_EQ(conf.Geral().SSLLib(), TSSLLib::libOpenSSL);
    EXPECT_EQ(conf.Geral().SSLCryptLib(), TSSLCryptLib::cryOpenSSL);
    EXPECT_EQ(ssl.SSLCryptLib(), TSSLCryptLib::cryOpenSSL);
  }
}

// The preset and the single libraries are kept in step in both directions: after a single library
// changes, the preset is worked out again from the three current values.
TEST_F(ConfiguracoesTest, ChangingOneLibraryRecomputesThePreset) {
  TGeralConf& geral = conf.Geral();
  geral.SetSSLLib(TSSLLib::libWinCrypt);
  // WinCrypt with WinINet matches no preset, so the result is libCustom. Putting WinHTTP back
  // restores the exact combination of libWinCrypt, and that name returns.
  geral.SetSSLHttpLib(TSSLHttpLib::httpWinINet);
  EXPECT_EQ(geral.SSLLib(), TSSLLib::libCustom);
  geral.SetSSLHttpLib(TSSLHttpLib::httpWinHttp);
  EXPECT_EQ(geral.SSLLib(), TSSLLib::libWinCrypt);

  // Asking for libCustom is taken literally: although the three libraries still match libWinCrypt,
  // the preset is not worked out again and stays libCustom.
  geral.SetSSLLib(TSSLLib::libCustom);  // keeps the libraries as they are
  EXPECT_EQ(geral.SSLLib(), TSSLLib::libCustom);
  EXPECT_EQ(geral.SSLCryptLib(), TSSLCryptLib::cryWinCrypt);
}

// The facade decides whether a library is supported. When it throws, the exception must reach the
// caller and the setting must keep its old value, so that settings and facade go on agreeing.
TEST_F(ConfiguracoesTest, ALibraryTheFacadeRefusesKeepsTheOldValue) {
  conf.Geral().SetSSLLib(TSSLLib::libWinCrypt);
  EXPECT_THROW(
      {
        try {
          // The inner try looks at the message, which has to name the refused library, and then
          // rethrows so that EXPECT_THROW can check the type.
          conf.Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsXmlSec);
        } catch (const EZOViDFeException& e) {
          EXPECT_TRUE(std::string(e.what()).starts_with("Suporte a \"xsXmlSec\"")) << e.what();
          throw;
        }
      },
      EZOViDFeException);
  EXPECT_EQ(ssl.SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);
  EXPECT_EQ(conf.Geral().SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);
  EXPECT_EQ(conf.Geral().SSLLib(), TSSLLib::libWinCrypt);
  // The preset turns recomputation back on after a failure.
  conf.Geral().SetSSLHttpLib(TSSLHttpLib::httpWinINet);
  // WinINet fits no preset, so libCustom proves that the recomputation ran; had it been left
  // switched off, libWinCrypt would still be reported.
  EXPECT_EQ(conf.Geral().SSLLib(), TSSLLib::libCustom);
}

// Setters do not throw on these unusable values: they raise them to a limit, replace them with a
// default, ignore them or clean them up, depending on the setting. A caller that needs to know
// must read the value back.
TEST_F(ConfiguracoesTest, SettersNormaliseTheirValues) {
  TWebServicesConf& ws = conf.WebServices();
  // Pairs of the value given and the value read. Anything below 1000 is raised to 1000: 200 and 0
  // both give 1000, while 2500 passes unchanged.
  const std::pair<std::uint32_t, std::uint32_t> intervalos[] = {{200, 1000}, {0, 1000}, {1000, 1000}, {2500, 2500}};
  for (const auto& [dado, lido] : intervalos) {
    ws.SetIntervaloTentativas(dado);
    EXPECT_EQ(ws.IntervaloTentativas(), lido) << dado;
  }
  // Values below 1 give the default of 5, not the nearest valid number; 1 itself is accepted.
  const std::pair<int, int> tentativas[] = {{0, 5}, {-3, 5}, {1, 1}, {9, 9}};
  for (const auto& [dado, lido] : tentativas) {
    ws.SetTentativas(dado);
    EXPECT_EQ(ws.Tentativas(), lido) << dado;
  }
  // The state must match exactly: lower case, an unknown pair, a leading blank and an empty text
  // are all ignored. The letters and the numeric code are checked together because they must never
  // describe different states.
  for (const char* ignorado : {"sp", "XX", " PR", ""}) {
    ws.SetUF(ignorado);
    EXPECT_EQ(ws.UF(), "SP") << ignorado;
    EXPECT_EQ(ws.UFCodigo(), 35) << ignorado;
  }
  ws.SetUF("PE");
  EXPECT_EQ(ws.UF(), "PE");
  EXPECT_EQ(ws.UFCodigo(), 26);

  // Blanks are removed, inside the text as well as around it, and letters become upper case, the
  // form in which serial numbers are compared. The facade receives the cleaned value, not the text
  // as typed.
  conf.Certificados().SetNumeroSerie(" 0a 1b ");
  EXPECT_EQ(conf.Certificados().NumeroSerie(), "0A1B");
  EXPECT_EQ(ssl.NumeroSerie(), "0A1B");

  // A format without a known marker would produce alerts that say nothing, so the default replaces
  // it. %TAGX% does not count as a marker although it begins like %TAG%.
  for (const char* semMarcador : {"", "sem marcadores", "%TAGX%"}) {
    conf.Geral().SetFormatoAlerta(semMarcador);
    EXPECT_EQ(conf.Geral().FormatoAlerta(), TGeralConf::kFormatoAlertaPadrao) << semMarcador;
  }
  // One known marker is enough for a format to be accepted as given.
  conf.Geral().SetFormatoAlerta("%MSG%!");
  EXPECT_EQ(conf.Geral().FormatoAlerta(), "%MSG%!");

  TArquivosConf& arq = conf.Arquivos();
  // A day folder needs its month folder, otherwise day 17 of different months would share one
  // folder. Switching the day on therefore switches the month on, and switching the month off
  // takes the day with it.
  arq.SetSepararPorDia(true);
  EXPECT_TRUE(arq.SepararPorMes());
  arq.SetSepararPorMes(false);
  EXPECT_FALSE(arq.SepararPorDia());
}

// Connection and certificate settings are held in the tree but used by the facade, so each setter
// has to forward its value at once. The values differ from the defaults, so a setter that forwards
// nothing is noticed.
TEST_F(ConfiguracoesTest, ChangesReachTheFacade) {
  TWebServicesConf& ws = conf.WebServices();
  ws.SetProxyHost("proxy.local");
  ws.SetProxyPort("3128");
  ws.SetProxyUser("caixa");
  ws.SetProxyPass("segredo-proxy");
  ws.SetTimeOut(15000);
  ws.SetTimeOutPorThread(true);
  ws.SetSSLType(TSSLType::LT_TLSv1_3);
  EXPECT_EQ(ssl.ProxyHost(), "proxy.local");
  EXPECT_EQ(ssl.ProxyPort(), "3128");
  EXPECT_EQ(ssl.ProxyUser(), "caixa");
  EXPECT_EQ(ssl.ProxyPass(), "segredo-proxy");
  EXPECT_EQ(ssl.TimeOut(), 15000);
  EXPECT_TRUE(ssl.TimeOutPorThread());
  EXPECT_EQ(ssl.SSLType(), TSSLType::LT_TLSv1_3);

  TCertificadosConf& cert = conf.Certificados();
  // Each certificate source is read back from the facade right after it is set, before the next
  // source is touched. The test thus makes no statement about how the sources affect one another.
  cert.SetURLPFX("https://127.0.0.1/cert.pfx");
  EXPECT_EQ(ssl.URLPFX(), "https://127.0.0.1/cert.pfx");
  cert.SetArquivoPFX("/tmp/cert.pfx");
  EXPECT_EQ(ssl.ArquivoPFX(), "/tmp/cert.pfx");
  // The length is given because the data holds a zero byte: built from the literal alone, the
  // string would stop after two bytes and a truncated copy would go unnoticed.
  cert.SetDadosPFX(std::string("\x30\x82\x00", 3));
  EXPECT_EQ(ssl.DadosPFX(), std::string("\x30\x82\x00", 3));
  cert.SetSenha("1234");
  EXPECT_EQ(ssl.Senha(), "1234");
}

// Passwords are combined byte by byte with a key taken from the time at which they are set. The
// fixed clock makes that key predictable: 13:45:07.089 gives the digits 13, 45, 07 and 089.
TEST_F(ConfiguracoesTest, PasswordsAreHeldScrambledUnderAClockKey) {
  FixarRelogio(util::DateTime::Encode(2024, 5, 17, 13, 45, 7, 89));  // key "134507089"
  conf.Certificados().SetSenha("abc123");
  EXPECT_EQ(conf.Certificados().Senha(), "abc123");
  // Each byte is XORed with the key byte in the same position: 'a' (0x61) with '1' (0x31) is
  // stored as 0x50, and '2' with '0' as 0x02. The password has six characters, so the last three
  // key digits are not used.
  const std::string esperado = {'a' ^ '1', 'b' ^ '3', 'c' ^ '4', '1' ^ '5', '2' ^ '0', '3' ^ '7'};
  EXPECT_EQ(conf.Certificados().SenhaGuardada(), esperado);

  conf.WebServices().SetProxyPass("segredo");
  EXPECT_EQ(conf.WebServices().ProxyPass(), "segredo");

  // A byte equal to its key byte stays as it is, and the clear text still comes back.
  conf.Certificados().SetSenha("1x4");
  EXPECT_EQ(conf.Certificados().SenhaGuardada()[0], '1');
  EXPECT_EQ(conf.Certificados().SenhaGuardada()[2], '4');
  EXPECT_EQ(conf.Certificados().Senha(), "1x4");
}

// Covers the order of the folders (CNPJ, IE, model, date, literal) and the way the date is split.
// The expected part is appended to the temporary folder, so an unexpected or doubled separator
// also fails the comparison.
TEST_F(ConfiguracoesTest, GetPathComposesFoldersByTheFlags) {
  testsupport::TempDir pasta;
  const util::DateTime data = util::DateTime::Encode(2024, 5, 17);
  struct Caso {
    const char* nome;
    bool cnpj, ie, modelo, ano, mes, dia, literal;
    const char* literalDado;
    const char* esperado;  // below the start folder
  };
  // The month folder depends on the year flag: alone it carries the year, "202405", but below a
  // year folder it is just "05". In the case "all", the literal NFCe is added although a model
  // folder has the same name, because the path ends in "05" at that point.
  const Caso casos[] = {
      {"nothing", false, false, false, false, false, false, false, "", ""},
      {"month and day", false, false, false, false, true, true, false, "", "/202405/17"},
      {"year month day", false, false, false, true, true, true, false, "", "/2024/05/17"},
      {"year only", false, false, false, true, false, false, false, "", "/2024"},
      {"year and month", false, false, false, true, true, false, false, "", "/2024/05"},
      {"all", true, true, true, true, true, false, true, "NFCe", "/11222333000181/123456789/NFCe/2024/05/NFCe"},
      {"model from the component", false, false, true, false, false, false, false, "", "/NFCe"},
      {"literal", false, false, false, false, true, false, true, "Inu", "/202405/Inu"},
  };
  for (const Caso& caso : casos) {
    // A new component per case is required: the first GetPath fixes the folder order for its
    // settings object, so a shared one would apply the flags of the first case to all the others.
    auto c = TComponenteTeste::Novo();
    TArquivosConf& arq = c->Configuracoes().Arquivos();
    arq.SepararPorCNPJ = caso.cnpj;
    arq.SepararPorIE = caso.ie;
    arq.SepararPorModelo = caso.modelo;
    arq.SepararPorAno = caso.ano;
    // The month is set before the day. In the reverse order, a false month would switch off a day
    // that had just been set.
    arq.SetSepararPorMes(caso.mes);
    arq.SetSepararPorDia(caso.dia);
    arq.AdicionarLiteral = caso.literal;
    // The model is passed in the case "all" alone. The case "model from the component" passes
    // none, so its NFCe folder has to come from GetNomeModeloDFe.
    const std::string modelo = caso.literal && caso.modelo ? "NFCe" : "";
    // CNPJ and IE are given with punctuation and appear in the path as digits; the slash inside
    // the CNPJ would otherwise open an extra folder level.
    const std::string path =
        arq.GetPath(pasta.Path() + "/", caso.literalDado, "11.222.333/0001-81", "123.456.789", data, modelo);
    EXPECT_EQ(path, pasta.Path() + caso.esperado) << caso.nome;
    // GetPath creates the folders as well as naming them, so callers can write to the result
    // directly.
    EXPECT_TRUE(util::DirectoryExists(path)) << caso.nome;
  }
}

// With no arguments given, each part has its own source: the start folder comes from PathSalvar,
// the CNPJ from the loaded certificate, and the date from the clock when it is a default DateTime.
// January 2025 without a year folder gives "202501".
TEST_F(ConfiguracoesTest, GetPathFallsBackToTheCertificateCnpjPathSalvarAndToday) {
  testsupport::TempDir pasta;
  FixarRelogio(util::DateTime::Encode(2025, 1, 9, 10, 0, 0));
  // A cryptographic library has to be chosen, since reading the CNPJ means opening the PFX with
  // its password.
  conf.Geral().SetSSLLib(TSSLLib::libOpenSSL);
  conf.Certificados().SetDadosPFX(testsupport::TestCertificates::Shared().eCnpj.ToPfx("1234"));
  conf.Certificados().SetSenha("1234");
  TArquivosConf& arq = conf.Arquivos();
  arq.SetPathSalvar(pasta.Path());
  arq.SepararPorCNPJ = true;
  arq.SetSepararPorMes(true);
  EXPECT_EQ(arq.GetPath("", "", "", "", util::DateTime()), pasta.Path() + "/11222333000181/202501");
}

// The order list is filled from the flags at the first GetPath and is what counts afterwards.
// Clearing SepararPorCNPJ later has no effect: the CNPJ folder stays, so documents of one session
// are not spread over two layouts.
TEST_F(ConfiguracoesTest, OrdenacaoPathIsFixedAtTheFirstGetPath) {
  testsupport::TempDir pasta;
  TArquivosConf& arq = conf.Arquivos();
  arq.SepararPorCNPJ = true;
  arq.SepararPorModelo = true;
  arq.GetPath(pasta.Path(), "", "11222333000181", "", util::DateTime::Encode(2024, 5, 17), "NFe");
  ASSERT_EQ(arq.OrdenacaoPath.Count(), 2u);
  EXPECT_EQ(arq.OrdenacaoPath.Items(0), TTagOrdenacaoPath::opCNPJ);
  EXPECT_EQ(arq.OrdenacaoPath.Items(1), TTagOrdenacaoPath::opModelo);
  arq.SepararPorCNPJ = false;
  EXPECT_EQ(arq.GetPath(pasta.Path(), "", "11222333000181", "", util::DateTime::Encode(2024, 5, 17), "NFe"),
            pasta.Path() + "/11222333000181/NFe");
}

// Passing an already completed path back to GetPath must not give "Evento/Evento". The comparison
// has to work with and without a closing slash.
TEST_F(ConfiguracoesTest, ALiteralAlreadyAtTheEndIsNotRepeated) {
  testsupport::TempDir pasta;
  TArquivosConf& arq = conf.Arquivos();
  arq.AdicionarLiteral = true;
  const std::string comLiteral = pasta.Path() + "/Evento";
  for (const std::string& inicio : {comLiteral, comLiteral + "/"})
    EXPECT_EQ(arq.GetPath(inicio, "Evento", "", "", util::DateTime::Encode(2024, 5, 17)), comLiteral) << inicio;
}

// Downloads have their own start folder. While it is unset, PathSalvar serves in its place.
TEST_F(ConfiguracoesTest, DownloadFoldersStartAtPathDownload) {
  testsupport::TempDir pasta;
  TArquivosConf& arq = conf.Arquivos();
  arq.SetPathSalvar(pasta.Path());
  arq.AdicionarLiteral = true;
  const util::DateTime data = util::DateTime::Encode(2024, 5, 17);
  EXPECT_EQ(arq.GetPathDownload("", "", "", data), pasta.Path() + "/Down");
  // The fallback is stored and not just used: after the first call PathDownload holds the folder
  // taken from PathSalvar, with its closing slash.
  EXPECT_EQ(arq.DownloadDFe.PathDownload, pasta.Path() + "/");

  arq.DownloadDFe.SepararPorNome = true;
  // The issuer's name becomes a folder name by dropping blanks, the ampersand and accented
  // letters. Accents are not replaced by plain letters: "São José" becomes "SoJos". The event type
  // then gives the two folders Evento and Cancelamento.
  EXPECT_EQ(arq.GetPathDownloadEvento(pcn::TpcnTpEvento::teCancelamento, "Loja São José & Cia", "", "", data),
            pasta.Path() + "/LojaSoJosCia/Evento/Cancelamento");
  EXPECT_TRUE(util::DirectoryExists(pasta.Path() + "/LojaSoJosCia/Evento/Cancelamento"));
}

// The source belongs to a second component with its own facade. Its values differ from the
// defaults of the target, so a field left out of Assign shows up as a default.
TEST_F(ConfiguracoesTest, AssignCopiesTheWholeTree) {
  auto origem = TComponenteTeste::Novo();
  TConfiguracoes& o = origem->Configuracoes();
  o.Geral().SetSSLLib(TSSLLib::libOpenSSL);
  o.Geral().FormaEmissao = pcn::TpcnTipoEmissao::teOffLine;
  o.Geral().IdentarXML = true;
  o.Geral().Salvar = false;
  o.WebServices().SetUF("MG");
  o.WebServices().Ambiente = pcn::TpcnTipoAmbiente::taProducao;
  o.WebServices().SetProxyPass("px");
  o.WebServices().SetTimeOut(9000);
  o.WebServices().Params = {"[NFCe_MG_P]", "Usar=NFCe_SVRS_P"};
  o.WebServices().TimeZoneConf.SetModoDeteccao(pcn::TTimeZoneModoDeteccao::tzPCN);
  o.Certificados().SetNumeroSerie("ABC");
  o.Certificados().SetSenha("senha");
  o.Certificados().VerificarValidade = false;
  o.Arquivos().SetPathSalvar("/tmp/x");
  o.Arquivos().SepararPorAno = true;
  o.Arquivos().SetSepararPorDia(true);
  // Added directly, without setting SepararPorIE, to show that the list is copied as it stands and
  // not rebuilt from the flags.
  o.Arquivos().OrdenacaoPath.Add(TTagOrdenacaoPath::opIE);
  o.RespTec().IdCSRT = 7;
  o.RespTec().CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";

  conf.Assign(o);
  EXPECT_EQ(conf.Geral().SSLLib(), TSSLLib::libOpenSSL);
  EXPECT_EQ(conf.Geral().FormaEmissao, pcn::TpcnTipoEmissao::teOffLine);
  EXPECT_TRUE(conf.Geral().IdentarXML);
  EXPECT_FALSE(conf.Geral().Salvar);
  EXPECT_EQ(conf.WebServices().UF(), "MG");
  EXPECT_EQ(conf.WebServices().Ambiente, pcn::TpcnTipoAmbiente::taProducao);
  // Passwords are held scrambled under a key, so the copy is compared in clear: scrambled bytes
  // taken over without a matching key would not come back as "px".
  EXPECT_EQ(conf.WebServices().ProxyPass(), "px");
  EXPECT_EQ(conf.WebServices().TimeOut(), 9000);
  EXPECT_EQ(conf.WebServices().Params, o.WebServices().Params);
  EXPECT_EQ(conf.WebServices().TimeZoneConf.ModoDeteccao(), pcn::TTimeZoneModoDeteccao::tzPCN);
  EXPECT_EQ(conf.Certificados().NumeroSerie(), "ABC");
  EXPECT_EQ(conf.Certificados().Senha(), "senha");
  EXPECT_FALSE(conf.Certificados().VerificarValidade);
  EXPECT_EQ(conf.Arquivos().PathSalvar(), "/tmp/x/");
  EXPECT_TRUE(conf.Arquivos().SepararPorAno);
  EXPECT_TRUE(conf.Arquivos().SepararPorDia());
  ASSERT_EQ(conf.Arquivos().OrdenacaoPath.Count(), 1u);
  EXPECT_EQ(conf.Arquivos().OrdenacaoPath.Items(0), TTagOrdenacaoPath::opIE);
  EXPECT_EQ(conf.RespTec().IdCSRT, 7);
  EXPECT_EQ(conf.RespTec().CSRT, o.RespTec().CSRT);
  // Copying must also forward to the facade of the receiving component; otherwise it would go on
  // using its former password.
  EXPECT_EQ(ssl.Senha(), "senha");
}

// A missing file is an error that names the full path, while an existing one replaces the whole
// service table.
TEST_F(ConfiguracoesTest, LerParamsReplacesTheTableOrNamesTheMissingFile) {
  testsupport::TempDir pasta;
  EXPECT_THROW(
      {
        try {
          conf.LerParams(pasta.File("nada.ini"));
        } catch (const EZOViDFeException& e) {
          EXPECT_EQ(std::string(e.what()), "Arquivo de Parâmetro não encontrado: " + pasta.File("nada.ini"));
          throw;
        }
      },
      EZOViDFeException);
  util::WriteFileAtomic(pasta.File("p.ini"), "[A]\r\nX_1.00=u\r\n");
  conf.LerParams(pasta.File("p.ini"));
  // The table is kept as lines without their line breaks. The break after the last line leaves one
  // empty entry, hence three items for two lines of text.
  EXPECT_EQ(conf.WebServices().Params, (std::vector<std::string>{"[A]", "X_1.00=u", ""}));
}

// Adds what the storage tests share: a temporary folder and one set of values.
class ConfiguracoesIniTest : public ConfiguracoesTest {
 protected:
  // A new setting that is stored in the file should get a non-default value here and a check in
  // the round trip; with its default value, the test would pass even if the setting were never
  // written.
  void Preencher(TConfiguracoes& o) {
    o.Geral().SetSSLLib(TSSLLib::libWinCrypt);
    o.Geral().FormaEmissao = pcn::TpcnTipoEmissao::teSVCRS;
    o.Geral().ExibirErroSchema = false;
    o.Geral().SetFormatoAlerta("%TAG% %MSG%");
    o.Geral().IdentarXML = true;
    o.WebServices().SetUF("RS");
    o.WebServices().Ambiente = pcn::TpcnTipoAmbiente::taProducao;
    o.WebServices().SetProxyHost("proxy.local");
    o.WebServices().SetProxyPort("3128");
    o.WebServices().SetProxyUser("caixa");
    o.WebServices().SetProxyPass("segredo-proxy");
    o.WebServices().Salvar = true;
    o.WebServices().SetTimeOut(12000);
    o.WebServices().AguardarConsultaRet = 3000;
    o.WebServices().SetIntervaloTentativas(4000);
    o.WebServices().SetTentativas(3);
    o.WebServices().SetSSLType(TSSLType::LT_TLSv1_3);
    o.WebServices().QuebradeLinha = ";";
    o.WebServices().TimeZoneConf.SetModoDeteccao(pcn::TTimeZoneModoDeteccao::tzManual);
    o.WebServices().TimeZoneConf.SetTimeZoneStr("-04:00");
    // The zero byte and 0xFF are deliberate: neither survives as plain INI text, so the data must
    // be stored in an encoded form. The length keeps the zero byte from ending the string.
    o.Certificados().SetDadosPFX(std::string("\x30\x82\x00\xff\x01", 5));
    o.Certificados().SetSenha("senha-pfx");
    o.Certificados().SetNumeroSerie("0A1B");
    o.Certificados().SetArquivoPFX("/etc/cert.pfx");
    o.Certificados().VerificarValidade = false;
    o.Arquivos().SetPathSalvar(pasta.File("docs"));
    o.Arquivos().SetPathSchemas(pasta.File("schemas"));
    o.Arquivos().SetIniServicos(pasta.File("servicos.ini"));
    o.Arquivos().SepararPorAno = true;
    o.Arquivos().SetSepararPorDia(true);
    o.Arquivos().DownloadDFe.SepararPorNome = true;
    o.RespTec().IdCSRT = 2;
    o.RespTec().CSRT = "CSRT-TESTE";
  }

  testsupport::TempDir pasta;
};

// One tree writes and a tree of another component reads, so nothing can match by having stayed in
// memory.
TEST_F(ConfiguracoesIniTest, RoundTripUnderAKeyGivesTheSameTree) {
  auto origem = TComponenteTeste::Novo();
  TConfiguracoes& o = origem->Configuracoes();
  Preencher(o);
  o.ChaveCryptINI = "chave-ini";
  // The block ends the life of the IniFile before the file is examined, so the checks below see
  // what is really on disk.
  const std::string arquivo = pasta.File("NFCe.ini");
  {
    util::IniFile ini(arquivo);
    o.GravarIni(ini);
  }
  // The file may hold encrypted passwords, so group and others get no rights: just read and write
  // for the owner. The mask keeps the nine ordinary permission bits and leaves out special ones.
  EXPECT_EQ(std::filesystem::status(arquivo).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const std::string texto = util::ReadFileBytes(arquivo);
  EXPECT_EQ(texto.find("senha-pfx"), std::string::npos);
  EXPECT_EQ(texto.find("segredo-proxy"), std::string::npos);

  // The key is not part of the stored settings. The reading tree has to be given the same one
  // before LerIni, or it could not recover the passwords.
  conf.ChaveCryptINI = "chave-ini";
  conf.LerIni(util::IniFile(arquivo));
  EXPECT_EQ(conf.Geral().SSLLib(), TSSLLib::libWinCrypt);
  EXPECT_EQ(conf.Geral().FormaEmissao, pcn::TpcnTipoEmissao::teSVCRS);
  EXPECT_FALSE(conf.Geral().ExibirErroSchema);
  EXPECT_EQ(conf.Geral().FormatoAlerta(), "%TAG% %MSG%");
  EXPECT_TRUE(conf.Geral().IdentarXML);
  EXPECT_EQ(conf.WebServices().UF(), "RS");
  EXPECT_EQ(conf.WebServices().Ambiente, pcn::TpcnTipoAmbiente::taProducao);
  EXPECT_EQ(conf.WebServices().ProxyHost(), "proxy.local");
  EXPECT_EQ(conf.WebServices().ProxyPort(), "3128");
  EXPECT_EQ(conf.WebServices().ProxyUser(), "caixa");
  EXPECT_EQ(conf.WebServices().ProxyPass(), "segredo-proxy");
  EXPECT_TRUE(conf.WebServices().Salvar);
  EXPECT_EQ(conf.WebServices().TimeOut(), 12000);
  EXPECT_EQ(conf.WebServices().AguardarConsultaRet, 3000u);
  EXPECT_EQ(conf.WebServices().IntervaloTentativas(), 4000u);
  EXPECT_EQ(conf.WebServices().Tentativas(), 3);
  EXPECT_EQ(conf.WebServices().SSLType(), TSSLType::LT_TLSv1_3);
  EXPECT_EQ(conf.WebServices().QuebradeLinha, ";");
  EXPECT_EQ(conf.WebServices().TimeZoneConf.ModoDeteccao(), pcn::TTimeZoneModoDeteccao::tzManual);
  EXPECT_EQ(conf.WebServices().TimeZoneConf.TimeZoneStr(), "-04:00");
  EXPECT_EQ(conf.Certificados().DadosPFX(), o.Certificados().DadosPFX());
  EXPECT_EQ(conf.Certificados().Senha(), "senha-pfx");
  EXPECT_EQ(conf.Certificados().NumeroSerie(), "0A1B");
  EXPECT_EQ(conf.Certificados().ArquivoPFX(), "/etc/cert.pfx");
  EXPECT_FALSE(conf.Certificados().VerificarValidade);
  EXPECT_EQ(conf.Arquivos().PathSalvar(), pasta.File("docs") + "/");
  EXPECT_EQ(conf.Arquivos().PathSchemas(), pasta.File("schemas") + "/");
  EXPECT_EQ(conf.Arquivos().IniServicos(), pasta.File("servicos.ini"));
  EXPECT_TRUE(conf.Arquivos().SepararPorAno);
  EXPECT_TRUE(conf.Arquivos().SepararPorDia());
  EXPECT_TRUE(conf.Arquivos().DownloadDFe.SepararPorNome);
  EXPECT_EQ(conf.RespTec().IdCSRT, 2);
  EXPECT_EQ(conf.RespTec().CSRT, "CSRT-TESTE");
  // Reading must go through the same forwarding as the setters: the facade, too, holds the
  // password from the file.
  EXPECT_EQ(ssl.Senha(), "senha-pfx");
}

// Without a key the passwords must not be written at all. The file starts with a password entry,
// so leaving the entry untouched is not enough: saving has to delete it.
TEST_F(ConfiguracoesIniTest, WithoutAKeyPasswordsStayOutOfTheFile) {
  auto origem = TComponenteTeste::Novo();
  Preencher(origem->Configuracoes());
  const std::string arquivo = pasta.File("NFCe.ini");
  util::WriteFileAtomic(arquivo, "[DFe]\r\nSenha=c2VuaGEtdmVsaGE=\r\n");  // left by an older version
  {
    util::IniFile ini(arquivo);
    origem->Configuracoes().GravarIni(ini);
  }
  const util::IniFile lido(arquivo);
  EXPECT_FALSE(lido.ValueExists("DFe", "Senha"));
  EXPECT_FALSE(lido.ValueExists("Proxy", "Senha"));
  // Only the password is held back; the rest of the proxy section is still stored.
  EXPECT_EQ(lido.ReadString("Proxy", "Servidor"), "proxy.local");
}

// 7 names no detection mode. The current mode is first moved away from its default tzSistema, so
// the test can tell keeping it from falling back to the default.
TEST_F(ConfiguracoesIniTest, AnUnknownTimeZoneModeKeepsTheCurrentOne) {
  const std::string arquivo = pasta.File("fuso.ini");
  util::WriteFileAtomic(arquivo, "[DFe]\nTimeZone.Modo=7\n");
  conf.WebServices().TimeZoneConf.SetModoDeteccao(pcn::TTimeZoneModoDeteccao::tzPCN);
  conf.LerIni(util::IniFile(arquivo));
  EXPECT_EQ(conf.WebServices().TimeZoneConf.ModoDeteccao(), pcn::TTimeZoneModoDeteccao::tzPCN);
}

// The handler is installed before any password is set, so setting, saving and loading all happen
// while the log is being watched.
TEST_F(ConfiguracoesIniTest, PasswordsNeverReachTheLog) {
  std::vector<std::string> linhas;
  componente->OnGerarLog = [&](const std::string& linha, bool& tratado) {
    linhas.push_back(linha);
    tratado = true;
  };
  Preencher(conf);
  conf.ChaveCryptINI = "k";
  util::IniFile ini(pasta.File("a.ini"));
  conf.GravarIni(ini);
  conf.LerIni(ini);
  // This call is made to fail on purpose and write a log line. Exactly one line shows that the
  // earlier steps logged nothing, and that the loop below has something to check.
  EXPECT_FALSE(componente->Gravar("", "<a/>"));
  ASSERT_EQ(linhas.size(), 1u);
  for (const std::string& linha : linhas) {
    EXPECT_EQ(linha.find("senha-pfx"), std::string::npos) << linha;
    EXPECT_EQ(linha.find("segredo-proxy"), std::string::npos) << linha;
  }
}

}  // namespace
