#pragma once
// What the readers of the tax service's answers share: a read never raises to its caller,
// a walk over repeated groups stays linear in the text, and the answers of the
// authorisation road open with the same fields.
#include <exception>
#include <string>
#include <string_view>

#include "dfe/layout/codes_identification.h"
#include "dfe/layout/leitor.h"

namespace nfe {

// Runs `read`; an exception raised while reading (a date that does not parse, a value out
// of range) ends the read with false, and the fields read before it keep their values.
template <class Read>
bool ReadWithoutRaising(Read&& read) {
  try {
    return read();
  } catch (const std::exception&) {
    return false;
  }
}

// The item-th element `tag` of level `nivel` - 1 (TLeitor::rExtrai), or "" when there is
// none. An element without its closing tag (a malformed text) ends the walk too: the
// reader would cut a few characters per item and, skipping from there, read the rest of
// the text again for every item.
std::string ExtractItem(pcn::TLeitor& leitor, int nivel, std::string_view tag, int item);

// The reader and the root fields of an answer of the authorisation road.
class SefazAnswer {
 public:
  pcn::TLeitor Leitor;
  std::string versao;  // attribute of the root
  pcn::TpcnTipoAmbiente tpAmb{};  // a missing or unknown code reads as production
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;

 protected:
  // Extracts the root at level 1 and reads its fields; false, with every field untouched,
  // when the text has no such root.
  bool ReadRoot(std::string_view root);
};

}  // namespace nfe
