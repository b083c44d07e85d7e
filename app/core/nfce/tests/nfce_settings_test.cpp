// The NFC-e settings file read into the real NF-e component, its security facade and the
// DANFCe report: key conversions, the environment, the certificate, the report's keys and
// the logo, the file chosen by the company row and what a wrong key leaves behind.
#include "app/core/nfce/nfce_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dfe/dfe_ssl.h"
#include "nfe/danfce_class.h"
#include "nfe/nfe_component.h"
#include "testsupport/temp_dir.h"
#include "testsupport/test_certificates.h"
#include "util/files.h"

namespace {

// Within one test the component, the facade and the report live through all reads, so a value set
// by one read is still there when the next begins. Several tests depend on that and on the order
// of their rows.
class NfceSettingsTest : public ::testing::Test {
 protected:
  // The raw pointer is taken before the move, which leaves `facade` empty. `ssl` owns nothing and
  // must not be deleted here.
  NfceSettingsTest() {
    auto facade = std::make_unique<TDFeSSL>();
    ssl = facade.get();
    componente = TZOViDFe::Criar<TZOViNFe>(std::move(facade));
    reader = std::make_unique<app::NfceSettingsReader>(*componente, *ssl, danfce);
  }
  // Members are destroyed in reverse order, so `danfce` goes before `componente`. Detaching the
  // report first keeps the component from holding a pointer to a destroyed object.
  ~NfceSettingsTest() override { componente->SetDANFE(nullptr); }

  // Writes NFCe/NFCe.ini (or NFCe/<name>) with `text` and reads it.
  app::NfceSettings Read(const std::string& text, const std::string& name = {}, const std::string& logotipo = {}) {
    util::ForceDirectories(shop.File("NFCe"));
    // An empty name is replaced for the write only. The reader still receives it empty, so finding
    // NFCe.ini by default is the reader's own work.
    util::WriteFileAtomic(shop.File("NFCe/" + (name.empty() ? std::string("NFCe.ini") : name)), text);
    return reader->LerConfiguracaoNFCe({shop.Path(), name, logotipo});
  }

  TConfiguracoesNFe& Conf() { return componente->Configuracoes(); }

  // Declared first so that it is destroyed last, after the objects that were given paths inside
  // it.
  testsupport::TempDir shop;
  TDFeSSL* ssl = nullptr;
  std::unique_ptr<TZOViNFe> componente;
  TZOViNFeDANFCEClass danfce;
  std::unique_ptr<app::NfceSettingsReader> reader;
};

TEST_F(NfceSettingsTest, WaitRetriesAndIntervalAreSecondsBelowAThousand) {
  struct Case {
    const char* name;
    const char* keys;
    std::uint32_t aguardar;
    int tentativas;
    std::uint32_t intervalo;
  };
  // Waits under 1000 are multiplied by 1000 (5 gives 5000) and the rest are taken as milliseconds
  // (1500 stays 1500). Zero is a valid value for Aguardar, but for the other two it gives the
  // defaults, 5 tries and 1000 ms. The rows must keep their order: the empty texts are checked
  // against the 1500, 7 and 1500 set just before.
  const Case cases[] = {
      {"seconds", "Aguardar=5\nTentativas=3\nIntervalo=2\n", 5000, 3, 2000},
      {"milliseconds", "Aguardar=1500\nTentativas=7\nIntervalo=1500\n", 1500, 7, 1500},
      // After the row before: empty texts leave its values.
      {"empty texts leave the settings", "Aguardar=\nTentativas=\nIntervalo=\n", 1500, 7, 1500},
      {"zeros", "Aguardar=0\nTentativas=0\nIntervalo=0\n", 0, 5, 1000},
      {"absent", "", 0, 5, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const app::NfceSettings settings = Read(std::string("[WebService]\nAmbiente=2\n") + c.keys);
    // The message after << is evaluated only when the check fails, which means the list has an
    // entry, so front() is never called on an empty vector.
    EXPECT_TRUE(settings.problemas.empty()) << settings.problemas.front();
    EXPECT_EQ(Conf().WebServices().AguardarConsultaRet, c.aguardar);
    EXPECT_EQ(Conf().WebServices().Tentativas(), c.tentativas);
    EXPECT_EQ(Conf().WebServices().IntervaloTentativas(), c.intervalo);
  }
}

TEST_F(NfceSettingsTest, OnlyOneOrTwoChooseTheEnvironmentAndAnythingElseIsHomologationReported) {
  struct Case {
    const char* name;
    const char* keys;
    pcn::TpcnTipoAmbiente ambiente;
    bool problem;
  };
  const Case cases[] = {
      {"production", "Ambiente=1\n", pcn::TpcnTipoAmbiente::taProducao, false},
      {"homologation", "Ambiente=2\n", pcn::TpcnTipoAmbiente::taHomologacao, false},
      {"absent", "UF=SP\n", pcn::TpcnTipoAmbiente::taHomologacao, true},
      {"a letter", "Ambiente=x\n", pcn::TpcnTipoAmbiente::taHomologacao, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting each row from production proves that the read itself moves the component to
    // homologation. Without this, the rows with a missing or wrong key could pass on a value left
    // by the row before.
    Conf().WebServices().Ambiente = pcn::TpcnTipoAmbiente::taProducao;
    const app::NfceSettings settings = Read(std::string("[WebService]\n") + c.keys);
    EXPECT_EQ(Conf().WebServices().Ambiente, c.ambiente);
    // An ASSERT, because the next check indexes the first problem and must not run on an empty
    // list.
    ASSERT_EQ(settings.problemas.size(), c.problem ? 1u : 0u);
    if (c.problem) {
      EXPECT_NE(settings.problemas[0].find("emitindo em homologação"), std::string::npos);
    }
  }
  // Without a settings file the shop issues no NFC-e: nothing to report.
  std::filesystem::remove(shop.File("NFCe/NFCe.ini"));
  // Calls the reader directly because Read would write the file again.
  EXPECT_TRUE(reader->LerConfiguracaoNFCe({shop.Path(), "", ""}).problemas.empty());
}

TEST_F(NfceSettingsTest, OnlyAStateAbbreviationReplacesTheState) {
  // No row gives a valid abbreviation in capitals other than SP, so the state must stay SP
  // throughout. RJ is read after the loop, as it does replace the state.
  for (const char* uf : {"XX", "", "sp"}) {
    SCOPED_TRACE(uf);
    Read(std::string("[WebService]\nAmbiente=2\nUF=") + uf + "\n");
    EXPECT_EQ(Conf().WebServices().UF(), "SP");
  }
  Read("[WebService]\nAmbiente=2\nUF=RJ\n");
  // 33 is the IBGE code of RJ, so this checks that the numeric code follows the abbreviation.
  EXPECT_EQ(Conf().WebServices().UFCodigo(), 33);
}

TEST_F(NfceSettingsTest, TheTimeZoneIsTheMachinesTheStatesOrAFixedOffset) {
  using enum pcn::TTimeZoneModoDeteccao;
  struct Case {
    const char* name;
    const char* key;
    pcn::TTimeZoneModoDeteccao modo;
    const char* fixo;
    bool problem;
  };
  // The order matters here too. The absent key comes after UF and must return to the machine's
  // zone, so a missing key resets the mode instead of keeping it. The row after -04:00 must also
  // clear the offset text, or the old offset would remain beside the new mode.
  const Case cases[] = {
      {"the state's zone", "FusoHorario=UF\n", tzPCN, "", false},
      {"absent: the machine's", "", tzSistema, "", false},
      {"a fixed offset", "FusoHorario=-04:00\n", tzManual, "-04:00", false},
      {"the machine's, by name", "FusoHorario=sistema\n", tzSistema, "", false},
      {"no offset", "FusoHorario=Brasilia\n", tzSistema, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const app::NfceSettings settings = Read(std::string("[WebService]\nAmbiente=2\nUF=SP\n") + c.key);
    const pcn::TTimeZoneConf& fuso = Conf().WebServices().TimeZoneConf;
    EXPECT_EQ(fuso.ModoDeteccao(), c.modo);
    EXPECT_EQ(fuso.TimeZoneStr(), c.fixo);
    ASSERT_EQ(settings.problemas.size(), c.problem ? 1u : 0u);
    if (c.problem) {
      // The message quotes the text as the file has it, so the operator can find the wrong value.
      EXPECT_TRUE(settings.problemas[0].starts_with("FusoHorario: \"Brasilia\"")) << settings.problemas[0];
    }
  }
}

TEST_F(NfceSettingsTest, AWrongNumberIsReportedAndTheKeysAfterItStillApply) {
  const app::NfceSettings settings = Read(
      "[WebService]\nAmbiente=2\nTentativas=cinco\nIntervalo=3\n"
      "[Arquivos]\nPathNFe=XML\\Autorizadas\n"
      "[DANFE]\nTipoComponente=Fortes\nTipo=4\nLarguraBobina=200\n");
  ASSERT_EQ(settings.problemas.size(), 1u);
  EXPECT_EQ(settings.problemas[0], "Tentativas: \"cinco\" não é um número inteiro");
  // The wrong text gives the same 5 tries as a missing key, while Intervalo, further down, still
  // becomes 3 x 1000 = 3000.
  EXPECT_EQ(Conf().WebServices().Tentativas(), 5);
  EXPECT_EQ(Conf().WebServices().IntervaloTentativas(), 3000u);
  // A relative path is placed under the shop's folder and its Windows backslash becomes a slash.
  EXPECT_EQ(Conf().Arquivos().PathNFe, shop.File("XML/Autorizadas"));
  EXPECT_EQ(componente->DANFE(), &danfce);
  EXPECT_EQ(danfce.TipoDANFE(), pcn::TpcnTipoImpressao::tiNFCe);
  EXPECT_EQ(danfce.LarguraBobina, 200);
}

// Counts, waits and sizes have bounds: one beyond them (or beyond an int) is reported and
// leaves its setting.
TEST_F(NfceSettingsTest, CountsWaitsAndSizesOutOfTheirBoundsAreReported) {
  // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits, the same as the default series,
  // so only the reported problem tells a refusal from a silent cut. 2147483647 still fits an int,
  // so it is the bound that refuses it and not the conversion. 600001 is not below 1000 and
  // therefore counts as milliseconds.
  const app::NfceSettings settings = Read(
      "[Geral]\nSerieNota=4294967297\n"
      "[WebService]\nAmbiente=2\nTentativas=2147483647\nAguardar=9223372036854775807\nIntervalo=600001\n"
      "[DANFE]\nTipoComponente=Fortes\nLarguraBobina=2147483647\n");
  // The whole list is compared, order included. The order is the reader's and not the file's:
  // Aguardar is reported before Tentativas although the file has them the other way round.
  EXPECT_EQ(settings.problemas,
            (std::vector<std::string>{"Valor inválido em NFCe.ini, chave SerieNota: 4294967297",
                                      "Valor inválido em NFCe.ini, chave Aguardar: 9223372036854775807",
                                      "Valor inválido em NFCe.ini, chave Tentativas: 2147483647",
                                      "Valor inválido em NFCe.ini, chave Intervalo: 600001",
                                      "Valor inválido em NFCe.ini, chave LarguraBobina: 2147483647"}));
  EXPECT_EQ(settings.serie, 1);
  EXPECT_EQ(Conf().WebServices().Tentativas(), 5);
  EXPECT_EQ(Conf().WebServices().AguardarConsultaRet, 0u);
  EXPECT_EQ(Conf().WebServices().IntervaloTentativas(), 1000u);
  EXPECT_EQ(danfce.LarguraBobina, 302);
}

TEST_F(NfceSettingsTest, TheFixedSettingsTheFilesKeysAndTheShopsOwnFolders) {
  const app::NfceSettings settings = Read(
      "[Geral]\nSerieNota=3\nIdToken=7\nToken= CODIGO \nPathSchemas=/opt/schemas\n"
      "[WebService]\nAmbiente=2\nCABundle=NFCe\\ca.pem\n"
      "[Arquivos]\nPastaMensal=1\nAddLiteral=true\nSalvar=0\n");
  EXPECT_EQ(settings.serie, 3);
  const TGeralConfNFe& geral = Conf().Geral();
  // The token's id is padded with zeros to six digits, 7 becoming 000007, and the blanks around
  // the code are dropped.
  EXPECT_EQ(geral.IdCSC(), "000007");
  EXPECT_EQ(geral.CSC(), "CODIGO");
  // No key in the text above sets the model, the QR Code version or the two SSL libraries, so
  // these values must hold without one.
  EXPECT_EQ(geral.ModeloDF(), pcn::TpcnModeloDF::moNFCe);
  EXPECT_EQ(geral.VersaoQRCode, pcn::TpcnVersaoQrCode::veqr200);
  EXPECT_EQ(geral.SSLLib(), TSSLLib::libWinCrypt);
  EXPECT_EQ(geral.SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);
  // Both 1 and true switch a flag on, and 0 switches it off.
  EXPECT_TRUE(Conf().Arquivos().SepararPorMes());
  EXPECT_TRUE(Conf().Arquivos().AdicionarLiteral);
  EXPECT_FALSE(Conf().Arquivos().Salvar);
  // Folders such as this one and Docs end with a slash, added when the key lacks it. The Docs
  // folder and the services file are found in the shop's folder without a key.
  EXPECT_EQ(Conf().Arquivos().PathSchemas(), "/opt/schemas/");
  EXPECT_EQ(Conf().Arquivos().PathSalvar(), shop.File("Docs/"));
  EXPECT_EQ(Conf().Arquivos().IniServicos(), shop.File("ZOViNFeServicos.ini"));
  EXPECT_EQ(ssl->CABundle(), shop.File("NFCe/ca.pem"));
  EXPECT_TRUE(danfce.ImprimeQRCodeLateral);
}

TEST_F(NfceSettingsTest, ASerialNumberTakesTheCertificateFromTheStoreAndIgnoresFileAndPassword) {
  Read("[Certificado]\nNumSerie=0a 1b\nCaminho=cert.pfx\nSenha=segredo\n[WebService]\nAmbiente=2\n");
  // The serial is normalised by removing its blanks and putting it in capitals.
  EXPECT_EQ(Conf().Certificados().NumeroSerie(), "0A1B");
  EXPECT_TRUE(Conf().Certificados().ArquivoPFX().empty());
  EXPECT_TRUE(Conf().Certificados().Senha().empty());

  // With no serial in the file, the path and the password count again, even on a component that
  // has just been given a serial.
  Read("[Certificado]\nCaminho=Certificados\\cert.pfx\nSenha=segredo\n[WebService]\nAmbiente=2\n");
  EXPECT_EQ(Conf().Certificados().ArquivoPFX(), shop.File("Certificados/cert.pfx"));
  EXPECT_EQ(Conf().Certificados().Senha(), "segredo");
}

// The certificate is read again only when its file, its serial or its password changed.
TEST_F(NfceSettingsTest, TheCertificateIsReloadedOnlyWhenItChanged) {
  const testsupport::TestCertificates& certs = testsupport::TestCertificates::Shared();
  const std::string pfx = shop.File("cert.pfx");
  certs.eCnpj.WritePfx(pfx, "senha");
  const std::string ini = "[Certificado]\nCaminho=cert.pfx\nSenha=senha\n[WebService]\nAmbiente=2\n";
  Read(ini);
  // Loading is a separate step from reading the settings, and the ASSERT makes sure there is a
  // loaded certificate for the next read to keep.
  ssl->CarregarCertificado();
  ASSERT_TRUE(ssl->CertificadoLido());

  Read(ini);
  EXPECT_TRUE(ssl->CertificadoLido()) << "the same settings keep the loaded certificate";

  Read("[Certificado]\nCaminho=cert.pfx\nSenha=outra\n[WebService]\nAmbiente=2\n");
  EXPECT_FALSE(ssl->CertificadoLido()) << "another password";

  Read(ini);
  ssl->CarregarCertificado();
  // Path and password stay the same and only the file's contents change, so comparing the
  // settings' texts alone would miss it.
  certs.eCpf.WritePfx(pfx, "senha");
  Read(ini);
  EXPECT_FALSE(ssl->CertificadoLido()) << "the file was replaced";
  ssl->CarregarCertificado();
  // The serial is compared because a loaded flag would be just as true for the old certificate.
  EXPECT_EQ(ssl->CertNumeroSerie(), certs.eCpf.SerialHex()) << "the new file's certificate is the one read";
}

TEST_F(NfceSettingsTest, TheReportsKeysNeedTheFortesComponent) {
  // With another component the report is not attached and Tipo is ignored, yet MostraPreview still
  // reaches the `danfce` object.
  Read("[WebService]\nAmbiente=2\n[DANFE]\nTipoComponente=Outro\nTipo=4\nMostraPreview=1\n");
  EXPECT_EQ(componente->DANFE(), nullptr);
  EXPECT_EQ(danfce.TipoDANFE(), pcn::TpcnTipoImpressao::tiSemGeracao);
  EXPECT_TRUE(danfce.MostraPreview) << "the report's own keys apply all the same";

  Read("[WebService]\nAmbiente=2\n[DANFE]\nTipoComponente=Fortes\nTipo=4\n");
  EXPECT_EQ(componente->DANFE(), &danfce);
  EXPECT_EQ(danfce.TipoDANFE(), pcn::TpcnTipoImpressao::tiNFCe);
  EXPECT_FALSE(danfce.Sistema.empty());
}

TEST_F(NfceSettingsTest, TheLogoIsTheCompanysFileThenTheShopsLogoThenTheSettingsOne) {
  const std::string ini = "[WebService]\nAmbiente=2\n[DANFE]\nTipoComponente=Fortes\nLogoMarca=marca.png\n";
  // One letter is enough as contents, since the test checks only which path is chosen.
  util::WriteFileAtomic(shop.File("empresa.png"), "x");
  Read(ini, "", "empresa.png");
  EXPECT_EQ(danfce.Logo, shop.File("empresa.png"));

  util::WriteFileAtomic(shop.File("logo.bmp"), "x");
  Read(ini, "", "nao-existe.png");
  EXPECT_EQ(danfce.Logo, shop.File("logo.bmp"));

  std::filesystem::remove(shop.File("logo.bmp"));
  Read(ini, "", "nao-existe.png");
  // marca.png is never created: the settings' logo is the last choice and is taken without its
  // file existing.
  EXPECT_EQ(danfce.Logo, shop.File("marca.png"));
}

TEST_F(NfceSettingsTest, TheCompanyRowCanNameAnotherFile) {
  // Both files exist with different series, so a 2 can only come from LOJA2.ini.
  Read("[Geral]\nSerieNota=1\n[WebService]\nAmbiente=2\n");
  const app::NfceSettings settings = Read("[Geral]\nSerieNota=2\n[WebService]\nAmbiente=2\n", "LOJA2.ini");
  EXPECT_EQ(settings.serie, 2);
  EXPECT_EQ(app::NfceIniPath({shop.Path(), "LOJA2.ini", ""}), shop.File("NFCe/LOJA2.ini"));
  // A name of blanks counts as empty and gives the default file.
  EXPECT_EQ(app::NfceIniPath({shop.Path(), "  ", ""}), shop.File("NFCe/NFCe.ini"));
}

// The company row names a file of the NFCe folder, nothing else: a path is refused before
// anything is read or has its permissions changed.
TEST_F(NfceSettingsTest, ACompanyRowNamingAPathIsRefused) {
  // Series 7 marks this file: if it were read, the series would not stay at the default 1 checked
  // below.
  util::WriteFileAtomic(shop.File("fora.ini"), "[Geral]\nSerieNota=7\n");
  std::filesystem::permissions(shop.File("fora.ini"), std::filesystem::perms(0644));
  // Covers both kinds of separator, an absolute path, the parent folder alone and a path that
  // stays inside NFCe, which is refused as well.
  for (const char* nome : {"../fora.ini", "..\\fora.ini", "/etc/passwd", "..", "sub/NFCe.ini"}) {
    SCOPED_TRACE(nome);
    // Read must not be used here, as it would first write to the path under test.
    const app::NfceSettings settings = reader->LerConfiguracaoNFCe({shop.Path(), nome, ""});
    ASSERT_EQ(settings.problemas.size(), 1u);
    EXPECT_EQ(settings.problemas[0],
              "ARQUIVO_INI_NFCE da configuração da empresa não é o nome de um arquivo da "
              "pasta NFCe: \"" +
                  std::string(nome) + "\"; as configurações da NFC-e não foram lidas");
    EXPECT_EQ(settings.serie, 1);
  }
  EXPECT_EQ(std::filesystem::status(shop.File("fora.ini")).permissions(), std::filesystem::perms(0644));
}

TEST_F(NfceSettingsTest, TheFileWithThePasswordAndTheCscIsLeftReadableByItsOwnerOnly) {
  Read("[Certificado]\nSenha=segredo\n[WebService]\nAmbiente=2\n");
  // Permissions are loosened after the first read, so the 0600 found at the end is the work of the
  // second read and not of how the file was created.
  std::filesystem::permissions(shop.File("NFCe/NFCe.ini"), std::filesystem::perms(0644));
  reader->LerConfiguracaoNFCe({shop.Path(), "", ""});
  EXPECT_EQ(std::filesystem::status(shop.File("NFCe/NFCe.ini")).permissions(), std::filesystem::perms(0600));
}

}  // namespace
