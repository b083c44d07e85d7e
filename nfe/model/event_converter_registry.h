#pragma once
// Process-wide registry of event-code converters per document family, so that a reader of
// the distribution service can turn an event code into an event type without knowing the
// family in advance. The NF-e family ("NFE", TextoParaTpEventoNFe) is always registered.
#include <string>
#include <string_view>

#include "dfe/layout/codes_events.h"

namespace pcn {

// A family's converter from an event code to an event type.
using TStrToTpEvento = TpcnTpEvento (*)(bool& ok, std::string_view s);

struct TStrToTpEventoDFe {
  TStrToTpEvento StrToTpEventoMethod;
  std::string NomeDFe;  // upper case
};

// Registers the converter of a family under its upper-cased name; the first registration
// of a name stays. Registration belongs to start-up: the registry has no lock.
void RegistrarTpEventoDFe(TStrToTpEvento conversor, std::string_view nomeDFe);

// The event type of code `s` through the converter of family `nomeDFe` (any letter case);
// teNaoMapeado with ok false when no converter has that name.
TpcnTpEvento TextoParaTpEventoDFe(bool& ok, std::string_view s, std::string_view nomeDFe);

}  // namespace pcn
