#include "nfe/model/event_converter_registry.h"

#include <utility>
#include <vector>

#include "nfe/model/nfe_event_codes.h"
#include "util/strings.h"

namespace pcn {
namespace {

// Built on first use, so the NF-e family is in place before any lookup or registration,
// whatever the order in which the program's static objects start.
std::vector<TStrToTpEventoDFe>& Registro() {
  static std::vector<TStrToTpEventoDFe> registro{{&TextoParaTpEventoNFe, "NFE"}};
  return registro;
}

const TStrToTpEventoDFe* Procurar(const std::string& nome) {
  for (const TStrToTpEventoDFe& entrada : Registro()) {
    if (entrada.NomeDFe == nome) return &entrada;
  }
  return nullptr;
}

}  // namespace

void RegistrarTpEventoDFe(TStrToTpEvento conversor, std::string_view nomeDFe) {
  std::string nome = util::UpperCase(nomeDFe);
  if (Procurar(nome) == nullptr) Registro().push_back({conversor, std::move(nome)});
}

TpcnTpEvento TextoParaTpEventoDFe(bool& ok, std::string_view s, std::string_view nomeDFe) {
  const TStrToTpEventoDFe* entrada = Procurar(util::UpperCase(nomeDFe));
  if (entrada == nullptr) {
    ok = false;
    return TpcnTpEvento::teNaoMapeado;
  }
  return entrada->StrToTpEventoMethod(ok, s);
}

}  // namespace pcn
