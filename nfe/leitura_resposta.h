#pragma once
// What every reader of a tax-service answer shares: a read never raises to its caller, and
// the fields every answer carries are read the same way.
#include <exception>
#include <string>
#include <string_view>

#include "dfe/layout/codes_identification.h"
#include "dfe/layout/leitor.h"
#include "util/datetime.h"

namespace nfe {

// Runs `ler`; an exception raised while reading (a date that does not parse, a number out of
// range) ends the read with false, and the fields read before it keep their values.
template <class Leitura>
bool LerSemExcecao(Leitura&& ler) {
  try {
    return ler();
  } catch (const std::exception&) {
    return false;
  }
}

// The item-th element `tag` of level `nivel` - 1 (TLeitor::rExtrai), or "" when there is
// none. An element without its closing tag (a malformed text) ends the walk too: the
// reader would cut a few characters per item and, skipping from there, read the rest of
// the text again for every item.
std::string ExtrairItem(pcn::TLeitor& leitor, int nivel, std::string_view tag, int item);

// The fields of the reader's current group, each the first element of that name in it.
std::string LerTexto(pcn::TLeitor& leitor, std::string_view tag);
int LerInteiro(pcn::TLeitor& leitor, std::string_view tag);
util::DateTime LerDataHora(pcn::TLeitor& leitor, std::string_view tag);
// tpAmb; a missing or unknown code reads as production, the first value of its table.
pcn::TpcnTipoAmbiente LerAmbiente(pcn::TLeitor& leitor);

}  // namespace nfe
