// The answer of every scale model turned into a weight or a status value, without a port:
// the frames are built from each model's framing, one row per case.
#include <gtest/gtest.h>

#include <clocale>
#include <exception>
#include <string>

#include "devices/scale/scale.h"
#include "devices/scale/scale_driver.h"
#include "devices/scale/scale_toledo.h"

namespace {

using namespace devices;

const std::string S = "\x02";  // STX
const std::string E = "\x03";  // ETX
const std::string SOH = "\x01";

struct Frame {
  const char* name;
  TZOViBALModelo modelo;
  std::string resposta;
  double peso;
  int posIni = 0;
  int posFim = 0;
};

// The parse as a reading records it: an error is a read error (-9).
double Parse(const Frame& frame) {
  TZOViBAL bal;
  bal.SetModelo(frame.modelo);
  bal.SetPosIni(frame.posIni);
  bal.SetPosFim(frame.posFim);
  try {
    return bal.InterpretarRepostaPeso(frame.resposta);
  } catch (const std::exception&) {
    return -9;
  }
}

void ExpectFrames(const std::vector<Frame>& frames) {
  for (const auto& frame : frames) {
    SCOPED_TRACE(frame.name);
    EXPECT_DOUBLE_EQ(Parse(frame), frame.peso);
  }
}

TEST(ScaleParse, GenericFieldAtPositionsWhateverTheLocale) {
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
      {"positions 0 and 0", balGenerica, "AB001250", 0},
      {"empty answer", balGenerica, "", 0, 3, 6},
      {"balNenhum is generic", balNenhum, "AB001250", 1.25, 3, 6},
      {"Marte is generic", balMarte, "AB001250", 1.25, 3, 6},
      {"Libratek parses at its positions", balLibratek, "ST,GS,+01.250kg", 1.25, 7, 7},
  };
  for (const char* locale : {"C", "pt_BR.UTF-8"}) {
    SCOPED_TRACE(locale);
    ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << "locale missing";
    ExpectFrames(frames);
  }
  std::setlocale(LC_ALL, "C");
}

TEST(ScaleParse, ToledoProtocolsAndSelfCheckoutTexts) {
  const std::string filler12(12, '0');
  const std::string eth = S + "02" + "XYZ" + "001500" + std::string(48, '0') + E;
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
      {"P03", balToledo, S + "000" + "001500" + "000000" + "\r", 1.5},
      {"P03: status bit 3", balToledo, S + "800" + "001500" + "000000" + "\r", 15},
      {"Eth", balToledo, eth, 1.5},
      {"empty", balToledo, "", 0},
  });
}

TEST(ScaleParse, OtherToledoModels) {
  const std::string line16 = S + "0 0" + "0001500" + "00000";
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
      {"9091: the integer itself", balToledo9091_8530_8540, S + "XX" + "001500", 1500},
      {"9091: blank 4th character", balToledo9091_8530_8540, S + "XX " + "001500", 1500},
      {"9091: no STX", balToledo9091_8530_8540, "XXX001500", -9},
      {"9091: empty", balToledo9091_8530_8540, "", -9},
      {"9091: unreadable", balToledo9091_8530_8540, S + "XXabcdef", 0},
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
  const std::string wt1000 = "0" + std::string(17, 'x') + " 01.250";
  const std::string wt3000 = "0" + std::string(6, 'x') + " 01.250" + "kg";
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

TEST(ScaleParse, ToledoDivisorSwitchLastsAndIsTraced) {
  TZOViBAL bal;
  bal.SetModelo(balToledo);
  std::vector<std::string> trace;
  bal.SetOnGravarLog([&](const std::string& line, bool& tratado) {
    trace.push_back(line);
    tratado = true;
  });
  EXPECT_DOUBLE_EQ(bal.InterpretarRepostaPeso(S + "001500" + E), 1.5);
  EXPECT_TRUE(trace.empty());
  EXPECT_DOUBLE_EQ(bal.InterpretarRepostaPeso(S + "0" + "001500" + "8" + std::string(12, '0') + "\r"), 15);
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_NE(trace[0].find("Divisor decimal alterado de 1000 para 100"), std::string::npos) << trace[0];
  EXPECT_DOUBLE_EQ(bal.InterpretarRepostaPeso(S + "001500" + E), 15) << "the divisor stays 100";
  EXPECT_EQ(static_cast<TZOViBALToledo&>(bal.BAL()).Protocolo(), "Protocolo B");
  EXPECT_EQ(trace.size(), 1u) << "traced once";
}

TEST(ScaleParse, ReadingsThatKeepOnlyTheFrame) {
  struct Case {
    const char* name;
    TZOViBALModelo modelo;
    std::string resposta;
    std::string ultimaResposta;
  };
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
    bal.InterpretarRepostaPeso(c.resposta);
    EXPECT_EQ(bal.UltimaResposta(), c.ultimaResposta);
  }
}

}  // namespace
