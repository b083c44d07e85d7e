/*
 * Builds the ConsCad request as a group nested in the root element, with a fixed service name, the
 * state and a single identifier.
 */
#include "nfe/cons_cad.h"

#include "nfe/request_writing.h"

namespace nfe {

using pcn::TpcnTipoCampo;

bool TConsCad::GerarXML() {
  Gerador.wGrupo(RootWithNamespace("ConsCad", Versao));
  Gerador.wGrupo("infCons");
  Gerador.wCampo(TpcnTipoCampo::tcStr, "GP04", "xServ", 8, 8, 1, std::string("CONS-CAD"), "Descrição do serviço");
  Gerador.wCampo(TpcnTipoCampo::tcStr, "GP05", "UF", 2, 2, 1, UF, "Sigla da UF");
  if (!IE.empty())
    Gerador.wCampo(TpcnTipoCampo::tcStr, "GP06", "IE", 2, 14, 1, IE, "Inscrição Estadual");
  else if (!CNPJ.empty())
    Gerador.wCampoCNPJCPF("GP07", "CNPJ", CNPJ, true, true);
  else
    Gerador.wCampoCNPJCPF("GP08", "CPF", CPF, true, true);
  Gerador.wGrupo("/infCons");
  Gerador.wGrupo("/ConsCad");
  // An alert does not stop the writing, so the whole request is in the buffer even when this gives
  // false.
  return Gerador.ListaDeAlertas.empty();
}

}  // namespace nfe
