#include "nfe/leitura_resposta.h"

namespace nfe {

std::string LerTexto(pcn::TLeitor& leitor, std::string_view tag) {
  return leitor.rCampoStr(pcn::TpcnTipoCampo::tcStr, tag);
}

int LerInteiro(pcn::TLeitor& leitor, std::string_view tag) { return leitor.rCampoInt(tag); }

util::DateTime LerDataHora(pcn::TLeitor& leitor, std::string_view tag) {
  return leitor.rCampoDateTime(pcn::TpcnTipoCampo::tcDatHor, tag);
}

pcn::TpcnTipoAmbiente LerAmbiente(pcn::TLeitor& leitor) {
  bool ok = false;
  return pcn::TextoParaTipoAmbiente(ok, LerTexto(leitor, "tpAmb"));
}

}  // namespace nfe
