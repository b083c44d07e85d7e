#pragma once
// How large the answer of each SEFAZ service may be. The figures are derived, in
// answer_size.cpp, from the layout's schemas (schemas/PL_009_V4): an answer larger than the
// largest its service can legally send is refused before it is parsed, and the transport
// stops reading it there.
#include <cstddef>

#include "nfe/model/nfe_services.h"

namespace nfe {

// The most bytes the answer of the service of `layout` may have as UTF-8 text, its SOAP
// envelope included: the largest answer the service's schema allows, written in any legal form
// (free text as character references, the answer carried as escaped text, indented), with room
// for the envelope and the .NET wrapper. A service whose answer the layout leaves unbounded
// (the register query's establishments, the distribution's documents) has no bound of its
// own: the largest std::size_t, the transport's general limit holding.
std::size_t MaxAnswerBytes(pcn::TLayOut layout);

// The most bytes that answer may have as it travels: twice the above, as UTF-16 writes it
// (the largest std::size_t where there is no bound).
std::size_t MaxTransportedAnswerBytes(pcn::TLayOut layout);

}  // namespace nfe
