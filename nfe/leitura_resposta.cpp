/*
 * Cuts elements and typed fields out of an answer through the caller's TLeitor, whose current
 * group decides where a field is sought.
 */
#include "nfe/leitura_resposta.h"

namespace nfe {

std::string ExtrairItem(pcn::TLeitor& leitor, int nivel, std::string_view tag, int item) {
  std::string elemento = leitor.rExtrai(nivel, tag, "", item);
  const std::string fim = "</" + std::string(tag);
  // The last character is tested apart from the closing name: for tag det, an element of 12
  // characters must hold the 5 of fim at offset 6. The strict size test keeps that subtraction
  // from wrapping.
  const bool fechado = elemento.size() > fim.size() &&
                       elemento.compare(elemento.size() - fim.size() - 1, fim.size(), fim) == 0 &&
                       (elemento.back() == '>' || elemento.back() == ':');
  return fechado ? elemento : std::string();
}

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
