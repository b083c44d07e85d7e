#pragma once
// The SEFAZ status texts (cStat -> xMotivo) the stand-in services answer with, read once
// from the table kept beside the stand-in.
#include <string>

namespace sefaz_standin {

// xMotivo of a status code; throws std::out_of_range for a code the table lacks.
const std::string& StatusText(int cStat);

}  // namespace sefaz_standin
