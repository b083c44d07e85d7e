/*
 * Turns the raw answers of several Toledo scales into a weight or a status value. Each constructor
 * gives the base class a model name and a framing; InterpretarRepostaPeso then cuts the weight
 * field out of an answer by 1-based positions and hands it to the shared number readers. The
 * drivers differ in whether the digits are divided and in what an unreadable answer gives:
 * kWeightReadError in some cases, a plain 0 in others.
 */
#include "devices/scale/scale_toledo_models.h"

#include <optional>
#include <vector>

#include "devices/scale/scale_frame.h"
#include "devices/scale/scale_toledo_status.h"
#include "devices/scale/scale_weight_text.h"
#include "util/strings.h"

namespace devices {

namespace {

using namespace scale_frame;

constexpr int kLeiturasComparadas = 5;

// The lines of `text`: CR LF, CR and LF each end one; a final line break adds no empty line.
std::vector<std::string> Linhas(std::string_view text) {
  std::vector<std::string> linhas;
  std::string atual;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != kCr && c != kLf) {
      atual += c;
      continue;
    }
    linhas.push_back(atual);
    atual.clear();
    // The pair must count once: without this skip, CR LF would add an empty line and the weight
    // would no longer be in lines[1].
    if (c == kCr && i + 1 < text.size() && text[i + 1] == kLf) ++i;
  }
  if (!atual.empty()) linhas.push_back(atual);
  return linhas;
}

// The Toledo 2090 weight line: STX as its first or second character, 16 or 17 characters.
bool IsWeightLine(std::string_view line) {
  const bool withStx = util::Copy(line, 1, 1) == Char(kStx) || util::Copy(line, 2, 1) == Char(kStx);
  return withStx && (line.size() == 16 || line.size() == 17);
}

// A Toledo 2090 frame has the weight line second: the end of one that ends with it has it first.
bool IsToledo2090Frame(std::string_view frame) {
  const std::vector<std::string> lines = Linhas(frame);
  return lines.size() >= 2 && IsWeightLine(lines[1]);
}

char Minuscula(std::string_view text, std::size_t posicao) {
  const std::string c = util::LowerCase(util::Copy(text, static_cast<long long>(posicao), 1));
  return c.empty() ? '\0' : c[0];
}

}  // namespace

TZOViBALToledo2090::TZOViBALToledo2090(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("Toledo 2090");
  SetFraming(ClosedFraming("", Char(kCr) + Char(kLf), 2, IsToledo2090Frame));
}

void TZOViBALToledo2090::SolicitarPeso() { EnviarSolicitacao(Char(kEnq), true, false); }

double TZOViBALToledo2090::InterpretarRepostaPeso(const std::string& aResposta) {
  const std::vector<std::string> linhas = Linhas(aResposta);
  if (linhas.size() < 2) return kWeightReadError;
  const std::string& linha = linhas[1];
  if (!IsWeightLine(linha)) return kWeightReadError;
  // Characters 5 to 11 hold the weight, and the line's length sets the divisor: 0001500 reads as
  // 1.5 in a line of 16 characters and as 15 in one of 17.
  const std::string campo = util::Trim(util::Copy(linha, 5, 7));
  if (campo.empty()) return kWeightReadError;
  const auto peso = StandardWeight(campo, linha.size() == 16 ? 1000 : 100);
  if (!peso) return kWeightReadError;
  switch (Minuscula(linha, 3)) {
    // Only a weight above 0 becomes kWeightNegative here; a 0 stays 0, and a status already given
    // by StandardWeight passes through.
    case 'r': return *peso > 0 ? kWeightNegative : *peso;
    case 's': return kWeightOverload;
    default: return *peso;
  }
}

TZOViBALToledo2180::TZOViBALToledo2180(TZOViBAL* owner) : TZOViBALToledo2180(owner, "Toledo 2180") {}

TZOViBALToledo2180::TZOViBALToledo2180(TZOViBAL* owner, std::string modeloStr) : TZOViBALClass(owner) {
  SetModeloStr(std::move(modeloStr));
  SetFraming(LineFraming());
}

void TZOViBALToledo2180::LeSerial(int timeOutMs) {
  LerVariasVezes(kLeiturasComparadas, timeOutMs, false, " - Resposta: ");
}

double TZOViBALToledo2180::InterpretarRepostaPeso(const std::string& aResposta) {
  // PosOf counts from 1 and gives 0 for no backquote. The six characters after it are not divided:
  // 012.34 is 12.34, but 001500 is 1500.
  const long long crase = PosOf('`', aResposta);
  const std::string campo = crase > 0 ? util::Copy(aResposta, crase + 1, 6) : "I";
  return DecimalWeight(campo).value_or(0);
}

TZOViBALToledoTi420::TZOViBALToledoTi420(TZOViBAL* owner) : TZOViBALToledo2180(owner, "Toledo Ti420") {}

TZOViBALToledo9091_8530_8540::TZOViBALToledo9091_8530_8540(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("Toledo 9091 8530 8540");
  SetFraming(ClosedFraming(Char(kStx), Char(kEtx) + Char(kCr)));
}

double TZOViBALToledo9091_8530_8540::InterpretarRepostaPeso(const std::string& aResposta) {
  if (aResposta.empty() || PosOf(kStx, aResposta) == 0) return kWeightReadError;
  if (aResposta.size() >= 3) {
    if (const std::optional<double> estado = StateFromStatusB(aResposta[2])) return *estado;
  }
  // A blank in character 4 moves the field from characters 4-9 to 5-10. Both count from the start
  // of the answer, so the STX has to be its first character.
  const std::string campo =
      util::Copy(aResposta, 4, 1) != " " ? util::Copy(aResposta, 4, 6) : util::Copy(aResposta, 5, 6);
  const auto valor = ReadInteger(campo);
  return valor ? NotNegative(static_cast<double>(*valor)) : 0;
}

TZOViBALToledo2090N::TZOViBALToledo2090N(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("Toledo 2090N");
  SetFraming(ClosedFraming(Char(kStx), Char(kEtx)));
}

double TZOViBALToledo2090N::InterpretarRepostaPeso(const std::string& aResposta) {
  if (aResposta.empty()) return 0;
  const long long stx = PosOf(kStx, aResposta);
  SetUltimaResposta(UpTo(aResposta, stx, kEtx));
  // With the STX in character 1, the weight is in characters 5-10 and the second field in 11-16;
  // both must be numbers, or the reading is 0 whatever the status.
  const std::string campoPeso = util::Trim(util::Copy(aResposta, stx + 4, 6));
  const std::string campoX = util::Trim(util::Copy(aResposta, stx + 10, 6));
  if (campoPeso.empty()) return 0;
  const auto peso = StandardWeight(campoPeso, 1000);
  const auto x = ReadDecimal(NormalizeSeparators(campoX));
  if (!peso || !x) return 0;
  const char status = Minuscula(aResposta, 3);
  // The second field decides which letters count: unstable is 'x' at 0 or below but 'y' above 0,
  // and 's' changes from overload to 0. Other letters leave the weight as read.
  if (*x <= 0) {
    if (status == 'x') return kWeightUnstable;
    if (status == 'r') return kWeightNegative;
    if (status == 's') return kWeightOverload;
  } else {
    if (status == 'y') return kWeightUnstable;
    if (status == 's') return 0;
  }
  return *peso;
}

TZOViBALToledoBCS21::TZOViBALToledoBCS21(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("Toledo BCS21");
  SetFraming(ClosedFraming(Char(kStx), Char(kCr)));
}

double TZOViBALToledoBCS21::InterpretarRepostaPeso(const std::string& aResposta) {
  if (aResposta.empty()) return 0;
  // Starting after the last STX takes the latest frame of the answer. "S+  12.50" becomes "S+
  // 12,50", whose characters from the third on read as 12.5.
  const std::string quadro = NormalizeSeparators(util::Trim(UpTo(aResposta, LastPosOf(kStx, aResposta) + 1, kCr)));
  const std::string sinal = util::UpperCase(util::Copy(quadro, 1, 2));
  if (sinal == "S+") return DecimalWeight(util::Copy(quadro, 3, 8)).value_or(kWeightReadError);
  if (sinal == "S-") return kWeightNegative;
  if (sinal == "D+" || sinal == "D-") return kWeightUnstable;
  return 0;
}

}  // namespace devices
