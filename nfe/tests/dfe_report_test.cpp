/*
 * Exercises the report classes the DANFE printing is built on, without a real printer. The groups
 * cover the print operations of the base class, the two-way link between a report and its NF-e
 * component, and the settings that decide where a PDF goes and what it is called. Link tests go
 * through both SetZOViNFe and SetDANFE, because either call must leave both objects agreeing. The
 * helpers Erro and NovoComponente give the tests an exception's message as plain text and a fresh
 * component of their own.
 */
#include <gtest/gtest.h>

#include "dfe/dfe_ssl.h"
#include "dfe/tests/componente_teste.h"
#include "nfe/model/tests/fixtures/nfe_writer_documents.h"
#include "nfe/nfe_exception.h"
#include "nfe/tests/nfe_test_support.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace {

// The second argument is a text that matches no expected message, so an action that ends without
// throwing fails the comparison instead of passing unnoticed.
std::string Erro(const std::function<void()>& acao) {
  return testsupport::ThrownMessage<EZOViNFeException>(acao, "(nenhum erro)");
}

// Each call builds a separate component with its own TDFeSSL, owned by the caller, so a test can
// hold two of them or destroy one midway.
std::unique_ptr<TZOViNFe> NovoComponente() { return TZOViDFe::Criar<TZOViNFe>(std::make_unique<TDFeSSL>()); }

// A report whose print fails, to see the cancelled flag put back.
class RelatorioComFalha : public TZOViDFeDANFeReport {
 public:
  // Copies the flag before throwing, since by the time the test catches the exception the flag has
  // already been put back.
  void ImprimirDANFE(const pcn::TNFe*) override {
    canceladaDuranteImpressao = Cancelada;
    throw EZOViNFeException("impressora desligada");
  }
  // Starts false, so it can only turn true if ImprimirDANFE ran while Cancelada was set.
  bool canceladaDuranteImpressao = false;
};

TEST(RelatorioDANFeTest, PrintOperationsOfTheBaseAreNotImplemented) {
  TZOViDFeDANFeReport relatorio;
  pcn::TNFe nfe;
  std::string stream;
  // The text is the operation named in the message, not the method called: ImprimirDANFECancelado
  // reports "ImprimirDANFE" because it prints through that method. The lambdas capture relatorio,
  // nfe and stream by reference, so those must be declared above the table.
  const std::pair<const char*, std::function<void()>> casos[] = {
      {"ImprimirDANFE", [&] { relatorio.ImprimirDANFE(&nfe); }},
      {"ImprimirDANFE", [&] { relatorio.ImprimirDANFECancelado(nullptr); }},
      {"ImprimirDANFEResumido", [&] { relatorio.ImprimirDANFEResumido(nullptr); }},
      {"ImprimirDANFEPDF", [&] { relatorio.ImprimirDANFEPDF(nullptr); }},
      {"ImprimirDANFEPDF", [&] { relatorio.ImprimirDANFEPDF(stream, nullptr); }},
      {"ImprimirDANFEResumidoPDF", [&] { relatorio.ImprimirDANFEResumidoPDF(nullptr); }},
      {"ImprimirDANFEResumidoPDF", [&] { relatorio.ImprimirDANFEResumidoPDF(stream, nullptr); }},
      {"ImprimirEVENTO", [&] { relatorio.ImprimirEVENTO(nullptr); }},
      {"ImprimirEVENTOPDF", [&] { relatorio.ImprimirEVENTOPDF(nullptr); }},
      {"ImprimirEVENTOPDF", [&] { relatorio.ImprimirEVENTOPDF(stream, nullptr); }},
      {"ImprimirINUTILIZACAO", [&] { relatorio.ImprimirINUTILIZACAO(nullptr); }},
      {"ImprimirINUTILIZACAOPDF", [&] { relatorio.ImprimirINUTILIZACAOPDF(nullptr); }},
      {"ImprimirINUTILIZACAOPDF", [&] { relatorio.ImprimirINUTILIZACAOPDF(stream, nullptr); }},
  };
  for (const auto& [operacao, acao] : casos) {
    SCOPED_TRACE(operacao);
    // The message ends with the class name, as in "ImprimirEVENTO não implementado em:
    // TZOViDFeDANFeReport".
    EXPECT_EQ(Erro(acao), std::string(operacao) + " não implementado em: TZOViDFeDANFeReport");
  }
  EXPECT_EQ(relatorio.TipoDANFE(), pcn::TpcnTipoImpressao::tiRetrato);
}

TEST(RelatorioDANFeTest, CancelledFlagIsResetAfterAFailingPrint) {
  RelatorioComFalha relatorio;
  // Null is enough here because the override above ignores its argument. The message proves that
  // the cancelled print reached it.
  EXPECT_EQ(Erro([&] { relatorio.ImprimirDANFECancelado(nullptr); }), "impressora desligada");
  EXPECT_TRUE(relatorio.canceladaDuranteImpressao);
  // The reset has to happen while the exception unwinds, not just after a normal return; otherwise
  // the next ordinary print would come out as cancelled.
  EXPECT_FALSE(relatorio.Cancelada);
}

TEST(RelatorioDANFeTest, LinkIsKeptOnBothSides) {
  auto componente = NovoComponente();
  auto outro = NovoComponente();
  nfe_test::RelatorioGravador primeiro, segundo;

  primeiro.SetZOViNFe(componente.get());
  EXPECT_EQ(componente->DANFE(), &primeiro);
  EXPECT_EQ(primeiro.ZOViNFe(), componente.get());

  componente->SetDANFE(&segundo);  // the first report is let go
  EXPECT_EQ(primeiro.ZOViNFe(), nullptr);
  EXPECT_EQ(segundo.ZOViNFe(), componente.get());

  segundo.SetZOViNFe(outro.get());  // moving the report unlinks the first component
  EXPECT_EQ(componente->DANFE(), nullptr);
  EXPECT_EQ(outro->DANFE(), &segundo);

  // Null is a valid argument that undoes the link on both sides.
  segundo.SetZOViNFe(nullptr);
  EXPECT_EQ(outro->DANFE(), nullptr);
  EXPECT_EQ(segundo.ZOViNFe(), nullptr);
}

TEST(RelatorioDANFeTest, DestroyingEitherSideClearsTheOther) {
  auto componente = NovoComponente();
  {
    // The inner scope destroys the report while it is still linked, which must not leave the
    // component with a dangling pointer.
    nfe_test::RelatorioGravador relatorio;
    componente->SetDANFE(&relatorio);
  }
  EXPECT_EQ(componente->DANFE(), nullptr);

  nfe_test::RelatorioGravador relatorio;
  relatorio.SetZOViNFe(componente.get());
  // The opposite order: the component dies first and the report outlives it.
  componente.reset();
  EXPECT_EQ(relatorio.ZOViNFe(), nullptr);
}

TEST(RelatorioDANFeTest, OnlyAnNFeComponentCanBeLinked) {
  auto generico = TComponenteTeste::Novo();
  nfe_test::RelatorioGravador relatorio;
  EXPECT_EQ(Erro([&] { relatorio.SetZOViNFe(generico.get()); }), "ZOViDANFE.NFE deve ser do tipo TZOViNFe");
  // The refusal comes before anything is stored, so the report stays unlinked.
  EXPECT_EQ(relatorio.ZOViNFe(), nullptr);
}

TEST(RelatorioDANFeTest, PdfFolderAndDocumentNameSplitWhatTheyAreGiven) {
  struct Case {
    const char* name;
    std::function<void(TZOViDFeReport&)> write;
    const char* pathPDF;  // empty: the program's folder + "pdf/"
    const char* nomeDocumento;
  };
  const Case cases[] = {
      {"nothing stored", [](auto&) {}, "", ""},
      {"a folder", [](auto& r) { r.SetPathPDF(" /tmp/recibos "); }, "/tmp/recibos/", ""},
      {"a folder with a file name", [](auto& r) { r.SetPathPDF("/tmp/recibos/danfe.pdf"); }, "/tmp/recibos/",
       "danfe.pdf"},
      {"a file name alone", [](auto& r) { r.SetPathPDF("danfe.pdf"); }, "", "danfe.pdf"},
      {"a name without extension", [](auto& r) { r.SetNomeDocumento(" cupom "); }, "", "cupom.pdf"},
      {"a name with its folder", [](auto& r) { r.SetNomeDocumento("/tmp/outros/cupom.txt"); }, "/tmp/outros/",
       "cupom.txt"},
      {"an empty name keeps the stored one",
       [](auto& r) {
         // The first call stores "cupom.pdf", with the extension added; the second must leave that
         // as it is.
         r.SetNomeDocumento("cupom");
         r.SetNomeDocumento("");
       },
       "", "cupom.pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TZOViDFeReport relatorio;
    c.write(relatorio);
    // The default folder depends on where the test program runs, so it is computed here. The
    // folder returned must already end in a separator, since "pdf/" is appended directly.
    EXPECT_EQ(relatorio.PathPDF(), *c.pathPDF ? std::string(c.pathPDF) : util::ExecutableFolder() + "pdf/");
    EXPECT_EQ(relatorio.NomeDocumento(), c.nomeDocumento);
  }
}

TEST(RelatorioDANFeTest, SettingsStartWithTheirDefaultsAndIgnoreNegativeCopies) {
  TZOViDFeReport relatorio;
  EXPECT_EQ(relatorio.NumCopias(), 1);
  relatorio.SetNumCopias(-2);
  EXPECT_EQ(relatorio.NumCopias(), 1);
  relatorio.SetNumCopias(0);
  // Zero is accepted; just negative numbers are ignored.
  EXPECT_EQ(relatorio.NumCopias(), 0);
  EXPECT_TRUE(relatorio.MostraPreview);
  EXPECT_FALSE(relatorio.MostraSetup);
  EXPECT_EQ(relatorio.MargemSuperior, 8);
  EXPECT_EQ(relatorio.MargemInferior, 8);
  EXPECT_EQ(relatorio.MargemEsquerda, 6);
  EXPECT_EQ(relatorio.MargemDireita, 5.1);
  EXPECT_EQ(relatorio.CasasDecimais.qCom(), 2);
  EXPECT_EQ(relatorio.CasasDecimais.MaskvUnCom, ",0.00");
  EXPECT_TRUE(relatorio.ExpandeLogoMarcaConfig.Esticar);
  EXPECT_FALSE(relatorio.Sistema.empty());
}

TEST(RelatorioDANFeTest, PdfFolderIsSeparatedLikeTheComponentsDocuments) {
  testsupport::TempDir pasta;
  auto componente = nfe_test::ComponenteNFCe(pasta);
  // A reference to the component's own settings, so the switches below act on the component the
  // report is linked to later.
  TArquivosConfNFe& arquivos = componente->Configuracoes().Arquivos();
  arquivos.SepararPorCNPJ = true;
  arquivos.SetSepararPorMes(true);
  arquivos.AdicionarLiteral = true;
  arquivos.EmissaoPathNFe = true;
  nfe_test::RelatorioGravador relatorio;
  relatorio.SetPathPDF(pasta.File("pdf"));
  relatorio.UsaSeparadorPathPDF = true;
  EXPECT_EQ(relatorio.PathPDF(), pasta.File("pdf") + "/") << "without a component the folder stays";

  relatorio.SetZOViNFe(componente.get());
  EXPECT_EQ(relatorio.PathPDF(), pasta.File("pdf") + "/") << "without a document the folder stays";
  componente->NotasFiscais().Add().NFe = pcn::testes::NFCeComCPF();
  // CNPJ, year and month, then the literal "NFCe", each a level below the chosen folder. The month
  // is a constant, so it must come from the document and not from the day the test runs.
  const std::string esperado = pasta.File("pdf/11222333000181/202603/NFCe");
  EXPECT_EQ(relatorio.PathPDF(), esperado + "/");
  // The test creates no such folder itself: asking for PathPDF does.
  EXPECT_TRUE(util::DirectoryExists(esperado));
}

}  // namespace
