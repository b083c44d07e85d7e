/*
 * Checks the NF-e settings of a component: their defaults, the rules of their setters, the folders
 * they give for documents and events, and their passage through an INI file and through Assign.
 * Each test starts from a new component, so a change made in one test never reaches another. Tests
 * of the INI file and of Assign use a second component, so that a value found on one side can only
 * have come from the other. Folder tests work inside a temporary directory because asking for a
 * path can also create it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "dfe/dfe_ssl.h"
#include "nfe/nfe_component.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"
#include "util/ini_file.h"

namespace {

// The order of the members matters: conf is a reference into componente, so componente has to be
// built first.
class ConfiguracoesNFeTest : public ::testing::Test {
 protected:
  std::unique_ptr<TZOViNFe> componente = TZOViDFe::Criar<TZOViNFe>(std::make_unique<TDFeSSL>());
  TConfiguracoesNFe& conf = componente->Configuracoes();
  testsupport::TempDir pasta;
};

TEST_F(ConfiguracoesNFeTest, FreshTreeHasTheNFeDefaults) {
  EXPECT_EQ(conf.SessaoIni(), "NFe");
  EXPECT_EQ(conf.WebServices().ResourceName, "ZOViNFeServicos");
  const TGeralConfNFe& geral = conf.Geral();
  EXPECT_EQ(geral.ModeloDF(), pcn::TpcnModeloDF::moNFe);
  EXPECT_EQ(geral.ModeloDFCodigo(), 55);
  EXPECT_EQ(geral.VersaoDF, pcn::TpcnVersaoDF::ve400);
  EXPECT_EQ(geral.VersaoQRCode, pcn::TpcnVersaoQrCode::veqr200);
  EXPECT_TRUE(geral.CamposFatObrigatorios);
  EXPECT_FALSE(geral.AtualizarXMLCancelado);
  // Joining the texts checks them together: the result is empty only when each of them is.
  EXPECT_EQ(geral.IdCSC() + geral.CSC(), "");
  EXPECT_EQ(geral.ForcarGerarTagRejeicao938, pcn::TForcarGeracaoTag::fgtNunca);
  EXPECT_EQ(geral.ForcarGerarTagRejeicao906, pcn::TForcarGeracaoTag::fgtNunca);
  const TArquivosConfNFe& arquivos = conf.Arquivos();
  EXPECT_FALSE(arquivos.EmissaoPathNFe || arquivos.SalvarEvento || arquivos.SalvarApenasNFeProcessadas ||
               arquivos.NormatizarMunicipios);
  EXPECT_EQ(arquivos.PathNFe + arquivos.PathInu + arquivos.PathEvento + arquivos.PathArquivoMunicipios, "");
  EXPECT_EQ(componente->GetNomeModeloDFe(), "NFe");
}

TEST_F(ConfiguracoesNFeTest, SettersKeepTheirRules) {
  struct Caso {
    const char* escrito;
    const char* guardado;
  };
  // The identifier is stored as six digits: a short number is zero-filled, a longer one keeps its
  // first six digits ("1234567" gives "123456"), and an empty, negative or non-numeric text gives
  // "000000". The last row repeats "1" so that "000001" is what the next step finds stored.
  const Caso idsCSC[] = {{"1", "000001"},    {"abc", "000000"}, {"1234567", "123456"}, {"-5", "000000"},
                         {" 42 ", "000042"}, {"", "000000"},    {"1", "000001"}};
  for (const Caso& caso : idsCSC) {
    SCOPED_TRACE(std::string("IdCSC \"") + caso.escrito + "\"");
    conf.Geral().SetIdCSC(caso.escrito);
    EXPECT_EQ(conf.Geral().IdCSC(), caso.guardado);
  }
  conf.Geral().SetIdCSC("000001");  // the same text as stored: nothing to do
  EXPECT_EQ(conf.Geral().IdCSCNumero(), 1);

  // Spaces and tabs around the code are trimmed; a pasted code would otherwise keep them.
  conf.Geral().SetCSC("  ABC123 \t");
  EXPECT_EQ(conf.Geral().CSC(), "ABC123");

  // One setter moves the enumeration, the numeric code and the component's model name together, so
  // the three cannot disagree.
  conf.Geral().SetModeloDF(pcn::TpcnModeloDF::moNFCe);
  EXPECT_EQ(conf.Geral().ModeloDFCodigo(), 65);
  EXPECT_EQ(componente->GetNomeModeloDFe(), "NFCe");
  conf.Geral().SetModeloDF(pcn::TpcnModeloDF::moNFe);
  EXPECT_EQ(conf.Geral().ModeloDFCodigo(), 55);
}

TEST_F(ConfiguracoesNFeTest, DocumentFoldersFollowModelAndLiteral) {
  TArquivosConfNFe& arquivos = conf.Arquivos();
  arquivos.PathNFe = pasta.File("xml");
  // With the literal off, neither the model nor the CNPJ given adds a folder. The next check shows
  // that the call created the directory as well as naming it.
  EXPECT_EQ(arquivos.GetPathNFe({}, "11222333000181", "", 65), pasta.File("xml"));
  EXPECT_TRUE(util::DirectoryExists(pasta.File("xml")));

  arquivos.AdicionarLiteral = true;
  EXPECT_EQ(arquivos.GetPathNFe({}, "", "", 65), pasta.File("xml/NFCe"));
  EXPECT_EQ(arquivos.GetPathNFe({}, "", "", 55), pasta.File("xml/NFe"));
  EXPECT_EQ(arquivos.GetPathNFe({}, "", "", 0), pasta.File("xml/NFe"));  // the component's model
  // A model that is neither 55, 65 nor 0 gets no literal folder, and the call still succeeds.
  EXPECT_EQ(arquivos.GetPathNFe({}, "", "", 99), pasta.File("xml"));

  arquivos.PathNFe = pasta.File("NFCe");  // already ends in the literal: not doubled
  EXPECT_EQ(arquivos.GetPathNFe({}, "", "", 65), pasta.File("NFCe"));

  // Events get two levels under their path: the literal "Evento", then a folder for the type of
  // event. The literal is still on from the steps above.
  arquivos.PathEvento = pasta.File("eventos");
  EXPECT_EQ(arquivos.GetPathEvento(pcn::TpcnTpEvento::teCancelamento), pasta.File("eventos/Evento/Cancelamento"));
  EXPECT_TRUE(util::DirectoryExists(pasta.File("eventos/Evento/Cancelamento")));
  arquivos.PathInu = pasta.File("inu");
  EXPECT_EQ(arquivos.GetPathInu(), pasta.File("inu/Inu"));
}

// The issuer's folder comes before the month's. The CNPJ loses its punctuation, which would
// otherwise put a slash in the path, and 10 March 2026 becomes "202603". Model 65 adds no "NFCe"
// here because the literal is off in a new component.
TEST_F(ConfiguracoesNFeTest, DocumentFolderByIssuerAndDate) {
  TArquivosConfNFe& arquivos = conf.Arquivos();
  arquivos.PathNFe = pasta.File("xml");
  arquivos.SepararPorCNPJ = true;
  arquivos.SetSepararPorMes(true);
  EXPECT_EQ(arquivos.GetPathNFe(util::DateTime::Encode(2026, 3, 10), "11.222.333/0001-81", "", 65),
            pasta.File("xml/11222333000181/202603"));
}

// Each value set here differs from its default, so a field that is not written or not read back
// shows up as the default in the second component.
TEST_F(ConfiguracoesNFeTest, IniRoundTripKeepsEveryNFeValueAndTheFileIsPrivate) {
  TGeralConfNFe& geral = conf.Geral();
  geral.SetModeloDF(pcn::TpcnModeloDF::moNFCe);
  geral.VersaoDF = pcn::TpcnVersaoDF::ve310;
  geral.AtualizarXMLCancelado = true;
  geral.SetIdCSC("7");
  geral.SetCSC("SEGREDO-CSC");
  geral.VersaoQRCode = pcn::TpcnVersaoQrCode::veqr100;
  geral.CamposFatObrigatorios = false;
  geral.ForcarGerarTagRejeicao938 = pcn::TForcarGeracaoTag::fgtSomenteHomologacao;
  geral.ForcarGerarTagRejeicao906 = pcn::TForcarGeracaoTag::fgtSempre;
  TArquivosConfNFe& arquivos = conf.Arquivos();
  arquivos.EmissaoPathNFe = arquivos.SalvarEvento = arquivos.SalvarApenasNFeProcessadas = true;
  arquivos.NormatizarMunicipios = true;
  arquivos.PathNFe = "/dados/nfe";
  arquivos.PathInu = "/dados/inu";
  arquivos.PathEvento = "/dados/evento";
  arquivos.PathArquivoMunicipios = "/dados/municipios.xml";
  {
    // The inner block ends the life of the writing IniFile before the file is opened again and its
    // permissions are read.
    util::IniFile ini(pasta.File("nfe.ini"));
    conf.GravarIni(ini);
  }
  const util::IniFile gravado(pasta.File("nfe.ini"));
  // The key TagNT2018005 holds ForcarGerarTagRejeicao938 as the number of its enumerator, so
  // reordering that enumeration would change the meaning of files already saved.
  EXPECT_EQ(gravado.ReadString("NFe", "TagNT2018005"), "2");
  EXPECT_EQ(gravado.ReadString("NFe", "IdCSC"), "000007");
  struct stat info {};
  ASSERT_EQ(stat(pasta.File("nfe.ini").c_str(), &info), 0);
  // The mask drops the file-type bits of st_mode; what is left must be read and write for the
  // owner and nothing for anyone else.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  auto outro = TZOViDFe::Criar<TZOViNFe>(std::make_unique<TDFeSSL>());
  outro->Configuracoes().LerIni(gravado);
  const TGeralConfNFe& lido = outro->Configuracoes().Geral();
  EXPECT_EQ(lido.ModeloDF(), pcn::TpcnModeloDF::moNFCe);
  EXPECT_EQ(lido.ModeloDFCodigo(), 65);
  EXPECT_EQ(lido.VersaoDF, pcn::TpcnVersaoDF::ve310);
  EXPECT_TRUE(lido.AtualizarXMLCancelado);
  EXPECT_EQ(lido.IdCSC(), "000007");
  EXPECT_EQ(lido.CSC(), "SEGREDO-CSC");
  EXPECT_EQ(lido.VersaoQRCode, pcn::TpcnVersaoQrCode::veqr100);
  EXPECT_FALSE(lido.CamposFatObrigatorios);
  EXPECT_EQ(lido.ForcarGerarTagRejeicao938, pcn::TForcarGeracaoTag::fgtSomenteHomologacao);
  EXPECT_EQ(lido.ForcarGerarTagRejeicao906, pcn::TForcarGeracaoTag::fgtSempre);
  const TArquivosConfNFe& lidos = outro->Configuracoes().Arquivos();
  EXPECT_TRUE(lidos.EmissaoPathNFe && lidos.SalvarEvento && lidos.SalvarApenasNFeProcessadas &&
              lidos.NormatizarMunicipios);
  // The four paths are compared as one text, so a lost path or two swapped ones change the result.
  EXPECT_EQ(lidos.PathNFe + lidos.PathInu + lidos.PathEvento + lidos.PathArquivoMunicipios,
            "/dados/nfe/dados/inu/dados/evento/dados/municipios.xml");
}

// An ordinal outside the enumeration is ignored and not brought to the nearest value: VersaoDF=-1
// leaves ve400, and VersaoQRCode=3 leaves veqr200. The values kept are the defaults, since nothing
// was set before the read.
TEST_F(ConfiguracoesNFeTest, OrdinalsOutsideTheirEnumerationKeepTheCurrentValue) {
  auto ini = util::IniFile::FromText("[NFe]\nModeloDF=7\nVersaoDF=-1\nVersaoQRCode=3\nTagNT2018005=9\n");
  conf.LerIni(ini);
  EXPECT_EQ(conf.Geral().ModeloDF(), pcn::TpcnModeloDF::moNFe);
  EXPECT_EQ(conf.Geral().VersaoDF, pcn::TpcnVersaoDF::ve400);
  EXPECT_EQ(conf.Geral().VersaoQRCode, pcn::TpcnVersaoQrCode::veqr200);
  EXPECT_EQ(conf.Geral().ForcarGerarTagRejeicao938, pcn::TForcarGeracaoTag::fgtNunca);
}

// The source differs from a new component in the general, file and web service groups, so a group
// that Assign skipped would keep its default and fail here.
TEST_F(ConfiguracoesNFeTest, AssignCopiesTheNFeGroups) {
  auto origem = TZOViDFe::Criar<TZOViNFe>(std::make_unique<TDFeSSL>());
  TConfiguracoesNFe& de = origem->Configuracoes();
  de.Geral().SetModeloDF(pcn::TpcnModeloDF::moNFCe);
  de.Geral().SetIdCSC("12");
  de.Geral().SetCSC("X");
  de.Geral().VersaoQRCode = pcn::TpcnVersaoQrCode::veqr000;
  de.Arquivos().PathNFe = "/nfce";
  de.Arquivos().SalvarApenasNFeProcessadas = true;
  de.WebServices().SetUF("RS");
  conf.Assign(de);
  EXPECT_EQ(conf.Geral().ModeloDFCodigo(), 65);
  EXPECT_EQ(conf.Geral().IdCSC(), "000012");
  EXPECT_EQ(conf.Geral().CSC(), "X");
  EXPECT_EQ(conf.Geral().VersaoQRCode, pcn::TpcnVersaoQrCode::veqr000);
  EXPECT_EQ(conf.Arquivos().PathNFe, "/nfce");
  EXPECT_TRUE(conf.Arquivos().SalvarApenasNFeProcessadas);
  EXPECT_EQ(conf.WebServices().UF(), "RS");
}

}  // namespace
