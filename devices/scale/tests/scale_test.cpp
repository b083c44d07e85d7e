// The scale component and its drivers on a pseudo-terminal: a simulated scale on the master
// side answers each request with its frames (one write per frame, or pieces with a pause
// between them) or sends by itself, and the readings come back through LePeso, the monitoring
// timer and OnLePeso. The scale plays on the fake clock (LineScale): what it sends later comes
// while the driver waits for a whole frame, and nothing waits for real.
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devices/ports/device.h"
#include "devices/ports/device_error.h"
#include "devices/ports/port_map.h"
#include "devices/scale/scale.h"
#include "devices/scale/scale_driver.h"
#include "devices/scale/scale_toledo.h"
#include "devices/scale/tests/line_scale.h"
#include "devices/scale/tests/scale_frame_case.h"
#include "testsupport/fake_timing.h"
#include "testsupport/pty_pair.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/currency.h"
#include "util/files.h"

namespace {

using namespace devices;
using devices::testing::LineScale;
using std::chrono::milliseconds;

// Kept apart from the digits that follow them, since a hex escape would swallow those. The same
// strings build the scale's frames and the requests expected from the drivers.
const std::string S = "\x02";  // STX
const std::string E = "\x03";  // ETX
const std::string SOH = "\x01";
const std::string ENQ = "\x05";
const std::string ACK = "\x06";

std::string ErrorOf(const std::function<void()>& action) {
  return testsupport::ThrownMessage<DeviceError>(action, "no error");
}

class Scale : public ::testing::Test {
 protected:
  // The component opens a port by name, so COM7 is mapped to the slave side of this test's own
  // pseudo-terminal. The test or its LineScale plays the scale on the master side.
  void SetUp() override { SetPortMap({{"COM7", pty.SlavePath()}}); }
  // The map is shared by the whole program and the slave path is gone once the fixture is
  // destroyed, so the next test must not find it there.
  void TearDown() override { SetPortMap({}); }
  // A component of `modelo` on the pty, tracing into the temporary folder.
  std::unique_ptr<TZOViBAL> MakeScale(TZOViBALModelo modelo) {
    auto bal = std::make_unique<TZOViBAL>();
    // The model comes first because changing it puts the serial settings back to their defaults; a
    // setting made on the device before this line would be lost.
    bal->SetModelo(modelo);
    bal->SetPorta("COM7");
    bal->SetArqLOG(Trace());
    return bal;
  }
  std::string Trace() const { return folder.File("balanca.log"); }
  // The file may not exist before the first trace line, so a missing file counts as empty text and
  // the searches and size comparisons below still work.
  std::string TraceText() const { return util::FileExists(Trace()) ? util::ReadFileBytes(Trace()) : ""; }

  testsupport::TempDir folder;
  testsupport::PtyPair pty;
};

TEST(ScaleComponent, EveryModelHasItsDriver) {
  // Checked when compiling: a model added or removed before either of these two moves its number,
  // and stored settings would then select another scale. New models belong after balUranoUDC.
  static_assert(balUranoUDC == 35 && balGenerica == 16, "the ordinals are stored in the settings");
  struct Case {
    TZOViBALModelo modelo;
    const char* modeloStr;
  };
  // The rows follow the ordinals from 0 to 35. Names are not unique: balNenhum and balGenerica are
  // both "Generica", and balUrano and balUranoPOP both "Urano". A model can therefore not be found
  // from its name, and the loop compares Modelo() as well.
  const Case cases[] = {
      {balNenhum, "Generica"},
      {balFilizola, "Filizola"},
      {balToledo, "Toledo"},
      {balToledo2090, "Toledo 2090"},
      {balToledo2180, "Toledo 2180"},
      {balUrano, "Urano"},
      {balLucasTec, "LucasTec"},
      {balMagna, "Magna"},
      {balDigitron, "Digitron"},
      {balMagellan, "Magellan"},
      {balUranoPOP, "Urano"},
      {balLider, "Lider"},
      {balRinnert, "Rinnert"},
      {balMuller, "Muller"},
      {balSaturno, "Saturno"},
      {balAFTS, "AFTS"},
      {balGenerica, "Generica"},
      {balLibratek, "Libratek"},
      {balMicheletti, "Micheletti"},
      {balAlfa, "Alfa"},
      {balToledo9091_8530_8540, "Toledo 9091 8530 8540"},
      {balWeightechWT1000, "Weightech WT1000"},
      {balMarelCG62XL, "Marel"},
      {balWeightechWT3000_ABS, "Weightech WT3000_ABS"},
      {balToledo2090N, "Toledo 2090N"},
      {balToledoBCS21, "Toledo BCS21"},
      {balPrecision, "Precision"},
      {balDigitron_UL, "Digitron_UL"},
      {balLibratekWT3000IR, "Libratek WT3000IR"},
      {balToledoTi420, "Toledo Ti420"},
      {balWeightechWT27R_ETH, "WeightechWT27R_ETH"},
      {balCapital, "Capital"},
      {balMarte, "Marte"},
      {balLenkeLK2500, "Lenke LK2500"},
      {balWeighTRUTest, "Weigh TRU-Test"},
      {balUranoUDC, "UranoUDC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modeloStr);
    TZOViBAL bal;
    bal.SetModelo(c.modelo);
    EXPECT_EQ(bal.ModeloStr(), c.modeloStr);
    EXPECT_EQ(bal.Modelo(), c.modelo);
  }
}

TEST(ScaleComponent, ModelChangeKeepsTraceAndPositionsAndResetsTheSerialSettings) {
  TZOViBAL bal;
  EXPECT_EQ(bal.Porta(), "COM1");
  EXPECT_EQ(bal.Device().TimeOutMilissegundos(), 1000);
  EXPECT_EQ(bal.Intervalo(), 200);
  bal.SetArqLOG("/tmp/balanca.log");
  bal.SetPosIni(3);
  bal.SetPosFim(6);
  bal.SetModelo(balToledo);
  // Kept only to compare addresses: the same model must leave the driver in place, another one
  // must replace it. It is not dereferenced after the change.
  TZOViBALClass* driver = &bal.BAL();
  bal.Device().SetBaud(4800);
  // Setting the model it already has does nothing, so the 4800 baud set just before survives. Only
  // a real change, as to Filizola below, goes back to 9600.
  bal.SetModelo(balToledo);
  EXPECT_EQ(&bal.BAL(), driver) << "the same model keeps its driver";
  EXPECT_EQ(bal.Device().Baud(), 4800);

  // What belongs to the component's use (trace file, positions) is carried to the new driver; what
  // belongs to the line (baud rate) starts again from the default.
  bal.SetModelo(balFilizola);
  EXPECT_NE(&bal.BAL(), driver);
  EXPECT_EQ(bal.Device().Baud(), 9600) << "settings made before the model are lost";
  EXPECT_EQ(bal.ArqLOG(), "/tmp/balanca.log");
  EXPECT_EQ(bal.PosIni(), 3);
  EXPECT_EQ(bal.PosFim(), 6);

  TZOViBAL fresh;
  // The fresh component starts with a generic driver at positions 0 and 0, and the change copies
  // them over Libratek's own. Code that reads a Libratek must therefore set the positions after
  // choosing the model, as the reading tests below do with 7 and 7.
  fresh.SetModelo(balLibratek);
  EXPECT_EQ(fresh.PosIni(), 0) << "Libratek's own 7 and 9 give way to the previous driver's";
  EXPECT_EQ(fresh.PosFim(), 0);
}

TEST(ScaleComponent, AWaitThatEndsWithoutReadingHandsTheLastReadingToOnLePeso) {
  TZOViBAL bal;
  // Without a port name no device is needed, and with a time-out of 0 the wait ends at once.
  bal.SetPorta("");
  std::vector<double> entregues;
  bal.SetOnLePeso([&](double peso, const std::string&) { entregues.push_back(peso); });
  // The two results differ on purpose: LePeso returns -1 for the wait that ran out, while the
  // handler gets the last reading stored, still 0 because nothing was ever read.
  EXPECT_DOUBLE_EQ(bal.LePeso(0), -1) << "the generic wait found no reading in time";
  EXPECT_EQ(entregues, std::vector<double>{0});
  EXPECT_FALSE(bal.Ativo());
}

TEST_F(Scale, ModelAndActivationRules) {
  auto bal = MakeScale(balGenerica);
  bal->Ativar();
  EXPECT_TRUE(bal->Device().Ativo());
  // The model can change only while the component is inactive, which is why the tests choose it
  // before Ativar.
  EXPECT_EQ(ErrorOf([&] { bal->SetModelo(balToledo); }), "Não é possível mudar o Modelo com ZOViBAL Ativo");
  EXPECT_EQ(ErrorOf([&] { bal->EnviarPrecoKg(util::Currency::FromInt(10), 100); }),
            "Modelo Generica não possui essa funcionalidade");
  EXPECT_TRUE(bal->Ativo()) << "an active component stays active";
  // The same refusal is now tried on a closed component. Both rounds check that a failed call
  // gives back the state it found, open or closed.
  bal->Desativar();
  EXPECT_FALSE(bal->Device().Ativo());
  EXPECT_EQ(ErrorOf([&] { bal->EnviarPrecoKg(util::Currency::FromInt(10), 100); }),
            "Modelo Generica não possui essa funcionalidade");
  EXPECT_FALSE(bal->Ativo()) << "and an inactive one inactive";
  EXPECT_FALSE(bal->Device().Ativo());

  bal->SetPorta("COM8");
  // The mapped path lies in a folder that does not exist, so the port cannot be opened. The
  // message must name COM8, the port the user knows, and not the path behind it.
  SetPortMap({{"COM8", folder.File("nao-existe/tty")}});
  EXPECT_EQ(ErrorOf([&] { bal->LePeso(100); }), "Porta COM8 não encontrada");
  // An opening that fails must not leave the component marked active, or it would count as open
  // without a port.
  EXPECT_FALSE(bal->Ativo());
}

TEST_F(Scale, ReadingStylesAgainstASimulatedScale) {
  struct Case {
    const char* name;
    TZOViBALModelo modelo;
    std::string request;  // empty: the scale sends by itself
    std::vector<std::string> frames;
    double peso;
  };
  // Parentheses matter here: they ask for five copies of the frame, where braces would be read as
  // a list of elements.
  const auto five = [](const std::string& frame) { return std::vector<std::string>(5, frame); };
  // The rows come in groups by how a driver reads. Throughout, a proper frame with unreadable
  // content gives 0, while bytes that make no frame, or silence, give -9. The five-read drivers
  // compare the last three: 1.5, 1.4, 1.5 differ and give -1, but 1.4 and 1.3 followed by three
  // times 1.5 give 1.5. Two frames are too few and end in a read error.
  const Case cases[] = {
      {"one request: stable", balToledo, ENQ, {S + "001500" + E}, 1.5},
      {"one request: unstable", balToledo, ENQ, {S + "+III,III" + E}, -1},
      {"one request: negative", balToledo, ENQ, {S + "-III,III" + E}, -2},
      {"one request: overload", balToledo, ENQ, {S + "+SSS,SSS" + E}, -10},
      {"one request: garbage", balToledo, ENQ, {S + "?!" + E}, 0},
      {"one request: no frame", balToledo, ENQ, {"?!"}, -9},
      {"one request: no answer", balToledo, ENQ, {}, -9},
      {"waiting: stable", balFilizola, ENQ, {S + "01,500" + E}, 1.5},
      {"waiting: unstable until the deadline", balFilizola, ENQ, {S + "IIIII" + E}, -1},
      {"waiting: negative", balFilizola, ENQ, {S + "NNNNN" + E}, -2},
      {"waiting: overload", balFilizola, ENQ, {S + "SSSSS" + E}, -10},
      {"waiting: garbage", balFilizola, ENQ, {S + "xyz" + E}, 0},
      {"waiting: no frame", balFilizola, ENQ, {"xyz"}, -9},
      {"waiting: no answer", balFilizola, ENQ, {}, -9},
      {"five reads: stable", balToledo2180, ENQ, five("`01,500\r"), 1.5},
      {"five reads: a change among the last three",
       balToledo2180,
       ENQ,
       {"`01,500\r", "`01,500\r", "`01,500\r", "`01,400\r", "`01,500\r"},
       -1},
      {"five reads: a change before the last three",
       balToledo2180,
       ENQ,
       {"`01,400\r", "`01,300\r", "`01,500\r", "`01,500\r", "`01,500\r"},
       1.5},
      {"five reads: negative", balToledo2180, ENQ, five("`-1,500\r"), -2},
      {"five reads: overload has no status here", balToledo2180, ENQ, five("`SSSSSS\r"), 0},
      {"five reads: garbage", balToledo2180, ENQ, five("??\r"), 0},
      {"five reads: too few frames", balToledo2180, ENQ, {"`01,500\r", "`01,500\r"}, -9},
      {"listening: stable", balLider, "", {SOH + " 1,500E" + S}, 1.5},
      {"listening: unstable until the deadline", balLider, "", {SOH + " 1,500I" + S}, -1},
      {"listening: negative", balLider, "", {SOH + "-1,500E" + S}, -2},
      {"listening: garbage", balLider, "", {SOH + "xyz" + S}, 0},
      {"listening: no frame", balLider, "", {"xyz"}, -9},
      {"listening: no answer", balLider, "", {}, -9},
      {"listening until a weight", balLibratek, "", {"US,GS,+01.000kg\r\n", "ST,GS,+01.500kg\r\n"}, 1.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The scale comes before the component, so that the component's timer is made on the fake
    // clock. Being destroyed in reverse order, the component also goes before the clock it uses.
    LineScale scale(pty);
    auto bal = MakeScale(c.modelo);
    scale.Watch(*bal);
    // Seven characters from the seventh take "+01.500" out of "ST,GS,+01.500kg". They are set
    // after the model, because the change to Libratek brings in 0 and 0.
    if (c.modelo == balLibratek) {
      bal->SetPosIni(7);
      bal->SetPosFim(7);
    }
    std::vector<double> entregues;
    bal->SetOnLePeso([&](double peso, const std::string&) { entregues.push_back(peso); });
    // An empty request marks a scale that sends by itself, which needs the port open before it
    // starts; for the others LePeso opens the port itself.
    const bool listening = c.request.empty();
    if (listening) {
      // What a scale sends by itself before the port opens is dropped with the opening.
      bal->Ativar();
      // The first frame is written at once and the rest every 40 ms on the fake clock, several
      // rounds within the 300 ms of the reading.
      scale.Stream(c.frames, milliseconds(40));
    } else {
      // The answer is prepared before the reading starts, because the scale takes the request in
      // the pause the driver makes right after sending it.
      scale.Answer(c.request, c.frames);
    }
    EXPECT_DOUBLE_EQ(bal->LePeso(300), c.peso);
    // One call of LePeso hands over one reading, however many frames or requests it took inside.
    EXPECT_EQ(entregues.size(), 1u);
    // When LePeso had to open the port it closes it again; a port opened before the call stays
    // open. Listening rows are the second case, so the expected state is simply `listening`.
    EXPECT_EQ(bal->Device().Ativo(), listening) << "the reading leaves the port as it found it";
    // Filizola repeats its request while the weight is unstable. Within 300 ms that makes two
    // requests, both answered with the same unstable frame, so the result stays -1.
    if (c.modelo == balFilizola && c.peso == -1) {
      EXPECT_EQ(scale.Requests(), 2) << "the wait asks again until the deadline";
    }
  }
}

// What each model asks a weight with; empty for the scales that send by themselves.
std::string RequestOf(TZOViBALModelo modelo) {
  // The tests choose by this result between Answer and Stream. A new model falls into the default
  // and is expected to send ENQ; if it only listens, it must join the empty group, or the
  // simulated scale waits for a request that does not come.
  switch (modelo) {
    case balMagna: return "P";
    case balMagellan: return "W";
    case balUranoUDC: return "\x04";
    case balWeighTRUTest: return "{RW}";
    case balMarte: return "D05";  // after an ENQ the discard before it may drop
    case balLider:
    case balLibratek:
    case balPrecision:
    case balLenkeLK2500: return "";
    default: return ENQ;
  }
}

// The two pieces of `frame`, cut before its character `at` (0-based).
std::vector<std::string> Split(const std::string& frame, std::size_t at) {
  // `at` may not be greater than the frame's length, or substr throws. Split("AB001250", 4) gives
  // "AB00" and "1250".
  return {frame.substr(0, at), frame.substr(at)};
}

// The Toledo continuous output: STX, status bytes A, B and C, six weight digits, six tare
// digits, CR. Status byte B: bit 1 negative, bit 2 out of range, bit 3 in motion.
std::string Continuous(char statusA, char statusB, const std::string& weight) {
  // The 9091 rows pass status byte B as a printable character: ' ' is 0x20 with no flag set, '('
  // is 0x28 in motion, '"' is 0x22 negative, '$' is 0x24 out of range, and '&' is 0x26 negative
  // and out of range together.
  return S + statusA + statusB + " " + weight + "000000" + "\r";
}

// Every model reads only whole frames, and the newest of them: a frame that comes in two
// pieces with a pause between them is one reading, a piece alone is none (a read error, never
// a weight), and of the frames that came in one read the last is the scale's state. A scale
// that sends by itself may be in the middle of a frame when the port opens: what comes before
// the first whole frame is no reading either.
TEST_F(Scale, OnlyWholeFramesAreReadAndTheNewestWins) {
  struct Case {
    const char* name;
    TZOViBALModelo modelo;
    // Written this far apart: the answer to the model's request, or (round and round) what a
    // scale that sends by itself sends.
    std::vector<std::string> pieces;
    double peso;
    int posIni = 0;
    int posFim = 0;
    // This is the pause between the pieces on the fake clock. It must end before the 5000 ms given
    // to LePeso, or the second piece would never count.
    milliseconds gap{400};
  };
  const std::string line16 = S + "0 0" + "0001500" + "00000";
  // The leading line feed marks where the frame starts; the status '0' follows it. The row "stable
  // then unstable" builds its second frame with substr(2), which drops both and puts a line feed
  // and '1' in their place.
  const std::string wt1000 = "\n0" + std::string(17, 'x') + " 01.250";
  const std::string wt3000 = "\n0" + std::string(6, 'x') + " 01.250" + "kg";
  // The frames of a reading that compares several.
  const auto times = [](int count, const std::string& frame) {
    // Some models compare several frames before they answer: five for the Toledo 2180 and Ti420,
    // four for LucasTec. Their rows cut only the first frame, and the others arrive whole with the
    // second piece.
    std::string frames;
    for (int i = 0; i < count; ++i) frames += frame;
    return frames;
  };
  // Filizola shows the rule: "015" alone must be -9 and not 0.015, and with "00" and ETX 400 ms
  // later it is 01500, so 1.5. Rows with two frames in one piece expect the second, in either
  // order: stable then in motion gives -1, in motion then stable gives 1.5. In the Precision row
  // about the tail, "50" and its CR are skipped, and " 0012" joined with the next "50" gives 1.25.
  const Case cases[] = {
      {"generic in two pieces", balGenerica, Split("AB001250", 4), 1.25, 3, 6},
      {"generic: a piece", balGenerica, {"AB00"}, -9, 3, 6},
      {"generic: stable then unstable", balGenerica, {"AB001250\r\nABIIIIII\r\n"}, -1, 3, 6},
      {"balNenhum in two pieces", balNenhum, Split("AB001250", 4), 1.25, 3, 6},
      {"Marte in two pieces", balMarte, Split("AB001250", 4), 1.25, 3, 6},
      {"Filizola in two pieces", balFilizola, {S + "015", "00" + E}, 1.5},
      {"Filizola: a piece", balFilizola, {S + "015"}, -9},
      {"Filizola: stable then unstable", balFilizola, {S + "01500" + E + S + "IIIII" + E}, -1},
      {"Toledo B in two pieces", balToledo, {S + "015", "00" + E}, 1.5},
      {"Toledo C in two pieces", balToledo, Split(S + " 1.500kg\r", 4), 1.5},
      {"Toledo continuous in two pieces", balToledo, Split(Continuous(0x2D, 0x30, "001500"), 7), 1.5},
      {"Toledo: a piece", balToledo, {S + "015"}, -9},
      {"Toledo: stable then in motion", balToledo, {S + "001500" + E + S + "+III,III" + E}, -1},
      {"Toledo continuous: stable then in motion",
       balToledo,
       {Continuous(0x2D, 0x30, "001500") + Continuous(0x2D, 0x38, "001500")},
       -1},
      {"Toledo continuous: in motion then stable",
       balToledo,
       {Continuous(0x2D, 0x38, "001000") + Continuous(0x2D, 0x30, "001500")},
       1.5},
      {"Toledo 2090 in two pieces", balToledo2090, Split("L1\r\n" + line16 + "\r\n", 9), 1.5},
      {"Toledo 2180 in two pieces", balToledo2180, Split(times(5, "`01,500\r"), 4), 1.5},
      {"Toledo Ti420 in two pieces", balToledoTi420, Split(times(5, "X`02.250\r"), 4), 2.25},
      {"Toledo 9091 in two pieces", balToledo9091_8530_8540, Split(Continuous('1', ' ', "001500"), 7), 1500},
      {"Toledo 9091: a piece", balToledo9091_8530_8540, {S + "1  0015"}, -9},
      {"Toledo 9091: in motion", balToledo9091_8530_8540, {Continuous('1', '(', "001500")}, -1},
      {"Toledo 9091: negative", balToledo9091_8530_8540, {Continuous('1', '"', "000500")}, -2},
      {"Toledo 9091: over capacity", balToledo9091_8530_8540, {Continuous('1', '$', "999999")}, -10},
      {"Toledo 9091: under zero", balToledo9091_8530_8540, {Continuous('1', '&', "000000")}, -2},
      {"Toledo 9091: stable then in motion",
       balToledo9091_8530_8540,
       {Continuous('1', ' ', "001500") + Continuous('1', '(', "001500")},
       -1},
      {"Toledo 2090N in two pieces", balToledo2090N, Split(S + "000" + "001500" + "000100" + E, 8), 1.5},
      {"Toledo BCS21 in two pieces", balToledoBCS21, Split(S + "S+ 01.250\r", 5), 1.25},
      {"Toledo BCS21: stable then in motion", balToledoBCS21, {S + "S+ 01.250\r" + S + "D+ 01.250\r"}, -1},
      {"Urano in two pieces", balUrano, Split("N0:  1,250kgPESO\r\n", 7), 1.25},
      {"Urano UDC in two pieces", balUranoUDC, Split("N0:  2,000kgPESO\r\n", 7), 2},
      {"Urano POP in two pieces", balUranoPOP, Split("PESO L:  1,250kg\r", 10), 1.25, 0, 0, milliseconds(800)},
      {"LucasTec in two pieces", balLucasTec, Split(times(4, S + "0,000kg L 0,000kg T 1,250kg B \r"), 6), 1.25},
      {"Magna in two pieces", balMagna, Split("xx\t 1,250kg\r", 6), 1.25},
      {"Digitron in two pieces", balDigitron, Split(S + "000125" + E, 4), 1.25},
      {"Digitron UL in two pieces", balDigitron_UL, Split("F@000125", 4), 1.25},
      {"Magellan in two pieces", balMagellan, Split(S + "01.250" + E, 4), 1.25},
      {"Magellan: stable then unstable", balMagellan, {S + "01.250" + E + S + "IIIIII" + E}, -1},
      {"Lider in two pieces", balLider, Split(SOH + " 1,250E" + S, 4), 1.25},
      {"Lider: a piece", balLider, {SOH + " 1,2"}, -9},
      {"Rinnert in two pieces", balRinnert, Split("+01.250" + E, 4), 1.25},
      {"Muller in two pieces", balMuller, Split("+01,250" + E, 4), 1.25},
      {"Saturno in two pieces", balSaturno, Split(" 1,250E\r\n", 4), 1.25},
      {"AFTS in two pieces", balAFTS, Split("X052,1  XX", 4), 1.25},
      {"AFTS: a piece", balAFTS, {"X052"}, -9},
      {"AFTS: stable then unstable", balAFTS, {"X052,1  XX\r\nXIIIIIIIXX\r\n"}, -1},
      {"Micheletti in two pieces", balMicheletti, Split("XXX 1,250 ", 5), 1.25},
      {"Alfa in two pieces", balAlfa, Split("XXXX000125", 6), 1.25},
      {"Capital in two pieces", balCapital, Split("PESO E 1,250kg\r", 9), 1.25},
      {"Weightech WT1000 in two pieces", balWeightechWT1000, Split(wt1000, 12), 1.25},
      {"Weightech WT1000: stable then unstable", balWeightechWT1000, {wt1000 + "\n1" + wt1000.substr(2)}, -1},
      {"Weightech WT3000_ABS in two pieces", balWeightechWT3000_ABS, Split(wt3000, 9), 1.25},
      {"Weightech WT27R in two pieces", balWeightechWT27R_ETH, Split("ST,kg,GS+01.250\r\n", 10), 1.25},
      {"Marel in two pieces", balMarelCG62XL, Split(S + std::string(13, 'x') + "    1,250", 18), 1.25},
      {"Libratek in two pieces", balLibratek, Split("ST,GS,+01.250kg\r\n", 9), 1.25, 7, 7},
      {"Libratek WT3000IR in two pieces", balLibratekWT3000IR, Split("ST,GS,+0001.250kg\r\n", 10), 1.25},
      {"Precision in two pieces", balPrecision, Split(" 001250\r", 4), 1.25},
      {"Precision: a piece", balPrecision, {" 0012"}, -9},
      {"Precision: the tail of a frame under way when the port opened", balPrecision, {"50\r 0012", "50\r"}, 1.25},
      {"Precision: stable then unstable", balPrecision, {" 001250\rA001250\r"}, -1},
      {"Lenke in two pieces", balLenkeLK2500, Split(S + "  1,250ST\r", 5), 1.25},
      {"Weigh TRU-Test in two pieces", balWeighTRUTest, Split("[1.250]", 3), 1.25, 0, 0, milliseconds(300)},
      {"Weigh TRU-Test: stable then unstable", balWeighTRUTest, {"[1.250][U 1.250]"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineScale scale(pty);
    auto bal = MakeScale(c.modelo);
    // Rows without positions write 0 and 0, which matters only to the models that read at
    // positions.
    bal->SetPosIni(c.posIni);
    bal->SetPosFim(c.posFim);
    scale.Watch(*bal);
    // The request is declared in the condition so that the else branch can use it too. An empty
    // one means the port must be open before the scale starts to send.
    if (const std::string request = RequestOf(c.modelo); request.empty()) {
      bal->Ativar();
      scale.Stream(c.pieces, c.gap);
    } else {
      scale.Answer(request, c.pieces, c.gap);
    }
    // The 5000 ms pass on the fake clock, so a piece alone, which has to wait for its rest in
    // vain, costs no real time.
    EXPECT_DOUBLE_EQ(bal->LePeso(5000), c.peso);
  }
}

// After a request the input is cleared, yet the last bytes of a frame the scale was already
// sending may still come before its answer; a scale in continuous output is read starting
// anywhere in a frame. Such a tail is no frame, whatever it would read as: it is skipped and
// the whole frame after it is the reading. Every model, the tail cut at every byte of the
// frame, the whole frame coming `gap` later.
TEST_F(Scale, TheTailOfAFrameUnderWayIsSkippedForTheWholeFrameAfterIt) {
  struct Case {
    // The expected weight is 12.5 so that a tail taken for a frame shows itself: Filizola cut at
    // byte 2 leaves "2500" and ETX, which would read 2.5, and at byte 3 "500", which would read
    // 0.5. With a value such as 0.005 the leading zeros could be lost unseen.
    devices::testing::Frame whole;
    // The whole frames after the tail: as many as the reading compares.
    int wholeFrames = 1;
    // The gap separates the tail from the whole frame and the whole frames from each other. It
    // must be long enough that both do not arrive as one read, yet fit the time in which the model
    // still reads.
    milliseconds gap{300};
  };
  const std::string toledo2090 = "L1\r\n" + S + "0 0" + "0012500" + "00000" + "\r\n";
  const std::string lucasTec = S + "12,500kg L 0,000kg T 12,500kg B \r";
  // Most rows need one whole frame after the tail; the 2180 and Ti420 need five and LucasTec four,
  // the number each compares. The 9091 expects 12500, since it does not divide.
  const Case cases[] = {
      {{"generic", balGenerica, "PS12,500\r\n", 12.5, 3, 6}},
      {{"balNenhum", balNenhum, "PS12,500\r\n", 12.5, 3, 6}},
      {{"Marte", balMarte, "PS12,500\r\n", 12.5, 3, 6}},
      {{"Filizola", balFilizola, S + "12500" + E, 12.5}},
      {{"Toledo", balToledo, S + "012500" + E, 12.5}},
      {{"Toledo 2090", balToledo2090, toledo2090, 12.5}},
      {{"Toledo 2180", balToledo2180, "`12,500\r", 12.5}, 5},
      {{"Toledo Ti420", balToledoTi420, "X`12.500\r", 12.5}, 5},
      {{"Toledo 9091", balToledo9091_8530_8540, Continuous('1', ' ', "012500"), 12500}},
      {{"Toledo 2090N", balToledo2090N, S + "000" + "012500" + "000100" + E, 12.5}},
      {{"Toledo BCS21", balToledoBCS21, S + "S+ 12.500\r", 12.5}},
      {{"Urano", balUrano, "N0: 12,500kgPESO\r\n", 12.5}},
      {{"Urano UDC", balUranoUDC, "N0: 12,500kgPESO\r\n", 12.5}},
      // Its one read comes 600 ms after the request: the whole frame comes after that.
      {{"Urano POP", balUranoPOP, "PESO L: 12,500kg\r", 12.5}, 1, milliseconds(800)},
      {{"LucasTec", balLucasTec, lucasTec, 12.5}, 4},
      {{"Magna", balMagna, "xx\t 12,500kg\r", 12.5}},
      {{"Digitron", balDigitron, S + "01250" + E, 12.5}},
      {{"Digitron UL", balDigitron_UL, "F@001250\r\n", 12.5}},
      {{"Magellan", balMagellan, S + "12.500" + E, 12.5}},
      {{"Lider", balLider, SOH + "12,500E" + S, 12.5}},
      {{"Rinnert", balRinnert, "+12.500" + E, 12.5}},
      {{"Muller", balMuller, "+12,500" + E, 12.5}},
      {{"Saturno", balSaturno, " 12,500E\r\n", 12.5}},
      {{"AFTS", balAFTS, "X005,21 XX\r\n", 12.5}},
      {{"Micheletti", balMicheletti, "XXX 12,500\r\n", 12.5}},
      {{"Alfa", balAlfa, "XXXX001250\r\n", 12.5}},
      {{"Capital", balCapital, "PESO E 12,500kg\r", 12.5}},
      {{"Weightech WT1000", balWeightechWT1000, "\n0" + std::string(17, 'x') + " 12.500", 12.5}},
      {{"Weightech WT3000_ABS", balWeightechWT3000_ABS, "\n0" + std::string(6, 'x') + " 12.500" + "kg", 12.5}},
      {{"Weightech WT27R", balWeightechWT27R_ETH, "ST,kg,GS+12.500\r\n", 12.5}},
      {{"Marel", balMarelCG62XL, S + std::string(13, 'x') + "   12,500", 12.5}},
      {{"Libratek", balLibratek, "ST,GS,+12.500kg\r\n", 12.5, 7, 7}},
      {{"Libratek WT3000IR", balLibratekWT3000IR, "ST,GS,+0012.500kg\r\n", 12.5}},
      {{"Precision", balPrecision, " 012500\r", 12.5}},
      {{"Lenke", balLenkeLK2500, S + " 12,500ST\r", 12.5}},
      // Its read takes what comes within 200 ms.
      {{"Weigh TRU-Test", balWeighTRUTest, "[12.500]", 12.5}, 1, milliseconds(100)},
  };

  for (const Case& c : cases) {
    const std::string& frame = c.whole.resposta;
    // The cut starts at 1, because 0 would send the whole frame, and ends one byte before the end,
    // so the tail has at least one byte. The seven bytes of the Filizola frame give the cuts 1 to
    // 6.
    for (std::size_t cut = 1; cut < frame.size(); ++cut) {
      SCOPED_TRACE(std::string(c.whole.name) + ", the tail from byte " + std::to_string(cut));
      // Every cut has its own scale and component, so no byte left from the cut before can
      // complete or spoil a frame.
      LineScale scale(pty);
      auto bal = MakeScale(c.whole.modelo);
      bal->SetPosIni(c.whole.posIni);
      bal->SetPosFim(c.whole.posFim);
      scale.Watch(*bal);
      // The tail goes first and the whole frames follow as separate writes. For the Toledo 2180
      // that makes six: the tail at once, then five frames 300 ms apart, the last 1500 ms after
      // the tail and well within the 5000 ms below.
      std::vector<std::string> sent{frame.substr(cut)};
      sent.insert(sent.end(), static_cast<std::size_t>(c.wholeFrames), frame);
      if (const std::string request = RequestOf(c.whole.modelo); request.empty()) {
        bal->Ativar();
        // A stream starts again from the tail after the last frame, so the driver must take the
        // whole frame wherever it meets it in the round.
        scale.Stream(sent, c.gap);
      } else {
        scale.Answer(request, sent, c.gap);
      }
      EXPECT_DOUBLE_EQ(bal->LePeso(5000), c.whole.peso);
    }
  }
}

TEST_F(Scale, ReadTraceAndHandledTraceLines) {
  LineScale scale(pty);
  auto bal = MakeScale(balToledo);
  scale.Watch(*bal);
  // An empty list makes the scale take the request and stay silent, so the reading ends in -9.
  scale.Answer(ENQ, {});
  EXPECT_DOUBLE_EQ(bal->LePeso(100), -9);
  const std::string trace = TraceText();
  EXPECT_NE(trace.find("ATIVAR - "), std::string::npos) << trace;
  EXPECT_NE(trace.find(" - Modelo: Toledo - Porta: COM7         Device: BAUD=9600"), std::string::npos) << trace;
  EXPECT_NE(trace.find(" TX -> " + ENQ), std::string::npos) << trace;
  // The protocol is still undefined because no frame was parsed, and the answer between the two
  // dashes is empty.
  EXPECT_NE(trace.find("UltimoPesoLido: -9 - Resposta:  - Protocolo: Não Definido\r\n"), std::string::npos)
      << "no answer: -9 and an empty answer\n"
      << trace;
  // Exactly one ENQ: within the 100 ms this driver does not repeat its request.
  EXPECT_EQ(scale.Received(), ENQ);

  std::vector<std::string> offered;
  bal->SetOnGravarLog([&](const std::string& line, bool& tratado) {
    offered.push_back(line);
    // Setting the flag tells the component that the handler has dealt with the line, and the line
    // is then not written to the file.
    tratado = true;
  });
  // The handler is already in place here, so any growth of the file after this point would come
  // from a line it had handled.
  const std::size_t before = TraceText().size();
  // The new answer replaces the silence set for ENQ above.
  scale.Answer(ENQ, {S + "001500" + E});
  EXPECT_DOUBLE_EQ(bal->LePeso(1000), 1.5);
  EXPECT_EQ(TraceText().size(), before) << "handled lines stay out of the file";
  ASSERT_FALSE(offered.empty());
  // The reading is the last line offered, after those for opening the port and for the request. It
  // carries the raw control characters; translating them is a separate step, shown below.
  EXPECT_EQ(offered.back(),
            "              UltimoPesoLido: 1.5 - Resposta: " + S + "001500" + E + " - Protocolo: Protocolo B");

  // Without a handler the lines go to the file again, which the next check needs.
  bal->SetOnGravarLog(nullptr);
  bal->BAL().GravaLog(S + "x" + E, true, false);
  EXPECT_TRUE(TraceText().ends_with("\r\n[STX]x[ETX]\r\n")) << "translated, without the stamp";
}

TEST_F(Scale, MonitoringReadsWhatTheScaleSendsOnTheTimer) {
  LineScale scale(pty);
  auto bal = MakeScale(balToledo);
  scale.Watch(*bal);
  std::vector<double> entregues;
  bal->SetOnLePeso([&](double peso, const std::string&) { entregues.push_back(peso); });
  bal->SetMonitorarBalanca(true);
  // With the interval at 0, monitoring is on and the port open, yet no timer runs; both a port and
  // an interval above 0 are needed.
  bal->SetIntervalo(0);
  bal->Ativar();
  // Sent after Ativar, since Send waits until the open port holds the bytes. Nobody reads the
  // frame during the two seconds that follow, so it stays there.
  scale.Send({S + "001500" + E});
  scale.Pass(std::chrono::seconds(2));
  EXPECT_TRUE(entregues.empty()) << "interval 0 never starts the timer";

  // Setting an interval on the open component starts the timer. Its first tick, 200 ms later,
  // finds the frame sent earlier and delivers 1.5.
  bal->SetIntervalo(200);
  scale.Pass(milliseconds(200));
  EXPECT_EQ(entregues, std::vector<double>{1.5});
  EXPECT_EQ(bal->UltimaResposta(), S + "001500" + E);
  // Five more ticks pass over an empty port. They must not deliver the old reading again, nor a
  // read error.
  scale.Pass(milliseconds(1000));
  EXPECT_EQ(entregues.size(), 1u) << "nothing waiting, nothing read";

  scale.Send({S + "+III,III" + E});
  scale.Pass(milliseconds(200));
  EXPECT_EQ(entregues, (std::vector<double>{1.5, -1})) << "the timer runs again after each tick";

  // A direct reading in the middle of monitoring: the request goes out, the answer 002000 gives 2,
  // and the handler is called once. If the timer also took the frame, the count below would be
  // more than three.
  scale.Answer(ENQ, {S + "002000" + E});
  EXPECT_DOUBLE_EQ(bal->LePeso(1000), 2);
  EXPECT_TRUE(bal->Ativo());
  EXPECT_TRUE(bal->MonitorarBalanca()) << "monitoring comes back after a reading";
  EXPECT_EQ(entregues.size(), 3u);
  bal->Desativar();
  // Written straight to the pseudo-terminal, because Send would wait for a port that is now closed
  // to hold the frame.
  pty.Write(S + "003000" + E);
  scale.Pass(std::chrono::seconds(1));
  EXPECT_EQ(entregues.size(), 3u) << "an inactive component does not monitor";
}

TEST_F(Scale, ToledoPriceUploadAndSelfCheckoutCommands) {
  LineScale scale(pty);
  auto bal = MakeScale(balToledo);
  scale.Watch(*bal);
  // The price goes out in hundredths as six digits between STX and ETX: 12.50 is 1250, so
  // "001250". Each price has an answer of its own, which lets one scale play all three cases.
  scale.Answer(S + "001250" + E, {ACK});
  // Two ACKs come back for this price; the upload succeeds only when the answer is a single ACK.
  scale.Answer(S + "001300" + E, {ACK + ACK});
  scale.Answer(S + "999999" + E, {});
  EXPECT_TRUE(bal->EnviarPrecoKg(util::Currency::Parse("12.5"), 500));
  // The upload opened the port for itself and has closed it again.
  EXPECT_FALSE(bal->Ativo());
  EXPECT_FALSE(bal->EnviarPrecoKg(util::Currency::Parse("13"), 500)) << "only a lone ACK";
  EXPECT_FALSE(bal->EnviarPrecoKg(util::Currency::Parse("9999.99"), 100)) << "no answer";
  // These are all the bytes expected so far, each price once: neither the wrong answer nor the
  // missing one leads to a second try.
  const std::string precos = S + "001250" + E + S + "001300" + E + S + "999999" + E;
  EXPECT_EQ(scale.Received(), precos);

  struct Refused {
    const char* name;
    std::string preco;
  };
  // 9999.99 is the largest price that fits, as 999999. 10000.00 would need a seventh digit, and a
  // negative price has no place for its sign. Both are refused before anything is sent, and the
  // trace records the price with a decimal comma.
  for (const Refused& r : {Refused{"ten thousand", "10000.00"}, Refused{"negative", "-1.00"}}) {
    SCOPED_TRACE(r.name);
    EXPECT_FALSE(bal->EnviarPrecoKg(util::Currency::Parse(r.preco), 100));
    EXPECT_NE(TraceText().find("Preço não enviado: " + util::Currency::Parse(r.preco).ToString(2, ',')),
              std::string::npos);
  }

  bal->Ativar();
  // The tare, zero and display commands belong to the Toledo driver only, so they are called on it
  // directly. The cast throws if the driver is of another type.
  auto& toledo = dynamic_cast<TZOViBALToledo&>(bal->BAL());
  toledo.AtivarTara();
  toledo.DesativarTara();
  toledo.ZerarDispositivo();
  toledo.LigarDisplay();
  toledo.DesligarDisplay();
  // The search starts after the prices, so only the commands can match. The wait is needed because
  // the calls return without an answer to wait for, and the bytes may still be on their way.
  ASSERT_TRUE(scale.WaitFor("TTZLL", precos.size()));
  // Comparing the whole text, and not only its end, also proves that the two refused prices sent
  // nothing. Turning the tare on and off send the same T, and both display commands the same L.
  EXPECT_EQ(scale.Received(), precos + "TTZLL")
      << "a price the scale cannot hold is not sent; the commands discard no input and ask nothing";
  for (const char* label :
       {" Ativar Tara", " Desativar Tara", " Zerar Dispositivo", " LigarDisplay", " DesligarDisplay"})
    EXPECT_NE(TraceText().find(label), std::string::npos) << label;
}

TEST_F(Scale, RequestOfEachModel) {
  struct Case {
    TZOViBALModelo modelo;
    std::string request;
  };
  // Marte discards pending input and output again before "D05": its ENQ may be dropped on the
  // way, so only what follows is certain.
  const Case cases[] = {
      {balGenerica, ENQ},   {balPrecision, ""},    {balToledo2090, ENQ}, {balMagna, "P"},           {balMagellan, "W"},
      {balLenkeLK2500, ""}, {balUranoUDC, "\x04"}, {balMarte, "D05"},    {balWeighTRUTest, "{RW}"},
  };
  // One scale serves all the rows and its received text keeps growing, so each row remembers the
  // length before its request and looks only at what follows.
  LineScale scale(pty);
  for (const auto& c : cases) {
    auto bal = MakeScale(c.modelo);
    SCOPED_TRACE(bal->ModeloStr());
    bal->Ativar();
    const std::size_t before = scale.Received().size();
    // Only the request is sent, without a reading, and no component is watched: the bytes
    // themselves are what is checked.
    bal->SolicitarPeso();
    // For the models that only listen there is nothing to wait for; the comparison with "" below
    // covers them.
    if (!c.request.empty()) {
      ASSERT_TRUE(scale.WaitFor(c.request, before));
    }
    bal->Desativar();
    std::string sent = scale.Received().substr(before);
    // Both outcomes are right for Marte: the ENQ may reach the scale before the discard or be
    // dropped by it. Removing it here makes the comparison the same in either case.
    if (c.modelo == balMarte && sent == ENQ + "D05") sent = "D05";
    EXPECT_EQ(sent, c.request) << "nothing is sent by the models that send by themselves";
  }
}

TEST_F(Scale, WeighTruTestReadsWhatCameWithinItsWindow) {
  LineScale scale(pty);
  auto bal = MakeScale(balWeighTRUTest);
  scale.Watch(*bal);
  // The U in front of the weight marks it as unstable, so the driver asks again until its time is
  // over: 1000 ms at one request every 200 ms makes the five requests checked below.
  scale.Answer("{RW}", {"[U 1.500]"});
  EXPECT_DOUBLE_EQ(bal->LePeso(1000), -1);
  EXPECT_EQ(scale.Requests(), 5) << "one request every 200 ms until the deadline";
  scale.Answer("{RW}", {"[1.500]"});
  EXPECT_DOUBLE_EQ(bal->LePeso(60000), 1.5);
  // The stored answer is the text between the brackets, without them.
  EXPECT_EQ(bal->UltimaResposta(), "1.500");
  // The weight comes with a full stop, and reading it must not change the locale's separator,
  // which the whole program shares.
  EXPECT_STREQ(std::localeconv()->decimal_point, ".") << "the program's decimal separator is untouched";
  scale.Answer("{RW}", {});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_DOUBLE_EQ(bal->LePeso(60000), -9) << "no answer";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "the time-out given is ignored";
}

TEST_F(Scale, ListeningLibratekWithoutPositionsReadsAReadError) {
  LineScale scale(pty);
  auto bal = MakeScale(balLibratek);
  scale.Watch(*bal);
  // No positions are set: the change to Libratek took over 0 and 0 from the generic driver, so the
  // field cut from each answer is empty.
  bal->Ativar();
  scale.Stream({"ST,GS,+01.500kg\r\n"}, milliseconds(40));
  EXPECT_DOUBLE_EQ(bal->LePeso(200), -9);
  // The line feed ended the line and is gone, while the carriage return stays in the stored
  // answer.
  EXPECT_EQ(bal->UltimaResposta(), "ST,GS,+01.500kg\r") << "a stable answer came, and its empty field is the error";
  // This driver writes the reading with a comma before the answer, where the Toledo line above has
  // a dash.
  EXPECT_NE(TraceText().find("UltimoPesoLido: -9 , Resposta: "), std::string::npos);
}

TEST_F(Scale, LucasTecKeepsTheErrorAsItsAnswer) {
  LineScale scale(pty);
  auto bal = MakeScale(balLucasTec);
  scale.Watch(*bal);
  // Four frames, because the driver compares that many. L is 0 in each, so the weight is taken
  // from B, 1.25.
  scale.Answer(ENQ, std::vector<std::string>(4, S + "0,000kg L 0,000kg T 1,250kg B \r"));
  EXPECT_DOUBLE_EQ(bal->LePeso(300), 1.25);
  scale.Answer(ENQ, {});
  EXPECT_DOUBLE_EQ(bal->LePeso(100), -9);
  // After a time-out this driver stores the error text as its answer, where the Toledo leaves it
  // empty. The text names the port as configured, COM7, and not the device path it is mapped to.
  EXPECT_EQ(bal->UltimaResposta(), "Tempo esgotado aguardando dados da porta COM7");
}

}  // namespace
