// The DANFCe of documents signed by the NF-e component, checked from outside: pdftotext
// reads its lines, pdfinfo its page, pdftoppm and zbarimg its QR code; printing goes
// through Qt's printer to a private CUPS spooler whose queue hands the job to a listener.
#include <gtest/gtest.h>

#include <QPrinter>

#include "nfe/danfce/danfce_fortes.h"
#include "nfe/danfce/dfe_report_fortes.h"
#include "nfe/danfce/tests/danfce_test_support.h"
#include "nfe/model/tests/fixtures/nfe_writer_documents.h"
#include "nfe/nfe_component.h"
#include "nfe/nfe_exception.h"
#include "nfe/tests/nfe_test_support.h"
#include "testsupport/cups_server.h"
#include "testsupport/tcp_listener.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace {

using nfe_test::NaOrdem;
using util::Currency;

// Bounds a single wait on a listener or on the spooler, 20 s, not a whole test: two waits in a row
// can take up to twice as long before the second one fails.
constexpr int kEsperaImpressaoMs = 20000;

// The fallback text equals none of the expected messages, so a case that expects an error cannot
// pass on it, and the failure shows plainly that nothing was raised.
std::string Erro(const std::function<void()>& acao) {
  return testsupport::ThrownMessage<EZOViNFeException>(acao, "(nenhum erro)");
}

// How many times `trecho` stands in `texto`.
int Vezes(const std::string& texto, const std::string& trecho) {
  // The search resumes one character after the last match, so overlapping matches count: "aa"
  // stands twice in "aaa". An empty `trecho` would match at each position and at the end, giving
  // the length of the text plus one.
  int vezes = 0;
  for (auto at = texto.find(trecho); at != std::string::npos; at = texto.find(trecho, at + 1)) ++vezes;
  return vezes;
}

// Joins a component holding signed documents to the receipt printer under test, both working
// inside a temporary folder. The helpers put a sale in the component's list, so a test can print
// it either by passing its address or by passing null and letting the printer take the first
// document of the list.
class DanfcePdfTest : public ::testing::Test {
 protected:
  // The "pdf" folder is named here but not created. The test of refused documents relies on that:
  // it checks that the folder still does not exist after each refusal.
  DanfcePdfTest() {
    nfe_test::ConfigurarComoCheckout(danfce);
    danfce.SetPathPDF(pasta.File("pdf"));
    danfce.SetZOViNFe(componente.get());
  }

  // The homologation sale with the buyer's CPF, signed by the component (key, QR code,
  // consult address, digest); with `autorizar`, authorised as the answer reader records it.
  NotaFiscal& NovaNFCe(bool autorizar) {
    // The document lives in the component's list and the caller gets a reference to it, so changes
    // made through the reference are what a later print with a null document sees.
    NotaFiscal& nota = componente->NotasFiscais().Add();
    nota.NFe = pcn::testes::NFCeComCPF();
    // The emission type comes from the component's settings, so a test that wants a contingency
    // receipt must change `FormaEmissao` before calling this. It has to be set before signing,
    // because the access key carries it.
    nota.NFe.Ide.tpEmis = componente->Configuracoes().Geral().FormaEmissao;
    // The totals agree with the two items the receipt prints: 3 x 4.99 = 14.97, plus 8.50, makes
    // 23.47.
    pcn::TICMSTot& total = nota.NFe.Total.ICMSTot;
    total.vProd = Currency::Parse("23.47");
    total.vNF = Currency::Parse("23.47");
    total.vTotTrib = Currency::Parse("4.05");
    // Signing comes after the last change to the sale's own data, since the key, the digest and
    // the QR code derive from it. `NumID()` is read below for the protocol, so it also needs this
    // step first.
    nota.Assinar();
    // The protocol is filled in after signing because it stands outside the signed part of the
    // document. Without it the receipt prints as pending authorisation when the sale is in
    // contingency.
    if (autorizar) {
      pcn::TProcNFe& protocolo = nota.NFe.procNFe;
      protocolo.chNFe = nota.NumID();
      protocolo.nProt = "135260000123456";
      protocolo.dhRecbto = util::DateTime::Encode(2026, 3, 10, 14, 30, 20);
      protocolo.cStat = 100;
      protocolo.xMotivo = "Autorizado o uso da NF-e";
    }
    return nota;
  }

  // The authorised sale with its second item repeated up to `itens` items.
  NotaFiscal& NovaNFCeLonga(int itens) {
    // The items are added to a sale that is already signed, so its totals, key and QR code stay
    // those of the two-item sale. Tests using this helper check the items and the pages, not the
    // amounts.
    NotaFiscal& nota = NovaNFCe(true);
    // A copy, not a reference, so the model stays valid while the list it came from grows.
    const pcn::TDetCollectionItem modelo = nota.NFe.Det[1];
    // The sale starts with two items, so asking for two or fewer adds nothing.
    while (nota.NFe.Det.Count() < itens) {
      pcn::TDetCollectionItem& item = nota.NFe.Det.New();
      item = modelo;
      // The number is set after the copy, which would otherwise leave the model's 2 in it.
      // `Count()` already includes the new item, so the third item gets 3.
      item.Prod.nItem = nota.NFe.Det.Count();
    }
    return nota;
  }

  // Gives the key as the receipt prints it, in blank-separated groups of four. The 44 digits of an
  // access key become 11 groups and 10 blanks, 54 characters; a length that is no multiple of four
  // would leave a shorter last group, "12345" becoming "1234 5".
  static std::string Agrupada(const std::string& chave) {
    std::string grupos;
    for (std::size_t i = 0; i < chave.size(); i += 4) grupos += (i > 0 ? " " : "") + chave.substr(i, 4);
    return grupos;
  }

  // The order of these three members matters: the component is built from the folder, and the
  // printer is given a plain pointer to the component. Destruction runs backwards, so the printer
  // goes first and the folder last.
  testsupport::TempDir pasta;
  std::unique_ptr<TZOViNFe> componente = nfe_test::ComponenteNFCe(pasta);
  TZOViNFeDANFCeFortes danfce;
};

TEST_F(DanfcePdfTest, AuthorisedSaleReceipt) {
  NotaFiscal& nota = NovaNFCe(true);
  const std::string chave = nota.NumID();
  // A null document means the first one in the component's list. With no document name set, the
  // file is named after the access key.
  danfce.ImprimirDANFEPDF(nullptr);
  const std::string arquivo = pasta.File("pdf/" + chave + "-nfe.pdf");
  EXPECT_EQ(danfce.ArquivoPDF(), arquivo);
  EXPECT_EQ(danfce.FpNFe(), &nota.NFe) << "the component's first document";
  // Fatal, unlike the checks above, because the tools below have nothing to read without the file.
  ASSERT_TRUE(util::FileExists(arquivo));

  const std::string texto = nfe_test::TextoDoPdf(arquivo);
  // Each text is looked for after the end of the previous one, so "23,47" listed twice must be
  // printed twice, once as the total and once as the payment. The first item's description wraps
  // on the paper and is therefore listed as two pieces.
  EXPECT_TRUE(NaOrdem(
      texto, {"CNPJ: 11.222.333/0001-81 MERCADO EXEMPLO LTDA", "RUA DAS FLORES, 100",
              "DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA", "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO",
              "SEM VALOR FISCAL", "#", "Cód", "Descrição", "Qtd", "Vl Total",
              // In homologation the first item is what its document says.
              "001 3003 NOTA FISCAL EMITIDA EM AMBIENTE DE", "HOMOLOGACAO - SEM VALOR FISCAL", "UN X 4,99", "14,97",
              "002 4004 REFRIGERANTE 2L", "8,50", "QTD. TOTAL DE ITENS", "002", "VALOR TOTAL R$", "23,47",
              "FORMA DE PAGAMENTO", "Valor Pago", "Dinheiro", "23,47", "Consulte pela Chave de Acesso em",
              "https://consulta.teste.sp/v2", Agrupada(chave), "CONSUMIDOR CPF: 111.444.777-35", "NFC-e nº 000001234",
              "Protocolo de Autorização:", "135260000123456", "Data de Autorização 10/03/2026",
              "Tributos Totais Incidentes(Lei Federal 12.741/12): R$ 4,05", "PDV Loja Teste"}));
  EXPECT_EQ(texto.find("VALOR A PAGAR"), std::string::npos);
  const nfe_test::TamanhoDaPagina pagina = nfe_test::PaginaDoPdf(arquivo);
  // The 80 mm roll in points: 80 / 25.4 * 72 = 226.77. Half a point of tolerance absorbs the
  // rounding in the page size and in what pdfinfo prints.
  EXPECT_NEAR(pagina.largura, 80 / 25.4 * 72, 0.5);
  EXPECT_GT(pagina.altura, pagina.largura) << "one page as long as the receipt";
  // 300 mm are about 850 points, a ceiling that a page padded with a long blank tail would exceed.
  EXPECT_LT(pagina.altura, 300 / 25.4 * 72);
  // The code is decoded from the rendered page rather than looked up in the PDF, so this fails if
  // the picture is missing, clipped or too small to read, as well as when it holds another text.
  EXPECT_EQ(nfe_test::QRCodeDoPdf(arquivo), nota.NFe.infNFeSupl.qrCode);
  // Self-contained, with no face more than the receipt needs: the producer line's italics
  // are the bold face slanted.
  EXPECT_EQ(
      nfe_test::FontesDoPdf(arquivo),
      (std::vector<std::string>{"LiberationMono embutida", "LiberationSans embutida", "LiberationSans-Bold embutida"}));
}

// A description cannot reorder its line: a right-to-left override is not printed. A
// receipt longer than 14,400 points (what many viewers accept for a page) goes on in pages
// that long, every item printed, the last page only as long as what is left of it.
TEST_F(DanfcePdfTest, ADescriptionCannotReorderItsLineAndALongReceiptIsCutIntoPages) {
  // Enough items to pass the 14,400 point limit, so the receipt needs more than one page.
  constexpr int kItens = 1500;
  NotaFiscal& nota = NovaNFCeLonga(kItens);
  // The last item: the first one carries the homologation text in place of its description.
  nota.NFe.Det[kItens - 1].Prod.xProd = "LEITE \xE2\x80\xAEINTEGRAL 1L";
  danfce.ImprimirDANFEPDF(nullptr);
  const std::string arquivo = pasta.File("pdf/" + nota.NumID() + "-nfe.pdf");
  const std::string texto = nfe_test::TextoDoPdf(arquivo);
  // The bytes E2 80 AE in the description are U+202E in UTF-8. Once that character is dropped, the
  // two words stand apart by the one blank that preceded it. On failure the end of the text is
  // shown, where the last item is.
  EXPECT_NE(texto.find("4004 LEITE INTEGRAL 1L"), std::string::npos) << texto.substr(texto.size() - 2000);
  // 1498 of the 1500 items: the first prints the homologation text and the last was renamed above.
  // One line lost or repeated at a page break changes the count.
  EXPECT_EQ(Vezes(texto, "4004 REFRIGERANTE 2L"), kItens - 2);
  const nfe_test::TamanhoDaPagina pagina = nfe_test::PaginaDoPdf(arquivo);
  EXPECT_GT(pagina.paginas, 1);
  EXPECT_LE(pagina.altura, 14400.5);
  const std::vector<nfe_test::AlturaDaPagina> alturas = nfe_test::AlturasDasPaginas(arquivo);
  // Two tools must agree on the number of pages. This is fatal because `alturas.back()` below
  // needs at least one page.
  ASSERT_EQ(alturas.size(), static_cast<std::size_t>(pagina.paginas));
  // Written as `i + 1 < size()` to leave out the last page, which is shorter, without subtracting
  // from an unsigned size.
  for (std::size_t i = 0; i + 1 < alturas.size(); ++i) EXPECT_NEAR(alturas[i].pagina, 14400, 0.5) << "page " << i + 1;
  // Below the last line, the bottom margin (8 mm) and no more than 5 mm besides.
  EXPECT_LT(alturas.back().pagina - alturas.back().texto, 13 / 25.4 * 72)
      << "a last page " << alturas.back().pagina << " pt long, its text ending at " << alturas.back().texto;
}

TEST_F(DanfcePdfTest, ContingencyReceiptWithTheQrCodeBelow) {
  // Must come before `NovaNFCe`, which copies this setting into the document and signs it.
  componente->Configuracoes().Geral().FormaEmissao = pcn::TpcnTipoEmissao::teOffLine;
  NotaFiscal& nota = NovaNFCe(false);
  danfce.ImprimeQRCodeLateral = false;
  danfce.ViaConsumidor = true;
  std::string pdf;
  // This overload fills a string instead of writing a file, and here the document is passed
  // explicitly rather than taken from the component's list.
  danfce.ImprimirDANFEPDF(pdf, &nota.NFe);
  ASSERT_TRUE(pdf.starts_with("%PDF"));
  EXPECT_EQ(danfce.ArquivoPDF(), "") << "a stream names no file";
  // The external readers take a path, so the bytes are saved first.
  util::WriteFileAtomic(pasta.File("contingencia.pdf"), pdf);

  const std::string texto = nfe_test::TextoDoPdf(pasta.File("contingencia.pdf"));
  // The contingency notice is listed twice because it is printed near the top and again after the
  // consumer's data. The "Via Consumidor" mark wraps, so its two words are separate entries.
  EXPECT_TRUE(NaOrdem(texto, {"DOCUMENTO AUXILIAR", "EMITIDA EM CONTINGÊNCIA", "Pendente de Autorização",
                              "001 3003 NOTA FISCAL EMITIDA EM", "FORMA DE PAGAMENTO",
                              "Consulte pela Chave de Acesso em", Agrupada(nota.NumID()),
                              "CONSUMIDOR CPF: 111.444.777-35", "NFC-e nº 000001234 Série 001 10/03/2026 14:30:15 Via",
                              "Consumidor", "EMITIDA EM CONTINGÊNCIA", "Pendente de Autorização"}));
  // The sale was built without a protocol, so no protocol label may appear.
  EXPECT_EQ(texto.find("Protocolo de Autorização"), std::string::npos);
  EXPECT_EQ(nfe_test::QRCodeDoPdf(pasta.File("contingencia.pdf")), nota.NFe.infNFeSupl.qrCode);
}

TEST_F(DanfcePdfTest, CancellationReceipt) {
  NotaFiscal& nota = NovaNFCe(true);
  // Takes the first document of the list, like the sale receipt, but the file name gains
  // "-cancelado", so it does not overwrite the receipt of the same sale.
  danfce.ImprimirEVENTOPDF(nullptr);
  const std::string arquivo = pasta.File("pdf/" + nota.NumID() + "-cancelado-nfe.pdf");
  EXPECT_EQ(danfce.ArquivoPDF(), arquivo);
  const std::string texto = nfe_test::TextoDoPdf(arquivo);
  // This layout prints the issuer's CNPJ without punctuation, unlike the sale receipt, while the
  // buyer's CPF keeps its dots and dash.
  EXPECT_TRUE(NaOrdem(texto, {"MERCADO EXEMPLO LTDA", "CNPJ:11222333000181", "DANFE NFC-e - Documento Auxiliar",
                              "da Nota Fiscal Eletrônica para Consumidor Final", "DOCUMENTO CANCELADO", "CONSUMIDOR",
                              "CONSUMIDOR CPF: 111.444.777-35", "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL",
                              "Número 000001234 - Série 001", "Consulte pela Chave de Acesso em", "CHAVE DE ACESSO",
                              Agrupada(nota.NumID()), "Consulta via leitor de QR Code",
                              "Protocolo de Autorização: 135260000123456", "PDV Loja Teste"}));
  EXPECT_EQ(texto.find("001 3003"), std::string::npos) << "no items";
  EXPECT_EQ(nfe_test::QRCodeDoPdf(arquivo), nota.NFe.infNFeSupl.qrCode);
}

TEST_F(DanfcePdfTest, NamesOfThePdfAndThePaperWidth) {
  NotaFiscal& nota = NovaNFCe(true);
  // The given extension is replaced, not kept or added to: "cupom.txt" gives "cupom.pdf". The name
  // takes the place of the access key.
  danfce.SetNomeDocumento("cupom.txt");
  danfce.ImprimirDANFEResumidoPDF(&nota.NFe);
  EXPECT_EQ(danfce.ArquivoPDF(), pasta.File("pdf/cupom.pdf"));
  const std::string texto = nfe_test::TextoDoPdf(danfce.ArquivoPDF());
  EXPECT_EQ(texto.find("REFRIGERANTE"), std::string::npos) << "summarised";
  // The item count is still printed although the item lines are left out.
  EXPECT_NE(texto.find("QTD. TOTAL DE ITENS"), std::string::npos);

  struct Case {
    int larguraBobina;
    int milimetros;
  };
  // The width in pixels is turned into whole millimetres before it becomes the page width: 280 px
  // give 74 mm, or 209.8 points, and 576 px give 152 mm, or 430.9 points.
  for (const Case& c : {Case{280, 74}, Case{576, 152}}) {
    SCOPED_TRACE(c.larguraBobina);
    danfce.LarguraBobina = c.larguraBobina;
    std::string pdf;
    danfce.ImprimirDANFEPDF(pdf, nullptr);
    // Each width has its own file, so a case cannot measure the page left by the other one.
    const std::string arquivo = pasta.File("largura-" + std::to_string(c.larguraBobina) + ".pdf");
    util::WriteFileAtomic(arquivo, pdf);
    EXPECT_NEAR(nfe_test::PaginaDoPdf(arquivo).largura, c.milimetros / 25.4 * 72, 0.5);
  }

  // Not on a continuous form: pages of A4's length.
  danfce.FormularioContinuo = false;
  // Puts back the 80 mm roll after the loop, which ends on 576. A4's 297 mm are 841.9 points, and
  // they replace the length fitted to the content.
  danfce.LarguraBobina = 302;
  danfce.ImprimirDANFEPDF(nullptr);
  EXPECT_NEAR(nfe_test::PaginaDoPdf(danfce.ArquivoPDF()).altura, 297 / 25.4 * 72, 0.5);
}

TEST_F(DanfcePdfTest, QrCodeIsBuiltByTheComponentWhenTheDocumentLacksIt) {
  NotaFiscal& nota = NovaNFCe(true);
  // A copy loses the whole supplement, QR code and consult address, while the component's own
  // document keeps them for comparison. The component stays attached, so it can rebuild them from
  // the rest of the copy.
  pcn::TNFe semQRCode = nota.NFe;
  semQRCode.infNFeSupl = pcn::TinfNFeSupl();
  danfce.ImprimirDANFEPDF(&semQRCode);
  EXPECT_EQ(nfe_test::QRCodeDoPdf(danfce.ArquivoPDF()), nota.NFe.infNFeSupl.qrCode);
  EXPECT_NE(nfe_test::TextoDoPdf(danfce.ArquivoPDF()).find(nota.NFe.infNFeSupl.urlChave), std::string::npos);
}

TEST_F(DanfcePdfTest, DocumentsThatCannotPrintAreRefusedWithoutWritingAnything) {
  struct Case {
    const char* name;
    std::function<void(TZOViNFeDANFCeFortes&, TZOViNFe&)> preparar;
    std::function<void(TZOViNFeDANFCeFortes&)> imprimir;
    std::string erro;
  };
  // With a null document, the lookup of the component and of its first document is part of what
  // these cases exercise.
  const auto primeiro = [](TZOViNFeDANFCeFortes& d) { d.ImprimirDANFEPDF(nullptr); };
  // Returns a preparation step. The status is captured by value because the inner function runs
  // long after this call has ended.
  const auto denegada = [this](int cStat) {
    return [this, cStat](TZOViNFeDANFCeFortes&, TZOViNFe&) { NovaNFCe(true).NFe.procNFe.cStat = cStat; };
  };
  const std::vector<Case> cases = {
      {"no document and no component", [](auto& d, auto&) { d.SetZOViNFe(nullptr); }, primeiro,
       "Componente ZOViNFe não atribuído"},
      {"a component without documents", [](auto&, auto&) {}, primeiro,
       "Nenhum documento carregado no componente ZOViNFe"},
      {"denied 110", denegada(110), primeiro, "NFC-e denegada pela SEFAZ (cStat 110): o DANFCe não pode ser impresso"},
      {"denied 301", denegada(301), primeiro, "NFC-e denegada pela SEFAZ (cStat 301): o DANFCe não pode ser impresso"},
      {"denied 302 as a cancellation", denegada(302), [](auto& d) { d.ImprimirEVENTOPDF(nullptr); },
       "NFC-e denegada pela SEFAZ (cStat 302): o DANFCe não pode ser impresso"},
      {"denied 303", denegada(303), primeiro, "NFC-e denegada pela SEFAZ (cStat 303): o DANFCe não pode ser impresso"},
      {"no QR code and no component to build it", [](auto& d, auto&) { d.SetZOViNFe(nullptr); },
       [](auto& d) {
         // A document that belongs to no component, authorised but without its QR code: printing
         // gets past the choice of a document and stops where the code has to be built.
         pcn::TNFe nfe = nfe_test::NFCeAutorizadaDeTeste();
         nfe.infNFeSupl.qrCode.clear();
         d.ImprimirDANFEPDF(&nfe);
       },
       "Componente ZOViNFe não atribuído"},
      {"a PDF folder that cannot be created",
       [this](auto& d, auto&) {
         NovaNFCe(true);
         // An ordinary file stands where a parent folder is needed, so creating the folder fails
         // whatever permissions the test runs with.
         util::WriteFileAtomic(pasta.File("arquivo"), "x");
         d.SetPathPDF(pasta.File("arquivo/pdf"));
       },
       primeiro, "Erro ao gerar PDF. Diretório: " + pasta.File("arquivo/pdf/") + " não pode ser criado"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The three resets undo what earlier cases did: documents added, the component detached, the
    // PDF folder changed. Without them a case would depend on its position in the table.
    componente->NotasFiscais().Clear();
    danfce.SetZOViNFe(componente.get());
    danfce.SetPathPDF(pasta.File("pdf"));
    // Runs outside `Erro`, so an exception raised while preparing is not mistaken for the refusal
    // under test.
    c.preparar(danfce, *componente);
    EXPECT_EQ(Erro([&] { c.imprimir(danfce); }), c.erro);
    // A refused print must leave no file name behind, and the folder check below shows that the
    // refusal came before the folder was made.
    EXPECT_EQ(danfce.ArquivoPDF(), "");
    EXPECT_FALSE(util::DirectoryExists(pasta.File("pdf")));
  }
}

// The spooler's queues: two raw ones, and a roll printer's whose driver applies a job's paper
// size to every page of the job and makes the job's copies, on a queue of its own that makes
// two copies of a job that names no copy count.
class DanfceImpressaoTest : public DanfcePdfTest {
 protected:
  // The listeners stand before the spooler because its queue addresses need their ports. They are
  // also destroyed after it, so the spooler does not outlive the sockets its queues point to.
  testsupport::TcpListener impressora;
  testsupport::TcpListener balcao;
  testsupport::TcpListener rolo;
  testsupport::TcpListener roloDuasVias;
  testsupport::CupsServer spooler{
      {{"Recibo", "socket://127.0.0.1:" + std::to_string(impressora.Port()), true, true},
       {"Balcao", "socket://127.0.0.1:" + std::to_string(balcao.Port())},
       {"Rolo", "socket://127.0.0.1:" + std::to_string(rolo.Port()), true, false, true},
       {"RoloDuasVias", "socket://127.0.0.1:" + std::to_string(roloDuasVias.Port()), true, false, true, 2}}};
};

TEST_F(DanfceImpressaoTest, PrinterAndCopiesComeFromTheSettings) {
  struct Case {
    const char* name;
    const char* impressora;
    int copias;
    const char* escolhida;
    int copiasNaImpressora;
  };
  // With zero copies even the printer name is ignored: "Balcao" is asked for and "Recibo", the
  // current printer, stays. An empty name still lets the copy count through.
  const Case cases[] = {
      {"another printer and copies", "Balcao", 2, "Balcao", 2},
      {"no copies leaves the printer alone", "Balcao", 0, "Recibo", 1},
      {"no name keeps the current printer", "", 3, "Recibo", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new printer for each case, so the name and copies chosen by one do not carry over to the
    // next.
    QPrinter printer;
    danfce.Impressora = c.impressora;
    danfce.SetNumCopias(c.copias);
    TDFeReportFortes::AjustarReport(printer, danfce);
    EXPECT_EQ(printer.printerName().toStdString(), c.escolhida);
    EXPECT_EQ(printer.copyCount(), c.copiasNaImpressora);
  }
}

TEST_F(DanfceImpressaoTest, ReceiptIsPrintedThroughTheSpooler) {
  NotaFiscal& nota = NovaNFCe(true);
  danfce.Impressora = "Recibo";
  bool dialogo = false;
  // The assignment is also the returned value: the callback records that it ran and accepts the
  // dialog.
  danfce.OnPrintDialog = [&](QPrinter&) { return dialogo = true; };
  // Printing starts from the component's list here, not from `danfce`, so the link between the two
  // is tested as well.
  componente->NotasFiscais().Imprimir();
  EXPECT_FALSE(dialogo) << "a named printer prints without the dialog";

  // The job is read after its connection has closed, because until then only part of the PDF may
  // have arrived.
  ASSERT_TRUE(impressora.WaitForClosedConnections(1, kEsperaImpressaoMs));
  ASSERT_TRUE(spooler.WaitForCompletedJobs("Recibo", 1, kEsperaImpressaoMs));
  EXPECT_EQ(spooler.Jobs("Recibo").at(0).title, nota.NumID() + "-nfe.xml");
  const std::string recebido = impressora.Received();
  // "Recibo" passes the job on unchanged, so the listener gets the PDF itself. A failure shows 40
  // bytes rather than the whole binary.
  ASSERT_TRUE(recebido.starts_with("%PDF")) << recebido.substr(0, 40);
  util::WriteFileAtomic(pasta.File("impresso.pdf"), recebido);
  EXPECT_TRUE(NaOrdem(nfe_test::TextoDoPdf(pasta.File("impresso.pdf")),
                      {"DOCUMENTO AUXILIAR", "REFRIGERANTE 2L", "Protocolo de Autorização:", "135260000123456"}));
  EXPECT_NEAR(nfe_test::PaginaDoPdf(pasta.File("impresso.pdf")).largura, 80 / 25.4 * 72, 0.5);
}

// A receipt longer than the longest page through the roll printer's driver: one job per page
// length, every item on the paper, the first page the longest and the last as long as what is
// left; on the queue of two copies, the whole receipt and then the whole receipt again.
TEST_F(DanfceImpressaoTest, ALongReceiptReachesThePaperWholeThroughAPrinterDriver) {
  constexpr int kItens = 1000;
  NotaFiscal& nota = NovaNFCeLonga(kItens);
  // The listener is held by reference because it belongs to the fixture; the table only pairs it
  // with its queue and the number of copies expected.
  const struct {
    const char* fila;
    testsupport::TcpListener& impressora;
    int vias;
  } cases[] = {{"Rolo", rolo, 1}, {"RoloDuasVias", roloDuasVias, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fila);
    danfce.Impressora = c.fila;
    danfce.ImprimirDANFE(&nota.NFe);
    // Each queue is used once in this test, so its job count is that of this print alone: 2 for
    // "Rolo" and 4 for "RoloDuasVias". The waits below use the number found, so a wrong count
    // fails its own check instead of showing up as a timeout.
    const std::size_t trabalhosNaFila = spooler.Jobs(c.fila).size();
    EXPECT_EQ(trabalhosNaFila, 2u * c.vias) << "a job per page length for each copy";
    ASSERT_TRUE(spooler.WaitForCompletedJobs(c.fila, trabalhosNaFila, kEsperaImpressaoMs));
    ASSERT_TRUE(c.impressora.WaitForClosedConnections(trabalhosNaFila, kEsperaImpressaoMs));
    std::string texto;
    std::vector<nfe_test::AlturaDaPagina> paginas;
    // One entry for each connection, which means one for each job, and each is a complete PDF to
    // be read by itself. Their texts and pages are then joined in that order.
    const std::vector<std::string> trabalhos = c.impressora.Connections();
    for (std::size_t i = 0; i < trabalhos.size(); ++i) {
      const std::string arquivo = pasta.File(std::string(c.fila) + "-" + std::to_string(i + 1) + ".pdf");
      util::WriteFileAtomic(arquivo, trabalhos[i]);
      texto += nfe_test::TextoDoPdf(arquivo);
      for (const nfe_test::AlturaDaPagina& pagina : nfe_test::AlturasDasPaginas(arquivo)) paginas.push_back(pagina);
    }
    // In homologation the first item prints the homologation text.
    EXPECT_EQ(Vezes(texto, "4004 REFRIGERANTE 2L"), (kItens - 1) * c.vias);
    EXPECT_TRUE(NaOrdem(texto, {"QTD. TOTAL DE ITENS", "1000", "Protocolo de Autorização:", "PDV Loja Teste"}));
    // Fatal because the loop reads the pages in pairs, at `primeira` and `primeira + 1`.
    ASSERT_EQ(paginas.size(), 2u * c.vias);
    // Pairs of pages check the order of the copies. Two whole receipts give long, short, long,
    // short; copies made page by page would put a second long page at index 1 and fail.
    for (std::size_t primeira = 0; primeira < paginas.size(); primeira += 2) {
      EXPECT_NEAR(paginas[primeira].pagina, 14400, 1) << "page " << primeira + 1;
      EXPECT_LT(paginas[primeira + 1].pagina, 14400) << "page " << primeira + 2;
      EXPECT_LT(paginas[primeira + 1].pagina - paginas[primeira + 1].texto, 13 / 25.4 * 72)
          << "the last page as long as what is left";
    }
  }
}

TEST_F(DanfceImpressaoTest, DialogAndPreviewAreTheCheckoutsCallbacks) {
  NotaFiscal& nota = NovaNFCe(true);
  danfce.Impressora.clear();
  int dialogos = 0;
  // Returning false stands for the user cancelling, after which no job may reach the queue.
  danfce.OnPrintDialog = [&](QPrinter&) {
    ++dialogos;
    return false;
  };
  danfce.ImprimirDANFE(&nota.NFe);
  EXPECT_EQ(dialogos, 1) << "no printer name and no preview: the dialog";
  EXPECT_TRUE(spooler.Jobs("Recibo").empty()) << "cancelled in the dialog";

  danfce.MostraPreview = true;
  std::string titulo;
  // The preview receives the printer and a function that paints the receipt on it. The output is
  // sent to a PDF file before painting, so the pages can be read back and nothing goes to the
  // spooler.
  danfce.OnPreview = [&](QPrinter& printer, const std::function<void(QPrinter&)>& pintar) {
    titulo = printer.docName().toStdString();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pasta.File("previa.pdf")));
    pintar(printer);
  };
  danfce.ImprimirDANFECancelado(&nota.NFe);
  // Still the one dialog from the first print: with the preview on, an empty printer name no
  // longer opens it.
  EXPECT_EQ(dialogos, 1) << "the preview has its own print button";
  EXPECT_EQ(titulo, nota.NumID() + "-cancelado-nfe.xml");
  EXPECT_NE(nfe_test::TextoDoPdf(pasta.File("previa.pdf")).find("DOCUMENTO CANCELADO"), std::string::npos);
  EXPECT_TRUE(spooler.Jobs("Recibo").empty());

  // The preview is turned off so that the unknown printer name is reached. It raises an error
  // instead of falling back to the current printer.
  danfce.MostraPreview = false;
  danfce.Impressora = "Cozinha";
  EXPECT_EQ(Erro([&] { danfce.ImprimirDANFE(&nota.NFe); }), "Impressora não encontrada: Cozinha");
}

}  // namespace
