#pragma once
// Layout values the settings and the address table use: emission type, environment and
// the state abbreviations with their IBGE codes.
#include <string_view>

enum class TpcnTipoEmissao { teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine };
enum class TpcnTipoAmbiente { taProducao, taHomologacao };

namespace dfe {

// IBGE code of one of the 27 state abbreviations, compared exactly (upper case); 0 otherwise.
int CodigoDaSiglaUFExata(std::string_view uf);

}  // namespace dfe
