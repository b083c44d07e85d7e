// Questions to an Epson printer: its real-time status, its information and what it has, on a
// loopback listener standing for a network printer and on a pseudo-terminal for a serial one,
// both answering the requests with scripted bytes; and the ports that cannot answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/ports/device_error.h"
#include "devices/ports/port_map.h"
#include "devices/printer/pos_printer.h"
#include "devices/printer/tests/epson_file_printer.h"
#include "devices/printer/tests/scripted_hook.h"
#include "testsupport/fake_timing.h"
#include "testsupport/pty_pair.h"
#include "testsupport/tcp_listener.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace {

using namespace devices;
using devices::testing::Bytes;

const std::string kStatusImpressora = Bytes({16, 4, 1});
const std::string kStatusOffLine = Bytes({16, 4, 2});
const std::string kStatusPapel = Bytes({16, 4, 4});
const std::string kStatusSlip = Bytes({16, 4, 5});
const std::string kStatusMICR = Bytes({16, 4, 8, 1});
const std::string kFabricante = Bytes({29, 73, 66});
const std::string kRecursos = Bytes({29, 73, 50});

// The status bytes of a ready printer, drawer closed.
constexpr int kPronta1 = 0x16;
// 0x12 has only the bits that are fixed at one; the 0x04 that kPronta1 adds to it means the drawer
// is closed.
constexpr int kPronta2 = 0x12;
constexpr int kPronta4 = 0x12;

// A printer's answers to the information requests; `recursos` is the GS I 2 byte.
void ScriptInfo(testsupport::ScriptedPeer& peer, int recursos, bool comSerial = true) {
  // A text answer has one leading character and a closing zero byte, which the reader takes off:
  // "_EPSON" is reported as EPSON.
  peer.Reply(kFabricante, "_EPSON" + Bytes({0}));
  peer.Reply(Bytes({29, 73, 65}), "_1.05 ESC/POS" + Bytes({0}));
  peer.Reply(Bytes({29, 73, 67}), "_TM-T20" + Bytes({0}));
  if (comSerial) peer.Reply(Bytes({29, 73, 68}), ":X5QF012345" + Bytes({0}));
  peer.Reply(kRecursos, Bytes({recursos}));
}

void ScriptStatus(testsupport::ScriptedPeer& peer, int n1, int n2, int n4) {
  peer.Reply(kStatusImpressora, Bytes({n1}));
  peer.Reply(kStatusOffLine, Bytes({n2}));
  peer.Reply(kStatusPapel, Bytes({n4}));
}

// An Epson printer on a listener answering the status requests with n1, n2, n4 and the
// information requests, GS I 2 with `recursos`.
struct ScriptedNetworkEpson {
  ScriptedNetworkEpson(int n1, int n2, int n4, int recursos) {
    ScriptStatus(listener, n1, n2, n4);
    ScriptInfo(listener, recursos);
    printer.SetModelo(ppEscPosEpson);
    printer.SetPorta(listener.PortString());
  }
  // Declared before the printer and so destroyed after it: the peer is still there when the
  // printer goes.
  testsupport::TcpListener listener;
  TZOViPosPrinter printer;
};

std::size_t Count(const std::string& haystack, const std::string& needle) {
  std::size_t count = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++count;
  return count;
}

class NetworkEpson : public ::testing::Test {
 protected:
  NetworkEpson() {
    printer.SetModelo(ppEscPosEpson);
    printer.SetPorta(listener.PortString());
    // Keeps each log line for Logged, which looks for a whole line, not a part of one.
    printer.SetOnGravarLog([this](const std::string& line, bool&) { log.push_back(line); });
  }
  bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

  testsupport::TcpListener listener;
  TZOViPosPrinter printer;
  std::vector<std::string> log;
};

TEST(EpsonStatus, StatusBitsBecomeStates) {
  struct Case {
    const char* name;
    // In n1, 0x08 is off line, 0x20 an error and 0x40 printing, and a missing 0x04 is an open
    // drawer; 0x7E has all of the first three and the 0x04 of a closed drawer.
    int n1, n2, n4;
    bool sinalInvertido;
    TZOViPosPrinterStatus status;
  };
  // In n2, 0x04 is the open cover, 0x08 feeding, 0x20 a stop for paper and 0x40 an error, so 0x5A,
  // which is 0x12 + 0x48, gives printing and error. In n4 each sensor has two bits that must both
  // be set: 0x0C for low paper and 0x60 for its end. 0x36 has just 0x04 and 0x20, one of each, and
  // gives no state.
  const Case cases[] = {
      {"ready", kPronta1, kPronta2, kPronta4, false, {}},
      {"drawer open", 0x12, kPronta2, kPronta4, false, {stGavetaAberta}},
      {"off line, error, printing", 0x7E, kPronta2, kPronta4, false, {stOffLine, stErro, stImprimindo}},
      {"cover open", kPronta1, 0x16, kPronta4, false, {stTampaAberta}},
      {"stopped at the paper end", kPronta1, 0x32, kPronta4, false, {stSemPapel}},
      {"feeding, recoverable error", kPronta1, 0x5A, kPronta4, false, {stImprimindo, stErro}},
      {"paper near its end", kPronta1, kPronta2, 0x1E, false, {stPoucoPapel}},
      {"paper end sensor", kPronta1, kPronta2, 0x72, false, {stSemPapel}},
      {"one bit of each sensor pair is not enough", kPronta1, kPronta2, 0x36, false, {}},
      {"inverted drawer signal: closed reads open", kPronta1, kPronta2, kPronta4, true, {stGavetaAberta}},
      {"inverted drawer signal: open reads closed", 0x12, kPronta2, kPronta4, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 0x02 announces a cutter and no cheque station, so the read must leave out the slip request.
    ScriptedNetworkEpson epson(c.n1, c.n2, c.n4, 0x02);
    testsupport::TcpListener& listener = epson.listener;
    TZOViPosPrinter& printer = epson.printer;
    printer.ConfigGaveta().SinalInvertido = c.sinalInvertido;
    EXPECT_EQ(printer.LerStatusImpressora().Bits(), c.status.Bits());
    EXPECT_FALSE(printer.Ativo()) << "left inactive, as it was found";
    // Once the connection is closed all the requests have arrived, and a count of zero below means
    // that none was sent.
    EXPECT_TRUE(listener.WaitForClosedConnections(1, 5000));
    EXPECT_EQ(Count(listener.Received(), kStatusSlip), 0U) << "no cheque station";
  }
}

TEST_F(NetworkEpson, AStatusReadIsLoggedWithItsStates) {
  ScriptStatus(listener, 0x12, 0x32, 0x72);
  ScriptInfo(listener, 0x00);
  printer.Ativar();
  // Zero tries counts as one, which the log line shows as ( 1 ).
  EXPECT_EQ(printer.LerStatusImpressora(0).Bits(), (TZOViPosPrinterStatus{stGavetaAberta, stSemPapel}).Bits());
  // Taken before the text is printed, so that the wait below asks for the new bytes alone. The
  // status read has not initialised the printer, so the first text still brings the
  // initialisation, and then the x.
  const std::size_t before = listener.Received().size();
  EXPECT_TRUE(printer.Ativo()) << "left active, as it was found";
  EXPECT_TRUE(Logged("LerStatusImpressora( 1 )"));
  EXPECT_TRUE(Logged("   stSemPapel, stGavetaAberta, "));
  EXPECT_TRUE(Logged("TX -> [16][4][SOH]"));
  EXPECT_TRUE(Logged("RX <- [18]"));
  printer.Imprimir("x", false);
  EXPECT_TRUE(listener.WaitForBytes(before + devices::testing::kEpsonInicializa.size() + 1, 5000));
  EXPECT_EQ(listener.Connections().size(), 1U) << "the port stayed open";
}

TEST(EpsonStatus, ACheckPrinterAlsoReportsItsSlipAndMicrStations) {
  for (const bool controlePorta : {false, true}) {
    SCOPED_TRACE(controlePorta ? "port opened for each use" : "port kept open");
    // 0x0A is 0x02 for the cutter and 0x08 for the cheque station; the second is what makes the
    // read go on to the slip and MICR requests.
    ScriptedNetworkEpson epson(kPronta1, kPronta2, kPronta4, 0x0A);  // cutter and cheque station
    testsupport::TcpListener& listener = epson.listener;
    TZOViPosPrinter& printer = epson.printer;
    listener.Reply(kStatusSlip, Bytes({0x6C}));
    listener.Reply(kStatusMICR, Bytes({0x00}));
    // With the port opened for each use, the status, information and slip requests could each
    // connect anew; the read has to hold the port open from the first to the last.
    printer.SetControlePorta(controlePorta);
    EXPECT_EQ(printer.LerStatusImpressora().Bits(),
              (TZOViPosPrinterStatus{stAguardandoSlip, stMICR, stTOF, stBOF}).Bits());
    EXPECT_EQ(listener.Connections().size(), 1U) << "one connection for the whole read";
  }
}

TEST(EpsonStatus, PrintingWaitsForAPrinterThatCanPrint) {
  struct Case {
    const char* name;
    int n1, n2, n4;
    const char* message;
  };
  const Case cases[] = {
      {"cover open comes first", kPronta1, 0x36, 0x72, "Impressora com Tampa Aberta"},
      {"paper out", kPronta1, 0x32, kPronta4, "Impressora Sem Papel"},
      {"off line before error", 0x3E, kPronta2, kPronta4, "Impressora Desligada"},
      {"error", 0x36, kPronta2, kPronta4, "Impressora em Erro"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedNetworkEpson epson(c.n1, c.n2, c.n4, 0x02);
    testsupport::TcpListener& peer = epson.listener;
    TZOViPosPrinter& printer = epson.printer;
    printer.SetVerificarImpressora(true);
    printer.Ativar();
    // A refused print must also empty the buffer, so that the stored line does not come out with a
    // later text.
    printer.Buffer().Add("linha guardada");
    EXPECT_EQ(testsupport::ThrownMessage<EPosPrinterException>([&] { printer.Imprimir("TEXTO"); }, "no error"),
              c.message);
    EXPECT_EQ(printer.Buffer().Count(), 0);
    // Closing the port lets the peer take in all that was sent; only then does the absence of the
    // two texts mean anything.
    printer.Desativar();
    EXPECT_TRUE(peer.WaitForClosedConnections(1, 5000));
    EXPECT_EQ(peer.Received().find("TEXTO"), std::string::npos);
    EXPECT_EQ(peer.Received().find("guardada"), std::string::npos);
  }
}

TEST_F(NetworkEpson, PrintingGoesOnWhenThePaperIsOnlyLow) {
  ScriptStatus(listener, kPronta1, kPronta2, 0x1E);
  ScriptInfo(listener, 0x02);
  printer.SetVerificarImpressora(true);
  printer.SetControlePorta(true);
  printer.Imprimir("TEXTO");
  EXPECT_TRUE(listener.WaitForClosedConnections(2, 5000)) << "one connection for the status, one for the text";
  const std::string received = listener.Received();
  EXPECT_LT(received.find(kStatusPapel), received.find("TEXTO"));
  EXPECT_EQ(received.substr(received.size() - 6), "TEXTO\n");
}

TEST_F(NetworkEpson, InformationIsReadOnceAfterEachActivation) {
  ScriptInfo(listener, 0x42);  // cutter and authentication
  EXPECT_EQ(printer.LerInfoImpressora(),
            "Fabricante=EPSON\nFirmware=1.05 ESC/POS\nModelo=TM-T20\nSerial=X5QF012345\nGuilhotina=1\nCheque=0\n"
            " MICR=0\nAutenticacao=1\n");
  EXPECT_FALSE(printer.Ativo());
  printer.Ativar();
  // The first question after an activation reads the information and the three that follow use
  // what it kept. With the read of LerInfoImpressora above, that makes two requests for the maker.
  EXPECT_EQ(printer.TemGuilhotina(), 1);
  EXPECT_EQ(printer.TemCheque(), 0);
  EXPECT_EQ(printer.TemAutenticacao(), 1);
  EXPECT_EQ(printer.TemMICR(), 0);
  EXPECT_EQ(Count(listener.Received(), kFabricante), 2U) << "the capabilities come from one more read";
  printer.Desativar();
  printer.Ativar();
  EXPECT_EQ(printer.TemGuilhotina(), 1);
  EXPECT_EQ(Count(listener.Received(), kFabricante), 3U) << "and again after an activation";
}

class SerialEpson : public ::testing::Test {
 protected:
  SerialEpson() {
    // The map gives the serial name a real path, the pseudo-terminal's, and has to be set before
    // the printer opens COM9.
    SetPortMap({{"COM9", pty.SlavePath()}});
    printer.SetModelo(ppEscPosEpson);
    printer.SetPorta("COM9");
    pty.Serve();
  }
  // The map is shared beyond this printer, so COM9 is taken out again for the tests that follow.
  ~SerialEpson() override { SetPortMap({}); }

  testsupport::PtyPair pty;
  TZOViPosPrinter printer;
};

TEST_F(SerialEpson, APrinterThatDoesNotAnswerGivesAReadErrorAfterEachTry) {
  struct Case {
    int tentativas;
    bool sinalInvertido;
    std::size_t pedidos;
  };
  // The terminal keeps what it received through all the cases, so pedidos is a running total: 1,
  // then 1 + 3, then 4 + 1. Zero tries still asks once.
  const Case cases[] = {{0, false, 1}, {3, false, 4}, {1, true, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE("tries " + std::to_string(c.tentativas) + (c.sinalInvertido ? ", inverted drawer signal" : ""));
    printer.ConfigGaveta().SinalInvertido = c.sinalInvertido;
    EXPECT_EQ(printer.LerStatusImpressora(c.tentativas).Bits(), TZOViPosPrinterStatus{stErroLeitura}.Bits())
        << "an unread drawer is not reported open";
    EXPECT_TRUE(pty.WaitForBytes(c.pedidos * kStatusImpressora.size(), 5000));
    // Only the first request is repeated; the other status requests are not sent when it has no
    // answer.
    EXPECT_EQ(pty.Received(), [&] {
      std::string all;
      for (std::size_t i = 0; i < c.pedidos; ++i) all += kStatusImpressora;
      return all;
    }());
  }
}

TEST_F(SerialEpson, ASerialNumberThePrinterDoesNotKnowIsLeftOut) {
  ScriptInfo(pty, 0x02, false);
  EXPECT_EQ(
      printer.LerInfoImpressora(),
      "Fabricante=EPSON\nFirmware=1.05 ESC/POS\nModelo=TM-T20\nGuilhotina=1\nCheque=0\n MICR=0\nAutenticacao=0\n");
}

TEST_F(SerialEpson, TheExchangeGoesStraightToThePortAndKeepsItsSettings) {
  pty.Reply(kStatusImpressora, Bytes({kPronta1}));
  printer.Device().SetSendBytesInterval(7);
  printer.Ativar();
  EXPECT_EQ(printer.TxRx(kStatusImpressora, 1), Bytes({kPronta1}));
  EXPECT_EQ(printer.Device().TimeOutMilissegundos(), TZOViPosPrinter::kTimeOutPorta);
  EXPECT_EQ(printer.Device().SendBytesInterval(), 7);
  // Nothing is scripted for this request. The time-out and the interval have to be back even when
  // the exchange ends in an exception.
  EXPECT_THROW(printer.TxRx(kStatusOffLine, 1, 50), DeviceError) << "no answer";
  EXPECT_EQ(printer.Device().TimeOutMilissegundos(), TZOViPosPrinter::kTimeOutPorta);
  EXPECT_EQ(printer.Device().SendBytesInterval(), 7);
  EXPECT_EQ(pty.Received(), kStatusImpressora + kStatusOffLine) << "without the initialisation";
  EXPECT_FALSE(printer.Inicializada());
}

TEST(HookEpson, EmptyAnswersAddNothingAndAnEmptySerialNumberIsAskedAgain) {
  testsupport::ScopedFakeTiming timing;
  TZOViPosPrinter printer;
  printer.SetPorta(devices::testing::ScriptedHook::kPorta);
  devices::testing::ScriptedHook& hook = devices::testing::AttachScriptedHook(printer);
  ASSERT_EQ(printer.Modelo(), ppEscPosEpson) << "the hook's printers speak Epson's ESC/POS";
  std::string pedido;
  int pedidosSerial = 0;
  hook.onWrite = [&](const std::string& cmd) {
    pedido = cmd;
    if (cmd == Bytes({29, 73, 68})) ++pedidosSerial;
  };
  // The return type is spelled out because the branches give a string, a literal and an empty
  // list, from which none can be deduced.
  hook.onRead = [&]() -> std::string {
    if (pedido == kFabricante) return "_EPSON" + Bytes({0});
    // The first ask comes back empty and the second brings the number, so a single empty answer
    // must not end the search.
    if (pedido == Bytes({29, 73, 68}) && pedidosSerial % 2 == 0) return "SN123";  // on the second ask
    return {};
  };
  // An empty answer gives no state at all, unlike the stErroLeitura of a port that fails to
  // answer.
  EXPECT_EQ(printer.LerStatusImpressora().Bits(), TZOViPosPrinterStatus{}.Bits());
  EXPECT_EQ(printer.LerInfoImpressora(), "Fabricante=EPSON\nSerial=SN123\n");
}

TEST(ReadOnlyPorts, AnswerWithoutTouchingThePrinter) {
  testsupport::TempDir folder;
  struct Case {
    std::string porta;
    const char* kind;
  };
  const Case cases[] = {
      {folder.File("impressora.prn"), "dtFile"}, {"RAW:fila", "dtRawPrinter"}, {"LPT1", "dtParallel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.porta);
    TZOViPosPrinter printer;
    printer.SetModelo(ppEscPosEpson);
    printer.SetPorta(c.porta);
    EXPECT_FALSE(printer.PodeLerDaPorta());
    EXPECT_EQ(printer.LerStatusImpressora(3).Bits(), TZOViPosPrinterStatus{stApenasEscrita}.Bits());
    // -1 stands for unknown, as against 0 for a printer known to lack the part.
    EXPECT_EQ(printer.TemGuilhotina(), -1);
    EXPECT_EQ(printer.TemCheque(), -1);
    EXPECT_EQ(printer.TemAutenticacao(), -1);
    EXPECT_EQ(printer.TemMICR(), -1);
    EXPECT_EQ(testsupport::ThrownMessage<EPosPrinterException>([&] { printer.LerInfoImpressora(); }, "no error"),
              std::string("Leitura de Informações não disponível na porta: ") + c.kind);
    EXPECT_FALSE(printer.Ativo());
    EXPECT_FALSE(printer.Device().Ativo());
  }
  EXPECT_FALSE(util::FileExists(folder.File("impressora.prn"))) << "the file port was never opened";
}

}  // namespace
