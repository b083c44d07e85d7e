// The layout utilities of the reports: spreading, font shrinking, description filling,
// logo loading and placement, paper width, and the band stacker's text breaking.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>

#include "imaging/bmp_file.h"
#include "nfe/danfce/danfce_fortes.h"
#include "nfe/danfce/danfce_report.h"
#include "nfe/danfce/dfe_report_fortes.h"
#include "nfe/danfce/qt_text_measure.h"
#include "nfe/danfce/tests/danfce_test_support.h"
#include "nfe/nfe_exception.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace {

using nfe_test::MedidaFixa;

TEST(DfeReportFortesTest, SpreadingTurnsSeparatorsIntoTheBlanksThatFitTheWidth) {
  struct Case {
    const char* texto;
    double largura;
    double larguraDoCaractere;
    const char* esperado;
  };
  // The result stays strictly narrower than the width: at 10 px a character, 60 px allow five
  // characters, so "A|B" gets three blanks. "Cód|Un" in 100 px gets four, for nine characters;
  // counting bytes would give one fewer. At 20 px "A B" is already too wide and is returned as it
  // is.
  const Case cases[] = {
      {"A|B", 60, 10, "A   B"},          // five characters; six would reach the width
      {"A|B|C", 70, 10, "A B  C"},       // the remaining blank goes to the last separator
      {"AB", 50, 10, "AB  "},            // no separator: blanks at the end
      {" A|B ", 20, 10, "A B"},          // trimmed, and never shorter than the text
      {"Cód|Un", 100, 10, "Cód    Un"},  // characters, not bytes
      {"A|B", 60, 0, "A B"},             // a measure of nothing cannot hold the loop
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(
        TDFeReportFortes::EspacejarTextoGrafico(c.texto, c.largura, nfe::Arial(7), MedidaFixa(c.larguraDoCaractere)),
        c.esperado);
  }
}

// Each character as wide as the font's points.
class MedidaPorPontos : public nfe::TextMeasure {
 public:
  // Counts bytes, which is enough for the plain ASCII text measured with it.
  double Width(std::string_view text, const nfe::ReportFont& font) const override {
    return static_cast<double>(text.size() * font.points);
  }
  double LineHeight(const nfe::ReportFont&) const override { return 12; }
};

TEST(DfeReportFortesTest, FontShrinksOnePointAtATimeDownToItsMinimum) {
  struct Case {
    const char* name;
    double largura;
    int minimo;
    int pontos;
  };
  // A text exactly as wide as the box fits, so 50 px keep 10 points. For 40 px the size drops to
  // 8, as 5 x 8 = 40. For 30 px it would need 6 but stops at 7, and for 3 px it ends at 1 although
  // the text is still 5 px wide.
  const Case cases[] = {
      {"fits at its size", 50, 5, 10},  // "ABCDE" at 10 pt is 50 px
      {"shrinks until it fits", 40, 5, 8},
      {"stops at the minimum", 30, 7, 7},
      {"a minimum of 0 behaves as 1", 3, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The font is changed in place, so each case starts from a new one of 10 points.
    nfe::ReportFont fonte = nfe::Arial(10);
    TDFeReportFortes::DiminuirFonteSeNecessario(fonte, "ABCDE", c.largura, c.minimo, MedidaPorPontos());
    EXPECT_EQ(fonte.points, c.pontos);
  }
}

TEST(DfeReportFortesTest, DescriptionIsCutOrPaddedSoTheLineReachesFortyPixelsShortOfTheWidth) {
  struct Case {
    const char* name;
    const char* descricao;
    double largura;
    double larguraDoCaractere;
    std::string esperado;
  };
  // A memo of 200 px leaves 160 for the line, 16 characters of 10 px: "001 " takes 4, " 2" takes
  // 2, and the description gets 10, so "ARROZ" is followed by five blanks.
  const std::string arrozEmDez = "001 ARROZ" + std::string(5, ' ') + " 2";
  // The same ten characters turn the long description into "ARROZ TIPO". At 100 px only 60 are
  // left, which the fixed parts fill by themselves, yet ten characters of the description are kept
  // and the line runs over.
  const Case cases[] = {
      {"short description padded", "ARROZ", 200, 10, arrozEmDez},
      {"long description cut", "ARROZ TIPO 1 5KG PACOTE", 200, 10, "001 ARROZ TIPO 2"},
      {"never fewer than ten characters", "ARROZ TIPO 1 5KG", 100, 10, "001 ARROZ TIPO 2"},
      {"a memo of 40 px prints nothing", "ARROZ", 40, 10, ""},
      // Blanks that add no width end the padding at once.
      {"a measure of nothing cannot hold the loop", "ARROZ", 200, 0, "001 ARROZ" + std::string(6, ' ') + " 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TZOViNFeDANFCeFortesFr::PreencherDescricaoProduto("001 [DesProd] 2", c.descricao, c.largura,
                                                                nfe::Arial(7), MedidaFixa(c.larguraDoCaractere)),
              c.esperado);
  }
}

TEST(DfeReportFortesTest, LogoLoadsFromAFileOrBitmapBytesAndNeverRaises) {
  testsupport::TempDir pasta;
  // The picture and the bitmap have different widths, 30 and 12, so the width alone tells which
  // source was loaded.
  QImage png(30, 20, QImage::Format_RGB32);
  png.fill(Qt::red);
  ASSERT_TRUE(png.save(QString::fromStdString(pasta.File("logo.png"))));
  imaging::Bitmap bitmap(12, 8, imaging::PixelFormat::kRgb24);
  bitmap.SetPixel(0, 0, imaging::kBlack);
  util::WriteFileAtomic(pasta.File("nao-e-imagem.png"), "texto");

  struct Case {
    const char* name;
    std::string logo;
    bool carregado;
    int largura;
  };
  // The same argument holds either a path or the bytes of a bitmap. The truncated case keeps 40
  // bytes, which end inside the 54 bytes of headers a BMP file usually has, before any pixel.
  const Case cases[] = {
      {"picture file", pasta.File("logo.png"), true, 30},
      {"bitmap bytes", imaging::WriteBmp(bitmap), true, 12},
      {"garbage", "isto não é um bitmap", false, 0},
      {"truncated bitmap", imaging::WriteBmp(bitmap).substr(0, 40), false, 0},
      {"file that is no picture", pasta.File("nao-e-imagem.png"), false, 0},
      {"blank", "  ", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts as a 5 x 5 picture so that a failed load is seen to clear it: the width must become
    // 0, not stay at 5.
    QImage imagem(5, 5, QImage::Format_RGB32);
    EXPECT_EQ(TDFeReportFortes::CarregarLogo(imagem, c.logo), c.carregado);
    EXPECT_EQ(imagem.width(), c.largura);
  }
}

TEST(DfeReportFortesTest, LogoPlacementFollowsItsSettings) {
  struct Case {
    const char* name;
    TExpandeLogoMarcaConfig config;
    nfe::ImageFit ajuste;
    double esquerda, topo, largura, altura;
  };
  // The order of the settings shows in the second case: 40 is the height, 5 the left edge, 6 the
  // top and 70 the width. In the last case the zeros do not collapse the box, which keeps its own
  // position and size while the fit changes.
  const Case cases[] = {
      {"defaults stretch in place", {}, nfe::ImageFit::kStretch, 1, 2, 3, 4},
      {"scaled in its own box", {40, 5, 6, 70, true, false}, nfe::ImageFit::kProportional, 5, 6, 70, 40},
      {"own size", {0, 0, 0, 0, false, false}, nfe::ImageFit::kNatural, 1, 2, 3, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nfe::ReportItem imagem;
    imagem.rect = {1, 2, 3, 4};
    TDFeReportFortes::AjustarLogo(imagem, c.config);
    EXPECT_EQ(imagem.fit, c.ajuste);
    EXPECT_EQ(imagem.rect.x, c.esquerda);
    EXPECT_EQ(imagem.rect.y, c.topo);
    EXPECT_EQ(imagem.rect.width, c.largura);
    EXPECT_EQ(imagem.rect.height, c.altura);
  }
}

TEST(DfeReportFortesTest, PdfFileNamesAreCheckedAndTheirFolderCreated) {
  testsupport::TempDir pasta;
  // Gives the message of a refused name. The fallback text differs from both messages expected
  // here.
  const auto erro = [](const std::string& arquivo) {
    return testsupport::ThrownMessage<EZOViNFeException>([&] { TDFeReportFortes::AjustarFiltroPDF(arquivo); },
                                                         "(nenhum erro)");
  };
  EXPECT_EQ(erro("  "), "Erro ao gerar PDF. Arquivo não informado");
  // A file in the place of a parent folder makes the creation fail whatever the permissions.
  util::WriteFileAtomic(pasta.File("arquivo"), "x");
  EXPECT_EQ(erro(pasta.File("arquivo/sub/danfe.pdf")),
            "Erro ao gerar PDF. Diretório: " + pasta.File("arquivo/sub/") + " não pode ser criado");
  // The blanks around the name are trimmed before use, and the missing folder is made by this
  // call, before any PDF is written. A bare name, as in the last check, is placed in the folder of
  // the executable.
  EXPECT_EQ(TDFeReportFortes::AjustarFiltroPDF(" " + pasta.File("novo/danfe.pdf") + " "), pasta.File("novo/danfe.pdf"));
  EXPECT_TRUE(util::DirectoryExists(pasta.File("novo")));
  EXPECT_EQ(TDFeReportFortes::AjustarFiltroPDF("danfe.pdf"), util::ExecutableFolder() + "danfe.pdf");
}

TEST(DanfceFortesTest, PaperWidthIsTheRollWidthInWholeMillimetres) {
  // The figures agree with 96 pixels to the inch, rounded to the nearest millimetre: 302 / 96 *
  // 25.4 = 79.90 gives 80, where cutting the decimals would give 79, and 576 gives 152.4 and so
  // 152.
  for (const auto& [pixels, milimetros] : {std::pair{302, 80}, {280, 74}, {576, 152}, {0, 0}}) {
    SCOPED_TRACE(pixels);
    EXPECT_EQ(TZOViNFeDANFCeFortes::LarguraPapelMM(pixels), milimetros);
  }
}

TEST(BandBuilderTest, TextsBreakAtBlanksAndKeepEveryCharacter) {
  struct Case {
    const char* name;
    const char* texto;
    bool quebra;
    std::vector<std::string> linhas;
  };
  // The box is 80 px wide and a character 10, so a line holds eight. "ABC DEF GH" breaks after
  // seven, and the blank at the break is dropped. A line break at the very end of the text opens
  // no empty line, and "\r\n" counts as one break.
  const Case cases[] = {
      {"fits", "ABC DE", true, {"ABC DE"}},
      {"breaks at the last blank that fits", "ABC DEF GH", true, {"ABC DEF", "GH"}},
      {"a word wider than the box breaks between characters", "ABCDEFGHIJKL", true, {"ABCDEFGH", "IJKL"}},
      {"line breaks of every kind", "A\r\nB\rC\nD\r\n", true, {"A", "B", "C", "D"}},
      {"accents count as one character", "ÁÉÍÓÚÇÃÕÂ", true, {"ÁÉÍÓÚÇÃÕ", "Â"}},
      {"a label keeps its line", "ABCDEFGHIJKL", false, {"ABCDEFGHIJKL"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MedidaFixa medida(10);
    nfe::BandBuilder banda("banda", medida, 5, 80);
    // With `quebra` false the text stays on one line even when it is wider than the box. The
    // height follows the lines, 12 px for each.
    const nfe::ReportItem& item = banda.PlaceText({"memo", c.texto, nfe::Arial(7)}, 5, 80, c.quebra);
    EXPECT_EQ(item.lines, c.linhas);
    EXPECT_EQ(item.rect.height, 12.0 * static_cast<double>(c.linhas.size()));
  }
  const MedidaFixa medida(10);
  nfe::BandBuilder banda("banda", medida, 0, 100);
  // "1.234,56" needs 80 px, more than its column has, so its left edge moves to 20 while its right
  // edge stays at the band's 100.
  banda.Columns({"titulo", "Troco", nfe::Arial(7)}, {"valor", "1.234,56", nfe::Arial(7), nfe::Align::kRight}, 44);
  const nfe::ReportBand pronta = banda.Finish();
  // Fatal because the result is dereferenced in the checks below.
  ASSERT_NE(pronta.Find("valor"), nullptr);
  // A value wider than its column grows to the left, so nothing is cut.
  EXPECT_EQ(pronta.Find("valor")->rect.x + pronta.Find("valor")->rect.width, 100);
  EXPECT_EQ(pronta.Find("valor")->rect.width, 80);
  EXPECT_EQ(pronta.height, 12);
}

TEST(ReportLayoutTest, BandsThatDoNotFitBelowOthersOpenANewPage) {
  nfe::ReportLayout layout;
  layout.marginTop = 10;
  layout.marginBottom = 10;
  for (const double altura : {100.0, 100.0, 100.0, 300.0}) layout.bands.push_back({"banda", altura, {}});
  // The bands add up to 600 px, and the two margins of 10 make it 620.
  EXPECT_EQ(layout.Height(), 620);
  // Reduces the pages to the tops of their bands, which count from below the top margin and start
  // again at 0 on each page. At 250 px two bands of 100 fill 200 of the 230 available, the third
  // opens a page, and the one of 300 does not fit under it. That last page is 300 + 20 = 320 px
  // long, over the 250 asked for.
  const auto topos = [&](double alturaDaPagina) {
    std::vector<std::vector<double>> paginas;
    for (const auto& pagina : layout.Pages(alturaDaPagina)) {
      paginas.emplace_back();
      for (const nfe::PlacedBand& banda : pagina) paginas.back().push_back(banda.top);
    }
    return paginas;
  };
  EXPECT_EQ(topos(0), (std::vector<std::vector<double>>{{0, 100, 200, 300}})) << "continuous";
  // 230 px between the margins: a band taller than a page gets one of its own.
  EXPECT_EQ(topos(250), (std::vector<std::vector<double>>{{0, 100}, {0}, {0}}));
  // Each page as long as the pages, the last only as long as its bands and the margins.
  EXPECT_EQ(layout.PageLengths(250), (std::vector<double>{250, 250, 320}));
  // A page length of 0 means continuous paper: one page as long as the whole layout.
  EXPECT_EQ(layout.PageLengths(0), (std::vector<double>{620}));
}

TEST(QtTextMeasureTest, ReportFontsResolveToTheInstalledMetricTwins) {
  const nfe::QtTextMeasure medida;
  // 7 points at 96 pixels to the inch are 9.33 px, and the font takes the whole number 9.
  EXPECT_EQ(nfe::ToQFont(nfe::Arial(7)).pixelSize(), 9);
  // QFontInfo reports the font that is really used, not the one requested, so this needs the
  // Liberation fonts installed on the machine.
  EXPECT_EQ(QFontInfo(nfe::ToQFont(nfe::Arial(7))).family().toStdString(), "Liberation Sans");
  EXPECT_EQ(QFontInfo(nfe::ToQFont({nfe::kFamiliaLucidaConsole, 7})).family().toStdString(), "Liberation Mono");
  const nfe::ReportFont mono{nfe::kFamiliaLucidaConsole, 7};
  // Equal widths for wide and narrow letters show a fixed pitch, which columns aligned with blanks
  // depend on. The next check shows the opposite for the proportional face.
  EXPECT_DOUBLE_EQ(medida.Width("WWWWW", mono), medida.Width("iiiii", mono));
  EXPECT_GT(medida.Width("WWWWW", nfe::Arial(7)), medida.Width("iiiii", nfe::Arial(7)));
  EXPECT_GT(medida.LineHeight(nfe::Arial(10)), medida.LineHeight(nfe::Arial(7)));
}

}  // namespace
