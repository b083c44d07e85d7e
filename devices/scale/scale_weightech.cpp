/*
 * Reads Weightech answers by fixed character positions. WT1000 and WT3000_ABS share one parser,
 * set up by frame length and weight start, which takes the frame after the first LF. WT27R_ETH has
 * its own, which trims the text first, as its frame test does, so that both count positions from
 * the same character.
 */
#include "devices/scale/scale_weightech.h"

#include "devices/scale/scale_frame.h"
#include "devices/scale/scale_weight_text.h"
#include "util/strings.h"

namespace devices {

namespace {

constexpr int kTamanhoPesoWeightech = 7;
// Where the WT27R frame has its weight's sign.
constexpr std::size_t kWt27rSignPosition = 9;

// A WT27R frame has the sign of its weight at its place: the end of one has a digit there.
bool IsWt27rFrame(std::string_view frame) {
  const std::string text = util::Trim(frame);
  return text.size() >= kWt27rSignPosition &&
         (text[kWt27rSignPosition - 1] == '+' || text[kWt27rSignPosition - 1] == '-');
}

}  // namespace

TZOViBALWeightechWT1000::TZOViBALWeightechWT1000(TZOViBAL* owner)
    : TZOViBALWeightechWT1000(owner, "Weightech WT1000", 25, 19) {}

// `inicioPeso` counts from 1 inside the frame, and the seven weight characters must fit in
// `tamanho`: 19 + 6 = 25 just fits, and 8 + 6 = 14 is within 16.
TZOViBALWeightechWT1000::TZOViBALWeightechWT1000(TZOViBAL* owner, std::string modeloStr, int tamanho, int inicioPeso)
    : TZOViBALClass(owner), tamanho_(tamanho), inicioPeso_(inicioPeso) {
  SetModeloStr(std::move(modeloStr));
  // The frame follows a line feed.
  SetFraming(FixedFraming(static_cast<std::size_t>(tamanho), scale_frame::Char(scale_frame::kLf)));
}

double TZOViBALWeightechWT1000::LePeso(int timeOutMs) { return AguardarPesoEstavel(timeOutMs, true); }

double TZOViBALWeightechWT1000::InterpretarRepostaPeso(const std::string& aResposta) {
  // Without an LF the position is 0, so the frame is taken from the start of the answer. One
  // shorter than `tamanho_` gives 0.
  const long long lf = scale_frame::PosOf(scale_frame::kLf, aResposta);
  const std::string quadro = util::Copy(aResposta, lf + 1, tamanho_);
  if (quadro.size() != static_cast<std::size_t>(tamanho_)) return 0;
  if (quadro[0] == '1') return kWeightUnstable;
  return DecimalWeight(util::Copy(quadro, inicioPeso_, kTamanhoPesoWeightech)).value_or(0);
}

TZOViBALWeightechWT3000_ABS::TZOViBALWeightechWT3000_ABS(TZOViBAL* owner)
    : TZOViBALWeightechWT1000(owner, "Weightech WT3000_ABS", 16, 8) {}

TZOVibalWeightechWT27R_ETH::TZOVibalWeightechWT27R_ETH(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("WeightechWT27R_ETH");
  SetFraming(LineFraming("", IsWt27rFrame));
}

double TZOVibalWeightechWT27R_ETH::InterpretarRepostaPeso(const std::string& aResposta) {
  const std::string texto = util::Trim(aResposta);
  if (texto.starts_with('I')) return kWeightUnstable;
  // The text left-padded with blanks, or cut, to nine characters.
  const std::string nove = texto.size() >= 9 ? texto.substr(0, 9) : std::string(9 - texto.size(), ' ') + texto;
  // The padding makes index 8 valid for any length; in a shorter text it holds the last character.
  if (nove[8] == '-') return kWeightNegative;
  const std::string campo = util::Trim(util::Copy(texto, 10, 6));
  if (campo.size() != 6) return 0;
  // This must come before the conversion, which would read 999999 as an ordinary weight.
  if (campo == "999999") return kWeightOverload;
  // 001500 is 1.5 as grams, but 1500 when characters 4 and 5 are "kg"; 01,500 has a comma and is
  // 1.5 without dividing.
  const bool emGramas = campo.find(kWeightDecimalSeparator) == std::string::npos &&
                        util::LowerCase(util::Trim(util::Copy(texto, 4, 2))) != "kg";
  const auto valor = ReadDecimal(NormalizeSeparators(campo));
  if (!valor) return 0;
  return NotNegative(*valor / (emGramas ? 1000 : 1));
}

}  // namespace devices
