// What sets the printer dialects apart beside their tag bytes: model names and character
// widths, initialisation, code pages, drawer pulses, pictures and stored logos.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "devices/printer/pos_printer.h"
#include "devices/printer/tests/epson_file_printer.h"
#include "testsupport/thrown_message.h"

namespace {

using namespace devices;
using devices::testing::Bytes;
using devices::testing::EpsonFilePrinter;
using devices::testing::PrintedBy;

// Returns a std::string so that the traces below can append literals to the model name with +.
std::string Nome(TZOViPosPrinterModelo modelo) { return ModeloName(modelo); }

// The name can differ from the model constant: ppEscVox reports "EscElgin", because that dialect
// serves it.
TEST(EscPosDialects, EachModelHasItsDialectNameAndCharacterWidths) {
  struct Case {
    TZOViPosPrinterModelo modelo;
    const char* modeloStr;
    int condensadas;  // columns of 48 normal ones
  };
  const Case cases[] = {
      {ppEscEpsonP2, "EscEpsonP2", 64}, {ppEscBematech, "EscBematech", 64}, {ppEscVox, "EscElgin", 64},
      {ppEscDaruma, "EscDaruma", 57},   {ppEscDiebold, "EscDiebold", 64},   {ppCustomPos, "EscCustomPos", 64},
      {ppEscPosStar, "EscPosStar", 64}, {ppEscZJiang, "EscZJiang", 64},     {ppEscGPrinter, "EscGPrinter", 64},
      {ppEscDatecs, "EscDatecs", 64},   {ppEscSunmi, "EscSunmi", 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Nome(c.modelo));
    TZOViPosPrinter printer;
    printer.SetModelo(c.modelo);
    EXPECT_EQ(printer.PosPrinter().ModeloStr(), c.modeloStr);
    // A condensed ratio of 0.75 turns 48 columns into 64; Daruma's wider condensed font gives 57.
    EXPECT_EQ(printer.ColunasFonteCondensada(), c.condensadas);
    // Expanded characters are twice as wide in each of these dialects, so half of the 48 columns
    // remain.
    EXPECT_EQ(printer.ColunasFonteExpandida(), 24);
  }
}

// Compares the full initialisation bytes, with the code page selection last where there is one.
TEST(EscPosDialects, InitialisationAndCodePages) {
  struct Case {
    TZOViPosPrinterModelo modelo;
    TZOViPosPaginaCodigo pagina;
    std::string bytes;
  };
  const std::string bematech = Bytes({29, 249, 32, 0, 27, 50});
  // The FS "." of Star and Sunmi follows ESC "2" and is sent even when no code page comes after
  // it, as the pcUTF8 and pcNone cases show.
  const std::string fs = Bytes({27, 50, 28, 46});
  // A page the dialect has no number for adds no bytes and raises no error: Bematech gives the
  // same output for pc1252, pc852 and pcNone. Numbers belong to the dialect, so pc860 is 4 on
  // Bematech but 3 on Sunmi.
  const Case cases[] = {
      {ppEscBematech, pc437, bematech + Bytes({27, 116, 3})},
      {ppEscBematech, pc850, bematech + Bytes({27, 116, 2})},
      {ppEscBematech, pc860, bematech + Bytes({27, 116, 4})},
      {ppEscBematech, pcUTF8, bematech + Bytes({27, 116, 8})},
      {ppEscBematech, pc1252, bematech},
      {ppEscBematech, pc852, bematech},
      {ppEscBematech, pcNone, bematech},
      {ppEscVox, pcUTF8, bematech + Bytes({27, 116, 8})},
      {ppEscPosStar, pc1252, fs + Bytes({27, 116, 16})},
      {ppEscPosStar, pcUTF8, fs},
      {ppEscSunmi, pc860, fs + Bytes({27, 116, 3})},
      {ppEscSunmi, pcNone, fs},
      {ppEscDiebold, pc852, Bytes({27, 50, 27, 116, 18})},
      {ppEscEpsonP2, pc850, Bytes({27, 50})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Nome(c.modelo) + " code page " + std::to_string(c.pagina));
    EpsonFilePrinter file(c.modelo);
    file.printer.SetPaginaDeCodigo(c.pagina);
    EXPECT_EQ(file.Sent([](TZOViPosPrinter& p) { p.Inicializar(); }), c.bytes);
  }
}

// Shows how each dialect turns the two times and the drawer number into its pulse command.
TEST(EscPosDialects, DrawerPulses) {
  struct Case {
    TZOViPosPrinterModelo modelo;
    std::uint8_t tempoOn, tempoOff;
    bool sinalInvertido;
    int gaveta;
    std::string bytes;
  };
  // Bematech sends one time, the larger of the two: 50 and 200 give 200, 220 and 100 give 220.
  // Star sends the off-time divided by 31, so 200 becomes 6 and 30 becomes 0, and ignores the
  // drawer number. Daruma sends no time at all. GPrinter keeps Epson's form, in which drawer 2 is
  // sent as 1.
  const Case cases[] = {
      {ppEscBematech, 50, 200, false, 1, Bytes({27, 118, 200})},
      {ppEscBematech, 50, 200, false, 2, Bytes({27, 128, 200})},
      {ppEscBematech, 220, 100, false, 1, Bytes({27, 118, 220})},
      {ppEscVox, 220, 100, false, 2, Bytes({27, 118, 110, 220})},
      {ppEscPosStar, 50, 200, false, 1, Bytes({16, 20, 1, 0, 6})},
      {ppEscPosStar, 50, 200, true, 2, Bytes({16, 20, 1, 1, 6})},
      {ppEscPosStar, 50, 30, false, 1, Bytes({16, 20, 1, 0, 0})},
      {ppEscDaruma, 50, 200, false, 2, Bytes({27, 112})},
      {ppEscGPrinter, 50, 200, false, 2, Bytes({27, 112, 1, 50, 200})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Nome(c.modelo) + " drawer " + std::to_string(c.gaveta));
    TZOViPosPrinter printer;
    printer.SetModelo(c.modelo);
    // The values are assigned by position: inverted signal, on-time, off-time. Reordering the
    // fields of the struct would silently swap them.
    printer.ConfigGaveta() = {c.sinalInvertido, c.tempoOn, c.tempoOff};
    EXPECT_EQ(printer.PosPrinter().ComandoGaveta(c.gaveta), c.bytes);
  }
}

// The same small picture goes through each dialect; the difference lies in the line feed after the
// band and in the dialects that return nothing.
TEST(EscPosDialects, PicturesInBandsWithOrWithoutFeeds) {
  // One dot at the top left of an 8-by-24 picture: one band of 8 columns of 3 bytes.
  const std::string raster = Bytes({0x80}) + std::string(23, '\0');
  // After ESC "*" and mode 33 comes the column count, low byte first: 8, 0. Eight columns of three
  // bytes make 24 data bytes, the first of which holds the dot.
  const std::string banda = Bytes({27, 42, 33, 8, 0, 0x80}) + std::string(23, '\0');
  // The line spacing is narrowed before the bands and put back to the default after them, so text
  // that follows is not affected.
  const std::string espaco16 = Bytes({27, 51, 16});
  const std::string espacoPadrao = Bytes({27, 50});
  struct Case {
    TZOViPosPrinterModelo modelo;
    std::string bytes;
  };
  const Case cases[] = {
      {ppEscBematech, espaco16 + banda + "\n" + espacoPadrao},
      {ppCustomPos, espaco16 + banda + "\n" + espacoPadrao},
      {ppEscPosStar, espaco16 + banda + espacoPadrao},
      {ppEscSunmi, espaco16 + banda + espacoPadrao},
      {ppEscDaruma, ""},
      {ppEscEpsonP2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Nome(c.modelo));
    TZOViPosPrinter printer;
    printer.SetModelo(c.modelo);
    // The command is taken straight from the dialect, so no port is needed.
    EXPECT_EQ(printer.PosPrinter().ComandoImprimirImagemRasterStr(raster, 8, 24), c.bytes);
  }
}

// A refused logo command must raise its message and leave nothing in the output.
TEST(EscPosDialects, StoredLogosTheDialectsRefuse) {
  struct Case {
    const char* name;
    TZOViPosPrinterModelo modelo;
    std::uint8_t keyCode1, keyCode2;
    std::function<void(TZOViPosPrinter&)> action;
    std::string message;
  };
  // The dialect builds the command before ImprimirCmd is called, so an error raised there leaves
  // nothing to print.
  const auto gravar = [](TZOViPosPrinter& p) {
    p.ImprimirCmd(p.PosPrinter().ComandoGravarLogoRasterStr(Bytes({0x80}), 8, 1));
  };
  const auto apagar = [](TZOViPosPrinter& p) { p.ImprimirCmd(p.PosPrinter().ComandoApagarLogo()); };
  // The key codes are compared as numbers: 49, the character "1", is refused although it looks
  // like position 1, and so is a second code of 32, a blank.
  const Case cases[] = {
      {"Custom stores no logo", ppCustomPos, 1, 0, gravar,
       "Comando GravarLogoRasterStr ainda não suportado na CustomPos"},
      {"Custom erases no logo", ppCustomPos, 1, 0, apagar, "Comando ApagarLogo ainda não suportado na CustomPos"},
      {"Bematech stores only the legacy logo", ppEscBematech, 49, 0, gravar,
       "Bematech apenas aceitas KeyCode1=1, KeyCode2=0"},
      {"Bematech erases only the legacy logo", ppEscBematech, 1, 32, apagar,
       "Bematech apenas aceitas KeyCode1=1, KeyCode2=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EpsonFilePrinter file(c.modelo);
    file.printer.ConfigLogo().KeyCode1 = c.keyCode1;
    file.printer.ConfigLogo().KeyCode2 = c.keyCode2;
    EXPECT_EQ(testsupport::ThrownMessage<EPosPrinterException>([&] { file.Sent(c.action); }, "no error"), c.message);
    // A second, empty action shows that the failed one left no bytes waiting to be sent.
    EXPECT_EQ(file.Sent([](TZOViPosPrinter&) {}), "") << "nothing was sent";
  }
}

// Inside a print job a logo error is logged and not raised, so the text around the tag still comes
// out.
TEST(EscPosDialects, ALogoTheDialectCannotPrintIsSkippedAndTheRestPrints) {
  struct Case {
    const char* name;
    TZOViPosPrinterModelo modelo;
    std::uint8_t keyCode1, keyCode2;
    std::string message;
  };
  // The dialects with just the legacy logo refuse the default codes 32, 32. Epson refuses 20 for a
  // different reason: it lies below its range of 32 to 126.
  const Case cases[] = {
      {"Custom with the default key codes", ppCustomPos, 32, 32, "Custom apenas aceitas KeyCode1=1, KeyCode2=0"},
      {"ZJiang with the default key codes", ppEscZJiang, 32, 32, "EscZJiang apenas aceitas KeyCode1=1, KeyCode2=0"},
      {"Datecs with logo 12", ppEscDatecs, 49, 50, "EscDatecs apenas aceitas KeyCode1=1, KeyCode2=0"},
      {"Epson with a key code out of range", ppEscPosEpson, 20, 32, "KeyCode1 deve estar entre 32 a 126"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    const std::string printed = PrintedBy(c.modelo, "A</logo>B</corte_total>", [&](TZOViPosPrinter& p) {
      p.ConfigLogo().KeyCode1 = c.keyCode1;
      p.ConfigLogo().KeyCode2 = c.keyCode2;
      p.SetOnGravarLog([&](const std::string& line, bool&) { log.push_back(line); });
    });
    // The reference is the same job without the tag on the same model, so its own initialisation
    // and cut bytes cancel out.
    EXPECT_EQ(printed, PrintedBy(c.modelo, "AB</corte_total>")) << "the job prints without the logo";
    // The line is searched for in the whole log because other lines may be written around it.
    EXPECT_NE(std::find(log.begin(), log.end(), "Logo não impresso: " + c.message), log.end());
  }
}

// Covers the dialects that accept the request, including Sunmi, which answers with an empty
// command where others raise an error.
TEST(EscPosDialects, StoredLogosTheDialectsWrite) {
  struct Case {
    const char* name;
    TZOViPosPrinterModelo modelo;
    bool apagar;
    std::string bytes;
  };
  // The legacy logo: FS q, one logo 1 byte (8 dots) across and 1 byte down, 8 columns of one byte.
  const std::string logo = Bytes({28, 113, 1, 1, 0, 1, 0, 0x80}) + std::string(7, '\0');
  // Erasing stores a logo of the same size with no dots: the seven header bytes stay and the eight
  // data bytes are zero, 15 bytes in either case.
  const std::string apagado = Bytes({28, 113, 1, 1, 0, 1, 0}) + std::string(8, '\0');
  const Case cases[] = {
      {"Bematech stores", ppEscBematech, false, logo},
      {"Bematech erases with a blank logo", ppEscBematech, true, apagado},
      {"Sunmi stores nothing", ppEscSunmi, false, ""},
      {"Sunmi erases nothing", ppEscSunmi, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZOViPosPrinter printer;
    printer.SetModelo(c.modelo);
    printer.ConfigLogo().KeyCode1 = 1;
    printer.ConfigLogo().KeyCode2 = 0;
    // Taken after SetModelo, since the model decides which dialect object answers.
    TZOViPosPrinterClass& dialeto = printer.PosPrinter();
    EXPECT_EQ(c.apagar ? dialeto.ComandoApagarLogo() : dialeto.ComandoGravarLogoRasterStr(Bytes({0x80}), 8, 1),
              c.bytes);
  }
}

}  // namespace
