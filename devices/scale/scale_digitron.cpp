/*
 * Frames and parses the answers of two Digitron models: the request and the read come from
 * TZOViBALClass, which hands the frame it read to these parses, and both share PesoDigitron, which
 * tries the field as a number before looking for a status letter.
 */
#include "devices/scale/scale_digitron.h"

#include "devices/scale/scale_frame.h"
#include "devices/scale/scale_weight_text.h"
#include "util/strings.h"

namespace devices {

namespace {

using namespace scale_frame;

double PesoDigitron(std::string_view campo) {
  const std::string texto = util::Trim(campo);
  if (texto.empty()) return kWeightReadError;
  if (const auto peso = StandardWeight(texto, 100)) return *peso;
  return StatusFromLetter(texto, kWeightReadError);
}

}  // namespace

TZOViBALDigitron::TZOViBALDigitron(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("Digitron");
  SetFraming(LineFraming(Char(kStx)));
}

double TZOViBALDigitron::InterpretarRepostaPeso(const std::string& aResposta) {
  std::string campo = util::Copy(aResposta, 1, 10);
  if (campo.starts_with(kStx)) campo.erase(0, 1);
  if (const std::size_t etx = campo.find(kEtx); etx != std::string::npos) campo.resize(etx);
  return PesoDigitron(campo);
}

TZOViBALDigitron_UL::TZOViBALDigitron_UL(TZOViBAL* owner) : TZOViBALClass(owner) {
  SetModeloStr("Digitron_UL");
  SetFraming(FixedFraming(8));
}

double TZOViBALDigitron_UL::InterpretarRepostaPeso(const std::string& aResposta) {
  std::string campo = util::Copy(aResposta, 1, 8);
  // One pass in this order, each marker removed at most once: "DE001234" leaves "001234", while
  // "ED001234" leaves "D001234".
  for (const char marcador : {'D', 'E', 'F', '@'}) {
    if (campo.starts_with(marcador)) campo.erase(0, 1);
  }
  return PesoDigitron(campo);
}

}  // namespace devices
