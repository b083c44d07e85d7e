#include "dfe/layout/layout_state_codes.h"

#include "dfe/layout/ibge_state_codes.h"

namespace pcn {
namespace {

// National bodies with a state code of their own, both answered as "DF".
bool OrgaoNacional(int Codigo) { return Codigo == 90 || Codigo == 91; }

// "EX" (abroad) is accepted as a state but has no code.
constexpr std::string_view kExterior = "EX";

}  // namespace

bool CodigoUFValido(int Codigo) { return OrgaoNacional(Codigo) || !CodigoUFParaUF(Codigo).empty(); }

bool UFValida(std::string_view UF) { return UF == kExterior || UFParaCodigoUF(UF) >= 0; }

std::string SiglaDoCodigoUF(int Codigo) { return OrgaoNacional(Codigo) ? "DF" : CodigoUFParaUF(Codigo); }

int CodigoDaSiglaUF(std::string_view UF) {
  const int codigo = UFParaCodigoUF(UF);
  return codigo < 0 ? 0 : codigo;
}

}  // namespace pcn
