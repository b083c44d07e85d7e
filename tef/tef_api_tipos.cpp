/*
 * Turns values of three TEF interface enumerations into the text of their identifiers. Each
 * EnumName overload hands its value and its own constant table to NameIn, and each table lists the
 * names in the order in which the header declares the values.
 */
#include "tef/tef_api_tipos.h"

#include <array>

#include "tef/enum_names.h"

namespace tef {

namespace {

using namespace std::string_view_literals;

constexpr std::array kModelos = {"tefApiNenhum"sv, "tefApiPayGoWeb"sv, "tefApiCliSiTEF"sv};
// Order matters: dpDDD is entry 0 and dpRedCNPJ entry 13, as in the enumeration.
constexpr std::array kDadosPinPad = {"dpDDD"sv,         "dpRedDDD"sv,       "dpFone"sv,   "dpRedFone"sv, "dpDDDeFone"sv,
                                     "dpRedDDDeFone"sv, "dpCPF"sv,          "dpRedCPF"sv, "dpRG"sv,      "dpRedRG"sv,
                                     "dp4UltDigitos"sv, "dpCodSeguranca"sv, "dpCNPJ"sv,   "dpRedCNPJ"sv};
constexpr std::array kOperacoesAPI = {"opapiFluxoAPI"sv,        "opapiAguardaUsuario"sv,  "opapiPinPad"sv,
                                      "opapiPinPadLerCartao"sv, "opapiPinPadDigitacao"sv, "opapiRemoveCartao"sv,
                                      "opapiLeituraQRCode"sv};

}  // namespace

std::string_view EnumName(TZOViTEFAPITipo value) { return NameIn(kModelos, value); }
std::string_view EnumName(TZOViTEFAPIDadoPinPad value) { return NameIn(kDadosPinPad, value); }
std::string_view EnumName(TZOViTEFAPIOperacaoAPI value) { return NameIn(kOperacoesAPI, value); }

}  // namespace tef
