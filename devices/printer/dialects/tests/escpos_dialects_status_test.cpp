// Questions to the printers of the dialects other than Epson's: status bits, what each one
// tells about itself, and Daruma's configuration at activation. A loopback listener stands
// for a network printer and a pseudo-terminal for a serial one, answering with scripted bytes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "devices/ports/port_map.h"
#include "devices/printer/pos_printer.h"
#include "devices/printer/tests/epson_file_printer.h"
#include "devices/printer/tests/scripted_hook.h"
#include "testsupport/fake_timing.h"
#include "testsupport/pty_pair.h"
#include "testsupport/tcp_listener.h"
#include "testsupport/thrown_message.h"

namespace {

using namespace devices;
using devices::testing::Bytes;

using Replies = std::vector<std::pair<std::string, std::string>>;

// A printer of `modelo` on a listener answering each request with its reply.
struct NetworkPrinter {
  // The replies are registered before the printer learns its port, so the script is complete by
  // the time a first request can arrive.
  NetworkPrinter(TZOViPosPrinterModelo modelo, const Replies& replies) {
    for (const auto& [request, answer] : replies) listener.Reply(request, answer);
    printer.SetModelo(modelo);
    printer.SetPorta(listener.PortString());
  }
  // Declared before the printer, the listener is built first and destroyed last, so the printer
  // can still close its connection against a live peer.
  testsupport::TcpListener listener;
  TZOViPosPrinter printer;
};

// Both the status cases and the cutter question of the information cases use this request; they
// look at different bytes of the same answer.
const std::string kStatusBematech = Bytes({29, 248, 49});
const std::string kEnq = Bytes({5});
const std::string kGsEnq = Bytes({29, 5});
const std::string kFirmwareDaruma = Bytes({27, 199});
const std::string kModeloDaruma = Bytes({27, 195});
// The three Daruma requests from kFirmwareDaruma to here have two bytes each, which is where the 6
// in the activation test comes from.
const std::string kConfiguracaoDaruma = Bytes({27, 229});

// Daruma's configuration answer: cutter "S" at the 9th character, width code at the 12th,
// code page "3" at the 40th.
std::string RespostaConfiguracaoDaruma(char largura) {
  // The 44 filler digits and the final carriage return make 45 bytes.
  std::string resposta(44, '0');
  resposta[8] = 'S';
  resposta[11] = largura;
  resposta[39] = '3';
  return resposta + "\r";
}

// Forty characters follow the two command bytes, 30 + 1 + 9, so the whole command has 42 bytes and
// the flag is the 31st character.
std::string ComandoConfiguracaoDaruma(char condensadoEstreito) {
  return Bytes({27, 198}) + std::string(30, 'X') + condensadoEstreito + std::string(9, 'X');
}

// Feeds each dialect scripted answer bytes and compares the resulting set of states. Most cases
// move away from a "ready" answer by a few bits, so a failure points at one entry of a bit table.
TEST(EscPosDialectStatus, StatusBitsBecomeStates) {
  struct Case {
    const char* name;
    TZOViPosPrinterModelo modelo;
    Replies replies;
    TZOViPosPrinterStatus status;
  };
  // The first two bytes carry the states under test; the other three are filler that completes the
  // five-byte answer.
  const auto bematech = [](int b1, int b2) { return Replies{{kStatusBematech, Bytes({b1, b2, 0, 0, 0})}}; };
  // Daruma is configured at activation: it answers the information requests too.
  const auto daruma = [](int enq, int gsEnq) {
    // The longer request is listed before kEnq, which is also its last byte.
    return Replies{{kGsEnq, Bytes({gsEnq})},
                   {kEnq, Bytes({enq})},
                   {kFirmwareDaruma, "1.23\r"},
                   {kModeloDaruma, "2100\r"},
                   {kConfiguracaoDaruma, RespostaConfiguracaoDaruma('1')}};
  };
  const auto star = [](int papel, int gaveta) {
    return Replies{{Bytes({29, 114, 1}), Bytes({papel})}, {Bytes({29, 114, 2}), Bytes({gaveta})}};
  };
  // Ready is not zero in several dialects, since some bits report a state when clear. Elgin's
  // ready 0x09 has bits 0 and 3 set; 0x00 clears both and gives off line and cover open, while
  // 0x1F keeps them and adds bits 1, 2 and 4 for three states. Daruma's second answer goes from
  // 0x10 to 0xC3 by clearing bit 4 and setting 0, 1, 6 and 7: five changes, five states.
  const Case cases[] = {
      {"Bematech ready", ppEscBematech, bematech(0x00, 0x90), {}},
      {"Bematech busy and off line", ppEscBematech, bematech(0x0C, 0x90), {stImprimindo, stOffLine}},
      {"Bematech printing", ppEscBematech, bematech(0x10, 0x90), {stImprimindo}},
      {"Bematech paper low", ppEscBematech, bematech(0x00, 0x92), {stPoucoPapel}},
      {"Bematech paper out", ppEscBematech, bematech(0x00, 0x94), {stSemPapel}},
      {"Bematech paper out, other sensor", ppEscBematech, bematech(0x00, 0xB0), {stSemPapel}},
      {"Bematech drawer open, error", ppEscBematech, bematech(0x00, 0xC0), {stGavetaAberta, stErro}},
      {"Bematech cover open", ppEscBematech, bematech(0x00, 0x10), {stTampaAberta}},
      {"Elgin ready", ppEscVox, {{kEnq, Bytes({0x09})}}, {}},
      {"Elgin off line with its cover open", ppEscVox, {{kEnq, Bytes({0x00})}}, {stOffLine, stTampaAberta}},
      {"Elgin paper out, drawer open, paper low",
       ppEscVox,
       {{kEnq, Bytes({0x1F})}},
       {stSemPapel, stGavetaAberta, stPoucoPapel}},
      {"Daruma ready", ppEscDaruma, daruma(0x10, 0x10), {}},
      {"Daruma printing, error, paper out, cover open",
       ppEscDaruma,
       daruma(0xB9, 0x10),
       {stImprimindo, stErro, stSemPapel, stTampaAberta}},
      {"Daruma off line by either answer", ppEscDaruma, daruma(0x00, 0x18), {stOffLine}},
      {"Daruma paper low, paper out, error, drawer open, cover open",
       ppEscDaruma,
       daruma(0x10, 0xC3),
       {stPoucoPapel, stSemPapel, stErro, stGavetaAberta, stTampaAberta}},
      {"Star ready", ppEscPosStar, star(0x00, 0x00), {}},
      {"Star paper low", ppEscPosStar, star(0x02, 0x00), {stPoucoPapel}},
      {"Star paper out, drawer open", ppEscPosStar, star(0x04, 0x01), {stSemPapel, stGavetaAberta}},
      {"Star both paper sensors", ppEscPosStar, star(0x09, 0x00), {stPoucoPapel, stSemPapel}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new listener and printer for each case keep an earlier answer or connection from leaking
    // into the next one.
    NetworkPrinter network(c.modelo, c.replies);
    // Comparing the whole bit set also catches a state that was reported but not expected.
    EXPECT_EQ(network.printer.LerStatusImpressora().Bits(), c.status.Bits());
    EXPECT_FALSE(network.printer.Ativo()) << "left inactive, as it was found";
  }
}

// An incomplete answer must end as a read error and nothing else. Taking missing bytes for zero
// would be wrong: for Elgin a real 0x00 means off line with the cover open.
TEST(EscPosDialectStatus, ShortOrMissingAnswersAreReadErrors) {
  // A hook port gives what came when its time runs out, where a serial or network port fails.
  struct Case {
    const char* name;
    TZOViPosPrinterModelo modelo;
    std::string answer;
  };
  const Case cases[] = {
      {"Bematech's five bytes, one came", ppEscBematech, Bytes({0})},
      {"Bematech, nothing came", ppEscBematech, ""},
      {"Elgin, nothing came", ppEscVox, ""},
      {"Daruma, nothing came", ppEscDaruma, ""},
      {"Star, nothing came", ppEscPosStar, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Waiting for bytes that do not come runs on fake timing, limited to this case.
    testsupport::ScopedFakeTiming timing;
    TZOViPosPrinter printer;
    printer.SetPorta(devices::testing::ScriptedHook::kPorta);
    devices::testing::ScriptedHook& hook = devices::testing::AttachScriptedHook(printer);
    printer.SetModelo(c.modelo);
    // The flag hands out the answer once per request. If each read returned it again, Bematech's
    // single byte could be added up to the five that are asked for.
    bool pedido = false;  // the answer comes once after each request
    hook.onWrite = [&](const std::string&) { pedido = true; };
    // std::exchange reads the flag and clears it in one step, so the second read after a request
    // already gets an empty string.
    hook.onRead = [&] { return std::exchange(pedido, false) ? c.answer : std::string(); };
    EXPECT_EQ(printer.LerStatusImpressora().Bits(), TZOViPosPrinterStatus{stErroLeitura}.Bits());
  }
}

// Checks the complete information text of each dialect, including the order of its lines.
TEST(EscPosDialectStatus, WhatEachPrinterTellsAboutItself) {
  struct Case {
    const char* name;
    TZOViPosPrinterModelo modelo;
    Replies replies;
    std::string info;
  };
  // These are the GS "I" questions "A", "B" and "D", with answers ending in a zero byte. Two
  // answers start with an underscore and one does not, so the test covers both forms; neither the
  // underscore nor the zero may show up in the text.
  const Replies gsI = {{Bytes({29, 73, 65}), "_1.20" + Bytes({0})},
                       {Bytes({29, 73, 66}), "_SUNMI" + Bytes({0})},
                       {Bytes({29, 73, 68}), "N411" + Bytes({0})}};
  // Adds the model answer, question "C", and any further replies to a copy of the common ones, so
  // that cases do not affect each other.
  const auto comModelo = [&](const std::string& modelo, Replies more) {
    Replies all = gsI;
    all.emplace_back(Bytes({29, 73, 67}), modelo + Bytes({0}));
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // The cutter is reported differently by each family. Bematech's third status byte gives 1 for
  // 0x00 and 0 for 0x04, so there a set bit 2 means no cutter. Star's 0x0A has bits 1 and 3 set:
  // bit 1 gives the cutter, bit 3 both Cheque and MICR. For Sunmi just the model name changes
  // between the two cases. Control bytes in a Custom model answer come out by name: 3 and 27
  // become [ETX][ESC].
  const Case cases[] = {
      {"Bematech",
       ppEscBematech,
       {{Bytes({29, 249, 39, 0}), "MP-4200 TH"},
        {Bytes({29, 249, 39, 1}), "SN12345"},
        {Bytes({29, 249, 39, 3}), "010"},
        {kStatusBematech, Bytes({0, 0x90, 0x00, 0, 0})}},
       "Modelo=MP-4200 TH\nSerial=SN12345\nFirmware=010\nGuilhotina=1\n"},
      {"Bematech without a cutter",
       ppEscBematech,
       {{Bytes({29, 249, 39, 0}), "MP-2500 TH"},
        {Bytes({29, 249, 39, 1}), "SN9"},
        {Bytes({29, 249, 39, 3}), "011"},
        {kStatusBematech, Bytes({0, 0x90, 0x04, 0, 0})}},
       "Modelo=MP-2500 TH\nSerial=SN9\nFirmware=011\nGuilhotina=0\n"},
      {"Daruma",
       ppEscDaruma,
       {{kFirmwareDaruma, "1.23\r"}, {kModeloDaruma, "2100\r"}, {kConfiguracaoDaruma, RespostaConfiguracaoDaruma('2')}},
       "Fabricante=Daruma\nFirmware=1.23\nModelo=2100\nGuilhotina=S\nColunas=34\nCodPage=3\n"},
      {"Custom K3",
       ppCustomPos,
       {{Bytes({29, 73, 3}), "1.05"},
        {Bytes({29, 73, 1}), Bytes({142})},
        {Bytes({29, 73, 255}), Bytes({2, 10})},
        {Bytes({29, 73, 2}), Bytes({0x02})}},
       "Fabricante=CUSTOM\nFirmware=1.05\nModelo=K3\nGuilhotina=1\n"},
      {"Custom KUBE II ETH",
       ppCustomPos,
       {{Bytes({29, 73, 3}), "2.00"},
        {Bytes({29, 73, 1}), "e"},
        {Bytes({29, 73, 5}), Bytes({166})},
        {Bytes({29, 73, 2}), Bytes({0x00})}},
       "Fabricante=CUSTOM\nFirmware=2.00\nModelo=KUBE II ETH\nGuilhotina=0\n"},
      {"Custom of a model without a name",
       ppCustomPos,
       {{Bytes({29, 73, 3}), "2.00"},
        {Bytes({29, 73, 1}), Bytes({255})},
        {Bytes({29, 73, 255}), Bytes({3, 27})},
        {Bytes({29, 73, 2}), Bytes({0x02})}},
       "Fabricante=CUSTOM\nFirmware=2.00\nModelo=[ETX][ESC]\nGuilhotina=1\n"},
      {"Star", ppEscPosStar, comModelo("TSP143", {{Bytes({29, 73, 50}), Bytes({0x0A})}}),
       "Firmware=1.20\nFabricante=SUNMI\nModelo=TSP143\nSerial=N411\nGuilhotina=1\nCheque=1\n MICR=1\n"},
      {"Star without firmware says nothing", ppEscPosStar, {{Bytes({29, 73, 65}), Bytes({0})}}, ""},
      {"Sunmi with a cutter", ppEscSunmi, comModelo("NT311", {}),
       "Firmware=1.20\nFabricante=SUNMI\nModelo=NT311\nSerial=N411\nGuilhotina=1\n"},
      {"Sunmi without one", ppEscSunmi, comModelo("V2", {}),
       "Firmware=1.20\nFabricante=SUNMI\nModelo=V2\nSerial=N411\nGuilhotina=0\n"},
      {"Datecs",
       ppEscDatecs,
       {{Bytes({27, 90}), "DPP-250" + std::string(15, ' ') + "1.0"}, {Bytes({27, 78}), " 12345678 "}},
       "Fabricante=Datecs\nModelo=DPP-250\nFirmware=1.0\nSerial=12345678\nGuilhotina=0\n"},
      {"Diebold is not asked", ppEscDiebold, {}, "Fabricante=Diebold\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NetworkPrinter network(c.modelo, c.replies);
    EXPECT_EQ(network.printer.LerInfoImpressora(), c.info);
  }
}

// Activation asks three questions, takes the line width from the third answer and then sends the
// configuration. The test fixes the resulting columns and the exact bytes in their order.
TEST(DarumaActivation, ThePrinterTellsItsWidthAndGetsItsConfigurationAtOnce) {
  struct Case {
    const char* modelo;
    char largura;
    int colunas, condensadas;
    char flag;
  };
  // Width codes "1", "9" and "2" give 52, 48 and 34 columns. The flag goes with the condensed
  // width: "0" with 48 to 64, a ratio of 0.75, and "1" with 52 to 61 and 34 to 40, both about
  // 0.85.
  const Case cases[] = {{"2100", '1', 52, 61, '1'}, {"30000", '9', 48, 64, '0'}, {"DR700", '2', 34, 40, '1'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modelo);
    testsupport::TcpListener network;
    TZOViPosPrinter daruma;
    // Replies must be in place before Ativar, which asks the questions itself.
    network.Reply(kFirmwareDaruma, "1.23\r");
    network.Reply(kModeloDaruma, std::string(c.modelo) + "\r");
    network.Reply(kConfiguracaoDaruma, RespostaConfiguracaoDaruma(c.largura));
    daruma.SetModelo(ppEscDaruma);
    daruma.SetPorta(network.PortString());
    daruma.Ativar();
    EXPECT_EQ(daruma.ColunasFonteNormal(), c.colunas);
    EXPECT_EQ(daruma.ColunasFonteCondensada(), c.condensadas);
    const std::string configuracao = ComandoConfiguracaoDaruma(c.flag);
    // The listener receives on its own, so the test waits for the full count first: 6 request
    // bytes plus the 42 of the configuration make 48. Comparing earlier could see a partial
    // stream.
    ASSERT_TRUE(network.WaitForBytes(6 + configuracao.size(), 5000));
    EXPECT_EQ(network.Received(), kFirmwareDaruma + kModeloDaruma + kConfiguracaoDaruma + configuracao);
    daruma.Imprimir("x", false);
    // Three more bytes are expected, ESC "2" and the "x". A repeated configuration would appear
    // right after byte 48 and break the comparison below.
    ASSERT_TRUE(network.WaitForBytes(6 + configuracao.size() + 3, 5000));
    EXPECT_EQ(network.Received().substr(6 + configuracao.size()), Bytes({27, 50, 'x'}))
        << "once configured, the initialisation does not configure again";
    daruma.Desativar();
  }
}

// A serial printer that stays silent must make Ativar throw, with both the printer and its port
// closed afterwards.
TEST(DarumaActivation, ASilentPrinterFailsTheActivationAndLeavesThePrinterInactive) {
  testsupport::PtyPair pty;
  TZOViPosPrinter printer;
  // Serving without any scripted reply makes the terminal accept bytes and give none back.
  pty.Serve();
  // The port map is shared beyond this printer; it points COM9 at the pseudo-terminal for the time
  // of the attempt.
  SetPortMap({{"COM9", pty.SlavePath()}});
  printer.SetModelo(ppEscDaruma);
  printer.SetPorta("COM9");
  // The last argument is the text returned when nothing is thrown, so a wrongly successful
  // activation shows up as "activated" in the failure message.
  const std::string erro = testsupport::ThrownMessage<std::exception>([&] { printer.Ativar(); }, "activated");
  // Emptied before the checks, so the mapping does not remain for later tests whatever they find.
  SetPortMap({});
  // Just the start of the message is fixed; what follows it is left open.
  EXPECT_TRUE(erro.starts_with("Tempo esgotado aguardando dados da porta")) << erro;
  EXPECT_FALSE(printer.Ativo());
  EXPECT_FALSE(printer.Device().Ativo()) << "the port is closed again";
  // The first question is the last thing sent: its timeout stops the sequence before the model and
  // configuration requests.
  EXPECT_EQ(pty.Received(), kFirmwareDaruma) << "no configuration is sent to a printer that did not answer";
}

}  // namespace
