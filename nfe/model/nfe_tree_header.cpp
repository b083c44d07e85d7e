/*
 * Builds the version attribute from GetVersao, so an unset version gives versao="2.00".
 */
#include "nfe/model/nfe_tree_header.h"

#include "util/number_text.h"

namespace pcn {

std::string TInfNFe::VersaoStr() const { return "versao=\"" + util::FormatarDecimal(GetVersao(), '.', "#0.00") + "\""; }

}  // namespace pcn
