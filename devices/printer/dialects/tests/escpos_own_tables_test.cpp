// The dialects with command tables of their own (ESC/P2, Bematech, Elgin, Daruma), byte by
// byte: what each tag sends to a printer on a file port, against the printers' manuals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/printer/pos_printer.h"
#include "devices/printer/tests/epson_file_printer.h"

namespace {

using namespace devices;
using devices::testing::Bytes;
using devices::testing::EpsonFilePrinter;
using devices::testing::ExpectTags;
using devices::testing::PrintedBy;

// Default line spacing, and no code page: the dot-matrix printers have none to select.
const std::string kInicializaP2 = Bytes({27, 50});
// ESC/POS command set, default line spacing, code page 850.
const std::string kInicializaBematech = Bytes({29, 249, 32, 0, 27, 50, 27, 116, 2});
// Bematech and Elgin send the bar settings with Epson's commands: width 2, height 50, no text.
// Daruma puts them inside its own bar code command, so its cases do not use this prefix.
const std::string kBarrasPadrao = Bytes({29, 119, 2, 29, 104, 50, 29, 72, 0});

// The configuration is ESC 198 followed by exactly 40 characters, 30 + 1 + 9. The position of a
// character decides which setting it belongs to, so the one for narrow condensed characters must
// stay the 31st.
std::string ConfiguracaoDaruma(char condensadoEstreito) {
  return Bytes({27, 198}) + std::string(30, 'X') + condensadoEstreito + std::string(9, 'X');
}

// A tag without a command must send nothing while its content still prints; the block forms show
// this with "x", the drawer number 2 and the QR data. EAN-13 content prints with all 13 digits,
// since the cut to 12 belongs to building a bar code. The cut tags also drop the space and line
// feed that precede a cut elsewhere.
TEST(EscPosDialectTables, EpsonP2PrintsCondensedAndLeavesOutWhatADotMatrixCannotDo) {
  ExpectTags(ppEscEpsonP2, kInicializaP2,
             {
                 {"condensed", "<c>x</c>", Bytes({15, 'x', 18})},
                 {"bold", "<n>x</n>", Bytes({27, 71, 'x', 27, 72})},
                 {"expanded", "<e>x</e>", Bytes({27, 87, 49, 'x', 27, 87, 48})},
                 {"underline", "<s>x</s>", Bytes({27, 45, 1, 'x', 27, 45, 0})},
                 {"italics", "<i>x</i>", Bytes({27, 52, 'x', 27, 53})},
                 {"fonts B, A and normal", "</fb></fa></fn>", Bytes({15, 18, 15})},
                 {"no double height", "<a>x</a>", "x"},
                 {"a centred block prints without centring", "<ce>x</ce>", "x"},
                 {"no justification commands", "</ce></ad></ae>", ""},
                 {"no reverse printing", "<in>x</in>", "x"},
                 {"no cuts: not even the feed", "</corte_total></corte_parcial>", ""},
                 {"no drawer, no buzzer: a drawer block prints its content",
                  "</abre_gaveta><abre_gaveta>2</abre_gaveta></beep>", "2"},
                 {"bar codes print their content", "<ean13>7891234567895</ean13>", "7891234567895"},
                 {"QR codes print their content", "<qrcode>ABC</qrcode>", "ABC"},
                 {"no page mode", "<mp>x", "x"},
                 {"no stored logo", "</logo>", ""},
             });
}

// Styles are separate on and off commands, not bits of one byte, so nested tags do not combine:
// </a> turns off double height and leaves expanded on until </e>. For the same reason </fn> sends
// several commands, ending condensed and italics along with the print mode.
TEST(EscPosDialectTables, Bematech) {
  // The QR module is sent doubled, the default 4 as 8 and 3 as 6, and the count covers the data
  // alone. Key codes 49 and 50 are read as "12" and select logo 12 with no upper limit applied at
  // that value. When they form no number the logo is 1.
  ExpectTags(
      ppEscBematech, kInicializaBematech,
      {
          {"condensed", "<c>x</c>", Bytes({27, 15, 'x', 27, 72})},
          {"bold", "<n>x</n>", Bytes({27, 69, 'x', 27, 70})},
          {"expanded and double height", "<e><a>x</a></e>", Bytes({27, 87, 1, 27, 100, 1, 'x', 27, 100, 0, 27, 87, 0})},
          {"italics", "<i>x</i>", Bytes({27, 52, 'x', 27, 53})},
          {"fonts B, A and normal", "</fb></fa></fn>", Bytes({27, 15, 27, 72, 27, 33, 0, 27, 72, 27, 53})},
          {"justification", "</ce></ad></ae>", Bytes({27, 97, 1, 27, 97, 2, 27, 97, 0})},
          {"no reverse printing", "<in>x</in>", "x"},
          {"cuts after the feed", "</corte_total></corte_parcial>", Bytes({32, 10, 27, 119, 32, 10, 27, 109})},
          {"beep", "</beep>", Bytes({27, 40, 65, 4, 0, 1, 2, 1, 0})},
          {"EAN-8 as Epson's", "<ean8>1234567</ean8>", kBarrasPadrao + Bytes({29, 107, 68, 7}) + "1234567"},
          {"Code 128 without the subset prefix", "<code128>abc</code128>",
           kBarrasPadrao + Bytes({29, 107, 73, 3}) + "abc"},
          {"Code 128 A as Code 128", "<code128a>AB</code128a>", kBarrasPadrao + Bytes({29, 107, 73, 2}) + "AB"},
          {"no Code 128 C nor MSI: their digits print", "<code128c>123</code128c><msi>45</msi>", "12345"},
          {"QR code, module doubled", "<qrcode>ABC</qrcode>", Bytes({29, 107, 81, 0, 8, 0, 1, 3, 0}) + "ABC"},
          {"QR level and module from their tags",
           "<qrcode_error>2</qrcode_error><qrcode_largura>3</qrcode_largura><qrcode>A</qrcode>",
           Bytes({29, 107, 81, 2, 6, 0, 1, 1, 0}) + "A"},
          {"logo by the key codes read as a number", "<logo_kc1>49</logo_kc1><logo_kc2>50</logo_kc2></logo>",
           Bytes({28, 112, 12, 0})},
          {"key codes that are no number: logo 1", "</logo>", Bytes({28, 112, 1, 0})},
          {"legacy logo doubled in width",
           "<logo_kc1>49</logo_kc1><logo_kc2>0</logo_kc2><logo_fatorx>2</logo_fatorx></logo>", Bytes({28, 112, 1, 1})},
          {"no page mode", "<mp>x</mp_configurar>", "x"},
      });
}

// The QR code takes two commands, one for module and model and one for level and data. The data
// has no count and ends with a zero byte. The levels 0 to 3 become the letters L, M, Q and H.
TEST(EscPosDialectTables, ElginIsBematechWithItsOwnQrCodeAndDrawer) {
  // The case with levels M and H holds two codes in one text: a setting tag acts on the codes
  // after it, so the first keeps M when the second changes to H.
  ExpectTags(ppEscVox, kInicializaBematech,
             {
                 {"bold as Bematech", "<n>x</n>", Bytes({27, 69, 'x', 27, 70})},
                 {"Code 128 as Bematech", "<code128>abc</code128>", kBarrasPadrao + Bytes({29, 107, 73, 3}) + "abc"},
                 {"QR code, level L", "<qrcode>ABC</qrcode>",
                  Bytes({29, 111, 0, 4, 0, 2, 29, 107, 11, 'L', 'A', ','}) + "ABC" + Bytes({0})},
                 {"QR model 1, level Q, module 6",
                  "<qrcode_tipo>1</qrcode_tipo><qrcode_error>2</qrcode_error><qrcode_largura>6</qrcode_largura>"
                  "<qrcode>A</qrcode>",
                  Bytes({29, 111, 0, 6, 0, 1, 29, 107, 11, 'Q', 'A', ',', 'A', 0})},
                 {"QR levels M and H",
                  "<qrcode_error>1</qrcode_error><qrcode>A</qrcode><qrcode_error>3</qrcode_error><qrcode>B</qrcode>",
                  Bytes({29, 111, 0, 4, 0, 2, 29, 107, 11, 'M', 'A', ',', 'A', 0,
                         29, 111, 0, 4, 0, 2, 29, 107, 11, 'H', 'A', ',', 'B', 0})},
                 {"one drawer command for both drawers", "</abre_gaveta><abre_gaveta>2</abre_gaveta>",
                  Bytes({27, 118, 110, 200, 27, 118, 110, 200})},
             });
}

// Bar codes are one command: type, width, height, text flag, data and a closing zero. Width is
// held within 2 to 5 and height within 50 to 200, so a height of 20 rises to 50 and 300 drops to
// 200. Height 50 is therefore both the default and the minimum.
TEST(EscPosDialectTables, DarumaOnAPortThatCannotAnswerIsConfiguredWithEachInitialisation) {
  // A file port is never asked what the printer is: the configuration for the narrow
  // characters goes with the initialisation.
  const std::string inicializa = ConfiguracaoDaruma('1') + Bytes({27, 50});
  // The QR count includes the module and level bytes as well as the data, so "ABC" gives 3 + 2 = 5
  // and "A" gives 3. Level 0 is sent as the number 0, which leaves the choice to the printer;
  // level 3 is sent as the letter H.
  ExpectTags(
      ppEscDaruma, inicializa,
      {
          {"condensed", "<c>x</c>", Bytes({27, 15, 'x', 18})},
          {"fonts A, B and normal", "</fa></fb></fn>", Bytes({20, 27, 15, 27, 33, 0, 18})},
          {"double height", "<a>x</a>", Bytes({27, 119, 1, 'x', 27, 119, 0})},
          {"italics", "<i>x</i>", Bytes({27, 52, 1, 'x', 27, 52, 0})},
          {"justification", "</ce></ad></ae>", Bytes({27, 106, 1, 27, 106, 2, 27, 106, 0})},
          {"both cuts are one", "</corte_total></corte_parcial>", Bytes({32, 10, 27, 109, 32, 10, 27, 109})},
          {"beep", "</beep>", Bytes({7})},
          {"drawer, whichever", "</abre_gaveta><abre_gaveta>2</abre_gaveta>", Bytes({27, 112, 27, 112})},
          {"logo", "</logo>", Bytes({22, 8, 22, 9})},
          {"EAN-13 with the default bars", "<ean13>7891234567895</ean13>",
           Bytes({27, 98, 1, 2, 50, 0}) + "789123456789" + Bytes({0})},
          {"bar settings held within Daruma's ranges",
           "<barra_largura>9</barra_largura><barra_altura>20</barra_altura><barra_mostrar>1</barra_mostrar>"
           "<code39>AB</code39>",
           Bytes({27, 98, 6, 5, 50, 1, 'A', 'B', 0})},
          {"tallest bars", "<barra_largura>1</barra_largura><barra_altura>300</barra_altura><code11>12</code11>",
           Bytes({27, 98, 11, 2, 200, 0, '1', '2', 0})},
          {"Code 128 A", "<code128a>AB</code128a>", Bytes({27, 98, 5, 2, 50, 0, 'A', 'B', 0})},
          {"UPC-E has no symbology: digits as text", "<upce>123</upce>", "123"},
          {"no Code 128 C", "<code128c>12</code128c>", "12"},
          {"QR code, the printer chooses the level", "<qrcode>ABC</qrcode>", Bytes({27, 129, 5, 0, 4, 0}) + "ABC"},
          {"QR module held within 3..7, level H",
           "<qrcode_largura>16</qrcode_largura><qrcode_error>3</qrcode_error><qrcode>A</qrcode>",
           Bytes({27, 129, 3, 0, 7, 'H', 'A'})},
          {"no page mode", "<mp>x", "x"},
      });
}

// The limit lies above 256 bytes. Beyond it a level left at 0 is sent as M and the stored module
// grows by one, but that growth reaches the next code, not the one being built.
TEST(EscPosDialectTables, DarumaLongQrCodesNeedALevelAndALargerModuleFromTheNextOnward) {
  EpsonFilePrinter file(ppEscDaruma);
  // A module of 2 is below Daruma's range, so the code goes out with 3, and the setting left
  // afterwards is 3 + 1 = 4, not 2 + 1.
  file.printer.ConfigQRCode().SetLarguraModulo(2);
  const std::string dados(300, 'A');
  const std::string sent = file.Sent([&](TZOViPosPrinter& p) { p.Imprimir("<qrcode>" + dados + "</qrcode>", false); });
  // Reads the end of the output: six header bytes and then the data. The count is 300 + 2 = 302,
  // sent low byte first as 46, 1.
  EXPECT_EQ(sent.substr(sent.size() - dados.size() - 6), Bytes({27, 129, 46, 1, 3, 'M'}) + dados)
      << "this code keeps the module it began with";
  EXPECT_EQ(file.printer.ConfigQRCode().LarguraModulo(), 4);
  // A separate printer is used because the long code has already changed the module on the first
  // one. With 256 bytes the count is 258, sent as 2, 1, and the level stays 0.
  const std::string curto = PrintedBy(ppEscDaruma, "<qrcode>" + std::string(256, 'B') + "</qrcode>",
                                      [](TZOViPosPrinter& p) { p.ConfigQRCode().SetLarguraModulo(2); });
  EXPECT_EQ(curto.substr(curto.size() - 256 - 6, 6), Bytes({27, 129, 2, 1, 3, 0})) << "256 bytes are not long";
}

}  // namespace
