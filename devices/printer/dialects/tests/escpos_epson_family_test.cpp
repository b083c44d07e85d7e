// The dialects built on Epson's (Diebold, Custom, Star, ZJiang, GPrinter, Datecs, Sunmi),
// byte by byte: what each tag sends to a printer on a file port where they differ from Epson.
#include <gtest/gtest.h>

#include <string>

#include "devices/printer/pos_printer.h"
#include "devices/printer/tests/epson_file_printer.h"

namespace {

using namespace devices;
using devices::testing::Bytes;
using devices::testing::ExpectTags;
using devices::testing::kEpsonInicializa;
using devices::testing::PrintedBy;

// Width 2, height 50 and no printed text: the bar settings a printer starts with. They go out in
// front of the symbol itself, so a bar code case joins this prefix to its own GS k bytes.
const std::string kBarrasPadrao = Bytes({29, 119, 2, 29, 104, 50, 29, 72, 0});
// Star and Sunmi leave the double-byte characters (FS ".") before selecting the code page.
const std::string kInicializaFS = Bytes({27, 50, 28, 46, 27, 116, 2});

// Builds the expected QR code in Epson's order: model, module 4, error level, data to store, then
// print. The stored count covers three function bytes as well as the data, so "AB" gives 2 + 3 =
// 5. Its high byte is fixed at 0, which limits this helper to 252 bytes of data. The model is sent
// as given: '2' goes out as 50, while Sunmi's 0 stays 0.
std::string QrEpson(int modelo, const std::string& dados) {
  return Bytes({29,
                40,
                107,
                4,
                0,
                49,
                65,
                modelo,
                0,
                29,
                40,
                107,
                3,
                0,
                49,
                67,
                4,
                29,
                40,
                107,
                3,
                0,
                49,
                69,
                48,
                29,
                40,
                107,
                static_cast<int>(dados.size()) + 3,
                0,
                49,
                80,
                48}) +
         dados + Bytes({29, 40, 107, 3, 0, 49, 81, 48});
}

// Diebold's QR commands begin with ESC where Epson's begin with GS, and an extra step carries the
// alignment, '0' at the left and '1' after </ce>. The two logo key codes are read together as
// decimal digits: 48 and 53 are "05", logo 5, while 49 and 50 are "12", held to 9.
TEST(EscPosEpsonFamily, Diebold) {
  // The cases do not inherit settings from one another: the last expects logo 0 although the case
  // before it chose logo 5. The expected bytes leave out the initialisation, which is passed once
  // for the whole table.
  ExpectTags(
      ppEscDiebold, kEpsonInicializa,
      {
          {"italics", "<i>x</i>", Bytes({27, 52, 'x', 27, 53})},
          {"print modes as Epson's", "<c><n>x</n></c>", Bytes({27, 33, 1, 27, 33, 9, 'x', 27, 33, 1, 27, 33, 0})},
          {"Code 128 without the subset prefix", "<code128b>abc</code128b>",
           kBarrasPadrao + Bytes({29, 107, 73, 3}) + "abc"},
          {"no Code 128 C nor MSI", "<code128c>12</code128c><msi>3</msi>", "123"},
          {"QR code with ESC, left", "<qrcode>AB</qrcode>",
           Bytes({27, 40, 107, 3,  0,  49,  66, '0', 27, 40, 107, 3,   0,   49, 67, 4,   27, 40, 107, 3,  0,
                  49, 69, '0', 27, 40, 107, 5,  0,   49, 80, 48,  'A', 'B', 27, 40, 107, 3,  0,  49,  81, 48})},
          {"QR code centred, level H", "</ce><qrcode_error>3</qrcode_error><qrcode>A</qrcode>",
           Bytes({27, 97, 1,  27, 40,  107, 3,  0,   49, 66, '1', 27, 40, 107, 3,  0,  49,  67, 4, 27, 40, 107,
                  3,  0,  49, 69, '3', 27,  40, 107, 4,  0,  49,  80, 48, 'A', 27, 40, 107, 3,  0, 49, 81, 48})},
          {"logo 12 is the last, 9", "<logo_kc1>49</logo_kc1><logo_kc2>50</logo_kc2></logo>", Bytes({29, 48, 57, 9})},
          {"logo 05", "<logo_kc1>48</logo_kc1><logo_kc2>53</logo_kc2></logo>", Bytes({29, 48, 57, 5})},
          {"key codes that are no number: logo 0", "</logo>", Bytes({29, 48, 57, 0})},
      });
}

// Italics are bit 64 of the ESC ! byte, so with condensed on the byte is 64 + 1 = 65. That byte
// also carries the font in bit 0, so after </fb> it must keep the 1 or italics would switch back
// to font A. Reverse printing has a command of its own, sent again after a print mode.
TEST(EscPosEpsonFamily, CustomPos) {
  // Error level 2 travels as the number 2 here, not as the character '2' that Epson's form uses.
  // Tags the dialect has no command for disappear and their content prints, which is how the page
  // mode case comes to "5x".
  ExpectTags(
      ppCustomPos, kEpsonInicializa,
      {
          {"italics in the print mode", "<c><i>x</i></c>", Bytes({27, 33, 1, 27, 33, 65, 'x', 27, 33, 1, 27, 33, 0})},
          {"font B stays through a print mode (ESC ! bit 0)", "</fb>A<i>B</i>",
           Bytes({27, 77, 1, 'A', 27, 33, 65, 'B', 27, 33, 1})},
          {"reverse printing kept through a print mode", "<in><n>x</n></in>",
           Bytes({29, 66, 1, 27, 33, 8, 29, 66, 1, 'x', 27, 33, 0, 29, 66, 1, 29, 66, 0})},
          {"its own cuts", "</corte_total></corte_parcial>", Bytes({32, 10, 27, 105, 32, 10, 27, 109})},
          {"no buzzer", "</beep>", ""},
          {"no page mode", "<mp><mp_topo>5</mp_topo></mp_configurar>x</mp_imprimir></mp>", "5x"},
          {"QR code", "<qrcode>ABC</qrcode>",
           Bytes({29, 40, 107, 3,  0,   49, 65, 0,  29, 40, 107, 3,   0,   49, 66, 4,   29, 40, 107, 3,  0, 49,
                  69, 0,  29,  40, 107, 6,  0,  49, 80, 49, 'A', 'B', 'C', 29, 40, 107, 3,  0,  49,  81, 49})},
          {"QR model 1, module at least 2, level as a value",
           "<qrcode_tipo>1</qrcode_tipo><qrcode_largura>1</qrcode_largura><qrcode_error>2</qrcode_error>"
           "<qrcode>A</qrcode>",
           Bytes({29, 40, 107, 3,  0,  49,  65, 1, 29, 40, 107, 3,   0,  49, 66,  2, 29, 40, 107, 3, 0,
                  49, 69, 2,   29, 40, 107, 4,  0, 49, 80, 49,  'A', 29, 40, 107, 3, 0,  49, 81,  49})},
          {"legacy logo", "<logo_kc1>1</logo_kc1><logo_kc2>0</logo_kc2></logo>", Bytes({28, 112, 1, 0})},
      });
}

// Two drawer tags give the same five bytes twice, so the drawer number has no effect on what is
// sent. The QR code and the full cut are checked to show that they stay as Epson's.
TEST(EscPosEpsonFamily, Star) {
  ExpectTags(ppEscPosStar, kInicializaFS,
             {
                 {"beep", "</beep>", Bytes({27, 29, 7, 1, 2, 5})},
                 {"drawer pulse, whichever drawer", "</abre_gaveta><abre_gaveta>2</abre_gaveta>",
                  Bytes({16, 20, 1, 0, 6, 16, 20, 1, 0, 6})},
                 {"QR code as Epson's", "<qrcode>AB</qrcode>", QrEpson('2', "AB")},
                 {"cuts as Epson's", "</corte_total>", Bytes({32, 10, 29, 86, 0})},
             });
}

// One ESC Z command holds the whole QR code: the level as a letter, the module, a two-byte count
// and the data. The count is that of the data alone, so "ABC" gives 3, 0 without the three extra
// bytes Epson adds. A module of 12 is held to 8.
TEST(EscPosEpsonFamily, ZJiang) {
  ExpectTags(
      ppEscZJiang, kEpsonInicializa,
      {
          {"both cuts are partial", "</corte_total></corte_parcial>", Bytes({32, 10, 29, 86, 1, 32, 10, 29, 86, 1})},
          {"beep", "</beep>", Bytes({27, 66, 1, 3})},
          {"no page mode", "<mp>x</mp_imprimir></mp>", "x"},
          {"QR code, level L", "<qrcode>ABC</qrcode>", Bytes({27, 90, 0, 'L', 4, 3, 0}) + "ABC"},
          {"QR module at most 8, level M",
           "<qrcode_largura>12</qrcode_largura><qrcode_error>1</qrcode_error><qrcode>A</qrcode>",
           Bytes({27, 90, 0, 'M', 8, 1, 0, 'A'})},
          {"legacy logo", "<logo_kc1>1</logo_kc1><logo_kc2>0</logo_kc2></logo>", Bytes({28, 112, 1, 0})},
      });
}

// The page mode block has no </mp_imprimir>, yet its content is printed: closing the block sends
// ESC FF first and then ESC S to return to standard mode.
TEST(EscPosEpsonFamily, GPrinterIsEpsonWithItsBuzzer) {
  ExpectTags(ppEscGPrinter, kEpsonInicializa,
             {
                 {"beep", "</beep>", Bytes({27, 66, 1, 3})},
                 {"cuts as Epson's", "</corte_total>", Bytes({32, 10, 29, 86, 0})},
                 {"QR code as Epson's", "<qrcode>AB</qrcode>", QrEpson('2', "AB")},
                 {"page mode as Epson's", "<mp>x</mp>", Bytes({27, 76, 'x', 27, 12, 27, 83})},
             });
}

// The error level is sent one higher than the setting, 0 as 1 and 3 as 4, just after the module. A
// module of 16 is held to 14, and the two-byte count covers the data alone.
TEST(EscPosEpsonFamily, Datecs) {
  ExpectTags(ppEscDatecs, kEpsonInicializa,
             {
                 {"beep", "</beep>", Bytes({7})},
                 {"QR code", "<qrcode>ABC</qrcode>", Bytes({29, 83, 0, 29, 81, 6, 4, 1, 3, 0}) + "ABC"},
                 {"QR module at most 14, level H",
                  "<qrcode_largura>16</qrcode_largura><qrcode_error>3</qrcode_error><qrcode>A</qrcode>",
                  Bytes({29, 83, 0, 29, 81, 6, 14, 4, 1, 0, 'A'})},
                 {"legacy logo", "<logo_kc1>1</logo_kc1><logo_kc2>0</logo_kc2></logo>", Bytes({28, 112, 1, 0})},
             });
}

// Condensed and font B share bit 0 of ESC !, so the bit may be cleared only when neither is
// active. In the first case </c> still sends 1 because font B is on, and the 0 comes with </fa>.
TEST(EscPosEpsonFamily, Sunmi) {
  ExpectTags(ppEscSunmi, kInicializaFS,
             {
                 {"font B after condensed keeps the shared bit", "<c>x</fb>y</c>z</fa>",
                  Bytes({27, 33, 1, 'x', 27, 33, 1, 'y', 27, 33, 1, 'z', 27, 33, 0})},
                 {"bold", "<n>x</n>", Bytes({27, 33, 8, 'x', 27, 33, 0})},
                 {"italics as Epson: not printed", "<i>x</i>", "x"},
                 {"no stored logo", "</logo>", ""},
                 {"beep", "</beep>", Bytes({27, 29, 7, 49, 2, 5})},
                 {"QR code without the model", "<qrcode>AB</qrcode>", QrEpson(0, "AB")},
             });
  // This stands apart from the table because the output begins with the reset, not with the
  // initialisation that the table expects in front of its cases.
  EXPECT_EQ(PrintedBy(ppEscSunmi, "</zera>"), Bytes({27, 64, 27, 77, 0}) + kInicializaFS)
      << "reset selects font A; the initialisation follows it, and no prefix is added";
}

}  // namespace
