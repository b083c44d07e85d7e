#pragma once
// Event codes of the NF-e family.
#include <string_view>

#include "dfe/layout/codes_events.h"

namespace pcn {

// The event type of an NF-e event code; an unknown code gives teNaoMapeado with ok false. The
// registry of event converters (event_converter_registry.h) holds it as the converter of the
// "NFe" family.
TpcnTpEvento TextoParaTpEventoNFe(bool& ok, std::string_view texto);

}  // namespace pcn
