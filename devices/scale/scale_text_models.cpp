/*
 * Finds the weight in answers built from text markers or fixed columns. Constructors set the
 * framing, some with a predicate that rejects the tail of a frame caught midway, and each
 * InterpretarRepostaPeso cuts out its field and converts it to a number, a status or 0. Muller
 * reuses Rinnert's reading and parse and replaces a single step, CampoSemEtx. The TRU-Test driver
 * does its own LeSerial, which sets the last answer and last weight itself, while Marte changes
 * only the request and inherits the rest.
 */
#include "devices/scale/scale_text_models.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "devices/scale/scale_frame.h"
#include "devices/scale/scale_weight_text.h"
#include "util/strings.h"

namespace devices {

namespace {

using namespace scale_frame;

constexpr int kLeiturasLucasTec = 4;
constexpr int kJanelaTruTestMs = 200;
// The bytes before the closing ETX of a Rinnert or Muller frame: the sign and six characters.
constexpr std::size_t kRinnertFrameSize = 7;
// The bytes before the line end of a Saturno frame: the weight's six characters and E or O.
constexpr std::size_t kSaturnoFrameSize = 7;

// Frames of at least `size` bytes before their closing byte: the end of one is shorter.
FrameShape AtLeast(std::size_t size) {
  // The frame counts its closing byte, hence the strict comparison: seven bytes and the closing
  // one make 8, which passes a `size` of 7. The capture is by value because the lambda outlives
  // this call.
  return [size](std::string_view frame) { return frame.size() > size; };
}

// Frames holding `marker`, which comes before their weight: the end of one without it lacks
// the start of the weight.
FrameShape Holding(char marker) {
  return [marker](std::string_view frame) { return frame.find(marker) != std::string_view::npos; };
}

// The number before `marcador` (found ignoring case): the last word of the trimmed text
// before it, in grams; 0 when missing or unreadable.
double NumeroAntesDe(std::string_view texto, std::string_view marcador) {
  const std::size_t at = util::Pos(util::UpperCase(marcador), util::UpperCase(texto));
  // Positions count from 1, so 0 means the marker is absent.
  if (at == 0) return 0;
  const std::string antes = util::Trim(util::Copy(texto, 1, static_cast<long long>(at) - 1));
  const std::size_t branco = antes.rfind(' ');
  // In "12500kg L 500kg T 13000kg B ", the text before "kg T" is "12500kg L 500"; its last word,
  // "500", divided by 1000 gives 0.5. Text without a blank is taken whole.
  return StandardWeight(branco == std::string::npos ? antes : antes.substr(branco + 1), 1000).value_or(0);
}

// The TRU-Test answer without its brackets.
std::string SemColchetes(std::string texto) {
  std::erase_if(texto, [](char c) { return c == '[' || c == ']'; });
  return texto;
}

}  // namespace

TZOViBALLucasTec::TZOViBALLucasTec(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("LucasTec");
  SetFraming(LineFraming());
}

void TZOViBALLucasTec::LeSerial(int timeOutMs) { LerVariasVezes(kLeiturasLucasTec, timeOutMs, true, " , Resposta: "); }

double TZOViBALLucasTec::InterpretarRepostaPeso(const std::string& aResposta) {
  const std::string texto = util::CopyFrom(aResposta, PosOf(kStx, aResposta) + 1);
  // This marker must be present in exact case and with its trailing blank, or the answer counts as
  // 0; the three searches below ignore case.
  if (util::Pos("kg B ", texto) == 0) return 0;
  const double liquido = NumeroAntesDe(texto, "kg L");
  const double tara = NumeroAntesDe(texto, "kg T");
  const double bruto = NumeroAntesDe(texto, "kg B");
  // A tare above the gross weight means the net would be below zero, so the status is returned
  // whatever the net field says.
  if (tara > bruto) return kWeightNegative;
  // The net is preferred and the gross stands in when the net is missing or 0: 12.5, 0.5 and 13
  // give 12.5, and without the first number 13.
  return liquido > 0 ? liquido : bruto;
}

TZOViBALMagna::TZOViBALMagna(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("Magna");
  SetFraming(LineFraming("", Holding(kTab)));
}

void TZOViBALMagna::SolicitarPeso() { EnviarSolicitacao("P", true, true); }

double TZOViBALMagna::InterpretarRepostaPeso(const std::string& aResposta) {
  if (aResposta.empty()) return 0;
  // Starting at the last TAB drops earlier text. For TAB " 12.345kg" CR the piece is all before
  // the CR, the blank is at 2 and "k" at 9, so seven characters are copied and trimmed to
  // "12.345".
  const std::string trecho = util::Copy(aResposta, LastPosOf(kTab, aResposta), LastPosOf(kCr, aResposta) - 1);
  const long long branco = PosOf(" ", trecho);
  const long long k = PosOf("k", trecho);
  const long long fim = k > 0 ? k : static_cast<long long>(trecho.size());
  const std::string campo = util::Trim(util::Copy(trecho, branco, fim - branco));
  if (const auto peso = ShortOrLongWeight(campo)) return *peso;
  return campo.starts_with('N') ? kWeightNegative : 0;
}

TZOViBALRinnert::TZOViBALRinnert(TZOViBAL* owner) : TZOViBALRinnert(owner, "Rinnert") {}

// Lets Muller set its own model name while sharing the framing.
TZOViBALRinnert::TZOViBALRinnert(TZOViBAL* owner, std::string modeloStr) : TZOViBALClass(owner) {
  SetModeloStr(std::move(modeloStr));
  SetFraming(LineFraming("", AtLeast(kRinnertFrameSize)));
}

double TZOViBALRinnert::LePeso(int timeOutMs) { return AguardarPesoEstavel(timeOutMs, true); }

double TZOViBALRinnert::InterpretarRepostaPeso(const std::string& aResposta) {
  if (aResposta.empty()) return 0;
  std::string campo = aResposta;
  if (const long long mais = PosOf("+", aResposta); mais > 0) {
    // Six characters and ETX are expected: "+012.34" ETX yields "012.34" ETX, and dropping the
    // last byte leaves the number. Any other ending goes through CampoSemEtx, which a derived
    // class may override. Without a "+" the whole answer is parsed.
    campo = util::Copy(aResposta, mais + 1, 7);
    if (campo.ends_with(kEtx)) {
      campo.pop_back();
    } else {
      campo = CampoSemEtx(campo);
    }
  }
  if (const auto peso = DecimalWeight(campo)) return *peso;
  return StatusFromLetter(campo, 0);
}

TZOViBALMuller::TZOViBALMuller(TZOViBAL* owner) : TZOViBALRinnert(owner, "Muller") {}

std::string TZOViBALMuller::CampoSemEtx(const std::string& campo) const {
  std::string digitos;
  // Separators go too, so "12.345k" becomes "12345". The cast matters because std::isdigit is
  // undefined for negative values, which a plain char can hold.
  std::copy_if(campo.begin(), campo.end(), std::back_inserter(digitos),
               [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
  return digitos;
}

TZOViBALSaturno::TZOViBALSaturno(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("Saturno");
  SetFraming(LineFraming("", AtLeast(kSaturnoFrameSize)));
}

double TZOViBALSaturno::InterpretarRepostaPeso(const std::string& aResposta) {
  std::string texto = util::Trim(aResposta);
  for (char& c : texto) {
    // Where char is signed, bytes from 0x80 up are negative and would fail the range test, so the
    // comparison is made unsigned; 0xB5 becomes '5'.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xB0 && byte <= 0xB9) c = static_cast<char>('0' + (byte - 0xB0));
  }
  texto = util::ReplaceAll(util::ReplaceAll(texto, "[CR]", ""), "[LF]", "");
  std::erase_if(texto, [](char c) { return c == kCr || c == kLf; });
  texto = util::UpperCase(texto);
  const long long e = PosOf("E", texto);
  const long long o = PosOf("O", texto);
  // E takes precedence over O wherever each stands; the weight is what comes before the chosen
  // letter, or the first nine characters when there is neither.
  const long long fim = e > 0 ? e : o;
  const std::string campo = util::Trim(fim > 0 ? util::Copy(texto, 1, fim - 1) : util::Copy(texto, 1, 9));
  if (campo.empty()) return 0;
  if (const auto peso = ReadDecimal(campo)) return NotNegative(*peso);
  return StatusFromLetter(campo, 0);
}

TZOViBALAFTS::TZOViBALAFTS(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("AFTS");
  SetFraming(FixedFraming(10));
}

double TZOViBALAFTS::InterpretarRepostaPeso(const std::string& aResposta) {
  std::string campo = util::Trim(util::Copy(aResposta, 2, 7));
  // Characters 2 to 8 holding "543.210" become "012.345"; the number can only be read once
  // reversed.
  std::reverse(campo.begin(), campo.end());
  if (const auto peso = DecimalWeight(campo)) return *peso;
  return StatusFromLetter(campo, 0);
}

TZOViBALMicheletti::TZOViBALMicheletti(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("Micheletti");
  SetFraming(FixedFraming(10));
}

double TZOViBALMicheletti::InterpretarRepostaPeso(const std::string& aResposta) {
  // Text that is not a number gives 0 here, with no search for a status letter.
  return DecimalWeight(util::Trim(util::Copy(aResposta, 4, 7))).value_or(0);
}

TZOViBALAlfa::TZOViBALAlfa(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("Alfa");
  SetFraming(FixedFraming(10));
}

double TZOViBALAlfa::InterpretarRepostaPeso(const std::string& aResposta) {
  // "001234" has no separator and is divided by 100, giving 12.34.
  if (const auto peso = StandardWeight(util::Copy(aResposta, 5, 6), 100)) return *peso;
  // The status is looked for in the whole answer, not in the six weight characters.
  return StatusFromLetter(aResposta, 0);
}

TZOViBALCapital::TZOViBALCapital(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("Capital");
  SetFraming(LineFraming("", Holding('E')));
}

double TZOViBALCapital::InterpretarRepostaPeso(const std::string& aResposta) {
  const std::string resto = util::CopyFrom(aResposta, LastPosOf('E', aResposta) + 1);
  const long long cr = PosOf(kCr, resto);
  // The count leaves out the CR and the two characters before it: in "12.345kg" CR the CR is at 9,
  // so six characters remain, "12.345".
  return DecimalWeight(cr > 0 ? util::Copy(resto, 1, cr - 3) : resto).value_or(0);
}

TZOViBALMarte::TZOViBALMarte(TZOViBAL* owner) : TZOViBALClass(owner) { SetModeloStr("Marte"); }

void TZOViBALMarte::SolicitarPeso() {
  EnviarSolicitacao(Char(kEnq), true, true);
  EnviarSolicitacao("D05", false, true);
}

TZOViBALWeighTRUTest::TZOViBALWeighTRUTest(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("Weigh TRU-Test");
  SetFraming(ClosedFraming("[", "]"));
}

void TZOViBALWeighTRUTest::SolicitarPeso() { EnviarSolicitacao("{RW}", false, true); }

double TZOViBALWeighTRUTest::LePeso(int timeOutMs) { return AguardarPesoEstavel(timeOutMs, true); }

void TZOViBALWeighTRUTest::LeSerial(int) {
  std::string texto;
  try {
    // A failure leaves `texto` empty, and the branches below turn that into a read error, so
    // nothing is thrown to the caller.
    texto = ReadNewestFrame(kJanelaTruTestMs);
  } catch (const std::exception&) {
    // No whole frame within the window, or a port error: an empty answer, a read error.
  }
  GravaLog(Carimbo() + " RX <- " + texto);
  // The brackets must go before the test for 'U', since the raw frame starts with "[". The raw
  // text has already been traced above.
  texto = SemColchetes(texto);
  SetUltimaResposta(texto);
  if (texto.empty()) {
    SetUltimoPesoLido(kWeightReadError);
  } else if (texto.starts_with('U')) {
    // Decided before the parse, which would turn unreadable text into 0 and lose the unstable
    // state.
    SetUltimoPesoLido(kWeightUnstable);
  } else {
    SetUltimoPesoLido(InterpretarRepostaPeso(texto));
  }
  GravaLog(LinhaResultado(" , Resposta: ", texto));
}

double TZOViBALWeighTRUTest::InterpretarRepostaPeso(const std::string& aResposta) {
  // Brackets are removed here as well, so the parse accepts a raw answer; text already stripped
  // passes unchanged.
  return DecimalWeight(SemColchetes(aResposta)).value_or(0);
}

}  // namespace devices
