/*
 * Cuts the weight field out of answers marked by control bytes and turns it into a number or a
 * kWeight status. Each constructor sets the framing of its answers, and InterpretarRepostaPeso
 * then locates the field inside the answer it is given. Positions count from 1 and a search that
 * finds nothing gives 0, so several parsers fall back to the start of the answer when the opening
 * byte is absent. Filizola, Marel and Lider hand the wait to AguardarPesoEstavel; the others leave
 * LePeso as inherited.
 */
#include "devices/scale/scale_stx_models.h"

#include <algorithm>

#include "devices/scale/scale_frame.h"
#include "devices/scale/scale_weight_text.h"
#include "util/strings.h"

namespace devices {

namespace {

using namespace scale_frame;

// The frame of the scales that send by themselves: from the first STX (the start when there is
// none) up to before the next CR.
std::string QuadroDesdeStx(std::string_view resposta) { return UpTo(resposta, PosOf(kStx, resposta), kCr); }

}  // namespace

TZOViBALFilizola::TZOViBALFilizola(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("Filizola");
  SetFraming(LineFraming(Char(kStx)));
}

double TZOViBALFilizola::LePeso(int timeOutMs) { return AguardarPesoEstavel(timeOutMs, true); }

double TZOViBALFilizola::InterpretarRepostaPeso(const std::string& aResposta) {
  if (aResposta.empty()) return 0;
  // Without an STX the position is 0, so the copy starts at character 1 and keeps the whole
  // answer.
  const std::string resto = util::CopyFrom(aResposta, PosOf(kStx, aResposta) + 1);
  const long long etx = PosOf(kEtx, resto);
  // ETX closes the field when there is one, then CR; with neither, everything after the STX is the
  // field.
  const long long fim = etx > 0 ? etx : PosOf(kCr, resto);
  const std::string campo = util::Trim(fim > 0 ? util::Copy(resto, 1, fim - 1) : resto);
  if (const auto peso = ShortOrLongWeight(campo)) return *peso;
  return StatusFromLetter(campo, 0);
}

TZOViBALMagellan::TZOViBALMagellan(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("Magellan");
  SetFraming(LineFraming(Char(kStx)));
}

void TZOViBALMagellan::SolicitarPeso() { EnviarSolicitacao("W", true, true); }

double TZOViBALMagellan::InterpretarRepostaPeso(const std::string& aResposta) {
  if (aResposta.empty()) return 0;
  std::string campo;
  double divisor = 1000;
  // The length picks the layout: under 21 characters the field is delimited by control bytes, from
  // 21 on it sits at fixed positions.
  if (aResposta.size() < 21) {
    const long long inicio = PosOf(kStx, aResposta) + 1;
    const long long etx = PosOf(kEtx, aResposta, inicio);
    campo = etx > 0 ? util::Copy(aResposta, inicio, etx - inicio) : UpTo(aResposta, inicio, kCr);
  } else {
    // Bit 3 of the long answer's 9th character marks two decimals, for that answer alone.
    if (HasTwoDecimalsBit(aResposta, 9)) divisor = 100;
    // Characters 3 to 8 hold the digits: "001234" is 1.234 with the divisor 1000 and 12.34 with
    // 100.
    campo = util::Copy(aResposta, 3, 6);
  }
  // The separator must be in the form the weight readers expect before StandardWeight sees the
  // field.
  campo = util::ReplaceAll(util::Trim(campo), ".", std::string(1, kWeightDecimalSeparator));
  if (const auto peso = StandardWeight(campo, divisor, false)) return *peso;
  return StatusFromLetter(campo, 0);
}

TZOViBALMarelCG62XL::TZOViBALMarelCG62XL(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("Marel");
  SetFraming(FixedFraming(22, Char(kStx)));
}

double TZOViBALMarelCG62XL::LePeso(int timeOutMs) { return AguardarPesoEstavel(timeOutMs, true); }

double TZOViBALMarelCG62XL::InterpretarRepostaPeso(const std::string& aResposta) {
  // An empty answer is a read error here, while Filizola and Magellan give 0 for it.
  if (aResposta.empty()) return kWeightReadError;
  const long long stx = LastPosOf(kStx, aResposta);
  SetUltimaResposta(util::CopyFrom(aResposta, stx));
  // Counted from the last STX, so older bytes ahead of it do not shift the field: with the STX at
  // position 1 it starts at character 15 and takes up to nine characters.
  const std::string campo = util::Trim(util::Copy(aResposta, stx + 14, 9));
  // Without a decimal separator the field is taken as it is, not divided.
  if (const auto peso = StandardWeight(campo, 1)) return *peso;
  return StatusFromLetter(campo, kWeightReadError);
}

TZOViBALPrecision::TZOViBALPrecision(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("Precision");
  SetFraming(LineFraming());
}

double TZOViBALPrecision::InterpretarRepostaPeso(const std::string& aResposta) {
  const long long stx = PosOf(kStx, aResposta);
  const std::string quadro = QuadroDesdeStx(aResposta);
  std::string texto = util::Trim(util::Copy(quadro, stx + 2, 6));
  // A field with text in it also proves that the frame has a first character, which the next
  // statement indexes.
  if (texto.empty()) return 0;
  const char estado = util::UpperCase(quadro.substr(0, 1))[0];
  switch (estado) {
    case 'G':
    case 'F': return 0;
    case 'A':
    case '@': return kWeightUnstable;
    case 'H':
    case 'T':
    case 'M':
    case 'L':
    case 'I': return kWeightNegative;
    // The digits are read only when the first character is none of the states above; unreadable
    // digits give 0.
    default: return StandardWeight(texto, 1000, false).value_or(0);
  }
}

TZOViBALLenkeLK2500::TZOViBALLenkeLK2500(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("Lenke LK2500");
  SetFraming(ClosedFraming(Char(kStx), Char(kCr)));
}

double TZOViBALLenkeLK2500::InterpretarRepostaPeso(const std::string& aResposta) {
  const long long stx = PosOf(kStx, aResposta);
  const std::string quadro = QuadroDesdeStx(aResposta);
  std::string texto = util::Trim(util::Copy(quadro, stx, 8));
  if (texto.empty()) return 0;
  if (PosOf("MN", quadro) > 0) texto.insert(0, "-");
  // With the STX at position 1, it and seven characters of weight fill positions 1 to 8, so the
  // two state letters start at 9. Either state decides the result before the number is read.
  const std::string estado = util::UpperCase(util::Copy(quadro, 9, 2));
  if (estado == "MP") return kWeightUnstable;
  if (estado == "MN") return kWeightNegative;
  return StandardWeight(texto, 1000, false).value_or(0);
}

TZOViBALLider::TZOViBALLider(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("Lider");
  SetFraming(ClosedFraming(Char(kSoh), Char(kStx)));
}

double TZOViBALLider::LePeso(int timeOutMs) { return AguardarPesoEstavel(timeOutMs, false); }

std::string TZOViBALLider::FechoLeitura() const { return LinhaResultado(" , Resposta: ", UltimaResposta()); }

double TZOViBALLider::InterpretarRepostaPeso(const std::string& aResposta) {
  const std::string maiusculas = util::UpperCase(aResposta);
  // A frame closed by "E" is looked for first, so a stable weight wins even when an unstable frame
  // follows it in the same answer.
  long long marca = LastPosOf("E" + Char(kStx), maiusculas);
  if (marca == 0) marca = LastPosOf("I" + Char(kStx), maiusculas);
  std::string texto = aResposta;
  if (marca > 0) {
    // Cutting after the STX first makes the search for the last SOH find the one that opens this
    // very frame, not a later one.
    texto = util::Copy(aResposta, 1, marca + 1);
    texto = util::CopyFrom(texto, LastPosOf(kSoh, texto));
  }
  if (texto.starts_with(kSoh)) texto.erase(0, 1);
  if (texto.ends_with(kStx)) texto.pop_back();
  // Padding blanks become leading zeros: SOH "  12,50E" STX is by now "  12,50E" and turns into
  // "0012,50E", whose last character is the state.
  std::replace(texto.begin(), texto.end(), ' ', '0');
  texto = NormalizeSeparators(texto);
  // Guards back() and pop_back() below, which need at least one character.
  if (texto.empty()) return 0;
  const char estado = texto.back();
  texto.pop_back();
  if (estado == 'E') return DecimalWeight(texto).value_or(0);
  return estado == 'I' ? kWeightUnstable : 0;
}

}  // namespace devices
