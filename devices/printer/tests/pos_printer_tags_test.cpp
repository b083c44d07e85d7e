// The printer's tag language through the probe dialect: what each tag and block produces,
// the settings the value tags change, the font and justification record, bar-code contents,
// the three forms of images, and the tag list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/printer/pos_printer.h"
#include "devices/printer/tests/probe_dialect.h"
#include "dfe/base/byte_encoding.h"
#include "imaging/bitmap.h"
#include "imaging/bmp_file.h"
#include "imaging/image_error.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace {

using namespace devices;
using devices::testing::ProbeDialect;

// Six bytes: ESC L 0 for the default line spacing, then ESC t 2 for code page 850. A text printed
// after activation starts with them, and so does what the zera tag gives after its reset.
const std::string kInicializa = "\x1bL0\x1bt2";

// The cast is needed because the string constructor takes a size_t count; callers pass small
// positive widths worked out from the 48, 64 or 24 columns in force.
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Gives each test a printer with the probe dialect attached and its log lines collected. Most
// tests call AplicarTags, which returns the bytes as a string, so they need no port.
class PrinterTags : public ::testing::Test {
 protected:
  // The dialect is attached before the log handler is set, so whatever attaching logs stays out of
  // `log` and a test can compare the whole vector. The handler leaves its bool untouched.
  PrinterTags() {
    printer.SetModeloExterno(&probe);
    printer.SetOnGravarLog([this](const std::string& line, bool&) { log.push_back(line); });
  }

  TZOViPosPrinter printer;
  // Built from a reference to `printer`, so it must stay declared after it: members are
  // constructed in the order of their declaration.
  ProbeDialect probe{printer};
  std::vector<std::string> log;
};

// Runs the whole path: Imprimir translates the tags, the send path adds the initialisation, and
// the file port stores the bytes. The file is compared in full, so a stray or missing byte fails
// the case.
TEST_F(PrinterTags, TaggedTextPrintsByteForByteThroughAFilePort) {
  testsupport::TempDir folder;
  const std::string file = folder.File("cupom.prn");
  printer.SetPorta(file);
  // Replaces the default of 21 lines, so the cut case feeds just two, each written as a space and
  // a line feed.
  printer.SetLinhasEntreCupons(2);
  struct Case {
    const char* name;
    std::string text;
    std::string bytes;
  };
  // The bar code keeps the digits 78912345 and is filled with zeros to twelve. In the image, ten
  // dots need two bytes a row: 1100000011 gives c0 c0 and 0011111100 gives 3f 00. The explicit
  // length 12 keeps that zero byte from ending the literal. The double rule has 24 signs, as
  // expanded characters halve the 48 columns.
  const Case cases[] = {
      {"bold", "<n>Total</n>",
       "\x1b"
       "B+Total\x1b"
       "B-"},
      {"centred", "<ce>ABC</ce>", Blanks(22) + "ABC" + Blanks(23)},
      {"bar code", "<ean13>789-1234 5</ean13>", "\x1dk<ean13>0x0-|000078912345|"},
      {"QR code", "<qrcode>https://nfce.fazenda/qr?p=1</qrcode>",
       "\x1dQ"
       "2/4/0|https://nfce.fazenda/qr?p=1|"},
      {"image as ASCII art", "<bmp>\n1100000011\n0011111100\n</bmp>", std::string("\x1dv10x2|\xc0\xc0\x3f\x00|", 12)},
      {"cut", "fim</corte_total>",
       "fim \n \n\x1d"
       "VT"},
      {"drawer", "</abre_gaveta>", "\x1bp1"},
      {"text that only looks like a tag prints as written", "PAO FRANCES <KG>", "PAO FRANCES <KG>"},
      {"a double rule in expanded characters", "<e></linha_dupla></e>",
       "\x1b"
       "E+" +
           std::string(24, '=') +
           "\x1b"
           "E-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Activating afresh for each case makes the expected initialisation come back, since
    // deactivating this port forgets it, and leaves the file with the bytes of one case alone.
    printer.Ativar();
    printer.Imprimir(c.text, false);
    printer.Desativar();
    EXPECT_EQ(util::ReadFileBytes(file), kInicializa + c.bytes);
  }
}

TEST_F(PrinterTags, AFontTagChangesTheRecordAndLogsItsBytes) {
  // The tag is matched whatever its case, and the log shows it in lower case. The expected
  // literals are split after \x1b because B is a hexadecimal digit and would otherwise be read as
  // part of the escape.
  EXPECT_EQ(printer.AplicarTags("<N>"),
            "\x1b"
            "B+");
  EXPECT_TRUE(printer.FonteStatus().Has(ftNegrito));
  EXPECT_EQ(printer.AplicarTags("</n>"),
            "\x1b"
            "B-");
  EXPECT_FALSE(printer.FonteStatus().Has(ftNegrito));
  // The log spells the escape byte as [ESC], so control bytes stay readable. The exact comparison
  // also proves that one tag gives one line.
  EXPECT_EQ(log, (std::vector<std::string>{"TraduzirTag(<n>) -> [ESC]B+", "TraduzirTag(</n>) -> [ESC]B-"}));
}

TEST_F(PrinterTags, SimpleTagsGiveTheirCommands) {
  // The pular_linhas case depends on this value: two lines give two pairs of space and line feed.
  printer.SetLinhasEntreCupons(2);
  struct Case {
    std::string tag;
    std::string bytes;
  };
  // The zera tag gives the reset followed by the initialisation, while reset gives the reset
  // alone. Closing page mode prints the page before leaving it, in that order. The italic tags
  // give nothing because the probe's table has no italic command, yet they are still consumed as
  // tags.
  const Case cases[] = {
      {"</fn>", "\x1b!0"},
      {"</fa>",
       "\x1b"
       "FA"},
      {"</fb>",
       "\x1b"
       "FB"},
      {"<in>",
       "\x1b"
       "I+"},
      {"</in>",
       "\x1b"
       "I-"},
      {"<a>",
       "\x1b"
       "A+"},
      {"<s>",
       "\x1b"
       "S+"},
      {"<c>",
       "\x1b"
       "C+"},
      {"</ae>",
       "\x1b"
       "a<"},
      {"</ce>",
       "\x1b"
       "a|"},
      {"</ad>",
       "\x1b"
       "a>"},
      {"</linha_simples>", std::string(48, '-')},
      {"</pular_linhas>", " \n \n"},
      {"</logo>", "\x1cp|32,32,1,1|"},
      {"</beep>", "\a"},
      {"</zera>", "\x1b@" + kInicializa},
      {"</reset>", "\x1b@"},
      {"</lf>", " \n"},
      {"</cr>", "\r"},
      {"<mp>",
       "\x1b"
       "M+"},
      {"</mp>",
       "\x1b"
       "MP\x1b"
       "M-"},
      {"</mp_imprimir>",
       "\x1b"
       "MP"},
      {"</mp_configurar>", "\x1bW|0,0,0,0,0,0|"},
      {"<i>", ""},
      {"</I>", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(printer.AplicarTags(c.tag), c.bytes);
    // Returns to the normal font so that one case cannot alter the next. Without it the condensed
    // characters switched on by the c tag would still be in force for the simple rule, which is
    // expected to have 48 dashes.
    printer.AplicarTags("</fn>");
  }
}

// The feed and the cut are decided apart: the feed follows the line count alone, and the cut
// command follows only when cutting is allowed.
TEST_F(PrinterTags, CutsFeedTheLinesBetweenReceiptsAndCutOnlyWhenAllowed) {
  struct Case {
    const char* name;
    std::string tag;
    TZOViPosTipoCorte tipo;
    bool cortaPapel;
    int linhas;
    std::string bytes;
  };
  // The plain corte tag takes its kind from the setting, whereas the partial and total tags
  // override it, so their cases set the opposite kind. With cutting off, three lines still give
  // three feeds; with zero lines the cut command stands alone.
  const Case cases[] = {
      {"partial by setting, no cutting", "</corte>", ctParcial, false, 3, " \n \n \n"},
      {"partial by setting", "</corte>", ctParcial, true, 1,
       " \n\x1d"
       "VP"},
      {"total by setting", "</corte>", ctTotal, true, 0,
       "\x1d"
       "VT"},
      {"partial tag", "</corte_parcial>", ctTotal, true, 1,
       " \n\x1d"
       "VP"},
      {"total tag", "</corte_total>", ctParcial, true, 1,
       " \n\x1d"
       "VT"},
      {"total tag, no cutting", "</corte_total>", ctParcial, false, 1, " \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    printer.SetTipoCorte(c.tipo);
    printer.SetCortaPapel(c.cortaPapel);
    printer.SetLinhasEntreCupons(c.linhas);
    EXPECT_EQ(printer.AplicarTags(c.tag), c.bytes);
  }
}

// A block is filled with blanks to the column count in force, or cut to it when too long. An empty
// block still gives a full line of 48 blanks.
TEST_F(PrinterTags, BlocksAreJustifiedWithinTheColumnsInForce) {
  struct Case {
    const char* name;
    std::string text;
    std::string bytes;
  };
  const std::string sixty = std::string(30, 'a') + std::string(30, 'b');
  // When the blanks cannot be shared evenly the extra one goes to the right: ABC leaves 45, so 22
  // and 23. Bytes of commands inside count as columns: the bold x is 7 bytes, leaving 41 blanks,
  // 20 and 21. Inside open expanded characters the width is 24, so x gets 11 and 12; inside
  // condensed ones it is 64, so x follows 63 blanks.
  const Case cases[] = {
      {"centred", "<ce>ABC</ce>", Blanks(22) + "ABC" + Blanks(23)},
      {"left", "<ae>ab</ae>", "ab" + Blanks(46)},
      {"right", "<ad>ab</ad>", Blanks(46) + "ab"},
      {"too long: its first 48", "<ad>" + sixty + "</ad>", sixty.substr(0, 48)},
      {"exactly the width", "<ce>" + std::string(48, 'x') + "</ce>", std::string(48, 'x')},
      {"empty", "<ce></ce>", Blanks(48)},
      {"command bytes inside count", "<ce><n>x</n></ce>",
       Blanks(20) +
           "\x1b"
           "B+x\x1b"
           "B-" +
           Blanks(21)},
      {"an expanded pair inside is closed before the block is justified", "<ce><e>x</e></ce>",
       Blanks(20) +
           "\x1b"
           "E+x\x1b"
           "E-" +
           Blanks(21)},
      {"a block inside open expanded characters uses their width", "<e><ce>x</ce></e>",
       "\x1b"
       "E+" +
           Blanks(11) + "x" + Blanks(12) +
           "\x1b"
           "E-"},
      {"condensed", "<c><ad>x</ad></c>",
       "\x1b"
       "C+" +
           Blanks(63) +
           "x\x1b"
           "C-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(printer.AplicarTags(c.text), c.bytes);
  }
  // A block is logged with its tag, its content and its justified result, blanks included. The
  // search is by whole line because the other cases have logged too.
  EXPECT_NE(std::find(log.begin(), log.end(), "TraduzirTagBloco(<ce>, ABC) -> " + Blanks(22) + "ABC" + Blanks(23)),
            log.end());
}

// "ação" has four characters in six bytes, so it gets 44 blanks; a count by bytes would give 42.
// The long text has 49 characters, and its first 48 end with a whole ç, where a cut at 48 bytes
// would split that letter in two.
TEST_F(PrinterTags, AUtf8PrinterCountsAndCutsWholeCharacters) {
  printer.SetPaginaDeCodigo(pcUTF8);
  EXPECT_EQ(printer.AplicarTags("<ad>ação</ad>"), Blanks(44) + "ação");
  const std::string longo = std::string(47, 'x') + "çã";
  EXPECT_EQ(printer.AplicarTags("<ae>" + longo + "</ae>"), std::string(47, 'x') + "ç");
}

TEST_F(PrinterTags, ValueBlocksProduceTheirCommands) {
  struct Case {
    std::string text;
    std::string bytes;
  };
  // A drawer value that is no number falls back to drawer 1, and a page position that is missing
  // or no number becomes 0. The dialect translates code128c itself and receives the content
  // unfiltered, letter included. It has no command for code11, whose content prints as plain
  // digits. Tags inside ignorar_tags stay as written, but those inside a QR code are translated
  // into its content.
  const Case cases[] = {
      {"<abre_gaveta>2</abre_gaveta>", "\x1bp2"},
      {"<abre_gaveta>gaveta</abre_gaveta>", "\x1bp1"},
      {"<mp_pos>120</mp_pos>", "\x1b$|120,0|"},
      {"<mp_pos>5,7</mp_pos>", "\x1b$|5,7|"},
      {"<mp_pos>a,b</mp_pos>", "\x1b$|0,0|"},
      {"<std>1a2</std>", "\x1dk<std>0x0-|12|"},
      {"<code128>{Babc</code128>", "\x1dk<code128>0x0-|{Babc|"},
      {"<code128c>12a</code128c>",
       "\x1d"
       "C|12a|"},
      {"<code11>123</code11>", "123"},
      {"<ignorar_tags><n>x</ce></ignorar_tags>", "<n>x</ce>"},
      {"<qrcode>a<n>b</qrcode>",
       "\x1dQ"
       "2/4/0|a\x1b"
       "B+b|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(printer.AplicarTags(c.text), c.bytes);
    // A font tag inside a block, like the n in the QR code, could otherwise stay in force for what
    // follows.
    printer.AplicarTags("</fn>");
  }
  // Drops what the cases above may have logged, since the check below asks for an empty log.
  log.clear();
  printer.AplicarTags("<code128c>1</code128c><code11>2</code11>");
  EXPECT_TRUE(log.empty()) << "a block the dialect translates, or cannot print, is not logged";
}

TEST_F(PrinterTags, SettingBlocksChangeTheSettingsAndPrintNothing) {
  struct Case {
    std::string text;
    // Checks the setting after the block has been applied; it reads the printer's own settings
    // through the references below.
    std::function<bool()> holds;
  };
  // These must be references: with copies the checks would look at the values from before the tags
  // were applied.
  auto& qr = printer.ConfigQRCode();
  auto& barras = printer.ConfigBarras();
  auto& pagina = printer.ConfigModoPagina();
  auto& logo = printer.ConfigLogo();
  // The cases build on one another, so their order matters. A text that is no number leaves the QR
  // width, the bar height and the switches as the case before set them: "8O", with a letter O,
  // keeps 80. The direction instead falls back to left to right, also for 9. QR values are held to
  // their range, 40 giving 16, while the line spacing keeps the low byte: 300 - 256 = 44.
  const Case cases[] = {
      {"<qrcode_largura>40</qrcode_largura>", [&] { return qr.LarguraModulo() == 16; }},
      {"<qrcode_largura>largo</qrcode_largura>", [&] { return qr.LarguraModulo() == 16; }},
      {"<qrcode_largura> 6 </qrcode_largura>", [&] { return qr.LarguraModulo() == 6; }},
      {"<qrcode_tipo>1</qrcode_tipo>", [&] { return qr.Tipo() == 1; }},
      {"<qrcode_error>7</qrcode_error>", [&] { return qr.ErrorLevel() == 3; }},
      {"<barra_mostrar>TRUE</barra_mostrar>", [&] { return barras.MostrarCodigo; }},
      {"<barra_mostrar>talvez</barra_mostrar>", [&] { return barras.MostrarCodigo; }},
      {"<barra_mostrar>0</barra_mostrar>", [&] { return !barras.MostrarCodigo; }},
      {"<barra_mostrar>2</barra_mostrar>", [&] { return barras.MostrarCodigo; }},
      {"<barra_largura>3</barra_largura>", [&] { return barras.LarguraLinha == 3; }},
      {"<barra_altura>+80</barra_altura>", [&] { return barras.Altura == 80; }},
      {"<barra_altura>8O</barra_altura>", [&] { return barras.Altura == 80; }},
      {"<mp_direcao>2</mp_direcao>", [&] { return pagina.Direcao == dirDireitaParaEsquerda; }},
      {"<mp_direcao>baixo</mp_direcao>", [&] { return pagina.Direcao == dirEsquerdaParaDireita; }},
      {"<mp_direcao>9</mp_direcao>", [&] { return pagina.Direcao == dirEsquerdaParaDireita; }},
      {"<mp_direcao>3</mp_direcao>", [&] { return pagina.Direcao == dirBaixoParaTopo; }},
      {"<mp_esquerda>10</mp_esquerda><mp_topo>20</mp_topo>",
       [&] { return pagina.Esquerda == 10 && pagina.Topo == 20; }},
      {"<mp_largura>500</mp_largura><mp_altura>-1</mp_altura>",
       [&] { return pagina.Largura == 500 && pagina.Altura == -1; }},
      {"<mp_espaco>300</mp_espaco>", [&] { return pagina.EspacoEntreLinhas == 44; }},
      {"<logo_imprimir>0</logo_imprimir>", [&] { return logo.IgnorarLogo; }},
      {"<logo_imprimir>x</logo_imprimir>", [&] { return logo.IgnorarLogo; }},
      {"<logo_imprimir>true</logo_imprimir>", [&] { return !logo.IgnorarLogo; }},
      {"<logo_kc1>48</logo_kc1><logo_kc2>49</logo_kc2>", [&] { return logo.KeyCode1 == 48 && logo.KeyCode2 == 49; }},
      {"<logo_fatorx>2</logo_fatorx><logo_fatory>3</logo_fatory>",
       [&] { return logo.FatorX == 2 && logo.FatorY == 3; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(printer.AplicarTags(c.text), "");
    EXPECT_TRUE(c.holds());
  }
  // Prints the values left by the last cases, in the order direction, left, top, width, height and
  // spacing. The commands after it do the same for the bar code, QR code and logo settings, which
  // shows that the blocks reach the output.
  EXPECT_EQ(printer.AplicarTags("</mp_configurar>"), "\x1bW|3,10,20,500,-1,44|");
  EXPECT_EQ(printer.AplicarTags("<ean8>1</ean8>"), "\x1dk<ean8>3x80+|0000001|");
  EXPECT_EQ(printer.AplicarTags("<qrcode>q</qrcode>"),
            "\x1dQ"
            "1/6/3|q|");
  EXPECT_EQ(printer.AplicarTags("</logo>"), "\x1cp|48,49,2,3|");
  // The switch is inverted in the record: 0 for printing sets IgnorarLogo to true.
  printer.AplicarTags("<logo_imprimir>0</logo_imprimir>");
  EXPECT_EQ(printer.AplicarTags("</logo>"), "") << "an ignored logo prints nothing";
}

// Covers the state that tags leave behind, which later widths and commands depend on, rather than
// the bytes they return.
TEST_F(PrinterTags, TheTagsKeepTheFontJustificationAndPageModeRecord) {
  struct Case {
    const char* tags;
    TZOViPosFonte fonte;
  };
  // The expected sets are complete, so ftNormal stays in the record beside the other fonts. The fn
  // tag clears font B too, while zera clears bold but keeps font B. Italic is not recorded, as the
  // probe has no command for it.
  const Case cases[] = {
      {"<e><a><n><s><c><in></fb>",
       {ftNormal, ftExpandido, ftAlturaDupla, ftNegrito, ftSublinhado, ftCondensado, ftInvertido, ftFonteB}},
      {"<n></fb></fn>", {ftNormal}},
      {"<n></fb></zera>", {ftNormal, ftFonteB}},
      {"<n></fb></fa></reset>", {ftNormal}},
      {"<n></n><e></e>", {ftNormal}},
      {"<i>", {ftNormal}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tags);
    // Starts from a plain record, because the zera case leaves font B in force.
    printer.AplicarTags("</fa></fn>");
    printer.AplicarTags(c.tags);
    EXPECT_TRUE(printer.FonteStatus() == c.fonte) << printer.FonteStatus().Bits();
  }
  // The bytes of zera end with the initialisation, so the printer counts as initialised; reset
  // clears the printer without sending it again, so the mark is dropped.
  printer.AplicarTags("</zera>");
  EXPECT_TRUE(printer.Inicializada());
  printer.AplicarTags("</reset>");
  EXPECT_FALSE(printer.Inicializada());
  printer.AplicarTags("</ad>");
  EXPECT_EQ(printer.Alinhamento(), alDireita);
  printer.AplicarTags("</ce>");
  EXPECT_EQ(printer.Alinhamento(), alCentro);
  printer.AplicarTags("</ae>");
  EXPECT_EQ(printer.Alinhamento(), alEsquerda);
  printer.AplicarTags("<mp>");
  EXPECT_TRUE(printer.ModoPagina());
  printer.AplicarTags("</mp>");
  EXPECT_FALSE(printer.ModoPagina());
}

// The dialect gets plain text, a command and a block as separate pieces in the order of the text.
// The block comes as one piece, already justified: 47 blanks around b, 23 and 24.
TEST_F(PrinterTags, TheDialectSeesEachDecodedPiece) {
  printer.AplicarTags("a<n><ce>b</ce>");
  EXPECT_EQ(probe.pieces, (std::vector<std::string>{"a",
                                                    "\x1b"
                                                    "B+",
                                                    Blanks(23) + "b" + Blanks(24)}));
}

// Ignoring removes the known tags but keeps the unknown Xyz. The content of a removed block is
// kept as written, so the n inside ce survives while the one outside it goes. The cut tag leaves
// no feed behind.
TEST_F(PrinterTags, TagsCanBeIgnoredOrLeftUntranslated) {
  printer.SetIgnorarTags(true);
  EXPECT_EQ(printer.AplicarTags("<n>x<ce>y<n></ce><Xyz></corte>"), "xy<n><Xyz>");
  EXPECT_TRUE(log.empty());
  // Ignoring is switched off first so that the next check shows the effect of TraduzirTags alone:
  // the text comes back untouched, its capitals included.
  printer.SetIgnorarTags(false);
  printer.SetTraduzirTags(false);
  EXPECT_EQ(printer.AplicarTags("<N>x</corte>"), "<N>x</corte>");
}

// No dialect is attached, since AjustarCodBarras goes by the tag name alone.
TEST(BarCodeContent, EachSymbologyKeepsWhatItCanEncode) {
  TZOViPosPrinter printer;
  struct Case {
    const char* tag;
    std::string content;
    std::string adjusted;
  };
  // The fixed-length codes are filled with zeros on the left or cut on the right: 12 digits for
  // ean13, 7 for ean8 and 11 for upca, so a thirteenth ean13 digit is dropped. An odd number of
  // digits in inter gets a leading zero. The code39 filter drops small letters, code93 keeps them,
  // and codabar keeps A and b but not E or z. The code39 text of 300 letters is cut to 255.
  const Case cases[] = {
      {"<ean13>", "789 123-456", "000789123456"},
      {"<ean13>", "7891234567895", "789123456789"},
      {"<ean8>", "12-3", "0000123"},
      {"<ean8>", "123456789", "1234567"},
      {"<upca>", "12345", "00000012345"},
      {"<upca>", "1234567890123", "12345678901"},
      {"<upce>", "a1b2", "12"},
      {"<inter>", "12345", "012345"},
      {"<inter>", "1-234", "1234"},
      {"<std>", "1.2", "12"},
      {"<code11>", "1-2", "12"},
      {"<msi>", "x9", "9"},
      {"<code128c>", "12 34", "1234"},
      {"<code39>", "ab CD-1$%*+./é", " CD-1$%*+./"},
      {"<code93>", "aé-Z", "a-Z"},
      {"<codabar>", "A12:b$+E-z./", "A12:b$+-./"},
      {"<code128>", "{Bé x", "{Bé x"},
      {"<code128a>", "AB", "AB"},
      {"<code39>", std::string(300, 'A'), std::string(255, 'A')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + c.content);
    EXPECT_EQ(printer.AjustarCodBarras(c.content, c.tag), c.adjusted);
  }
}

TEST(TagList, TheVocabularyInItsOrderWithItsHelp) {
  TZOViPosPrinter printer;
  std::vector<std::string> lines;
  printer.RetornarTags(lines, false);
  // Stops the test on a wrong count, because the lines below index into the vector.
  ASSERT_EQ(lines.size(), 78u);
  EXPECT_EQ(lines.front(), "<e>");
  EXPECT_EQ(lines[12], "</fn>");
  EXPECT_EQ(lines.back(), "<ignorar_tags>");
  // The qrcode tag is in the vocabulary twice, at 51 and 56, each time with its own help text.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "<qrcode>"), 2);
  // The same vector is passed again and still has 78 lines, so the call replaces its content
  // instead of adding to it.
  printer.RetornarTags(lines, true);
  ASSERT_EQ(lines.size(), 78u);
  EXPECT_EQ(lines[0], "<e> - Liga Expandido");
  EXPECT_EQ(lines[11], "</i> - Desliga Italico");
  EXPECT_EQ(lines[24], "</corte> - Efetua Corte, conforme configuração de \"TipoCorte\"");
  EXPECT_EQ(lines[35], "<ce> - Bloco - Texto Centralizado");
  EXPECT_EQ(lines[51], "<qrcode> - Bloco - Cod.Barras QrCode");
  EXPECT_EQ(lines[56], "<qrcode> - Bloco - Imprime QRCode de acordo com \"ConfigQRCode\"");
  EXPECT_EQ(lines[70], "</mp_configurar> - Envia a configuração de Coordenadas da Região e direção do Modo Página");
  EXPECT_EQ(lines[77], "<ignorar_tags> - Bloco - Ignora todas as Tags contidas no Bloco");
}

// Adds a small picture and the command expected for it to the tag fixture, so that different
// sources of one image can be held to the same bytes.
class ImageTag : public PrinterTags {
 protected:
  // An 8 x 2 picture: the first row dark at its left half, the second at its right half.
  static imaging::Bitmap Picture(imaging::PixelFormat format) {
    imaging::Bitmap bitmap(8, 2, format);
    for (int x = 0; x < 8; ++x) {
      bitmap.SetPixel(x, 0, x < 4 ? imaging::kBlack : imaging::kWhite);
      // Dark grey rather than black: it must come out as printed dots too, both in the one-bit and
      // in the 24-bit picture.
      bitmap.SetPixel(x, 1, x < 4 ? imaging::kWhite : imaging::RgbColor(100, 100, 100));
    }
    return bitmap;
  }
  // Eight dots fit one byte a row, the leftmost in the highest bit: four dark dots on the left are
  // f0, four on the right 0f. No byte is zero, so the literal needs no explicit length.
  const std::string kFrame = std::string("\x1dv8x2|\xf0\x0f|");
  testsupport::TempDir folder;
};

TEST_F(ImageTag, APictureComesAsBase64OrAsAFileName) {
  const std::string bmp = imaging::WriteBmp(Picture(imaging::PixelFormat::kMono));
  // The blank before the Base64 text and the line feed after it must not keep it from being
  // recognised.
  EXPECT_EQ(printer.AplicarTags("<bmp> " + dfe::CodificarBase64(bmp) + "\n</bmp>"), kFrame);
  util::WriteFileAtomic(folder.File("logo.bmp"), imaging::WriteBmp(Picture(imaging::PixelFormat::kRgb24)));
  EXPECT_EQ(printer.AplicarTags("<bmp>" + folder.File("logo.bmp") + "</bmp>"), kFrame);
  // Content of blanks alone gives no command and no error, instead of being looked up as a file
  // name.
  EXPECT_EQ(printer.AplicarTags("<bmp>  </bmp>"), "");
}

// Shows the last step of the choice: the content, line feed included, becomes the file name quoted
// in the message.
TEST_F(ImageTag, WhatIsNeitherArtNorBase64IsAFileName) {
  const auto error = [&](const std::string& text) {
    return testsupport::ThrownMessage<EPosPrinterException>([&] { printer.AplicarTags(text); }, "no error");
  };
  EXPECT_EQ(error("<bmp>" + folder.File("nao.bmp") + "</bmp>"),
            "Arquivo: " + folder.File("nao.bmp") + " não encontrado");
  EXPECT_EQ(error("<bmp>0101\n1010</bmp>"), "Arquivo: 0101\n1010 não encontrado")
      << "a first line shorter than ten characters is no ASCII art";
  // Valid Base64 settles the choice: when the decoded bytes are no picture, the image error
  // reaches the caller and no file is looked for.
  EXPECT_THROW(printer.AplicarTags("<bmp>" + dfe::CodificarBase64("not a bitmap") + "</bmp>"), imaging::EZOViImage);
}

}  // namespace
