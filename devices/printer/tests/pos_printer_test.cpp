// The printer component: settings at creation, column counts, model and dialect selection,
// activation with its log, and the send path with its initialisation prefix, on a loopback
// listener standing for a network printer, a pseudo-terminal for a serial one and a file.
#include "devices/printer/pos_printer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "devices/ports/device_error.h"
#include "devices/ports/port_map.h"
#include "devices/printer/tests/probe_dialect.h"
#include "testsupport/pty_pair.h"
#include "testsupport/tcp_listener.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/datetime.h"
#include "util/files.h"

namespace {

using namespace devices;
using devices::testing::ProbeDialect;

// The probe's initialisation with the default settings: default line spacing, code page 850.
const std::string kInicializa = "\x1bL0\x1bt2";

// Gives the message of the runtime error that the action throws, or "no error" when it ends
// normally, so a test can compare either outcome as text.
std::string ErrorOf(const std::function<void()>& action) {
  return testsupport::ThrownMessage<std::runtime_error>(action, "no error");
}

// Sets a fixed wall clock for the life of the object.
class ScopedClock {
 public:
  // The clock is shared by the whole process, so the destructor has to put the default back;
  // otherwise later tests would run with the fixed time.
  explicit ScopedClock(util::DateTime at) { util::SetClock(std::make_shared<util::FixedClock>(at)); }
  ~ScopedClock() { util::SetClock(nullptr); }
};

// Gives each test a printer on the probe dialect with its log collected. No port is set here; the
// tests and the derived fixtures choose one.
class PosPrinterTest : public ::testing::Test {
 protected:
  // The handler is in place before the dialect is attached, so attaching may log; the clear lets
  // each test begin with an empty log.
  PosPrinterTest() {
    printer.SetOnGravarLog([this](const std::string& line, bool&) { log.push_back(line); });
    printer.SetModeloExterno(&probe);
    log.clear();
  }
  // Looks for a whole line, not a part of one, so the expected text must include the translated
  // control bytes.
  bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

  TZOViPosPrinter printer;
  // Needs `printer` to exist already, so the order of these two members must be kept.
  ProbeDialect probe{printer};
  std::vector<std::string> log;
};

TEST(PosPrinterSettings, ANewPrinterHasItsDefaults) {
  TZOViPosPrinter printer;
  EXPECT_EQ(printer.Modelo(), ppTexto);
  EXPECT_EQ(printer.PosPrinter().ModeloStr(), "Texto");
  EXPECT_EQ(printer.Colunas(), 48);
  EXPECT_EQ(printer.LinhasEntreCupons(), 21);
  EXPECT_EQ(printer.PaginaDeCodigo(), pc850);
  EXPECT_EQ(printer.TipoCorte(), ctTotal);
  EXPECT_TRUE(printer.CortaPapel());
  EXPECT_EQ(printer.Device().TimeOutMilissegundos(), 300);
  EXPECT_TRUE(printer.FonteStatus() == TZOViPosFonte{ftNormal});
  EXPECT_EQ(printer.Alinhamento(), alEsquerda);
  EXPECT_FALSE(printer.Inicializada());
  // The capabilities are asked of the printer itself: a new printer has no port to ask.
  EXPECT_EQ(testsupport::ThrownMessage<std::runtime_error>([&] { printer.TemGuilhotina(); }, "nada"),
            "Porta não definida");
  EXPECT_TRUE(printer.TraduzirTags());
  EXPECT_FALSE(printer.IgnorarTags());
  // The plain-text dialect still has its line feed and form feed; these two are characters of the
  // text rather than commands.
  EXPECT_EQ(printer.PosPrinter().Cmd().PuloDeLinha, "\n");
  EXPECT_EQ(printer.PosPrinter().Cmd().PuloDePagina, "\f");
  EXPECT_EQ(printer.PosPrinter().Cmd().Zera, "") << "plain text has no commands";
}

// The setters move a value outside the range to the nearest limit and raise no error: 1 to 2 for
// the type, 1 to 16 for the module width, 0 to 3 for the error level.
TEST(PosPrinterSettings, QrCodeSettingsAreHeldWithinTheirRanges) {
  TZOViConfigQRCode qr;
  EXPECT_EQ(qr.Tipo(), 2);
  EXPECT_EQ(qr.LarguraModulo(), 4);
  EXPECT_EQ(qr.ErrorLevel(), 0);
  // Tries one side of each range, too low for the type and error level and too high for the width;
  // the second group below tries the other sides.
  qr.SetTipo(0);
  qr.SetLarguraModulo(40);
  qr.SetErrorLevel(-1);
  EXPECT_EQ(qr.Tipo(), 1);
  EXPECT_EQ(qr.LarguraModulo(), 16);
  EXPECT_EQ(qr.ErrorLevel(), 0);
  qr.SetTipo(3);
  qr.SetLarguraModulo(0);
  qr.SetErrorLevel(9);
  EXPECT_EQ(qr.Tipo(), 2);
  EXPECT_EQ(qr.LarguraModulo(), 1);
  EXPECT_EQ(qr.ErrorLevel(), 3);
}

// From the 48 normal columns the probe makes 64 condensed, four thirds, and 24 expanded, one half.
// Colunas() follows the fonts that are switched on.
TEST_F(PosPrinterTest, ColumnsFollowTheDialectRatiosAndTheFontInForce) {
  EXPECT_EQ(printer.ColunasFonteCondensada(), 64);
  EXPECT_EQ(printer.ColunasFonteExpandida(), 24);
  struct Case {
    const char* tags;
    int colunas;
  };
  // The font state carries over from case to case, so the order matters. With both fonts on,
  // condensed wins and gives 64; closing it gives 24 again because expanded is still open.
  const Case cases[] = {{"<e>", 24}, {"<c>", 64}, {"</c>", 24}, {"</e>", 48}, {"<c><e>", 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tags);
    printer.AplicarTags(c.tags);
    EXPECT_EQ(printer.Colunas(), c.colunas);
  }
  // The plain-text dialect has no such ratios, so both widths equal the normal 48.
  printer.SetModelo(ppTexto);
  EXPECT_EQ(printer.ColunasFonteCondensada(), 48);
  EXPECT_EQ(printer.ColunasFonteExpandida(), 48);
}

class NetworkPrinter : public PosPrinterTest {
 protected:
  // The port is set after the fixture's constructor has cleared the log, and is not opened here,
  // so a test can choose between Ativar and ControlePorta.
  void SetUp() override { printer.SetPorta(listener.PortString()); }
  // What the printer received on its `index`-th connection, once `size` bytes are there.
  std::string Connection(std::size_t index, std::size_t size) {
    // `size` counts the bytes of all connections together, so a caller asking for the second one
    // adds those of the first. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    EXPECT_TRUE(listener.WaitForBytes(size, 5000));
    const auto connections = listener.Connections();
    // A connection that was not made gives an empty string, so the test fails on its comparison
    // instead of reading past the end.
    return index < connections.size() ? connections[index] : "";
  }
  testsupport::TcpListener listener;
};

// The initialisation is sent with the first text, not by Ativar itself, and is then remembered
// until the port is closed.
TEST_F(NetworkPrinter, TheFirstSendAfterActivationCarriesTheInitialisation) {
  printer.Ativar();
  printer.EnviarStringDevice("abc");
  printer.EnviarStringDevice("def");
  EXPECT_EQ(Connection(0, kInicializa.size() + 6), kInicializa + "abcdef");
  EXPECT_TRUE(Logged("EnviarStringDevice - Inicializando: [ESC]L0[ESC]t2"));
  // The prefix and the text go out as one send: the log has them on a single line, after the line
  // that announces the initialisation.
  EXPECT_TRUE(Logged("EnviarStringDevice([ESC]L0[ESC]t2abc)"));
  EXPECT_TRUE(Logged("EnviarStringDevice(def)"));
  EXPECT_TRUE(printer.Inicializada());

  // Closing a network port drops the mark, so the next activation starts uninitialised. Without
  // this step the text below would lack the prefix for the wrong reason.
  printer.Desativar();
  EXPECT_FALSE(printer.Inicializada());
  printer.Ativar();
  // The initialisation may stand anywhere in the text, here after an x; finding it is enough to
  // leave out the prefix.
  const std::string jaInicializado = "x" + kInicializa + "y";
  printer.EnviarStringDevice(jaInicializado);
  // Waits for 20 bytes in total: 12 from the first connection and 8 from this one.
  EXPECT_EQ(Connection(1, kInicializa.size() + 6 + jaInicializado.size()), jaInicializado)
      << "a text that holds the initialisation gets no prefix";
}

// A prefix before the reset would be wiped out by it, so it is held back for the next text. The
// bytes are 2 for the reset, 6 for the initialisation and 1 for z.
TEST_F(NetworkPrinter, TheResetCommandAloneGoesOutWithoutPrefixAndLeavesThePrinterUninitialised) {
  printer.Ativar();
  printer.EnviarStringDevice("\x1b@");
  EXPECT_FALSE(printer.Inicializada());
  printer.EnviarStringDevice("z");
  EXPECT_EQ(Connection(0, 3 + kInicializa.size()), "\x1b@" + kInicializa + "z");
  printer.EnviarStringDevice("");
  EXPECT_FALSE(Logged("EnviarStringDevice()")) << "an empty send does nothing at all";
}

TEST_F(NetworkPrinter, ControllingThePortOpensAndClosesItAroundEachSend) {
  // With this setting no Ativar is needed: a send opens the port, writes, and closes it again.
  printer.SetControlePorta(true);
  printer.EnviarStringDevice("um");
  printer.EnviarStringDevice("dois");
  // Waiting for both connections to close makes sure that their bytes are complete before they are
  // compared.
  EXPECT_TRUE(listener.WaitForClosedConnections(2, 5000));
  EXPECT_EQ(listener.Connections(), (std::vector<std::string>{kInicializa + "um", kInicializa + "dois"}))
      << "closing a network port forgets the initialisation";
  EXPECT_FALSE(printer.Device().Ativo());
  EXPECT_TRUE(Logged("Ativando a porta: " + listener.PortString()));
  EXPECT_TRUE(Logged("Desativando a porta: " + listener.PortString()));
}

// The handler throws once the port has been opened for the send. The error must reach the caller
// unchanged, and the port must not stay open, or the next send would find it in use.
TEST_F(NetworkPrinter, ControllingThePortClosesItAlsoWhenTheSendFails) {
  printer.SetControlePorta(true);
  printer.SetOnEnviarStringDevice([](const std::string&, bool&) { throw std::runtime_error("recusado"); });
  EXPECT_EQ(ErrorOf([&] { printer.EnviarStringDevice("x"); }), "recusado");
  EXPECT_FALSE(printer.Device().Ativo());
}

// A serial printer on a pseudo-terminal, reached through a COM name as the shop names it.
class SerialPrinter : public PosPrinterTest {
 protected:
  // The map from port names to device paths is shared by the process and must be filled before the
  // port is opened, so that COM7 leads to the terminal made for this test.
  SerialPrinter() {
    SetPortMap({{"COM7", line.SlavePath()}});
    printer.SetPorta("COM7");
  }
  // Empties the shared map, so that no later test resolves COM7 to a terminal that no longer
  // exists.
  ~SerialPrinter() override { SetPortMap({}); }
  testsupport::PtyPair line;
};

// Unlike a network port, a serial one keeps its mark when closed: the printer on the line is taken
// to be the same. The two sends therefore give one initialisation and 6 bytes of text, 12 in all.
TEST_F(SerialPrinter, ASerialPortKeepsTheInitialisationWhenItIsClosed) {
  line.Serve();
  printer.SetControlePorta(true);
  printer.EnviarStringDevice("um");
  // A pseudo-terminal does not drain on close as a UART does, and opening purges the line.
  ASSERT_TRUE(line.WaitForBytes(kInicializa.size() + 2, 5000));
  printer.EnviarStringDevice("dois");
  ASSERT_TRUE(line.WaitForBytes(kInicializa.size() + 6, 5000));
  EXPECT_EQ(line.Received(), kInicializa + "umdois");
}

// The handler gets the bytes as they would go to the port, prefix included. Setting its flag ends
// the send there, so the file that activation created stays empty.
TEST_F(PosPrinterTest, AHandlerThatTakesTheBytesKeepsThemFromThePort) {
  testsupport::TempDir folder;
  printer.SetPorta(folder.File("cupom.prn"));
  std::string taken;
  printer.SetOnEnviarStringDevice([&](const std::string& bytes, bool& tratado) {
    taken += bytes;
    tratado = true;
  });
  printer.Ativar();
  printer.EnviarStringDevice("x");
  EXPECT_EQ(taken, kInicializa + "x");
  EXPECT_EQ(util::ReadFileBytes(folder.File("cupom.prn")), "");
  EXPECT_TRUE(Logged("OnEnviarStringDevice([ESC]L0[ESC]t2x)"));
}

TEST_F(SerialPrinter, ActivationLogsItsBannerConfiguresTheDialectAndResetsTheState) {
  // Fixes the time shown in both banners; the 45 milliseconds appear as 045.
  const ScopedClock clock(util::DateTime::Encode(2024, 3, 5, 14, 7, 9, 45));
  // A width of 42 differs from the default 48, so the column check below shows that this dialect's
  // set-up has run.
  ProbeDialect narrow(printer, 42);
  printer.SetModeloExterno(&narrow);
  // Attaching the dialect may log, and the banner is expected as the first line.
  log.clear();
  printer.Ativar();
  // The banner is a single log entry holding several lines, framed above and below by this rule of
  // 80 dashes.
  const std::string rule = "\r\n" + std::string(80, '-') + "\r\n";
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), rule +
                             "ATIVAR - 05/03/24 14:07:09:045\r\n"
                             "  - Modelo.: Probe\r\n"
                             "  - TimeOut: 300 milissegundos\r\n"
                             "  - Porta..: COM7\r\n"
                             "  - Tipo...: Serial\r\n"
                             "  - Params.: " +
                             printer.Device().DeviceToString(false) + rule);
  EXPECT_TRUE(printer.Ativo());
  EXPECT_EQ(printer.ColunasFonteNormal(), 42) << "the dialect's set-up ran";
  printer.Desativar();
  EXPECT_EQ(log.back(), rule + "DESATIVAR - 05/03/24 14:07:09:045" + rule);
  EXPECT_FALSE(printer.Ativo());
  log.clear();
  printer.Desativar();
  EXPECT_TRUE(log.empty()) << "deactivating an inactive printer logs nothing";
}

// A missing port and a port that cannot be opened both have to raise an error and leave Ativo()
// false, so that a caller can correct the port and try again.
TEST_F(PosPrinterTest, AFailedActivationLeavesThePrinterInactive) {
  EXPECT_EQ(ErrorOf([&] { printer.Ativar(); }), "Porta não definida");
  EXPECT_FALSE(printer.Ativo());
  printer.SetPorta("/nao/existe/cupom.prn");
  // The text of this error depends on the system, so the test asks only that there is one.
  EXPECT_NE(ErrorOf([&] { printer.SetAtivo(true); }), "no error");
  EXPECT_FALSE(printer.Ativo());
}

// A dialect must not be replaced while the port is open, so SetModelo closes it first; the order
// of the two log lines shows this.
TEST_F(PosPrinterTest, ChangingTheModelDeactivatesFirstAndReplacesTheDialect) {
  testsupport::TempDir folder;
  printer.SetPorta(folder.File("cupom.prn"));
  printer.Ativar();
  log.clear();
  // The probe already made ppExterno the current model, so this call must change nothing, and the
  // printer stays active.
  printer.SetModelo(ppExterno);
  EXPECT_TRUE(log.empty()) << "the current model: nothing happens";
  printer.SetModelo(ppEscPosEpson);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("DESATIVAR - "), std::string::npos);
  EXPECT_EQ(log[1], "SetModelo(ppEscPosEpson)");
  EXPECT_FALSE(printer.Ativo());
  EXPECT_EQ(printer.Modelo(), ppEscPosEpson);
  EXPECT_NE(&printer.PosPrinter(), &probe);
  EXPECT_EQ(printer.ModeloExterno(), &probe) << "the external dialect stays attached";
}

// The refusal comes before anything is changed: the former model and its dialect stay in place and
// usable.
TEST(PosPrinterModel, TheExternalModelNeedsAnExternalDialect) {
  TZOViPosPrinter printer;
  EXPECT_EQ(ErrorOf([&] { printer.SetModelo(ppExterno); }), "Nenhum Modelo Externo atribuído");
  EXPECT_EQ(printer.Modelo(), ppTexto);
  EXPECT_EQ(printer.PosPrinter().ModeloStr(), "Texto");
}

TEST(PosPrinterModel, LeavingAnExternalDialectRestoresTheSendHandlerAndNeverFreesIt) {
  TZOViPosPrinter printer;
  std::vector<std::string> handled;
  printer.SetOnEnviarStringDevice([&](const std::string&, bool&) { handled.push_back("own"); });
  // The printer's own handler is set before this call and before the dialect is attached; it is
  // the one expected back once the dialect is detached.
  printer.Loaded();
  // The test owns the dialect and the printer only points to it. If the printer deleted it on
  // detaching, the check on ModeloStr below would use freed memory and the unique_ptr would free
  // it twice.
  auto external = std::make_unique<ProbeDialect>(printer, 40);
  printer.SetModeloExterno(external.get());
  EXPECT_EQ(printer.Modelo(), ppExterno);
  EXPECT_EQ(&printer.PosPrinter(), external.get());
  EXPECT_EQ(printer.ColunasFonteNormal(), 40) << "attaching runs the dialect's set-up";
  // Replaces the handler while the external dialect is attached. It takes the bytes, so if it
  // outlived the detaching, the file would stay empty and `handled` would show "external".
  printer.SetOnEnviarStringDevice([&](const std::string&, bool& tratado) {
    handled.push_back("external");
    tratado = true;
  });
  // Passing null detaches the dialect and goes back to the plain-text model.
  printer.SetModeloExterno(nullptr);
  EXPECT_EQ(printer.Modelo(), ppTexto);
  EXPECT_EQ(printer.ModeloExterno(), nullptr);
  EXPECT_EQ(external->ModeloStr(), "Probe") << "the former external dialect is alive";
  testsupport::TempDir folder;
  printer.SetPorta(folder.File("cupom.prn"));
  printer.Ativar();
  printer.EnviarStringDevice("x");
  EXPECT_EQ(handled, (std::vector<std::string>{"own"}));
  // The restored handler leaves its flag alone, so the byte reaches the file. The plain-text
  // dialect has an empty initialisation, so nothing precedes it.
  EXPECT_EQ(util::ReadFileBytes(folder.File("cupom.prn")), "x");
}

TEST(PosPrinterLog, LinesGoToTheFileTranslatedAndStampedUnlessAHandlerTakesThem) {
  const ScopedClock clock(util::DateTime::Encode(2024, 3, 5, 14, 7, 9, 45));
  testsupport::TempDir folder;
  TZOViPosPrinter printer;
  printer.SetArqLOG(folder.File("posprinter.log"));
  // The length 8 counts the bytes from ESC to k. With translation on, known control bytes get a
  // name and c8, which is outside ASCII, appears as its decimal value 200.
  printer.GravarLog(std::string("\x1b!\b\n\xc8 ok", 8), true);
  // The last argument turns off the time stamp, so the line is written bare, ended by a carriage
  // return and line feed.
  printer.GravarLog("sem tempo", false, false);
  bool take = true;
  // The flag is captured by reference, so changing `take` later changes the handler. While it is
  // true, the handler keeps the line out of the file, which is why "tomada" is missing there.
  printer.SetOnGravarLog([&](const std::string&, bool& tratado) { tratado = take; });
  printer.GravarLog("tomada");
  EXPECT_EQ(util::ReadFileBytes(folder.File("posprinter.log")),
            "-- 05/03 14:07:09:045 - [ESC]![BS][LF][200] ok\r\nsem tempo\r\n");

  // A directory under the log's name makes opening it for writing fail, whatever rights the test
  // runs with.
  util::ForceDirectories(folder.File("diretorio.log"));
  printer.SetArqLOG(folder.File("diretorio.log"));
  // The handler now lets the line pass; otherwise the write to the file would not be tried at all.
  take = false;
  EXPECT_NO_THROW(printer.GravarLog("linha")) << "a log that cannot be written never stops the printer";
}

// Without commands of its own the dialect gives the content of a bar code or QR code as plain
// text, so the receipt still carries it.
TEST(PosPrinterDialect, TheBaseBuildersOfThePlainTextDialect) {
  TZOViPosPrinter printer;
  TZOViPosPrinterClass& texto = printer.PosPrinter();
  EXPECT_EQ(texto.ComandoCodBarras("<ean13>", "123"), "123");
  EXPECT_EQ(texto.ComandoQrCode("https://x"), "https://x");
  // A fed line is a space and a line feed, and a count of zero or below gives an empty string.
  EXPECT_EQ(texto.ComandoPuloLinhas(3), " \n \n \n");
  EXPECT_EQ(texto.ComandoPuloLinhas(0), "");
  EXPECT_EQ(texto.ComandoPuloLinhas(-2), "");
  EXPECT_EQ(texto.ComandoInicializa(), "");
  EXPECT_EQ(texto.ComandoFonte(ftNegrito, true), "");
  // The table is filled by hand to test the shared builder: the plain-text dialect has no spacing
  // commands of its own.
  texto.Cmd().EspacoEntreLinhas =
      "\x1b"
      "3";
  texto.Cmd().EspacoEntreLinhasPadrao =
      "\x1b"
      "2";
  // Zero stands for the default spacing and picks the separate command, which takes no value.
  EXPECT_EQ(texto.ComandoEspacoEntreLinhas(0),
            "\x1b"
            "2");
  // The value is added as one raw byte, not as digits: 60 is the character <.
  EXPECT_EQ(texto.ComandoEspacoEntreLinhas(60),
            "\x1b"
            "3<");
  // Clearing empties the commands but leaves the line feed, which plain text still needs.
  texto.Cmd().Clear();
  EXPECT_EQ(texto.ComandoEspacoEntreLinhas(60), "") << "without the entry, no spacing command";
  EXPECT_EQ(texto.Cmd().PuloDeLinha, "\n");
}

// The probe is not attached to the printer here; the builder is called on it directly, so no tag
// handling or font record takes part.
TEST(PosPrinterDialect, FontCommandsComeFromTheTable) {
  TZOViPosPrinter printer;
  ProbeDialect probe(printer);
  struct Case {
    TZOViPosTipoFonte fonte;
    std::string on, off;
  };
  // Switching font B off gives the command for font A, since there are two fonts to choose from
  // and no plain off. Italic has no entry in the probe's table, and the normal font has no command
  // in either direction.
  const Case cases[] = {
      {ftCondensado,
       "\x1b"
       "C+",
       "\x1b"
       "C-"},
      {ftExpandido,
       "\x1b"
       "E+",
       "\x1b"
       "E-"},
      {ftNegrito,
       "\x1b"
       "B+",
       "\x1b"
       "B-"},
      {ftSublinhado,
       "\x1b"
       "S+",
       "\x1b"
       "S-"},
      {ftInvertido,
       "\x1b"
       "I+",
       "\x1b"
       "I-"},
      {ftItalico, "", ""},
      {ftFonteB,
       "\x1b"
       "FB",
       "\x1b"
       "FA"},
      {ftAlturaDupla,
       "\x1b"
       "A+",
       "\x1b"
       "A-"},
      {ftNormal, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fonte);
    EXPECT_EQ(probe.ComandoFonte(c.fonte, true), c.on);
    EXPECT_EQ(probe.ComandoFonte(c.fonte, false), c.off);
  }
}

// The result has one name=value line for each piece of information, ended by a line feed. The
// whole text is compared, so a repeated name or a stray blank would fail the test.
TEST(PosPrinterDialect, InformationLinesAreTrimmedAndReplacedByName) {
  TZOViPosPrinter printer;
  ProbeDialect probe(printer);
  EXPECT_EQ(probe.LerInfo(), "Fabricante=PROBE\nGuilhotina=1\n");
}

}  // namespace
