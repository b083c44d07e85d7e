// The cash drawer: its command notation, the bytes it sends through a file, a TCP printer and
// a serial line, the serial models' control lines, and the minimum interval between openings
// on the fake steady clock.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devices/drawer/drawer.h"
#include "devices/drawer/drawer_command.h"
#include "devices/ports/device.h"
#include "devices/ports/device_error.h"
#include "devices/ports/port_map.h"
#include "devices/ports/serial_line.h"
#include "testsupport/fake_timing.h"
#include "testsupport/pty_pair.h"
#include "testsupport/tcp_listener.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"
#include "util/wait.h"

namespace {

using namespace devices;
using util::wait::Millis;

// The length is given because the third byte is zero: built from the bare literal, the string
// would end after two bytes.
const std::string kPulso("\x1b\x70\x00\x19\xfa", 5);  // ESC p 0 25 250
const std::string kComando = "#27,#112,#0,#25,#250 | Epson TM-T20";

std::string ErrorOf(const std::function<void()>& action) {
  return testsupport::ThrownMessage<DeviceError>(action, "no error");
}

// Control lines that record each change with the fake clock's time, and answer CTS and DSR
// as the test sets them.
class RecordedLines : public IModemLines {
 public:
  // Both are held by reference, so the test reads and clears the same vector that the line calls
  // append to.
  RecordedLines(std::vector<std::string>& log, testsupport::FakeTiming& clock) : log_(log), clock_(clock) {}
  void SetRTS(bool on) override { Record("RTS", on); }
  void SetDTR(bool on) override { Record("DTR", on); }
  bool CTS() override { return cts; }
  // The reading is logged, unlike that of CTS, because its moment matters: the Menno model must
  // drop DTR and let 300 ms pass before it looks.
  bool DSR() override {
    Record("DSR?", dsr);
    return dsr;
  }
  bool cts = false;
  bool dsr = false;

 private:
  // One entry holds line, level and elapsed milliseconds: SetRTS(false) at 5000 ms gives
  // "RTS-@5000".
  void Record(const char* line, bool on) {
    log_.push_back(std::string(line) + (on ? "+" : "-") + "@" + std::to_string(clock_.Elapsed().count()));
  }
  std::vector<std::string>& log_;
  testsupport::FakeTiming& clock_;
};

TEST(DrawerCommand, NotationDecodesToBytes) {
  struct Case {
    const char* name;
    const char* texto;
    // A std::string, not a pointer, so that the expected bytes can contain a zero.
    std::string bytes;
  };
  // Numbers keep their low eight bits: 283 is 256 + 27, so it gives 0x1b, and -1 gives 0xff. A
  // comma where an item should begin becomes the first character of a literal that runs to the
  // next comma, which is why the #7 in "#27,,#7" is not decoded. The literal with AB is split in
  // two because A and B are hex digits and would otherwise be taken into the \x00 escape.
  const Case cases[] = {
      {"ESC/POS pulse with a description", "#27,#112,#0,#25,#250 | Epson", kPulso},
      {"without description", "#27,#112,#0,#25,#250", kPulso},
      {"blanks around the whole text", "  #27,#112,#0,#25,#250  ", kPulso},
      {"literal items", "#27,p,#0,AB",
       std::string("\x1bp\x00"
                   "AB",
                   5)},
      {"low eight bits", "#283,#-1", "\x1b\xff"},
      {"not a number is literal", "#2x,#", "#2x#"},
      {"leading comma starts a literal item", ",#27", ",#27"},
      {"two commas in a row", "#27,,#7", "\x1b,#7"},
      {"a blank before # is literal", "#27, #27", "\x1b #27"},
      {"only the first description counts", "#65 | a | b", "A"},
      {"nothing before the description", " | Epson", ""},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodificarComandoGaveta(c.texto), c.bytes);
  }
}

class Drawer : public ::testing::Test {
 protected:
  // The port map outlives a test, so it is emptied here to keep one test's COM names from reaching
  // the next.
  void TearDown() override { SetPortMap({}); }
  // A printer drawer writing into a file of the temporary folder.
  void UseFile() {
    gav.SetModelo(gavImpressoraComum);
    gav.SetPorta(File());
    gav.SetStrComando(kComando);
  }
  std::string File() const { return folder.File("gaveta.prn"); }
  // A file that was never created counts as nothing sent.
  std::string Sent() const { return util::FileExists(File()) ? util::ReadFileBytes(File()) : ""; }

  // Declared before the drawer, so the fake clock is in place when the drawer is built and is
  // removed only after the drawer is destroyed.
  testsupport::ScopedFakeTiming fake;
  testsupport::TempDir folder;
  TZOViGAV gav;
};

TEST_F(Drawer, PrinterDrawerSendsItsCommandAndStaysAsItWas) {
  EXPECT_EQ(gav.Porta(), "COM1");
  EXPECT_EQ(gav.ModeloStr(), "Não Definida");
  EXPECT_EQ(ErrorOf([&] { gav.Ativar(); }), "Modelo não definido");
  UseFile();
  EXPECT_EQ(gav.ModeloStr(), "Conectada a Imp.Comum");
  EXPECT_EQ(gav.Device().HandShake(), hsRTS_CTS);
  // The component is inactive here, so the opening activates it, sends the bytes and deactivates
  // it again.
  gav.AbreGaveta();
  EXPECT_EQ(Sent(), kPulso);
  EXPECT_FALSE(gav.Ativo());
  EXPECT_FALSE(gav.Device().Ativo()) << "the port is open only for the opening";
  EXPECT_FALSE(gav.GavetaAberta()) << "a printer drawer never tells";

  // Activated by the caller this time: the setters are refused while it lasts, and the opening
  // below must leave it active.
  gav.Ativar();
  EXPECT_EQ(ErrorOf([&] { gav.SetStrComando("#7"); }), "Não é possível mudar StrComando com ZOViGAV Ativo");
  EXPECT_EQ(ErrorOf([&] { gav.SetModelo(gavSerialMenno); }), "Não é possível mudar o Modelo com ZOViGAV Ativo");
  // Lets the 300 ms since the previous opening run out, so the next one has nothing to wait for.
  fake->Advance(Millis(300));
  gav.AbreGaveta();
  EXPECT_TRUE(gav.Ativo());
  EXPECT_EQ(Sent(), kPulso) << "activation starts a fresh file";
}

TEST_F(Drawer, PrinterDrawerNeedsAPortAndACommand) {
  gav.SetModelo(gavImpressoraComum);
  gav.SetPorta("");
  EXPECT_EQ(ErrorOf([&] { gav.AbreGaveta(); }),
            "Para usar Gaveta \"gavImpressoraComum\" deve ser definida uma Porta Paralela ou Serial");
  gav.SetPorta(File());
  // The second text has a description but no command before the bar. It decodes to no bytes and
  // must be refused like the empty one.
  for (const char* comando : {"", " | Epson"}) {
    SCOPED_TRACE(comando);
    gav.SetStrComando(comando);
    EXPECT_EQ(ErrorOf([&] { gav.AbreGaveta(); }),
              "Para usar Gaveta \"gavImpressoraComum\" deve ser definido uma String de comando em StrComando");
    EXPECT_FALSE(gav.Ativo());
    EXPECT_FALSE(gav.Device().Ativo());
  }
  // The refusal must come before the current model is replaced, as the check of Modelo below
  // shows.
  EXPECT_EQ(ErrorOf([&] { gav.SetModelo(gavImpressoraECF); }),
            "Gaveta conectada a ECF não é suportada: use gavImpressoraComum ou uma gaveta serial");
  EXPECT_EQ(gav.Modelo(), gavImpressoraComum);
}

TEST_F(Drawer, CommandReachesATcpPrinterAndASerialLine) {
  testsupport::TcpListener printer;
  gav.SetModelo(gavImpressoraComum);
  gav.SetStrComando(kComando);
  gav.SetPorta(printer.PortString());
  gav.AbreGaveta();
  ASSERT_TRUE(printer.WaitForBytes(kPulso.size(), 5000));
  EXPECT_EQ(printer.Received(), kPulso);
  EXPECT_TRUE(printer.WaitForClosedConnections(1, 5000)) << "the connection lasts the opening only";

  testsupport::PtyPair pty;
  // COM4 leads to one end of a pseudo-terminal and the test reads the other. Such a terminal
  // carries bytes but no control lines, so those go to the recorder.
  SetPortMap({{"COM4", pty.SlavePath()}});
  std::vector<std::string> lines;
  gav.Device().Serial().SetModemLines(std::make_unique<RecordedLines>(lines, *fake));
  gav.SetPorta("COM4");
  // The same drawer opened at 0 through TCP, so its interval has to pass first. This is also why
  // RTS is recorded at 300.
  fake->Advance(Millis(300));
  gav.AbreGaveta();
  EXPECT_EQ(pty.ReadAvailable(1000), kPulso);
  EXPECT_EQ(gav.Device().Serial().WriteTimeOut(), 1000);
  EXPECT_EQ(lines, std::vector<std::string>{"RTS+@300"}) << "the RTS/CTS handshake raises RTS";
}

TEST_F(Drawer, SecondOpeningWithinTheIntervalWaitsFailsOrGoes) {
  UseFile();
  // Kept active throughout, so the file stays open and the pulses add up. Activating for each
  // opening would start the file afresh.
  gav.Ativar();
  gav.AbreGaveta();
  EXPECT_EQ(fake->Elapsed(), Millis(0)) << "the first opening never waits";
  // The first opening was at 0 and the interval is 300 ms, so at 100 the second has 200 ms left to
  // wait.
  fake->Advance(Millis(100));
  gav.AbreGaveta();
  EXPECT_EQ(fake->Elapsed(), Millis(300)) << "aaAguardar waits for the rest of the 300 ms";
  EXPECT_EQ(Sent(), kPulso + kPulso);

  gav.SetAberturaAntecipada(aaException);
  EXPECT_EQ(ErrorOf([&] { gav.AbreGaveta(); }), "Carregando o Capacitor. Aguarde  segundos")
      << "0.3 s rounds to no digits";
  // A new interval does not move a wait already running: the opening at 300 stays due at 600,
  // which is where the clock goes next. The opening at 600 is the first to use 5000 and sets the
  // next one for 5600.
  gav.SetAberturaIntervalo(5000);
  fake->Advance(Millis(300));
  gav.AbreGaveta();
  // The clock is at 3200, 2400 ms before 5600, which rounds to 2 seconds. After the next step it
  // is at 5100, with 500 ms left.
  fake->Advance(Millis(2600));
  EXPECT_EQ(ErrorOf([&] { gav.AbreGaveta(); }), "Carregando o Capacitor. Aguarde 2 segundos");
  fake->Advance(Millis(1900));
  EXPECT_EQ(ErrorOf([&] { gav.AbreGaveta(); }), "Carregando o Capacitor. Aguarde 1 segundos") << "0.5 s rounds up";
  EXPECT_EQ(Sent(), kPulso + kPulso + kPulso);

  // Still 500 ms early, but this setting sends at once and leaves the clock alone.
  gav.SetAberturaAntecipada(aaIgnorar);
  const auto before = fake->Elapsed();
  gav.AbreGaveta();
  EXPECT_EQ(fake->Elapsed(), before);
  EXPECT_EQ(Sent(), kPulso + kPulso + kPulso + kPulso);
}

TEST_F(Drawer, AFailedOpeningLeavesTheComponentInactive) {
  UseFile();
  gav.SetAberturaAntecipada(aaException);
  gav.AbreGaveta();
  EXPECT_THROW(gav.AbreGaveta(), DeviceError);
  EXPECT_FALSE(gav.Ativo());
  EXPECT_FALSE(gav.Device().Ativo());
  // Time counts from the opening that succeeded, not from the refused one, so 300 ms are enough.
  // The last opening activates again and starts a fresh file, hence a single pulse.
  fake->Advance(Millis(300));
  gav.AbreGaveta();
  EXPECT_EQ(Sent(), kPulso) << "a failed opening is not retried later";
}

TEST_F(Drawer, AnOpeningAskedDuringTheWaitIsNotAThird) {
  UseFile();
  gav.Ativar();
  gav.AbreGaveta();
  // Falls due at 100 ms, while the second opening is still waiting for 300. The call made from
  // inside that wait must add neither a pulse nor another interval.
  util::wait::Timer again([&] { gav.AbreGaveta(); });
  again.Start(Millis(100));
  gav.AbreGaveta();
  EXPECT_EQ(Sent(), kPulso + kPulso);
  EXPECT_EQ(fake->Elapsed(), Millis(300));
}

TEST_F(Drawer, ModelChangeCarriesCommandAndEarlyOpeningButNotTheInterval) {
  UseFile();
  gav.SetAberturaAntecipada(aaException);
  gav.SetAberturaIntervalo(1000);
  gav.AbreGaveta();
  // A value other than the default, to show that the model change puts the port settings back.
  gav.Device().SetBaud(4800);
  gav.SetModelo(gavSerialMenno);
  EXPECT_EQ(gav.ModeloStr(), "Menno Serial");
  EXPECT_EQ(gav.StrComando(), "");
  EXPECT_EQ(gav.AberturaIntervalo(), 5000);
  EXPECT_EQ(gav.AberturaAntecipada(), aaException);
  EXPECT_EQ(gav.Device().Baud(), 9600);
  EXPECT_EQ(gav.Device().HandShake(), hsNenhum);

  gav.SetModelo(gavImpressoraComum);
  EXPECT_EQ(gav.StrComando(), "") << "emptied by the serial model";
  gav.SetStrComando(kComando);
  // The clock has not moved since the first opening and aaException is still set, so a leftover
  // interval would raise here.
  gav.AbreGaveta();
  EXPECT_EQ(Sent(), kPulso) << "a new model object has no pending interval";
}

TEST_F(Drawer, SerialModelsDriveTheControlLines) {
  testsupport::PtyPair pty;
  SetPortMap({{"COM2", pty.SlavePath()}});
  struct Case {
    TZOViGAVModelo modelo;
    std::vector<std::string> abertura;  // activation, then the opening 5 s later
    bool cts;
    bool dsr;
    std::vector<std::string> consulta;  // asking whether the drawer is open
    bool aberta;
  };
  // Menno rests with RTS on: activation at 0, pulse from 5000 to 5200, then back to rest. Its
  // query drops DTR, reads DSR 300 ms later and restores DTR; DSR off means open. Gerbo rests with
  // RTS off, pulses from 5000 to 5300 and answers from CTS without moving a line.
  const Case cases[] = {
      {gavSerialMenno,
       {"DTR+@0", "RTS+@0", "RTS-@5000", "DTR+@5200", "RTS+@5200"},
       false,
       false,
       {"DTR-@5200", "DSR?-@5500", "DTR+@5500"},
       true},
      {gavSerialGerbo, {"DTR+@0", "RTS-@0", "RTS+@5000", "DTR+@5300", "RTS-@5300"}, true, false, {}, true},
  };
  for (const auto& c : cases) {
    // A clock for each model, so the recorded times start from zero in both rows.
    testsupport::ScopedFakeTiming clock;
    TZOViGAV serial;
    serial.SetModelo(c.modelo);
    SCOPED_TRACE(serial.ModeloStr());
    // The listener is gone by the end of this statement. Only its port text is needed, since the
    // model refuses a port that is not serial.
    serial.SetPorta(testsupport::TcpListener().PortString());
    EXPECT_EQ(ErrorOf([&] { serial.Ativar(); }), "Esse modelo de Gaveta requer\nPorta Serial: (COM1, COM2, COM3, ...)");
    serial.SetPorta("COM2");
    std::vector<std::string> lines;
    auto recorded = std::make_unique<RecordedLines>(lines, *clock);
    recorded->cts = c.cts;
    recorded->dsr = c.dsr;
    // Must come before Ativar, which already sets DTR and RTS.
    serial.Device().Serial().SetModemLines(std::move(recorded));
    serial.Ativar();
    serial.AbreGaveta();
    EXPECT_EQ(lines, c.abertura) << "an opening right after activation waits the 5 s charge";
    // Drops the opening's entries so that only the query's remain to be compared.
    lines.clear();
    EXPECT_EQ(serial.GavetaAberta(), c.aberta);
    EXPECT_EQ(lines, c.consulta);
    serial.Desativar();
  }
}

}  // namespace
