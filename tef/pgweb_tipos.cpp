/*
 * Turns two enumerations of the PayGo Web binding into text by looking the value up in a table of
 * names.
 */
#include "tef/pgweb_tipos.h"

#include <array>

#include "tef/enum_names.h"

namespace tef {

namespace {

using namespace std::string_view_literals;

// The names stand in the order of the enumerators in the header: tmOperador has the value 1 and is
// the second entry here. An enumerator added or moved there needs the same change here.
constexpr std::array kTerminais = {"tmTodas"sv, "tmOperador"sv, "tmCliente"sv};
constexpr std::array kOperacoesPinPad = {"ppGetCard"sv,     "ppGetPIN"sv,      "ppGetData"sv,    "ppGoOnChip"sv,
                                         "ppFinishChip"sv,  "ppConfirmData"sv, "ppGenericCMD"sv, "ppDataConfirmation"sv,
                                         "ppDisplay"sv,     "ppGetUserData"sv, "ppWaitEvent"sv,  "ppRemoveCard"sv,
                                         "ppGetPINBlock"sv, "ppTestKey"sv,     "ppLerQRCode"sv};

}  // namespace

std::string_view EnumName(TZOViTEFPGWebAPITerminalMensagem value) { return NameIn(kTerminais, value); }
std::string_view EnumName(TZOViTEFPGWebAPIOperacaoPinPad value) { return NameIn(kOperacoesPinPad, value); }

}  // namespace tef
