/*
 * Checks how the component turns a model, state, environment and service name into an address, a
 * version, a WSDL name and a SOAP action. ServicosTest gives each test a new component with a
 * small table set as text and a schema folder holding one file. The remaining tests take the table
 * from a file beside the program or from the embedded copy, and the last one examines the embedded
 * table directly. The version argument of LerServicoDeParams is both input and output, so tests
 * set it before a call whose result depends on it. A table once read stays in use until
 * CarregarParametrosServicos(false) reads it again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "dfe/base/dfe_exception.h"
#include "dfe/recursos_embutidos.h"
#include "dfe/tests/componente_teste.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"
#include "util/ini_file.h"

namespace {

// A table pointing at loopback, with redirects, pointer sections and broken sections.
const char* const kTabela =
    "; table of the tests\r\n"
    "[NFCe_SP_H]\r\n"
    "NFeAutorizacao_4.00=https://127.0.0.1:8443/sp/autorizacao4\r\n"
    "NfeStatusServico_3.10=https://127.0.0.1:8443/sp/status310\r\n"
    "NfeStatusServico_4.00=https://127.0.0.1:8443/sp/status400\r\n"
    "NfeConsultaProtocolo_3,10=https://127.0.0.1:8443/sp/consulta310\r\n"
    "WSDL=WSDL_T\r\n"
    "SoapAction=SOAP_T\r\n"
    "[NFCe_PE_P]\r\n"
    "Usar=NFCe_SVRS_P\r\n"
    "URL-QRCode=http://127.0.0.1:8080/pe/qrcode\r\n"
    "[NFCe_SVRS_P]\r\n"
    "NfeStatusServico_4.00=https://127.0.0.1:8443/svrs/status\r\n"
    "WSDL=WSDL_T\r\n"
    "[WSDL_T]\r\n"
    "NfeStatusServico_3.10=wsdl310\r\n"
    "NfeStatusServico_4.00=wsdl400\r\n"
    "[SOAP_T]\r\n"
    "NfeStatusServico_1.00=soap100\r\n"
    "[NFCe_MG_H]\r\n"
    "URL-QRCode=http://127.0.0.1:8080/mg/qrcode\r\n"
    "[NFe_XA_P]\r\n"
    "Usar=NFe_XB_P\r\n"
    "[NFe_XB_P]\r\n"
    "Usar=nfe_xa_p\r\n"
    "[NFe_XC_P]\r\n"
    "Usar=NFe_SUMIDA_P\r\n";

// When nothing is thrown the placeholder text comes back, so a missing exception shows up as an
// ordinary mismatch in EXPECT_EQ.
std::string MensagemDe(const std::function<void()>& acao) {
  return testsupport::ThrownMessage<EZOViDFeException>(acao, "(nenhuma exceção)");
}

// The schema folder is declared before the component, so it is created first and destroyed last,
// and the configured path stays valid for the component's whole life.
class ServicosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty file is enough, because the version is taken from the file name: with only a v3.00
    // file in the folder, a later test gets version 3.0.
    util::WriteFileAtomic(schemas.File("consStatServ_v4.00.xsd"), "");
    TConfiguracoes& conf = componente->Configuracoes();
    conf.Arquivos().SetPathSchemas(schemas.Path());
    conf.WebServices().ResourceName = "ZOViNFeServicos";
    conf.WebServices().DefinirParamsDeTexto(kTabela);
  }

  testsupport::TempDir schemas;
  std::unique_ptr<TComponenteTeste> componente = TComponenteTeste::Novo();
};

TEST_F(ServicosTest, LookupsWithVersionsAndRedirects) {
  struct Caso {
    const char* uf;
    pcn::TpcnTipoAmbiente ambiente;
    const char* servico;
    double pedida;
    const char* url;
    double versao;
  };
  const auto H = pcn::TpcnTipoAmbiente::taHomologacao;
  const auto P = pcn::TpcnTipoAmbiente::taProducao;
  // The section name is model, state and environment letter, as in NFCe_SP_H. The highest version
  // not above the requested one wins: 3.5 passes over 4.00 and takes 3.10, and 4.5 takes 4.00.
  // Service names match in any letter case, and the key written "3,10" counts as 3.1. PE has no
  // status address of its own, so Usar leads to NFCe_SVRS_P, while its URL-QRCode is found before
  // any redirect and, having no version in its key, returns the requested 2.0.
  const Caso casos[] = {
      {"SP", H, "NfeAutorizacao", 4.0, "https://127.0.0.1:8443/sp/autorizacao4", 4.0},
      {"SP", H, "NFEAUTORIZACAO", 4.0, "https://127.0.0.1:8443/sp/autorizacao4", 4.0},
      {"SP", H, "NfeAutorizacao", 4.5, "https://127.0.0.1:8443/sp/autorizacao4", 4.0},
      {"SP", H, "NfeStatusServico", 3.5, "https://127.0.0.1:8443/sp/status310", 3.1},
      {"SP", H, "NfeStatusServico", 4.0, "https://127.0.0.1:8443/sp/status400", 4.0},
      {"SP", H, "NfeConsultaProtocolo", 4.0, "https://127.0.0.1:8443/sp/consulta310", 3.1},
      {"PE", P, "NfeStatusServico", 4.0, "https://127.0.0.1:8443/svrs/status", 4.0},
      {"PE", P, "URL-QRCode", 2.0, "http://127.0.0.1:8080/pe/qrcode", 2.0},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(testing::Message() << caso.uf << " " << caso.servico << " " << caso.pedida);
    // The call overwrites its version argument, so each case works on a copy and `pedida` stays
    // intact for the single-value lookups below, which must agree with the combined one.
    double versao = caso.pedida;
    std::string url;
    componente->LerServicoDeParams("NFCe", caso.uf, caso.ambiente, caso.servico, versao, url);
    EXPECT_EQ(url, caso.url) << caso.uf << " " << caso.servico << " " << caso.pedida;
    EXPECT_DOUBLE_EQ(versao, caso.versao) << caso.uf << " " << caso.servico << " " << caso.pedida;
    EXPECT_EQ(componente->LerURLDeParams("NFCe", caso.uf, caso.ambiente, caso.servico, caso.pedida), caso.url);
    EXPECT_DOUBLE_EQ(componente->LerVersaoDeParams("NFCe", caso.uf, caso.ambiente, caso.servico, caso.pedida),
                     caso.versao);
  }
}

// With 3.5 requested, the address is found at 3.10, WSDL_T also offers 3.10, and SOAP_T has only
// 1.00, which gives soap100. The version handed back is the address's 3.1, not the lower one used
// for the action.
TEST_F(ServicosTest, PointerSectionsLowerTheirVersionOnTheirOwn) {
  double versao = 3.5;
  std::string url, wsdl, soapAction;
  componente->LerServicoDeParams("NFCe", "SP", pcn::TpcnTipoAmbiente::taHomologacao, "NfeStatusServico", versao, url,
                                 wsdl, soapAction);
  EXPECT_EQ(url, "https://127.0.0.1:8443/sp/status310");
  EXPECT_EQ(wsdl, "wsdl310");
  EXPECT_EQ(soapAction, "soap100");
  EXPECT_DOUBLE_EQ(versao, 3.1);

  // The first call left 3.1 here, so the version must be set again before the next lookup.
  versao = 4;
  componente->LerServicoDeParams("NFCe", "PE", pcn::TpcnTipoAmbiente::taProducao, "NfeStatusServico", versao, url, wsdl,
                                 soapAction);
  EXPECT_EQ(wsdl, "wsdl400");  // taken from the section the redirect led to
  // The variable still held "soap100" from the first call. NFCe_SVRS_P has no SoapAction key, so
  // the lookup has to clear the old value and not just leave it alone.
  EXPECT_EQ(soapAction, "");
}

TEST_F(ServicosTest, BrokenTablesEndWithAClearError) {
  const auto P = pcn::TpcnTipoAmbiente::taProducao;
  const auto H = pcn::TpcnTipoAmbiente::taHomologacao;
  struct Caso {
    const char* modelo;
    const char* uf;
    pcn::TpcnTipoAmbiente ambiente;
    const char* mensagem;
  };
  // The cases cover a loop, a missing first section, a redirect to a missing section, a section
  // with neither the service nor a redirect, and empty arguments. For a failed redirect the
  // message names the target section, not the one that was asked for.
  const Caso casos[] = {
      // B leads back to A in other letters: the message names the section as the redirect wrote it.
      {"NFe", "XA", P, "Redirecionamento circular detectado: Sessão \"nfe_xa_p\" no arquivo \"ZOViNFeServicos\""},
      {"NFCe", "XX", P, "Sessão \"NFCe_XX_P\", não encontrada no arquivo \"ZOViNFeServicos\""},
      {"NFe", "XC", P, "Sessão \"NFe_SUMIDA_P\", não encontrada no arquivo \"ZOViNFeServicos\""},
      {"NFCe", "MG", H,
       "URL para o serviço \"NfeAutorizacao\" não encontrada na sessão \"NFCe_MG_H\" no arquivo \"ZOViNFeServicos\""},
      {"", "SP", H, "ModeloDFe não pode ser vazio"},
      {"NFCe", "", H, "UF não pode ser vazia"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(testing::Message() << "modelo \"" << caso.modelo << "\", UF \"" << caso.uf << "\"");
    double versao = 4;
    std::string url;
    EXPECT_EQ(MensagemDe([&] {
                componente->LerServicoDeParams(caso.modelo, caso.uf, caso.ambiente, "NfeAutorizacao", versao, url);
              }),
              caso.mensagem);
  }
}

// C0 reaches its address after 40 redirects, so a long chain alone must not be taken for a loop.
// L0 to L39 form a ring, closed by (39 + 1) % 40 = 0. Starting at L7, the search passes L39 and L0
// and is stopped when it meets L7 again, which is the name in the message.
TEST_F(ServicosTest, LongRedirectChainsResolveAndLongLoopsStop) {
  std::string cadeia;
  for (int i = 0; i < 40; ++i)
    cadeia += "[NFe_C" + std::to_string(i) + "_P]\nUsar=NFe_C" + std::to_string(i + 1) + "_P\n";
  cadeia += "[NFe_C40_P]\nNfeAutorizacao_4.00=https://127.0.0.1:8443/fim\n";
  for (int i = 0; i < 40; ++i)
    cadeia += "[NFe_L" + std::to_string(i) + "_P]\nUsar=NFe_L" + std::to_string((i + 1) % 40) + "_P\n";
  TComponenteTeste& c = *componente;
  c.Configuracoes().WebServices().DefinirParamsDeTexto(cadeia);
  c.CarregarParametrosServicos(false);
  EXPECT_EQ(c.LerURLDeParams("NFe", "C0", pcn::TpcnTipoAmbiente::taProducao, "NfeAutorizacao", 4),
            "https://127.0.0.1:8443/fim");
  EXPECT_EQ(MensagemDe([&] { c.LerURLDeParams("NFe", "L7", pcn::TpcnTipoAmbiente::taProducao, "NfeAutorizacao", 4); }),
            "Redirecionamento circular detectado: Sessão \"NFe_L7_P\" no arquivo \"ZOViNFeServicos\"");
}

TEST_F(ServicosTest, ASchemaVersionReplacesTheVersionFound) {
  util::WriteFileAtomic(schemas.File("consStatServ_v3.00.xsd"), "");
  // Leaves v3.00 as the only schema in the folder, so the version can no longer come from the file
  // made in SetUp.
  std::remove(schemas.File("consStatServ_v4.00.xsd").c_str());
  double versao = 4;
  std::string url;
  componente->LerServicoDeParams("NFCe", "SP", pcn::TpcnTipoAmbiente::taHomologacao, "NfeStatusServico", versao, url);
  // The address still comes from the 4.00 key: the schema changes only the version returned, not
  // the choice of address.
  EXPECT_EQ(url, "https://127.0.0.1:8443/sp/status400");
  EXPECT_DOUBLE_EQ(versao, 3.0);
}

TEST_F(ServicosTest, AnEmptySchemaFolderFailsEveryServiceWithASchema) {
  testsupport::TempDir vazia;
  componente->Configuracoes().Arquivos().SetPathSchemas(vazia.Path());
  double versao = 4;
  std::string url;
  EXPECT_EQ(MensagemDe([&] {
              componente->LerServicoDeParams("NFCe", "SP", pcn::TpcnTipoAmbiente::taHomologacao, "NfeStatusServico",
                                             versao, url);
            }),
            "Nenhum arquivo de Schema encontrado na pasta: \r\n" + vazia.Path() + "/");
  // The same empty folder does not stop this service, so the schema check does not apply to all
  // lookups.
  componente->LerServicoDeParams("NFCe", "SP", pcn::TpcnTipoAmbiente::taHomologacao, "NfeAutorizacao", versao, url);
  EXPECT_EQ(url, "https://127.0.0.1:8443/sp/autorizacao4");
}

TEST_F(ServicosTest, TheTableIsReadOnceUnlessReloaded) {
  std::string url = componente->LerURLDeParams("NFCe", "PE", pcn::TpcnTipoAmbiente::taProducao, "URL-QRCode", 2);
  componente->Configuracoes().WebServices().DefinirParamsDeTexto("[NFCe_PE_P]\nURL-QRCode=http://127.0.0.1/novo\n");
  // The new text is already set, yet the lookup must still give the first address, because the
  // table was read by the first call. Only the reload below makes the change visible.
  EXPECT_EQ(componente->LerURLDeParams("NFCe", "PE", pcn::TpcnTipoAmbiente::taProducao, "URL-QRCode", 2), url);
  componente->CarregarParametrosServicos(false);
  EXPECT_EQ(componente->LerURLDeParams("NFCe", "PE", pcn::TpcnTipoAmbiente::taProducao, "URL-QRCode", 2),
            "http://127.0.0.1/novo");
}

// A table file beside the program, under a name no other test uses.
class TabelaAoLadoDoPrograma : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so the table does not stay beside the program for later
  // runs.
  void TearDown() override { std::remove(arquivo.c_str()); }

  // The process id keeps test processes running at the same time from sharing a file. `arquivo` is
  // built from this name, so this field must be declared first.
  const std::string nome = "ZOViTesteServicos" + std::to_string(::getpid());
  const std::string arquivo = util::ExecutableFolder() + nome + ".ini";
};

TEST_F(TabelaAoLadoDoPrograma, TheFileReplacesTheEmbeddedCopyAndAnEmptyFileCountsAsAbsent) {
  util::WriteFileAtomic(arquivo, "[NFe_SP_P]\r\nNfeInutilizacao_4.00=https://127.0.0.1:9443/ws\r\n");
  auto componente = TComponenteTeste::Novo();
  componente->Configuracoes().WebServices().ResourceName = nome;
  // No path was set: it follows from the executable's folder, the resource name and ".ini".
  EXPECT_EQ(componente->Configuracoes().Arquivos().IniServicos(), arquivo);
  EXPECT_EQ(componente->LerURLDeParams("NFe", "SP", pcn::TpcnTipoAmbiente::taProducao, "NfeInutilizacao", 4),
            "https://127.0.0.1:9443/ws");
  // The file has CR LF line ends, so this also shows that the carriage return is not kept in the
  // stored line.
  EXPECT_EQ(componente->Configuracoes().WebServices().Params.front(), "[NFe_SP_P]");

  util::WriteFileAtomic(arquivo, "");
  // A second component is needed because the first has already read its table. An empty file sends
  // the search on to the embedded copies, and as none has this name, the error speaks of a missing
  // resource.
  auto outro = TComponenteTeste::Novo();
  outro->Configuracoes().WebServices().ResourceName = nome;
  EXPECT_EQ(MensagemDe([&] { outro->CarregarParametrosServicos(); }),
            "Recurso \"" + nome + "\" não encontrado no programa");
}

TEST(TabelaEmbutidaTest, UsedWhenThereIsNoFile) {
  testsupport::TempDir pasta;
  auto componente = TComponenteTeste::Novo();
  componente->Configuracoes().WebServices().ResourceName = "ZOViNFeServicos";
  // Points at a file that does not exist in a new folder, so a table lying beside the program
  // cannot stand in for the embedded one.
  componente->Configuracoes().Arquivos().SetIniServicos(pasta.File("ZOViNFeServicos.ini"));
  double versao = 4;
  std::string url, wsdl, soapAction;
  componente->LerServicoDeParams("NFCe", "PE", pcn::TpcnTipoAmbiente::taHomologacao, "NfeAutorizacao", versao, url,
                                 wsdl, soapAction);
  // Only the scheme is compared, so the test holds when the authority's address in the table
  // changes; the SOAP action is compared in full.
  EXPECT_TRUE(url.starts_with("https://")) << url;
  EXPECT_EQ(soapAction, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLote");
  EXPECT_DOUBLE_EQ(versao, 4);
  EXPECT_EQ(MensagemDe([&] {
              componente->LerURLDeParams("NFCe", "XX", pcn::TpcnTipoAmbiente::taProducao, "NfeAutorizacao", 4);
            }),
            "Sessão \"NFCe_XX_P\", não encontrada no arquivo \"ZOViNFeServicos\"");
}

TEST(TabelaEmbutidaTest, HoldsEverySectionAndItsRedirects) {
  const util::IniFile tabela = util::IniFile::FromText(dfe::RecursoEmbutido("ZOViNFeServicos"));
  const std::vector<std::string> estados{"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                                         "MA", "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI",
                                         "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
  // The dots at both ends let a search for ".PA." match whole abbreviations only. States outside
  // the list must use their own addresses, apart from MA, which goes to SVAN for NFe. The NFCe
  // list below adds BA, MA and PE.
  const std::string nfeSVRS = ".AC.AL.AP.CE.DF.ES.PA.PB.PI.RJ.RN.RO.RR.SC.SE.TO.";
  const std::string nfceSVRS = ".AC.AL.AP.BA.CE.DF.ES.MA.PA.PB.PE.PI.RJ.RN.RO.RR.SC.SE.TO.";
  for (const char* ambiente : {"P", "H"}) {
    const std::string sufixo = std::string("_") + ambiente;
    for (const std::string& uf : estados) {
      const std::string nfe = "NFe_" + uf + sufixo, nfce = "NFCe_" + uf + sufixo;
      // Stops the test at a missing section. For a state without a redirect the comparison below
      // expects empty text, which an absent section could give as well.
      ASSERT_TRUE(tabela.SectionExists(nfe)) << nfe;
      ASSERT_TRUE(tabela.SectionExists(nfce)) << nfce;
      const bool nfeNoSVRS = nfeSVRS.find("." + uf + ".") != std::string::npos;
      const std::string nfeUsar = nfeNoSVRS ? "NFe_SVRS" + sufixo : uf == "MA" ? "NFe_SVAN" + sufixo : "";
      EXPECT_EQ(tabela.ReadString(nfe, "Usar"), nfeUsar) << nfe;
      const bool nfceNoSVRS = nfceSVRS.find("." + uf + ".") != std::string::npos;
      EXPECT_EQ(tabela.ReadString(nfce, "Usar"), nfceNoSVRS ? "NFCe_SVRS" + sufixo : "") << nfce;
      // A state that redirects its services still needs its own QR code address, since that
      // differs by state even where the authority is shared.
      if (nfceNoSVRS) {
        EXPECT_NE(tabela.ReadString(nfce, "URL-QRCode"), "") << nfce;
      }
    }
    for (const char* autoridade : {"SVAN", "SVRS", "SVC-AN", "SVC-RS", "AN"})
      EXPECT_TRUE(tabela.SectionExists(std::string("NFe_") + autoridade + sufixo)) << autoridade;
    for (const char* autoridade : {"SVAN", "SVRS"})
      EXPECT_TRUE(tabela.SectionExists(std::string("NFCe_") + autoridade + sufixo)) << autoridade;
  }
  // Checks one step per pointer, but as every section is visited, each link of a longer chain is
  // covered too. An absent pointer reads as empty and is skipped.
  for (const std::string& secao : tabela.Sections())
    for (const char* ponteiro : {"Usar", "WSDL", "SoapAction"}) {
      const std::string alvo = tabela.ReadString(secao, ponteiro);
      if (!alvo.empty()) {
        EXPECT_TRUE(tabela.SectionExists(alvo)) << secao << " " << ponteiro << "=" << alvo;
      }
    }
}

}  // namespace
