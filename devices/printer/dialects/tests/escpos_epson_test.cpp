// The Epson dialect byte by byte: what each tag and each setting sends to a printer on a
// file port, against the bytes of the printer's manual.
#include <gtest/gtest.h>

#include <string>

#include "devices/printer/dialects/escpos_epson.h"
#include "devices/printer/tests/epson_file_printer.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace {

using namespace devices;
using devices::testing::Bytes;
using devices::testing::EpsonFilePrinter;
using devices::testing::kEpsonInicializa;

// The last command of a QR code, which prints the data stored by the commands before it. It is the
// same whatever the model, module, level or data.
const std::string kQrPrint = Bytes({29, 40, 107, 3, 0, 49, 81, 48});

// Gives the tests one printer writing to a file. Its settings last through a whole test, so a
// table that changes them has to set them again for each case.
class EpsonDialect : public ::testing::Test, protected EpsonFilePrinter {
 protected:
  EpsonDialect() { printer.SetLinhasEntreCupons(1); }
  // Returns just what this one call sent, not what the file gathered earlier. The result starts
  // with the initialisation unless the text brings its own, so expected values must allow for that
  // prefix.
  std::string Printed(const std::string& text) {
    return Sent([&](TZOViPosPrinter& p) { p.Imprimir(text, false); });
  }
};

// The tests below choose no model and rely on the fixture's default, which is checked here
// together with the column counts of the condensed and expanded fonts.
TEST_F(EpsonDialect, IsTheDialectOfItsModel) {
  EXPECT_EQ(printer.PosPrinter().ModeloStr(), "EscPosEpson");
  EXPECT_EQ(printer.ColunasFonteCondensada(), 64);
  EXPECT_EQ(printer.ColunasFonteExpandida(), 24);
}

// The styles of ESC ! are bits of one byte: 1 condensed, 8 bold, 16 double height, 32 expanded,
// 128 underline. Opening or closing a tag sends the whole byte again, so nested styles add up:
// expanded, double height and underline make 32 + 16 + 128 = 176, and closing underline goes back
// to 48.
TEST_F(EpsonDialect, TagsSendTheManualsBytes) {
  struct Case {
    const char* name;
    std::string text;
    std::string bytes;  // after the initialisation
  };
  // Several lengths depend on what is added or dropped. Code 128 C pads 12345 to 01 23 45 and
  // sends three bytes after "{C", five in all. UPC-A fills 123 with zeros up to 11 digits. Page
  // mode sizes are low byte first, so width 400 is 144, 1 and height 300 is 44, 1. The second ESC
  // FF there comes from </mp>, which prints again before leaving the mode. A second key code of 0
  // selects the legacy logo command, whose last byte adds 1 for double width and 2 for double
  // height.
  const Case cases[] = {
      {"condensed and bold make one print mode", "<c><n>x</n></c>",
       Bytes({27, 33, 1, 27, 33, 9, 'x', 27, 33, 1, 27, 33, 0})},
      {"expanded, double height, underline", "<e><a><s>x</s></a></e>",
       Bytes({27, 33, 32, 27, 33, 48, 27, 33, 176, 'x', 27, 33, 48, 27, 33, 32, 27, 33, 0})},
      {"reverse printing is kept through a print mode", "<in><n>x</n></in>",
       Bytes({29, 66, 1, 27, 33, 8, 29, 66, 1, 'x', 27, 33, 0, 29, 66, 1, 29, 66, 0})},
      {"fonts B and A, normal font", "</fb>x</fa></fn>", Bytes({27, 77, 1, 'x', 27, 77, 0, 27, 33, 0})},
      {"font B stays through a print mode (ESC ! bit 0 selects the font)", "</fb>A<n>B</n>C</fa><n>D",
       Bytes({27, 77, 1, 'A', 27, 33, 9, 'B', 27, 33, 1, 'C', 27, 77, 0, 27, 33, 8, 'D'})},
      {"justification", "</ce>x</ad></ae>", Bytes({27, 97, 1, 'x', 27, 97, 2, 27, 97, 0})},
      {"italics cannot be printed", "<i>x</i>", "x"},
      {"MSI cannot be printed: its digits print as text", "<msi>123</msi>", "123"},
      {"EAN-13 with the default bars, cut to 12 digits", "<ean13>7891234567895</ean13>",
       Bytes({29, 119, 2, 29, 104, 50, 29, 72, 0, 29, 107, 67, 12}) + "789123456789"},
      {"Code 128 C packs the digits in pairs", "<code128c>12345</code128c>",
       Bytes({29, 119, 2, 29, 104, 50, 29, 72, 0, 29, 107, 73, 5, 123, 67, 1, 23, 45})},
      {"Code 128 gets subset B", "<code128>abc</code128>",
       Bytes({29, 119, 2, 29, 104, 50, 29, 72, 0, 29, 107, 73, 5}) + "{Babc"},
      {"a Code 128 prefix is not doubled", "<code128>{Babc</code128>",
       Bytes({29, 119, 2, 29, 104, 50, 29, 72, 0, 29, 107, 73, 5}) + "{Babc"},
      {"Code 128 A", "<code128a>AB</code128a>", Bytes({29, 119, 2, 29, 104, 50, 29, 72, 0, 29, 107, 73, 4}) + "{AAB"},
      {"bar settings held within their ranges, text below",
       "<barra_largura>9</barra_largura><barra_altura>300</barra_altura><barra_mostrar>1</barra_mostrar>"
       "<upca>123</upca>",
       Bytes({29, 119, 4, 29, 104, 255, 29, 72, 2, 29, 107, 65, 11}) + "00000000123"},
      {"narrowest bars", "<barra_largura>-3</barra_largura><code39>AB-1</code39>",
       Bytes({29, 119, 1, 29, 104, 50, 29, 72, 0, 29, 107, 69, 4}) + "AB-1"},
      {"Standard 2 of 5 has no symbology: digits as text", "<std>12a3</std>", "123"},
      {"QR code with the default settings", "<qrcode>ABC</qrcode>",
       Bytes({29, 40,  107, 4, 0,  49, 65, 50, 0,  29,  40, 107, 3,  0,  49, 67,  4,   29,
              40, 107, 3,   0, 49, 69, 48, 29, 40, 107, 6,  0,   49, 80, 48, 'A', 'B', 'C'}) +
           kQrPrint},
      {"QR model, module and level from their tags",
       "<qrcode_tipo>1</qrcode_tipo><qrcode_largura>6</qrcode_largura><qrcode_error>3</qrcode_error>"
       "<qrcode>A</qrcode>",
       Bytes({29, 40, 107, 4, 0, 49, 65, 49, 0,  29, 40,  107, 3, 0,  49, 67, 6,
              29, 40, 107, 3, 0, 49, 69, 51, 29, 40, 107, 4,   0, 49, 80, 48, 'A'}) +
           kQrPrint},
      {"drawers 1 and 2", "</abre_gaveta><abre_gaveta>2</abre_gaveta>",
       Bytes({27, 112, 0, 50, 200, 27, 112, 1, 50, 200})},
      {"cuts after the feed", "</corte_total></corte_parcial>", Bytes({32, 10, 29, 86, 0, 32, 10, 29, 86, 1})},
      {"beep", "</beep>", Bytes({27, 40, 65, 5, 0, 97, 100, 1, 50, 50})},
      {"page mode: region, position, print",
       "<mp><mp_direcao>1</mp_direcao><mp_esquerda>10</mp_esquerda><mp_topo>20</mp_topo>"
       "<mp_altura>300</mp_altura><mp_largura>400</mp_largura><mp_espaco>24</mp_espaco></mp_configurar>"
       "<mp_pos>120,5</mp_pos>x</mp_imprimir></mp>",
       Bytes({27, 76, 27, 84,  3, 27, 51, 24, 27, 87,  10, 0,  20, 0,  144, 1, 44,
              1,  27, 36, 120, 0, 29, 36, 5,  0,  'x', 27, 12, 27, 12, 27,  83})},
      {"stored logo, graphics memory", "</logo>", Bytes({29, 40, 76, 6, 0, 48, 69, 32, 32, 1, 1})},
      {"legacy logo", "<logo_kc1>49</logo_kc1><logo_kc2>0</logo_kc2></logo>", Bytes({28, 112, 1, 0})},
      {"legacy logo doubled both ways",
       "<logo_kc1>49</logo_kc1><logo_kc2>0</logo_kc2><logo_fatorx>2</logo_fatorx><logo_fatory>2</logo_fatory>"
       "</logo>",
       Bytes({28, 112, 1, 3})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Bar, QR and logo tags change the printer's configuration, and that outlives the text.
    // Without these resets the narrowest bars case would inherit height 300 and visible text from
    // the case before it, where it expects 50 and none.
    printer.ConfigBarras() = {};
    printer.ConfigQRCode() = {};
    printer.ConfigLogo() = {};
    EXPECT_EQ(Printed(c.text), kEpsonInicializa + c.bytes);
  }
}

// </zera> sends ESC @ and then the initialisation, because the reset discards the line spacing and
// code page that had been set. </reset> sends ESC @ alone, so z prints with the printer's own
// defaults.
TEST_F(EpsonDialect, ZeraResetsAndInitialisesResetOnlyResets) {
  EXPECT_EQ(Printed("x</zera>y</reset>z"), "x" + Bytes({27, 64}) + kEpsonInicializa + "y" + Bytes({27, 64}) + "z")
      << "a text that holds the initialisation gets no prefix";
}

// Spacing 0 means the default, sent as ESC 2; another value goes out as ESC 3 with its number, as
// 30 does here. The code page follows as ESC t, but UTF-8 and no code page send no selection at
// all.
TEST_F(EpsonDialect, InitialisationSetsSpacingAndCodePage) {
  struct Case {
    TZOViPosPaginaCodigo pagina;
    std::uint8_t espaco;
    std::string bytes;
  };
  const Case cases[] = {
      {pc437, 0, Bytes({27, 50, 27, 116, 0})},
      {pc850, 0, Bytes({27, 50, 27, 116, 2})},
      {pc852, 0, Bytes({27, 50, 27, 116, 18})},
      {pc860, 0, Bytes({27, 50, 27, 116, 3})},
      {pc1252, 0, Bytes({27, 50, 27, 116, 16})},
      {pcUTF8, 0, Bytes({27, 50})},
      {pcNone, 0, Bytes({27, 50})},
      {pc850, 30, Bytes({27, 51, 30, 27, 116, 2})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pagina) + " spacing " + std::to_string(c.espaco));
    printer.SetPaginaDeCodigo(c.pagina);
    printer.SetEspacoEntreLinhas(c.espaco);
    EXPECT_EQ(Sent([](TZOViPosPrinter& p) { p.Inicializar(); }), c.bytes);
  }
}

// The text holds accents, a CR LF pair and an ESC. The pair becomes one LF, and ImprimirLinha adds
// another at the end. With a code page or UTF-8 the ESC passes through as 27; with no page it
// becomes a space and the letters lose their accents.
TEST_F(EpsonDialect, TextGoesInTheCodePageWithLineFeeds) {
  struct Case {
    TZOViPosPaginaCodigo pagina;
    std::string bytes;  // after the initialisation
  };
  const Case cases[] = {
      {pc850, Bytes({'a', 135, 198, 'o', 10, 27, 135, 10})},
      {pcUTF8, Bytes({'a', 195, 167, 195, 163, 'o', 10, 27, 195, 167, 10})},
      {pcNone, Bytes({'a', 'c', 'a', 'o', 10, ' ', 'c', 10})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pagina);
    printer.SetPaginaDeCodigo(c.pagina);
    // Read after the page is set, since the prefix changes with it: page 850 includes an ESC t and
    // the other two do not.
    const std::string inicializa = printer.PosPrinter().ComandoInicializa();
    EXPECT_EQ(Sent([](TZOViPosPrinter& p) { p.ImprimirLinha("ação\r\n\x1bç"); }), inicializa + c.bytes);
  }
}

// This variant removes a subset prefix that the caller supplies, "{Aabc" becoming "abc", and adds
// none of its own. Subset C digits stay as text, so "1234" counts 4 bytes, not two packed pairs.
// An empty code still gives a complete command with length 0.
TEST(EscPosBarCodes, Code128WithoutItsSubsetPrefix) {
  struct Case {
    const char* tag;
    std::string codigo;
    std::string dados;
  };
  const Case cases[] = {
      {"<code128>", "abc", Bytes({3}) + "abc"}, {"<code128>", "{Aabc", Bytes({3}) + "abc"},
      {"<code128a>", "AB", Bytes({2}) + "AB"},  {"<code128c>", "1234", Bytes({4}) + "1234"},
      {"<code128b>", "", Bytes({0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + c.codigo);
    EXPECT_EQ(ComandoBarrasCode128(c.tag, c.codigo, true, 80, 3),
              Bytes({29, 119, 3, 29, 104, 80, 29, 72, 2, 29, 107, 73}) + c.dados);
  }
  // Symbologies other than Code 128 pass through to the common builder, so both functions must
  // give the same bytes for the same arguments.
  EXPECT_EQ(ComandoBarrasCode128("<ean8>", "1234567", false, 0, 0),
            ComandoBarrasEscPos("<ean8>", "1234567", false, 0, 0))
      << "other symbologies as Epson builds them";
}

// Digit characters become their values, so key code 49 means logo 1, while a code such as 1 or 'A'
// is returned unchanged. Validation is separate and includes both ends of 32 to 126.
TEST(EscPosLogos, KeyCodes) {
  EXPECT_EQ(ConverterKeyCode('0'), 0);
  EXPECT_EQ(ConverterKeyCode('9'), 9);
  EXPECT_EQ(ConverterKeyCode('A'), 'A');
  EXPECT_EQ(ConverterKeyCode(1), 1);
  // Gives the exception's message, or an empty string when the value is accepted, so one
  // comparison serves both outcomes.
  const auto erro = [](int value) {
    return testsupport::ThrownMessage<EPosPrinterException>([&] { ValidarKeyCode(value, "KeyCode1"); }, "");
  };
  EXPECT_EQ(erro(31), "KeyCode1 deve estar entre 32 a 126");
  EXPECT_EQ(erro(127), "KeyCode1 deve estar entre 32 a 126");
  EXPECT_EQ(erro(32), "");
  EXPECT_EQ(erro(126), "");
}

// Storing a picture, as Epson's command reference lays the two commands out:
// - GS ( L pL pH m fn a kc1 kc2 b xL xH yL yH c d1...dk, function 67 (m 48, fn "C", a 48):
//   define NV graphics data in raster format; pL + pH × 256 counts the 11 bytes from m to c
//   and the data, k = ((x + 7) / 8) × y with x and y in dots; with one colour (b = 1) the
//   colour byte c ("1") comes last before the data. GS 8 L p1 p2 p3 p4 is the same with a
//   four-byte count, for a count beyond 65535.
// - FS q n [xL xH yL yH d1...dk]: define the NV bit image; x and y count bytes (groups of 8
//   dots), k = x × y × 8, the data in x × 8 columns of y bytes each, top byte first.
TEST(EscPosLogos, StoringAPictureFollowsTheCommandLayouts) {
  // Rows of bytes, the leftmost dot in the top bit: `dots` are (x, y) pairs set.
  const auto raster = [](int width, int height, std::initializer_list<std::pair<int, int>> dots) {
    // Rounds up to whole bytes: 10 dots take (10 + 7) / 8 = 2 bytes, the last six bits of the row
    // being padding.
    const int rowBytes = (width + 7) / 8;
    std::string data(static_cast<std::size_t>(rowBytes * height), '\0');
    // Dot (15, 7) of a picture two bytes wide falls in byte 7 × 2 + 1 = 15, with mask 0x80 >> 7 =
    // 0x01.
    for (const auto& [x, y] : dots)
      data[static_cast<std::size_t>(y * rowBytes + x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    return data;
  };
  struct Case {
    const char* name;
    std::uint8_t keyCode1, keyCode2;
    int width, height;
    std::string raster;
    std::string bytes;
  };
  const std::string picture16x8 = raster(16, 8, {{0, 0}, {15, 7}});
  // The FS q cases turn the rows into columns, padding included. In the 10 x 10 picture, dot (9,
  // 9) is in column 9, second byte, mask 0x80 >> 1 = 0x40. Before it come column 0 and eight empty
  // columns of two bytes; after it six more, making 32 bytes in all. As when printing, a second
  // key code of 0 selects the legacy command.
  const Case cases[] = {
      {"GS ( L function 67, 16 x 8 dots: 11 + 16 bytes counted, no byte after the data", 'A', 'B', 16, 8, picture16x8,
       Bytes({29, 40, 76, 27, 0, 48, 67, 48, 'A', 'B', 1, 16, 0, 8, 0, 49}) + picture16x8},
      {"FS q, 16 x 8 dots: 2 bytes across, 1 down, 16 columns of one byte", 1, 0, 16, 8, picture16x8,
       Bytes({28, 113, 1, 2, 0, 1, 0, 0x80}) + std::string(14, '\0') + Bytes({0x01})},
      {"FS q, 80 dots across (wider than 72): 10 bytes, 80 columns", 1, 0, 80, 8, raster(80, 8, {{79, 0}}),
       Bytes({28, 113, 1, 10, 0, 1, 0}) + std::string(79, '\0') + Bytes({0x80})},
      {"FS q, 10 x 10 dots: 2 bytes each way, 16 columns of two bytes", 1, 0, 10, 10, raster(10, 10, {{0, 0}, {9, 9}}),
       Bytes({28, 113, 1, 2, 0, 2, 0, 0x80, 0}) + std::string(16, '\0') + Bytes({0, 0x40}) + std::string(12, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new printer with no port is enough, because the command is returned as a string and
    // nothing is sent.
    TZOViPosPrinter printer;
    printer.SetModelo(ppEscPosEpson);
    printer.ConfigLogo().KeyCode1 = c.keyCode1;
    printer.ConfigLogo().KeyCode2 = c.keyCode2;
    EXPECT_EQ(printer.PosPrinter().ComandoGravarLogoRasterStr(c.raster, c.width, c.height), c.bytes);
  }

  TZOViPosPrinter printer;
  printer.SetModelo(ppEscPosEpson);
  // 2048 dots are 256 bytes a row, and 256 rows make 65536 bytes. That count no longer fits two
  // bytes, which forces the four-byte form.
  const std::string wide(256 * 256, '\xff');
  const std::string longo = printer.PosPrinter().ComandoGravarLogoRasterStr(wide, 2048, 256);
  EXPECT_EQ(longo.substr(0, 18), Bytes({29, 56, 76, 11, 0, 1, 0, 48, 67, 48, 32, 32, 1, 0, 8, 0, 1, 49}))
      << "GS 8 L counts 11 + 65536 bytes in four";
  // The header takes 18 bytes: 3 for the command, 4 for the count and the 11 counted before the
  // data. An exact size shows that nothing follows the picture.
  EXPECT_EQ(longo.size(), 18 + wide.size());
}

// The length field has two bytes and counts three more than the data: 65533 + 3 = 65536 does not
// fit, while 65532 + 3 = 65535 is the largest that does, sent as 255, 255.
TEST_F(EpsonDialect, QrDataBeyondItsLengthFieldIsRefusedBeforeAnythingIsSent) {
  const std::string dados(65533, 'A');
  EXPECT_EQ(
      testsupport::ThrownMessage<EPosPrinterException>([&] { Printed("<qrcode>" + dados + "</qrcode>"); }, "no error"),
      "QRCode muito grande");
  // Not even the initialisation has reached the file, so the text must be converted completely
  // before the first byte is written.
  EXPECT_EQ(util::ReadFileBytes(File()), "");
  const std::string maior(65532, 'A');
  // Skips the initialisation and the model, module and level commands, 9 + 8 + 8 = 25 bytes, to
  // reach the store command. The same printer also shows that it still works after the refusal.
  EXPECT_EQ(Printed("<qrcode>" + maior + "</qrcode>").substr(kEpsonInicializa.size() + 25, 8),
            Bytes({29, 40, 107, 255, 255, 49, 80, 48}));
}

}  // namespace
