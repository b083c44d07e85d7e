#include "devices/scale/scale_urano.h"

#include "devices/scale/scale_frame.h"
#include "devices/scale/scale_weight_text.h"
#include "util/strings.h"
#include "util/wait.h"

namespace devices {

namespace {

constexpr int kPausaUranoPOP = 600;
// The characters of a Urano POP weight ahead of its "kg": six of weight and a blank.
constexpr std::size_t kUranoPopBeforeKg = 7;

// The weight of a Urano text; a field that is no number is "I" unstable, "N" negative, else 0.
double PesoUrano(std::string_view texto) {
  if (const auto peso = StandardWeight(texto, 1000)) return *peso;
  const std::string campo = util::Trim(texto);
  if (campo.starts_with('I')) return kWeightUnstable;
  if (campo.starts_with('N')) return kWeightNegative;
  return 0;
}

// The characters of `texto` from 2 after position `doisPontos`, up to 3 before its first "g".
std::string EntreDoisPontosEGrama(std::string_view texto, long long doisPontos) {
  const auto grama = scale_frame::PosOf("g", texto);
  return util::Copy(texto, doisPontos + 2, grama - doisPontos - 3);
}

// A Urano frame holds the ":" (or the "N0") that comes before its weight.
bool IsUranoFrame(std::string_view frame) {
  return frame.find(':') != std::string_view::npos || frame.find("N0") != std::string_view::npos;
}

// A Urano POP frame holds "PESO L:" before its weight, or the weight's six characters and a
// blank before "kg".
bool IsUranoPopFrame(std::string_view frame) {
  const std::size_t kg = frame.find("kg");
  return frame.find("PESO L:") != std::string_view::npos ||
         (kg != std::string_view::npos && kg >= kUranoPopBeforeKg && frame[kg - 1] == ' ');
}

}  // namespace

TZOViBALUrano::TZOViBALUrano(TZOViBAL* owner) : TZOViBALUrano(owner, "Urano") {}

TZOViBALUrano::TZOViBALUrano(TZOViBAL* owner, std::string modeloStr) : TZOViBALClass(owner) {
  SetModeloStr(std::move(modeloStr));
  SetFraming(LineFraming("", IsUranoFrame));
}

double TZOViBALUrano::LePeso(int timeOutMs) { return AguardarPesoEstavel(timeOutMs, true); }

double TZOViBALUrano::InterpretarRepostaPeso(const std::string& aResposta) {
  if (aResposta.empty()) return 0;
  long long doisPontos = scale_frame::PosOf(":", aResposta);
  if (doisPontos == 0) doisPontos = scale_frame::PosOf("N0", aResposta);
  const long long peso = scale_frame::PosOf("PESO", aResposta);
  std::string texto = aResposta;
  if (util::Copy(aResposta, peso - 2, 1) == " ") {
    texto = "I";
  } else if (util::Copy(aResposta, doisPontos + 1, 1) == "-") {
    texto = "N";
  }
  if (texto.size() > 1) texto = EntreDoisPontosEGrama(texto, doisPontos);
  return PesoUrano(texto);
}

TZOViBALUranoUDC::TZOViBALUranoUDC(TZOViBAL* owner) : TZOViBALUrano(owner, "UranoUDC") {}

void TZOViBALUranoUDC::SolicitarPeso() { EnviarSolicitacao(scale_frame::Char(scale_frame::kEot), true, true); }

TZOViBALUranoPOP::TZOViBALUranoPOP(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("Urano");
  SetFraming(LineFraming("", IsUranoPopFrame));
}

double TZOViBALUranoPOP::LePeso(int timeOutMs) {
  SetUltimoPesoLido(kWeightUnstable);
  SolicitarPeso();
  util::wait::Sleep(util::wait::Millis(kPausaUranoPOP));
  LeSerial(timeOutMs);
  return UltimoPesoLido();
}

double TZOViBALUranoPOP::InterpretarRepostaPeso(const std::string& aResposta) {
  if (aResposta.empty()) return 0;
  std::string texto;
  if (const long long rotulo = scale_frame::PosOf("PESO L:", aResposta); rotulo > 0) {
    texto = util::Copy(aResposta, rotulo, 16);
    if (texto.size() > 1) texto = EntreDoisPontosEGrama(texto, scale_frame::PosOf(":", texto));
  } else if (const long long kg = scale_frame::PosOf("kg", aResposta); kg > 0) {
    texto = util::Copy(aResposta, kg - 7, 6);
  }
  return PesoUrano(texto);
}

}  // namespace devices
