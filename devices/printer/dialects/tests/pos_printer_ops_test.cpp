// The printer's commands on an Epson printer on a file port: reset, feeds, cuts, the drawer,
// logos and pictures, the tag list, and the layout figures.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "devices/printer/pos_printer.h"
#include "devices/printer/tests/epson_file_printer.h"
#include "imaging/bitmap.h"
#include "imaging/bmp_file.h"
#include "testsupport/fake_timing.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace {

using namespace devices;
using devices::testing::Bytes;
using devices::testing::EpsonFilePrinter;
using devices::testing::kEpsonInicializa;

// A 16 × 2 monochrome picture with a dot at the top left and one at the bottom right.
std::string SmallBmp() {
  // Each row takes two bytes with the leftmost dot in the highest bit, so the dot at (0, 0) is 128
  // in the first byte and the dot at (15, 1) is 1 in the fourth.
  imaging::Bitmap bitmap(16, 2, imaging::PixelFormat::kMono);
  bitmap.SetPixel(0, 0, imaging::kBlack);
  bitmap.SetPixel(15, 1, imaging::kBlack);
  return imaging::WriteBmp(bitmap);
}
// Its raster: rows of two bytes.
const std::string kSmallRaster = Bytes({128, 0, 0, 1});

// Each test gets a fresh printer on a file port, and a clock on which its waits can be measured.
class PrinterCommands : public ::testing::Test, protected EpsonFilePrinter {
 protected:
  testsupport::ScopedFakeTiming timing;
};

TEST_F(PrinterCommands, EachCommandSendsItsBytesAndWaitsWhereTheMechanismMoves) {
  struct Case {
    const char* name;
    std::function<void(TZOViPosPrinter&)> action;
    std::string bytes;
    int waitMs;
  };
  // FS q gives the picture's size in units of 8 dots: 1, 0, 1, 0 is 8 × 8 dots, which needs 1 × 1
  // × 8 data bytes, here all blank.
  const std::string legacyLogoErase = Bytes({28, 113, 1, 1, 0, 1, 0}) + std::string(8, '\0');
  // The length in a GS ( L command counts what follows it: storing the small logo has 11 parameter
  // bytes and 4 raster bytes, so 15, 0, and printing it has 10 and 4, so 14, 0. The legacy store
  // goes by columns instead, 8 dots to a byte from the top: 2 × 8 columns make 16 bytes, the first
  // 128 for row 0 and the last 64 for row 1.
  const Case cases[] = {
      {"Inicializar", [](TZOViPosPrinter& p) { p.Inicializar(); }, kEpsonInicializa, 0},
      {"Zerar", [](TZOViPosPrinter& p) { p.Zerar(); }, Bytes({27, 64}) + kEpsonInicializa, 0},
      {"Reset", [](TZOViPosPrinter& p) { p.Reset(); }, Bytes({27, 64}), 0},
      {"after Reset the next text is initialised",
       [](TZOViPosPrinter& p) {
         // Reset sends ESC @ alone and marks the printer as not initialised, so the initialisation
         // comes with the next text.
         p.Reset();
         p.Imprimir("x", false);
       },
       Bytes({27, 64}) + kEpsonInicializa + "x", 0},
      {"ImprimirLinha", [](TZOViPosPrinter& p) { p.ImprimirLinha("x"); }, kEpsonInicializa + "x\n", 0},
      {"PularLinhas(0) feeds LinhasEntreCupons",
       [](TZOViPosPrinter& p) {
         // Zero lines stands for this setting; each line fed is a space and a line feed, so 5
         // gives five pairs of 32, 10.
         p.SetLinhasEntreCupons(5);
         p.PularLinhas(0);
       },
       kEpsonInicializa + Bytes({32, 10, 32, 10, 32, 10, 32, 10, 32, 10}), 0},
      {"PularLinhas(2)", [](TZOViPosPrinter& p) { p.PularLinhas(2); }, kEpsonInicializa + Bytes({32, 10, 32, 10}), 0},
      {"full cut", [](TZOViPosPrinter& p) { p.CortarPapel(false); }, kEpsonInicializa + Bytes({29, 86, 0}), 500},
      {"partial cut", [](TZOViPosPrinter& p) { p.CortarPapel(true); }, kEpsonInicializa + Bytes({29, 86, 1}), 500},
      {"drawer 1", [](TZOViPosPrinter& p) { p.AbrirGaveta(1); }, kEpsonInicializa + Bytes({27, 112, 0, 50, 200}), 500},
      {"drawer 2", [](TZOViPosPrinter& p) { p.AbrirGaveta(2); }, kEpsonInicializa + Bytes({27, 112, 1, 50, 200}), 500},
      {"drawer pulse times",
       [](TZOViPosPrinter& p) {
         // The two times go out unchanged as the last bytes of ESC p, in place of 50 and 200;
         // drawer 3 uses the same connector byte, 1, as drawer 2.
         p.ConfigGaveta().TempoON = 100;
         p.ConfigGaveta().TempoOFF = 250;
         p.AbrirGaveta(3);
       },
       kEpsonInicializa + Bytes({27, 112, 1, 100, 250}), 500},
      {"logo of the settings, double width", [](TZOViPosPrinter& p) { p.ImprimirLogo(-1, -1, 2, -1); },
       kEpsonInicializa + Bytes({29, 40, 76, 6, 0, 48, 69, 32, 32, 2, 1}), 0},
      {"legacy logo", [](TZOViPosPrinter& p) { p.ImprimirLogo('1', 0, 1, 1); },
       kEpsonInicializa + Bytes({28, 112, 1, 0}), 0},
      {"legacy logo doubled", [](TZOViPosPrinter& p) { p.ImprimirLogo('1', 0, 2, 2); },
       kEpsonInicializa + Bytes({28, 112, 1, 3}), 0},
      {"erase a stored logo", [](TZOViPosPrinter& p) { p.ApagarLogo(); },
       kEpsonInicializa + Bytes({29, 40, 76, 4, 0, 48, 66, 32, 32}), 0},
      {"erase the legacy logo by its digit", [](TZOViPosPrinter& p) { p.ApagarLogo('1', 0); },
       kEpsonInicializa + legacyLogoErase, 0},
      {"erase the legacy logo by its number", [](TZOViPosPrinter& p) { p.ApagarLogo(1, 0); },
       kEpsonInicializa + legacyLogoErase, 0},
      {"store a logo from a file's bytes", [](TZOViPosPrinter& p) { p.GravarLogoStream(SmallBmp(), 'A', 'B'); },
       kEpsonInicializa + Bytes({29, 40, 76, 15, 0, 48, 67, 48, 65, 66, 1, 16, 0, 2, 0, 49}) + kSmallRaster, 0},
      {"store the legacy logo", [](TZOViPosPrinter& p) { p.GravarLogoStream(SmallBmp(), '1', 0); },
       kEpsonInicializa + Bytes({28, 113, 1, 2, 0, 1, 0, 128}) + std::string(14, '\0') + Bytes({64}), 0},
      {"print a picture from a file's bytes", [](TZOViPosPrinter& p) { p.ImprimirImagemStream(SmallBmp()); },
       kEpsonInicializa + Bytes({29, 40, 76, 14, 0, 48, 112, 48, 1, 1, 49, 16, 0, 2, 0}) + kSmallRaster +
           Bytes({29, 40, 76, 2, 0, 48, 50}),
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One printer serves all the cases and some leave their values in the settings, so the
    // defaults must return first; otherwise ApagarLogo() would erase the '1', 0 of the legacy case
    // before it instead of 32, 32.
    printer.ConfigLogo() = {};
    printer.ConfigGaveta() = {};
    const auto before = timing->Elapsed();
    EXPECT_EQ(Sent(c.action), c.bytes);
    EXPECT_EQ((timing->Elapsed() - before).count(), c.waitMs);
  }
}

TEST_F(PrinterCommands, LogoArgumentsReplaceOnlyTheSettingsTheyGive) {
  printer.ConfigLogo().FatorY = 3;
  Sent([](TZOViPosPrinter& p) { p.ImprimirLogo(-1, -1, 2, -1); });
  // A reference to the live settings, so the checks after ApagarLogo see its new key code without
  // asking again.
  const TZOViConfigLogo& logo = printer.ConfigLogo();
  EXPECT_EQ(logo.KeyCode1, 32);
  EXPECT_EQ(logo.KeyCode2, 32);
  EXPECT_EQ(logo.FatorX, 2);
  EXPECT_EQ(logo.FatorY, 3);
  Sent([](TZOViPosPrinter& p) { p.ApagarLogo(40, -1); });
  EXPECT_EQ(logo.KeyCode1, 40);
  EXPECT_EQ(logo.KeyCode2, 32);
}

TEST_F(PrinterCommands, ResetsClearTheFontRecord) {
  Sent([](TZOViPosPrinter& p) {
    p.Imprimir("</fb><n><e>", false);
    p.Reset();
    // Reset drops the two styles but not the font. The extra parentheses keep the macro from
    // splitting its argument at the comma inside the braces.
    EXPECT_TRUE(p.FonteStatus() == (TZOViPosFonte{ftNormal, ftFonteB})) << "Reset keeps font B";
    EXPECT_FALSE(p.Inicializada());
    p.Imprimir("<n><e>", false);
    // Zerar sends the initialisation itself, so the printer counts as initialised at once, and
    // font B goes as well.
    p.Zerar();
    EXPECT_TRUE(p.FonteStatus() == TZOViPosFonte{ftNormal});
    EXPECT_TRUE(p.Inicializada());
  });
}

TEST_F(PrinterCommands, BadLogosAndMissingPicturesAreRefusedBeforeAnythingIsSent) {
  const std::string missing = File() + ".nada.bmp";
  struct Case {
    const char* name;
    std::function<void(TZOViPosPrinter&)> action;
    std::string message;
  };
  const std::string legado = "ZOViPosPrinter gravando Logo em modo Legado (FS q), somente aceita a posição \"1\"";
  const Case cases[] = {
      {"key code 1 above 126", [](TZOViPosPrinter& p) { p.ImprimirLogo(200, -1); },
       "KeyCode1 deve estar entre 32 a 126"},
      {"key code 2 below 32", [](TZOViPosPrinter& p) { p.ApagarLogo(-1, 31); }, "KeyCode2 deve estar entre 32 a 126"},
      {"key code checked when storing", [](TZOViPosPrinter& p) { p.GravarLogoStream(SmallBmp(), 127, 40); },
       "KeyCode1 deve estar entre 32 a 126"},
      {"legacy logo other than 1", [](TZOViPosPrinter& p) { p.GravarLogoStream(SmallBmp(), '2', 0); }, legado},
      {"legacy logo 0", [](TZOViPosPrinter& p) { p.ApagarLogo('0', 0); }, legado},
      {"missing logo file", [&](TZOViPosPrinter& p) { p.GravarLogoArquivo(missing); },
       "Arquivo: " + missing + " não encontrado"},
      {"missing picture file", [&](TZOViPosPrinter& p) { p.ImprimirImagemArquivo(missing); },
       "Arquivo: " + missing + " não encontrado"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // -1 takes the key code from the settings, so these must be valid: ApagarLogo(-1, 31) is
    // blamed on KeyCode2 only while KeyCode1 is within 32 to 126.
    printer.ConfigLogo() = {};
    EXPECT_EQ(testsupport::ThrownMessage<EPosPrinterException>([&] { Sent(c.action); }, "no error"), c.message);
    // Even the initialisation must be absent, so the checks have to come before the first byte is
    // written.
    EXPECT_EQ(util::ReadFileBytes(File()), "");
  }
}

TEST_F(PrinterCommands, PicturesFromFilesAsStoredLogos) {
  const std::string bmp = File() + ".bmp";
  util::WriteFileAtomic(bmp, SmallBmp());
  EXPECT_EQ(Sent([&](TZOViPosPrinter& p) { p.GravarLogoArquivo(bmp, 'A', 'B'); }),
            kEpsonInicializa + Bytes({29, 40, 76, 15, 0, 48, 67, 48, 65, 66, 1, 16, 0, 2, 0, 49}) + kSmallRaster);
  EXPECT_EQ(Sent([&](TZOViPosPrinter& p) { p.ImprimirImagemArquivo(bmp); }),
            kEpsonInicializa + Bytes({29, 40, 76, 14, 0, 48, 112, 48, 1, 1, 49, 16, 0, 2, 0}) + kSmallRaster +
                Bytes({29, 40, 76, 2, 0, 48, 50}));
}

TEST_F(PrinterCommands, RasterPicturesInGraphicsMemoryOrIn24DotBands) {
  // A row of 200 dots is 25 bytes, so the body is 2500 raster bytes and 10 parameter bytes; 2510
  // is 0x09CE, sent low byte first as CE 09.
  const std::string raster(25 * 100, '\xff');  // 200 × 100, every dot
  const std::string graphics = Sent([&](TZOViPosPrinter& p) { p.ImprimirImagemRasterStr(raster, 200, 100); });
  EXPECT_EQ(graphics, kEpsonInicializa + Bytes({29, 40, 76, 0xCE, 0x09, 48, 112, 48, 1, 1, 49, 200, 0, 100, 0}) +
                          raster + Bytes({29, 40, 76, 2, 0, 48, 50}));

  // A second key code of 0 selects the legacy way, which prints bands with ESC * instead of
  // filling the graphics memory.
  printer.ConfigLogo().KeyCode2 = 0;
  // The line spacing is set for the bands and put back with ESC 2 after the last one; otherwise
  // later text would keep the 16.
  std::string bands = Bytes({27, 51, 16});
  // 100 rows make four full bands of 24 and 4 rows over. A band has 3 bytes for each column, so
  // 200 columns take 600 bytes.
  for (int band = 0; band < 4; ++band) bands += Bytes({27, 42, 33, 200, 0}) + std::string(600, '\xff') + "\n";
  std::string last;
  for (int column = 0; column < 200; ++column) last += Bytes({0xF0, 0, 0});  // rows 96-99 of 96-119
  bands += Bytes({27, 42, 33, 200, 0}) + last + "\n" + Bytes({27, 50});
  EXPECT_EQ(Sent([&](TZOViPosPrinter& p) { p.ImprimirImagemRasterStr(raster, 200, 100); }), kEpsonInicializa + bands);

  printer.ConfigLogo().KeyCode2 = 32;
  // 100 × 700 is 70000 bytes, and with the 10 parameters 70010, or 0x0001117A. Two length bytes
  // cannot hold that, so GS 8 L with four takes over: 7A 11 01 00.
  const std::string large(100 * 700, '\x55');  // 800 × 700: a body above 65535 bytes
  const std::string sent = Sent([&](TZOViPosPrinter& p) { p.ImprimirImagemRasterStr(large, 800, 700); });
  EXPECT_EQ(sent.substr(kEpsonInicializa.size(), 17),
            Bytes({29, 56, 76, 0x7A, 0x11, 1, 0, 48, 112, 48, 1, 1, 49, 0x20, 0x03, 0xBC, 0x02}));
  EXPECT_EQ(sent.size(), kEpsonInicializa.size() + 17 + large.size() + 7);
}

TEST_F(PrinterCommands, TheTagListPrintsCondensedWithItsTagsAsTextThenCuts) {
  printer.SetLinhasEntreCupons(1);
  // A line still waiting in the buffer must be dropped, not printed with the list.
  printer.Buffer().Add("descartada");
  const std::string sent = Sent([](TZOViPosPrinter& p) { p.ImprimirTags(); });
  const std::string inicio = Bytes({27, 64}) + kEpsonInicializa + Bytes({27, 33, 1}) + "\n<e> - Liga Expandido\n";
  EXPECT_EQ(sent.substr(0, inicio.size()), inicio);
  // The literal is split after \xe4 because a hex escape takes in every hex digit that follows,
  // and the e of "es" would become part of it.
  EXPECT_NE(sent.find("\n</zera> - Reseta as configura\x87\xe4"
                      "es de Fonte Alinhamento.<LF>Ajusta P\xa0gina"),
            std::string::npos)
      << "help texts in the printer's code page";
  EXPECT_NE(sent.find("\n<qrcode> - Bloco - Cod.Barras QrCode\n"), std::string::npos);
  const std::string fim =
      "\n<ignorar_tags> - Bloco - Ignora todas as Tags contidas no Bloco\n\n" + Bytes({32, 10, 29, 86, 0});
  EXPECT_EQ(sent.substr(sent.size() - fim.size()), fim);
  EXPECT_EQ(sent.find("descartada"), std::string::npos);
  EXPECT_EQ(printer.Buffer().Count(), 0);
}

TEST(PrinterLayout, HeightsInDots) {
  TZOViPosPrinter printer;
  // Each line counts its spacing plus 2 dots: 3 × (60 + 2) is 186.
  EXPECT_EQ(printer.CalcularAlturaTexto(3), 186) << "spacing 0 counts as 60";
  EXPECT_EQ(printer.CalcularLinhasAltura(186), 93);
  EXPECT_EQ(printer.CalcularLinhasAltura(187), 94) << "rounded";
  printer.SetEspacoEntreLinhas(30);
  EXPECT_EQ(printer.CalcularAlturaTexto(3), 96);
  EXPECT_EQ(printer.CalcularLinhasAltura(96), 3);
}

TEST(PrinterLayout, QrCodeHeightByTextLength) {
  struct Case {
    std::size_t length;
    int height;
  };
  // The height grows by 32 dots with each larger symbol, 4 more modules a side: 248, 280, 312,
  // 344, with 536 nine steps and 696 fourteen steps above the first. Several lengths sit at a
  // limit, such as 19 and 20 or 60 and 61.
  const Case cases[] = {{0, 248}, {19, 248}, {20, 280}, {60, 312}, {61, 344}, {310, 536}, {599, 696}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(TZOViPosPrinter::CalcularAlturaQRCodeAlfaNumM(std::string(c.length, 'A')), c.height);
  }
  // 60 characters but 61 bytes in UTF-8; a count of bytes would give 344.
  EXPECT_EQ(TZOViPosPrinter::CalcularAlturaQRCodeAlfaNumM(std::string(59, 'A') + "ç"), 312) << "characters, not bytes";
  EXPECT_EQ(testsupport::ThrownMessage<EPosPrinterException>(
                [] { TZOViPosPrinter::CalcularAlturaQRCodeAlfaNumM(std::string(600, 'A')); }, "no error"),
            "QRCode muito grande");
}

TEST(PrinterLayout, PageModeRegionAsTags) {
  EpsonFilePrinter epson;
  TZOViPosPrinter& printer = epson.printer;
  printer.SetEspacoEntreLinhas(24);
  const std::string tags = printer.ConfigurarRegiaoModoPagina(10, 20, 300, 400, dirTopoParaBaixo);
  EXPECT_EQ(tags,
            "<mp_direcao>1</mp_direcao><mp_esquerda>10</mp_esquerda><mp_topo>20</mp_topo>"
            "<mp_altura>300</mp_altura><mp_largura>400</mp_largura><mp_espaco>24</mp_espaco></mp_configurar>");
  const std::string sent = epson.Sent([&](TZOViPosPrinter& p) { p.Imprimir(tags, false); });
  // The first six bytes are the initialisation with the spacing of 24. Direction 1 goes out as ESC
  // T 3, and ESC W takes the width before the height, low bytes first: 400 is 144 + 256 and 300 is
  // 44 + 256.
  EXPECT_EQ(sent, Bytes({27, 51, 24, 27, 116, 2, 27, 84, 3, 27, 51, 24, 27, 87, 10, 0, 20, 0, 144, 1, 44, 1}));
  EXPECT_EQ(printer.ConfigModoPagina().Direcao, dirTopoParaBaixo);
  EXPECT_EQ(printer.ConfigModoPagina().Largura, 400);
}

}  // namespace
