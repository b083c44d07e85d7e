/*
 * Exercises the component base through `TComponenteTeste`: the settings handed to the SSL facade,
 * the path of errors and log lines to the host, saving XML, finding schemas by version, and
 * filling an e-mail. The fixtures point the configuration at temporary folders, so file results
 * are checked on disk. Errors are compared by their whole text, with CR LF between the summary and
 * its cause. Where a log handler is set, its by-reference flag decides whether a failure is raised
 * or swallowed.
 */
#include <gtest/gtest.h>

#include "dfe/base/dfe_exception.h"
#include "dfe/tests/componente_teste.h"
#include "dfe/zovimail.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/cp1252.h"
#include "util/files.h"

namespace {

// Gives the text of the `EZOViDFeException` raised by the action, so that one comparison covers
// both the raising and the exact wording.
std::string MensagemDe(const std::function<void()>& acao) {
  return testsupport::ThrownMessage<EZOViDFeException>(acao, "(nenhuma exceção)");
}

TEST(ZOViDFeTest, CreationFillsTheFacadeWithTheDescendantsSettings) {
  auto componente = TComponenteTeste::Novo();
  const TDFeSSL& ssl = *componente->facade;
  EXPECT_EQ(componente->Configuracoes().SessaoIni(), "NFe");
  EXPECT_EQ(ssl.NameSpaceURI(), "http://www.portalfiscal.inf.br/nfe");
  // These three are compared with the configuration instead of with literals, so the test holds
  // whatever the defaults are.
  EXPECT_EQ(ssl.TimeOut(), componente->Configuracoes().WebServices().TimeOut());
  EXPECT_EQ(ssl.SSLType(), componente->Configuracoes().WebServices().SSLType());
  EXPECT_EQ(ssl.SSLCryptLib(), componente->Configuracoes().Geral().SSLCryptLib());
}

TEST(ZOViDFeTest, OnAntesDeAssinarLivesInTheFacade) {
  auto componente = TComponenteTeste::Novo();
  componente->SetOnAntesDeAssinar([](std::string& xml, const std::string&, const std::string&, const std::string&,
                                     const std::string&, const std::string&) { xml = "assinado"; });
  std::string xml;
  // The handler was set through the component and is called here through the facade: both must
  // reach the same one. It rewrites `xml` by reference.
  componente->SSL().AntesDeAssinar()(xml, "", "", "", "", "");
  EXPECT_EQ(xml, "assinado");
  EXPECT_TRUE(static_cast<bool>(componente->OnAntesDeAssinar()));
}

// Covers the three outcomes of `GerarException`: no handler, a handler that leaves the flag alone,
// and one that sets it. The first two raise, the last returns normally. The cause, when given,
// follows the message after a CR LF.
TEST(ZOViDFeTest, GerarExceptionOffersTheFailureToTheHostFirst) {
  auto componente = TComponenteTeste::Novo();
  const std::runtime_error causa("disco cheio");
  EXPECT_EQ(MensagemDe([&] { componente->GerarException("Falhou", &causa); }), "Falhou\r\ndisco cheio");

  std::vector<std::string> linhas;
  // This handler records the line but does not touch the flag, so the exception must still be
  // raised after the logging. The log line carries the prefix "ERRO: ", the exception text does
  // not.
  componente->OnGerarLog = [&](const std::string& linha, bool&) { linhas.push_back(linha); };
  EXPECT_EQ(MensagemDe([&] { componente->GerarException("Falhou"); }), "Falhou");
  EXPECT_EQ(linhas, (std::vector<std::string>{"ERRO: Falhou"}));

  componente->OnGerarLog = [&](const std::string& linha, bool& tratado) {
    linhas.push_back(linha);
    tratado = true;
  };
  EXPECT_NO_THROW(componente->GerarException("Falhou", &causa));
  EXPECT_EQ(linhas.back(), "ERRO: Falhou\r\ndisco cheio");
}

TEST(ZOViDFeTest, FazerLogSkipsEmptyLines) {
  auto componente = TComponenteTeste::Novo();
  int chamadas = 0;
  componente->OnGerarLog = [&](const std::string&, bool& tratado) {
    ++chamadas;
    tratado = true;
  };
  // Starts as true so that the later false proves that `FazerLog` resets the flag itself, even for
  // an empty line that never reaches the handler.
  bool tratado = true;
  componente->FazerLog("", tratado);
  EXPECT_FALSE(tratado);
  EXPECT_EQ(chamadas, 0);
  componente->FazerLog("linha", tratado);
  EXPECT_TRUE(tratado);
}

// Saves into "Docs/sub", which nothing in the fixture creates: `Gravar` has to make the missing
// folders. `pasta` is declared before `componente` and so outlives it.
class GravarTest : public ::testing::Test {
 protected:
  void SetUp() override { componente->Configuracoes().Arquivos().SetPathSalvar(pasta.File("Docs/sub")); }
  std::string Lido(const std::string& caminho) { return util::ReadFileBytes(caminho); }

  testsupport::TempDir pasta;
  std::unique_ptr<TComponenteTeste> componente = TComponenteTeste::Novo();
};

TEST_F(GravarTest, WritesExactlyOneUtf8Declaration) {
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  struct Caso {
    const char* nome;
    std::string conteudo;
    bool ehUTF8;
    std::string esperado;
  };
  // Rows differ in what the text declares and in what its bytes are. In the ISO-8859-1 row, E7 and
  // E3 are single bytes that must come out as the UTF-8 "ção", under a UTF-8 declaration that
  // replaces the old one. A hex escape takes every hex digit after it, so a letter from a to f
  // right behind one would change the byte.
  const Caso casos[] = {
      {"declared UTF-8 kept", decl + "<a>ação</a>", false, decl + "<a>ação</a>"},
      {"declared utf-8 lower case kept", "<?xml version='1.0' encoding='utf-8'?><a/>", true,
       "<?xml version='1.0' encoding='utf-8'?><a/>"},
      {"UTF-8 without declaration", "<a>ação</a>", true, decl + "<a>ação</a>"},
      {"text without declaration", "<a>ação</a>", false, decl + "<a>ação</a>"},
      {"ISO-8859-1 bytes", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>a\xE7\xE3o</a>", false,
       decl + "<a>ação</a>"},
      {"other declaration on UTF-8", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>ação</a>", true,
       decl + "<a>ação</a>"},
      {"no-op markers removed", decl + "<a><-><->x</a>", false, decl + "<a>x</a>"},
      {"processing instruction kept", "<?xml-stylesheet href='a.xsl'?><a/>", false,
       decl + "<?xml-stylesheet href='a.xsl'?><a/>"},
  };
  for (const Caso& caso : casos) {
    // A failed save must stop the test, since the file would still hold the bytes of an earlier
    // save and the comparison would mislead. Each row is saved with the flag left at its default
    // and then with the row's own value; both must give the same bytes.
    ASSERT_TRUE(componente->Gravar("doc.xml", caso.conteudo)) << caso.nome;
    EXPECT_EQ(Lido(pasta.File("Docs/sub/doc.xml")), caso.esperado) << caso.nome;
    ASSERT_TRUE(componente->Gravar("doc.xml", caso.conteudo, "", caso.ehUTF8)) << caso.nome;
    EXPECT_EQ(Lido(pasta.File("Docs/sub/doc.xml")), caso.esperado) << caso.nome;
  }
}

TEST_F(GravarTest, TheFolderComesFromTheNameThenAPathThenPathSalvar) {
  // A folder in the name wins over the folder argument, which is then not even created, as the
  // last check shows.
  EXPECT_TRUE(componente->Gravar(pasta.File("a/b/um.xml"), "<a/>", pasta.File("ignorada")));
  EXPECT_TRUE(util::FileExists(pasta.File("a/b/um.xml")));
  EXPECT_TRUE(componente->Gravar("dois.xml", "<a/>", pasta.File("c")));
  EXPECT_TRUE(util::FileExists(pasta.File("c/dois.xml")));
  EXPECT_FALSE(util::DirectoryExists(pasta.File("ignorada")));
}

TEST_F(GravarTest, EmptyContentNeverOverwritesAFile) {
  ASSERT_TRUE(componente->Gravar("doc.xml", "<a/>"));
  // Empty content is reported as success, yet the file of the previous call must keep its bytes.
  ASSERT_TRUE(componente->Gravar("doc.xml", ""));
  EXPECT_NE(Lido(pasta.File("Docs/sub/doc.xml")), "");
}

TEST_F(GravarTest, FailuresGoThroughGerarException) {
  EXPECT_EQ(MensagemDe([&] { componente->Gravar("", "<a/>"); }), "Erro ao salvar.\r\nNome de arquivo não informado");
  // A name that ends in a slash has a folder but no file part, and fails just as an empty name
  // does.
  EXPECT_EQ(MensagemDe([&] { componente->Gravar(pasta.File("x/"), "<a/>"); }),
            "Erro ao salvar.\r\nNome de arquivo não informado");

  std::string linha;
  componente->OnGerarLog = [&](const std::string& l, bool& tratado) {
    linha = l;
    tratado = true;
  };
  // With the failure marked as handled nothing is raised, so the false result is the caller's only
  // sign of it.
  EXPECT_FALSE(componente->Gravar("", "<a/>"));
  EXPECT_EQ(linha, "ERRO: Erro ao salvar.\r\nNome de arquivo não informado");

  util::WriteFileAtomic(pasta.File("arquivo"), "x");  // a file where a folder should be
  EXPECT_FALSE(componente->Gravar(pasta.File("arquivo/doc.xml"), "<a/>"));
  // Only the start is compared, because the cause that follows is not fixed by this test.
  EXPECT_TRUE(linha.starts_with("ERRO: Erro ao salvar.\r\n")) << linha;
}

class SchemaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The names mix three versions of X, an X without version, an upper-case extension and a file
    // that is no schema, so that each rule of the search has something to pick or to skip.
    for (const char* nome : {"X_v1.00.xsd", "X_v3.10.xsd", "X_v4.00.xsd", "X.xsd", "Y_v2.00.XSD", "leiame.txt"})
      util::WriteFileAtomic(pasta.File(nome), "<xs:schema/>");
    componente->Configuracoes().Arquivos().SetPathSchemas(pasta.Path());
  }

  testsupport::TempDir pasta;
  std::unique_ptr<TComponenteTeste> componente = TComponenteTeste::Novo();
};

TEST_F(SchemaTest, FindsTheExactOrTheHighestLowerVersion) {
  struct Caso {
    const char* nome;
    double pedida;
    const char* arquivo;
    double achada;
  };
  // The version found is the highest one not above the version asked for: 3.5 passes over 4.00 and
  // takes 3.10. With nothing low enough, as for 0.5, the path is empty and the version becomes 0.
  // Asking for 0 selects the file without version. Names are case-sensitive, the extension is not.
  const Caso casos[] = {
      {"X", 3.5, "X_v3.10.xsd", 3.1},
      {"X", 4.0, "X_v4.00.xsd", 4.0},
      {"X", 1.0, "X_v1.00.xsd", 1.0},
      {"X", 9.0, "X_v4.00.xsd", 4.0},
      {"X", 0.5, "", 0},
      {"X", 0, "X.xsd", 0},
      {"Y", 2.0, "Y_v2.00.XSD", 2.0},
      {"x", 3.5, "", 0},
      {"Z", 4.0, "", 0},
  };
  for (const Caso& caso : casos) {
    // The argument is read as the version wanted and overwritten with the version found, so each
    // row needs its own copy.
    double versao = caso.pedida;
    const std::string achado = componente->LocalizarArquivoSchema(caso.nome, versao);
    EXPECT_EQ(achado, *caso.arquivo ? pasta.Path() + "/" + caso.arquivo : "") << caso.nome << " " << caso.pedida;
    EXPECT_DOUBLE_EQ(versao, caso.achada) << caso.nome << " " << caso.pedida;
  }
  // An empty name returns before the search and leaves the version as it was, unlike a name that
  // is not found, which sets it to 0.
  double versao = 4;
  EXPECT_EQ(componente->LocalizarArquivoSchema("", versao), "");
  EXPECT_EQ(versao, 4);
}

TEST_F(SchemaTest, AnEmptyFolderIsAnErrorAndANewFolderIsReadAgain) {
  testsupport::TempDir vazia;
  componente->Configuracoes().Arquivos().SetPathSchemas(vazia.Path());
  double versao = 4;
  EXPECT_EQ(MensagemDe([&] { componente->LocalizarArquivoSchema("X", versao); }),
            "Nenhum arquivo de Schema encontrado na pasta: \r\n" + vazia.Path() + "/");
  // The same folder was empty a moment ago; finding the new file shows that an empty listing is
  // not kept.
  util::WriteFileAtomic(vazia.File("X_v2.00.xsd"), "");
  EXPECT_EQ(componente->LocalizarArquivoSchema("X", versao), vazia.Path() + "/X_v2.00.xsd");
  componente->Configuracoes().Arquivos().SetPathSchemas(pasta.Path());
  // The call before left the version found, 2, in the variable; without this reset the search
  // would stop at X_v1.00.
  versao = 4;
  EXPECT_EQ(componente->LocalizarArquivoSchema("X", versao), pasta.Path() + "/X_v4.00.xsd");
}

TEST(VersaoSchemaTest, VersionTexts) {
  auto c = TComponenteTeste::Novo();
  EXPECT_EQ(c->ExtrairVersaoNomeSchema("nfe_v4.00.xsd"), "4.00");
  EXPECT_EQ(c->ExtrairVersaoNomeSchema("e110111_v1.00"), "1.00");
  EXPECT_EQ(c->ExtrairVersaoNomeSchema("nfe.xsd"), "");
  // Two decimals are written so that the text matches the file names: 3.1 gives "3.10". Zero and
  // negative versions have no text. The way back takes a comma or a point, and gives 0 for text
  // that is no number.
  EXPECT_EQ(c->VersaoParaTexto(4), "4.00");
  EXPECT_EQ(c->VersaoParaTexto(3.1), "3.10");
  EXPECT_EQ(c->VersaoParaTexto(0), "");
  EXPECT_EQ(c->VersaoParaTexto(-1), "");
  EXPECT_DOUBLE_EQ(c->TextoParaVersao("3,10"), 3.1);
  EXPECT_DOUBLE_EQ(c->TextoParaVersao("4.00"), 4);
  EXPECT_DOUBLE_EQ(c->TextoParaVersao("v4"), 0);
  EXPECT_DOUBLE_EQ(c->TextoParaVersao(""), 0);
}

// Records each call with its arguments as one text, so a single vector comparison checks the
// calls, their values and their order. Nothing is sent, and `Clear` adds an entry without emptying
// the record.
class CorreioGravador : public IZOViMail {
 public:
  std::vector<std::string> chamadas;
  void Clear() override { chamadas.push_back("Clear"); }
  void AddAddress(const std::string& e, const std::string& n) override { chamadas.push_back("To " + e + "|" + n); }
  void SetSubject(const std::string& s) override { chamadas.push_back("Subject " + s); }
  void SetBody(const std::string& b) override { chamadas.push_back("Body " + b); }
  void SetAltBody(const std::string& b) override { chamadas.push_back("AltBody " + b); }
  void ClearAttachments() override { chamadas.push_back("ClearAttachments"); }
  void AddAttachment(const std::string& b, const std::string& n) override {
    chamadas.push_back("Attach " + n + "=" + b);
  }
  void AddAttachmentFile(const std::string& f) override { chamadas.push_back("AttachFile " + f); }
  void AddCC(const std::string& e) override { chamadas.push_back("CC " + e); }
  void AddBCC(const std::string& e) override { chamadas.push_back("BCC " + e); }
  void AddReplyTo(const std::string& e) override { chamadas.push_back("ReplyTo " + e); }
  void Send() override { chamadas.push_back("Send"); }
};

TEST(EnviarEmailTest, NeedsALinkedMailComponent) {
  auto componente = TComponenteTeste::Novo();
  EXPECT_EQ(MensagemDe([&] { componente->EnviarEmail("a@b.com", "NFC-e"); }), "Componente ZOViMail não associado");
}

TEST(EnviarEmailTest, FillsTheMailInOrderAndSends) {
  auto componente = TComponenteTeste::Novo();
  CorreioGravador correio;
  componente->SetMAIL(&correio);
  const std::vector<std::string> mensagem{"<b>Olá</b>", "Segue a nota"};
  const std::vector<std::string> cc{"c@b.com"}, anexos{"/tmp/danfe.pdf"}, resp{"r@b.com"}, bcc{"o@b.com"};
  const std::string xml = "<nfeProc/>";
  componente->EnviarEmail("a@b.com", "NFC-e 12", &mensagem, &cc, &anexos, &xml, "nota.xml", &resp, &bcc);
  // Each body line ends in CR LF, and the alternative body is the same text without its tags. The
  // XML is attached from memory under the given name, the other attachment by its path. `Send` has
  // to be last, after every recipient is in.
  EXPECT_EQ(
      correio.chamadas,
      (std::vector<std::string>{"Clear", "To a@b.com|", "Subject NFC-e 12", "Body <b>Olá</b>\r\nSegue a nota\r\n",
                                "AltBody Olá\r\nSegue a nota\r\n", "ClearAttachments", "Attach nota.xml=<nfeProc/>",
                                "AttachFile /tmp/danfe.pdf", "CC c@b.com", "BCC o@b.com", "ReplyTo r@b.com", "Send"}));
  // `correio` is declared after `componente` and is destroyed first, so the link is cut while both
  // still exist.
  componente->SetMAIL(nullptr);
  EXPECT_EQ(componente->MAIL(), nullptr);
}

}  // namespace
