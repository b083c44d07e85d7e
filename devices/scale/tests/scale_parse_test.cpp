// The answer of every scale model turned into a weight or a status value, without a port:
// the frames are built from each model's framing, one row per case.
#include <gtest/gtest.h>

#include <clocale>
#include <exception>
#include <string>

#include "devices/scale/scale.h"
#include "devices/scale/scale_driver.h"
#include "devices/scale/scale_toledo.h"
#include "devices/scale/tests/scale_frame_case.h"

namespace {

using namespace devices;
using devices::testing::Frame;

// The control characters are strings of their own, joined with +, because a hex escape takes in
// all the hex digits that follow: written as one literal, the STX and the digits 001500 after it
// would become a single escape.
const std::string S = "\x02";  // STX
const std::string E = "\x03";  // ETX
const std::string SOH = "\x01";

// The parse as a reading records it: an error is a read error (-9).
double Parse(const Frame& frame) {
  // Each row gets a fresh component, so its result cannot depend on the frame parsed before it.
  // What may or may not carry over from one frame to the next is checked by the tests further down
  // that keep one component.
  TZOViBAL bal;
  bal.SetModelo(frame.modelo);
  // Rows that leave the positions out pass 0 and 0 here, which also replaces any positions the
  // driver of that model starts with.
  bal.SetPosIni(frame.posIni);
  bal.SetPosFim(frame.posFim);
  try {
    return bal.InterpretarRepostaPeso(frame.resposta);
  } catch (const std::exception&) {
    // A row that expects -9 passes when the parse throws and also when it returns -9 itself; the
    // table does not tell the two apart.
    return -9;
  }
}

// The checks are non-fatal, so one wrong row does not hide the ones after it, and the trace puts
// the row's name in the failure message. The expected values below 0 are status codes and not
// weights: -1 unstable, -2 negative, -9 read error, -10 overload.
void ExpectFrames(const std::vector<Frame>& frames) {
  for (const auto& frame : frames) {
    SCOPED_TRACE(frame.name);
    EXPECT_DOUBLE_EQ(Parse(frame), frame.peso);
  }
}

// PosIni is the first character counted from 1, and the numbers only fit if PosFim is a count of
// characters, not an end position. With 3 and 6, "AB001250" gives "001250", which is 1250 g or
// 1.25 kg; an end at character 6 would give "0012". In the same way 7 and 7 take "+01.250" out of
// the Libratek answer.
TEST(ScaleParse, GenericFieldAtPositionsWhateverTheLocale) {
  // A field without a separator is in grams; one with a comma or full stop is already in
  // kilograms. Any weight below zero becomes -2, because the value itself could pass for a status:
  // "-01000" is -1 kg, the same number as unstable. A blank field is a read error, while an empty
  // answer, or positions 0 and 0, gives 0.
  const std::vector<Frame> frames = {
      {"grams", balGenerica, "AB001250", 1.25, 3, 6},
      {"comma", balGenerica, "AB01,250", 1.25, 3, 6},
      {"full stop", balGenerica, "AB01.250", 1.25, 3, 6},
      {"unstable", balGenerica, "ABIIIIII", -1, 3, 6},
      {"negative letter", balGenerica, "ABNNNNNN", -2, 3, 6},
      {"overload", balGenerica, "ABSSSSSS", -10, 3, 6},
      {"other letter", balGenerica, "ABXXXXXX", 0, 3, 6},
      {"blank field is a read error", balGenerica, "AB      ", -9, 3, 6},
      {"-1000 g is negative, not unstable", balGenerica, "AB-01000", -2, 3, 6},
      // A continuous output with its sign: STX, the weight with sign and decimal point, CR.
      {"STX -0.500 CR is negative", balGenerica, S + "-0.500\r", -2, 2, 6},
      // Outputs that give the sign a column of its own, blanks before the right-aligned digits.
      {"sign column, negative", balGenerica, S + "-   0.500\r", -2, 2, 9},
      {"sign column, positive", balGenerica, S + "+   1.500\r", 1.5, 2, 9},
      {"sign column, blank", balGenerica, S + "    1.500\r", 1.5, 2, 9},
      {"sign column, grams, negative", balGenerica, S + "-   0500\r", -2, 2, 8},
      {"signed zero is no weight", balGenerica, S + "-0.000\r", 0, 2, 6},
      {"positions 0 and 0", balGenerica, "AB001250", 0},
      {"empty answer", balGenerica, "", 0, 3, 6},
      {"balNenhum is generic", balNenhum, "AB001250", 1.25, 3, 6},
      {"Marte is generic", balMarte, "AB001250", 1.25, 3, 6},
      {"Libratek parses at its positions", balLibratek, "ST,GS,+01.250kg", 1.25, 7, 7},
  };
  // The Brazilian locale writes decimals with a comma. A conversion that follows the C locale
  // would stop at the full stop of "01.250" there and give 1, so the whole table runs under both.
  for (const char* locale : {"C", "pt_BR.UTF-8"}) {
    SCOPED_TRACE(locale);
    // When setlocale fails it returns null and leaves the locale as it was, so the second round
    // would quietly repeat the first one under "C". The test stops instead, with "C" still set
    // from the first round.
    ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << "locale missing";
    ExpectFrames(frames);
  }
  // The locale belongs to the whole process, so tests that run later would otherwise inherit the
  // comma.
  std::setlocale(LC_ALL, "C");
}

TEST(ScaleParse, ToledoProtocolsAndSelfCheckoutTexts) {
  // The filler completes protocol A: STX, one character, six weight digits, a status character,
  // twelve more characters and CR, 22 in all. The status '0' is 0x30 with bit 3 clear, so 001500
  // is divided by 1000 and gives 1.5; '8' is 0x38 with bit 3 set, so it is divided by 100 and
  // gives 15.
  const std::string filler12(12, '0');
  // The weight is the 7th to 12th character of this frame, after STX, two digits and three
  // letters; 48 characters and ETX follow, 61 characters in all.
  const std::string eth = S + "02" + "XYZ" + "001500" + std::string(48, '0') + E;
  // The sign in front of the letters matters: +III,III is unstable, but -III,III is negative.
  // Unreadable text inside a proper frame gives 0 and no read error. The row with "xx" before STX
  // makes sure the status character is counted from STX and not from the start of the answer.
  ExpectFrames({
      {"B: STX 001500 ETX", balToledo, S + "001500" + E, 1.5},
      {"B: +III,III", balToledo, S + "+III,III" + E, -1},
      {"B: -III,III", balToledo, S + "-III,III" + E, -2},
      {"B: +SSS,SSS", balToledo, S + "+SSS,SSS" + E, -10},
      {"B: C", balToledo, S + "CCCCCC" + E, -11},
      {"B: E", balToledo, S + "EEEEEE" + E, -12},
      {"B: garbage", balToledo, S + "??????" + E, 0},
      {"C: kg removed", balToledo, S + " 1.500kg\r", 1.5},
      {"C: no CR", balToledo, S + " 2,250", 2.25},
      {"A: three decimals", balToledo, S + "0" + "001500" + "0" + filler12 + "\r", 1.5},
      {"A: status bit 3 gives two decimals", balToledo, S + "0" + "001500" + "8" + filler12 + "\r", 15},
      {"A: the status follows the frame's own STX", balToledo, "xx" + S + "0" + "001500" + "8" + filler12 + "\r", 15},
      {"C: STX -0.500 CR is negative", balToledo, S + "-0.500\r", -2},
      {"C: a signed zero is no weight", balToledo, S + "-0.000\r", 0},
      {"C: plus sign", balToledo, S + "+1.500\r", 1.5},
      {"B: minus sign", balToledo, S + "-01500" + E, -2},
      {"Eth", balToledo, eth, 1.5},
      {"empty", balToledo, "", 0},
  });
}

TEST(ScaleParse, OtherToledoModels) {
  // This line is exactly 16 characters: STX, three status characters, seven weight digits and five
  // more. The length decides the decimals, so the row that appends one '0' makes 17 characters and
  // turns 1500 from 1.5 into 15.
  const std::string line16 = S + "0 0" + "0001500" + "00000";
  // The 2090 reads the second line of its answer, so an answer of one line is a read error. The
  // 9091 gives the integer undivided, 1500 and not 1.5. For the 2090N the letter s means overload
  // only while the six digits after the weight are zero; with 000100 there the result is 0, though
  // y still gives unstable. The BCS21 has two results for bad input: an unknown status gives 0, an
  // unreadable weight after S+ gives -9.
  ExpectFrames({
      {"2090: second line", balToledo2090, "L1\r\n" + line16 + "\r\n", 1.5},
      {"2090: 17 characters, two decimals", balToledo2090, "L1\r\n" + line16 + "0\r\n", 15},
      {"2090: r negates", balToledo2090, "L1\r\n" + S + "0R0" + "0001500" + "00000", -2},
      {"2090: s overload", balToledo2090, "L1\r\n" + S + "0s0" + "0001500" + "00000", -10},
      {"2090: one line", balToledo2090, line16, -9},
      {"2090: short line", balToledo2090, "L1\r" + line16.substr(1), -9},
      {"2090: empty field", balToledo2090, "L1\n" + S + "0 0" + "       " + "00000", -9},
      {"2180: after the backquote", balToledo2180, "`01,500", 1.5},
      {"2180: no backquote", balToledo2180, "01,500", 0},
      {"2180: negative", balToledo2180, "`-1,500", -2},
      {"2180: garbage", balToledo2180, "`abcdef", 0},
      {"Ti420", balToledoTi420, "X`02.250", 2.25},
      // STX, status bytes A and B (no motion, positive, in range), then the digits.
      {"9091: the integer itself", balToledo9091_8530_8540, S + "0 " + "001500", 1500},
      {"9091: blank 4th character", balToledo9091_8530_8540, S + "0  " + "001500", 1500},
      {"9091: no STX", balToledo9091_8530_8540, "XXX001500", -9},
      {"9091: empty", balToledo9091_8530_8540, "", -9},
      {"9091: unreadable", balToledo9091_8530_8540, S + "0 abcdef", 0},
      {"2090N: weight kept", balToledo2090N, S + "000" + "001500" + "000100" + E, 1.5},
      {"2090N: y unstable", balToledo2090N, S + "0y0" + "001500" + "000100" + E, -1},
      {"2090N: s with X above 0", balToledo2090N, S + "0s0" + "001500" + "000100" + E, 0},
      {"2090N: x unstable", balToledo2090N, S + "0x0" + "001500" + "000000" + E, -1},
      {"2090N: r negative", balToledo2090N, S + "0r0" + "001500" + "000000" + E, -2},
      {"2090N: s overload", balToledo2090N, S + "0S0" + "001500" + "000000" + E, -10},
      {"2090N: empty weight", balToledo2090N, S + "000" + "      " + "000000" + E, 0},
      {"BCS21: S+", balToledoBCS21, "old" + S + "S+ 01.250\r", 1.25},
      {"BCS21: without CR", balToledoBCS21, S + "S+ 01.250", 1.25},
      {"BCS21: S-", balToledoBCS21, S + "S- 01.250\r", -2},
      {"BCS21: D+", balToledoBCS21, S + "d+ 01.250\r", -1},
      {"BCS21: other", balToledoBCS21, S + "XX 01.250\r", 0},
      {"BCS21: unreadable", balToledoBCS21, S + "S+ abc\r", -9},
  });
}

TEST(ScaleParse, FramedModels) {
  // The divisor depends on the model. Digitron reads 000125 as 1.25, by 100, where Filizola reads
  // 001250 as 1.25, by 1000. Marel divides nothing: its nine-character field after STX and 13
  // others gives 1250 for "1250" and 1.25 for "1,250". In the long Magellan answer the ninth
  // character chooses, '0' for 1000 and '8' for 100. When two Lider frames come together the last
  // one counts, so 9,999 gives way to 1.250.
  ExpectFrames({
      {"Filizola: comma", balFilizola, S + "01,250" + E, 1.25},
      {"Filizola: grams", balFilizola, S + "001250" + E, 1.25},
      {"Filizola: CR, no STX", balFilizola, "001500\r", 1.5},
      {"Filizola: long field", balFilizola, S + "001500 00000" + E, 1.5},
      {"Filizola: unstable", balFilizola, S + "IIIII" + E, -1},
      {"Filizola: overload", balFilizola, S + "SSSSS" + E, -10},
      {"Magellan: short, full stop", balMagellan, S + "01.250" + E, 1.25},
      {"Magellan: short, grams", balMagellan, S + "001250\r", 1.25},
      {"Magellan: long", balMagellan, "XX001250" + std::string("0") + std::string(12, '0'), 1.25},
      {"Magellan: long, two decimals", balMagellan, "XX001250" + std::string("8") + std::string(12, '0'), 12.5},
      {"Magellan: unstable", balMagellan, S + "IIIIII" + E, -1},
      {"Marel: decimal", balMarelCG62XL, S + std::string(13, 'x') + "    1,250", 1.25},
      {"Marel: integer not divided", balMarelCG62XL, S + std::string(13, 'x') + "     1250", 1250},
      {"Marel: unstable", balMarelCG62XL, S + std::string(13, 'x') + "IIIIIIIII", -1},
      {"Marel: garbage", balMarelCG62XL, S + std::string(13, 'x') + "?????????", -9},
      {"Marel: empty", balMarelCG62XL, "", -9},
      {"Precision: after STX", balPrecision, S + "X001250\r", 1.25},
      {"Precision: G", balPrecision, "G001250\r", 0},
      {"Precision: A unstable", balPrecision, "A001250\r", -1},
      {"Precision: H negative", balPrecision, "H001250\r", -2},
      {"Precision: no status", balPrecision, " 001250", 1.25},
      {"Precision: empty", balPrecision, S + "X\r", 0},
      {"Lenke: stable", balLenkeLK2500, S + "  1,250ST\r", 1.25},
      {"Lenke: grams", balLenkeLK2500, S + "0001250ST\r", 1.25},
      {"Lenke: MP unstable", balLenkeLK2500, S + "  1,250mp\r", -1},
      {"Lenke: MN negative", balLenkeLK2500, S + "  1,250MN\r", -2},
      {"Lider: stable", balLider, "x" + SOH + " 1,250E" + S, 1.25},
      {"Lider: last frame", balLider, SOH + " 9,999E" + S + SOH + " 1.250E" + S, 1.25},
      {"Lider: unstable", balLider, SOH + " 1,250I" + S, -1},
      {"Lider: garbage", balLider, "xyz", 0},
      {"Digitron: two decimals", balDigitron, S + "000125" + E, 1.25},
      {"Digitron: empty", balDigitron, "", -9},
      {"Digitron: empty field", balDigitron, S + "   " + E, -9},
      {"Digitron: unstable", balDigitron, S + "IIIII" + E, -1},
      {"Digitron: other", balDigitron, S + "XXXXX" + E, -9},
      {"Digitron UL: markers dropped", balDigitron_UL, "F@000125", 1.25},
      {"Digitron UL: D", balDigitron_UL, "D000125", 1.25},
      {"Digitron UL: empty", balDigitron_UL, "", -9},
      {"Digitron UL: unstable", balDigitron_UL, "DIIIII", -1},
      {"Digitron UL: other", balDigitron_UL, "DXXXXX", -9},
  });
}

TEST(ScaleParse, TextAndPositionModels) {
  // AFTS sends its weight backwards: characters 2 to 8 of "X052,1  XX" are "052,1  ", which
  // reversed read 1,250. The Saturno bytes are digits with bit 7 set, 0xB1 for '1' (0x31), and
  // their literal is split before the E because E is a hex digit and would join the escape.
  // LucasTec takes L when it is not zero and B otherwise, and T above B means negative.
  ExpectFrames({
      {"Urano", balUrano, "N0:  1,250kgPESO", 1.25},
      {"Urano: blank before PESO", balUrano, "N0:  1,250kg  PESO", -1},
      {"Urano: minus after colon", balUrano, "N0:- 1,250kgxPESO", -2},
      {"Urano UDC", balUranoUDC, "N0:  2,000kgPESO", 2},
      {"Urano POP: PESO L:", balUranoPOP, "PESO L:  1,250kg", 1.25},
      {"Urano POP: before kg", balUranoPOP, "  1,250 kg", 1.25},
      {"Urano POP: unstable", balUranoPOP, "PESO L: IIIIIIIg", -1},
      {"Urano POP: nothing", balUranoPOP, "xyz", 0},
      {"LucasTec: L", balLucasTec, S + "  1,000kg L   0,250kg T   1,250kg B ", 1},
      {"LucasTec: B when L is 0", balLucasTec, S + "0,000kg L 0,000kg T 1,250kg B ", 1.25},
      {"LucasTec: T above B", balLucasTec, S + "0,000kg L 2,000kg T 1,000kg B ", -2},
      {"LucasTec: no kg B", balLucasTec, S + "1,000kg L", 0},
      {"Magna", balMagna, "xx\t 1,250kg\r", 1.25},
      {"Magna: N", balMagna, "\t N    kg\r", -2},
      {"Rinnert: ETX dropped", balRinnert, "+01.250" + E, 1.25},
      {"Rinnert: seven characters", balRinnert, "+001.250kg", 1.25},
      {"Rinnert: unstable", balRinnert, "I", -1},
      {"Muller: ETX dropped", balMuller, "+01,250" + E, 1.25},
      {"Muller: overload", balMuller, "SSSS", -10},
      {"Saturno: before E", balSaturno, " 1,250E\r\n", 1.25},
      {"Saturno: Latin-1 digits", balSaturno,
       "\xB1,\xB2\xB5\xB0"
       "E",
       1.25},
      {"Saturno: [CR][LF] removed", balSaturno, "1,250[CR][LF]", 1.25},
      {"Saturno: unstable", balSaturno, "IIIIIO", -1},
      {"Saturno: empty", balSaturno, "", 0},
      {"AFTS: reversed", balAFTS, "X052,1  XX", 1.25},
      {"AFTS: unstable", balAFTS, "XIIIIIIIXX", -1},
      {"Micheletti", balMicheletti, "XXX 1,250", 1.25},
      {"Micheletti: garbage", balMicheletti, "XXXabcdefg", 0},
      {"Alfa: two decimals", balAlfa, "XXXX000125", 1.25},
      {"Alfa: status from the whole answer", balAlfa, " IXXXXXXXXX", -1},
      {"Capital", balCapital, "PESO E 1,250kg\r", 1.25},
      {"Capital: no CR", balCapital, "E 2.5", 2.5},
      {"Weigh TRU-Test: brackets", balWeighTRUTest, "[1.250]", 1.25},
      {"Weigh TRU-Test: comma", balWeighTRUTest, "[1,250]", 1.25},
      {"Weigh TRU-Test: garbage", balWeighTRUTest, "[abc]", 0},
  });
}

TEST(ScaleParse, WeightechAndLibratekModels) {
  // The first character is the status, '0' for a stable weight, and the rows put '1' there for an
  // unstable one. The weight is the last seven characters, after 17 others here and after 6 in the
  // WT3000_ABS frame, where "kg" follows it. Dropping the first character leaves the WT1000 line
  // one short of its 25, which gives 0.
  const std::string wt1000 = "0" + std::string(17, 'x') + " 01.250";
  const std::string wt3000 = "0" + std::string(6, 'x') + " 01.250" + "kg";
  // On the WT27R the value 999999 stands for overload, and a field shorter than six digits gives
  // 0. On the WT3000IR the sign decides what OL means: with a minus it is negative (-2), with a
  // plus overload (-10). An unknown status, or a stable one with an unreadable weight, is a read
  // error.
  ExpectFrames({
      {"WT1000", balWeightechWT1000, "head\n" + wt1000, 1.25},
      {"WT1000: unstable", balWeightechWT1000, "\n1" + wt1000.substr(1), -1},
      {"WT1000: short", balWeightechWT1000, "\n" + wt1000.substr(1), 0},
      {"WT3000_ABS", balWeightechWT3000_ABS, wt3000, 1.25},
      {"WT3000_ABS: unstable", balWeightechWT3000_ABS, "1" + wt3000.substr(1), -1},
      {"WT27R: kg", balWeightechWT27R_ETH, "ST,kg,GS+01.250", 1.25},
      {"WT27R: grams", balWeightechWT27R_ETH, "ST,GS,NT+001250", 1.25},
      {"WT27R: unstable", balWeightechWT27R_ETH, "  IS,GS,NT+001250", -1},
      {"WT27R: negative", balWeightechWT27R_ETH, "ST,GS,NT-001250", -2},
      {"WT27R: overload", balWeightechWT27R_ETH, "ST,GS,NT+999999", -10},
      {"WT27R: short field", balWeightechWT27R_ETH, "ST,GS,NT+0012", 0},
      {"WT3000IR: ST", balLibratekWT3000IR, "ST,GS,+0001.250kg", 1.25},
      {"WT3000IR: OL minus", balLibratekWT3000IR, "OL,GS,-0001.250kg", -2},
      {"WT3000IR: OL", balLibratekWT3000IR, "OL,GS,+0001.250kg", -10},
      {"WT3000IR: US", balLibratekWT3000IR, "US,GS,+0001.250kg", -1},
      {"WT3000IR: other", balLibratekWT3000IR, "XX,GS,+0001.250kg", -9},
      {"WT3000IR: ST unreadable", balLibratekWT3000IR, "ST,GS,+abcdefghkg", -9},
  });
}

// The Toledo continuous output, as Toledo publishes it (and as the Mettler-Toledo, Cardinal,
// Rice Lake and Fairbanks descriptions of the same format repeat it): STX, status bytes A, B
// and C, six weight digits without point or sign, six tare digits, CR, an optional checksum.
// Status byte A: bits 0-2 the decimal point (2 none, 3 to 5 one to three decimals), bits 3-4
// the increment (01 by 1, 10 by 2, 11 by 5), bit 5 always 1. Status byte B: bit 0 net, bit 1
// negative, bit 2 out of range, bit 3 in motion, bit 4 kilograms, bit 5 always 1. Bit 7 of
// each may carry parity.
std::string Continuous(char statusA, char statusB, const std::string& weight) {
  // The frame is 17 characters long, with a blank as status byte C. `weight` must have exactly six
  // characters, or the tare digits and the CR move out of their places.
  return S + statusA + statusB + " " + weight + "000000" + "\r";
}

TEST(ScaleParse, ToledoContinuousOutputStatusBytes) {
  // 0x2D is 0010 1101: its low three bits are 5, three decimals, so 001500 is 1.5. 0x34 has 4
  // there, two decimals, and gives 15 although its bit 3 is clear, unlike the status of protocol
  // A. When several bits of status byte B are set, motion wins over negative (0x3A gives -1) and
  // negative over out of range (0x36 gives -2). The last row has the same 17 characters, with a CR
  // where status byte A stands, and must not be cut there.
  ExpectFrames({
      {"A 0x2D: three decimals by 1 (bit 3 is the increment)", balToledo, Continuous(0x2D, 0x30, "001500"), 1.5},
      {"A 0x35: three decimals by 2", balToledo, Continuous(0x35, 0x30, "001500"), 1.5},
      {"A 0x3D: three decimals by 5", balToledo, Continuous(0x3D, 0x30, "001500"), 1.5},
      {"A 0x2C: two decimals by 1", balToledo, Continuous(0x2C, 0x30, "001500"), 15},
      {"A 0x34: two decimals by 2 (bit 3 clear)", balToledo, Continuous(0x34, 0x30, "001500"), 15},
      {"A 0x2B: one decimal", balToledo, Continuous(0x2B, 0x30, "001500"), 150},
      {"A 0x2A: no decimals", balToledo, Continuous(0x2A, 0x30, "001500"), 1500},
      {"A 0xAD: parity in bit 7", balToledo, Continuous('\xAD', 0x30, "001500"), 1.5},
      {"B 0x31: net weight", balToledo, Continuous(0x2D, 0x31, "001500"), 1.5},
      {"B 0x38: in motion", balToledo, Continuous(0x2D, 0x38, "001500"), -1},
      {"B 0x32: negative", balToledo, Continuous(0x2D, 0x32, "000500"), -2},
      {"B 0x34: over capacity", balToledo, Continuous(0x2D, 0x34, "999999"), -10},
      {"B 0x36: under zero", balToledo, Continuous(0x2D, 0x36, "000000"), -2},
      {"B 0x3A: negative and in motion", balToledo, Continuous(0x2D, 0x3A, "000500"), -1},
      {"B 0xB8: in motion, parity in bit 7", balToledo, Continuous(0x2D, '\xB8', "001500"), -1},
      {"checksum after the CR", balToledo, Continuous(0x2D, 0x30, "002250") + "\x55", 2.25},
      {"a CR early in the frame", balToledo, S + "\r" + std::string(14, '0') + "\r", 0},
  });
}

TEST(ScaleParse, ToledoDecimalsComeFromEachFrame) {
  // One component parses all the steps, so a divisor left behind by one frame would show in the
  // next.
  TZOViBAL bal;
  bal.SetModelo(balToledo);
  // The cast holds because balToledo was set just above. The reference stays good only while the
  // model stays the same, since another model brings another driver.
  const auto& toledo = static_cast<TZOViBALToledo&>(bal.BAL());
  const std::string protocoloA = S + "0" + "001500" + "8" + std::string(12, '0') + "\r";
  struct Step {
    const char* name;
    std::string frame;
    double peso;
    const char* protocolo;
  };
  // The order is the test: each frame with two decimals is followed by one with three. If the
  // divisor 100 stayed, "01500" would read 15 and not 1.5.
  const Step steps[] = {
      {"A with two decimals", protocoloA, 15, "Protocolo A"},
      {"B 01500 after it: three decimals", S + "01500" + E, 1.5, "Protocolo B"},
      {"continuous, two decimals", Continuous(0x2C, 0x30, "001500"), 15, "Protocolo P03"},
      {"C after it", S + "1500\r", 1.5, "Protocolo C"},
      {"continuous, three decimals after two", Continuous(0x2D, 0x30, "001500"), 1.5, "Protocolo P03"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_DOUBLE_EQ(bal.InterpretarRepostaPeso(step.frame), step.peso);
    // The protocol is read after the parse, because the parse of each frame is what sets it.
    EXPECT_EQ(toledo.Protocolo(), step.protocolo);
  }
}

// Magellan's long answer: STX, status, six weight digits, its 9th character with the
// two-decimals bit (value 8), then the rest; a short answer carries no such bit.
TEST(ScaleParse, MagellanDecimalsComeFromEachFrame) {
  TZOViBAL bal;
  bal.SetModelo(balMagellan);
  // These are eight characters, so the one appended in the steps below is the ninth, the one with
  // the decimals bit.
  const std::string longa = "XX001250";
  // The short answer comes right after a long one with two decimals. Since it has no decimals bit
  // of its own, it must go back to three: 001250 is 1.25, and would be 12.5 if the bit were
  // remembered.
  const Frame steps[] = {
      {"long, two decimals", balMagellan, longa + "8" + std::string(12, '0'), 12.5},
      {"short, grams, after it: three decimals", balMagellan, S + "001250\r", 1.25},
      {"long, two decimals again", balMagellan, longa + "8" + std::string(12, '0'), 12.5},
      {"long, three decimals after two", balMagellan, longa + "0" + std::string(12, '0'), 1.25},
  };
  for (const Frame& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_DOUBLE_EQ(bal.InterpretarRepostaPeso(step.resposta), step.peso);
  }
}

TEST(ScaleParse, ReadingsThatKeepOnlyTheFrame) {
  struct Case {
    const char* name;
    TZOViBALModelo modelo;
    std::string resposta;
    std::string ultimaResposta;
  };
  // The parse also trims the stored answer to the frame it used. Marel keeps what follows the last
  // of several STX, so "old" and the first STX with its "x" go. The other two end before ETX, and
  // the 2090N row also loses the "xx" in front and the "yy" behind.
  const Case cases[] = {
      {"Marel from the last STX", balMarelCG62XL, "old" + S + "x" + S + std::string(13, 'x') + "    1,250",
       S + std::string(13, 'x') + "    1,250"},
      {"2090N from STX to before ETX", balToledo2090N, "xx" + S + "000001500000100" + E + "yy", S + "000001500000100"},
      {"Toledo Eth from STX to before ETX", balToledo, S + "02XYZ001500" + std::string(48, '0') + E,
       S + "02XYZ001500" + std::string(48, '0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TZOViBAL bal;
    bal.SetModelo(c.modelo);
    // The returned weight does not matter here; the call is made for the answer it leaves in
    // UltimaResposta.
    bal.InterpretarRepostaPeso(c.resposta);
    EXPECT_EQ(bal.UltimaResposta(), c.ultimaResposta);
  }
}

}  // namespace
