/*
 * Turns a printer model or status into its identifier as text, using the enumeration's ordinal as
 * the index into a constant table, so names and enumerators must stay in the same order.
 */
#include "devices/printer/pos_printer_types.h"

#include <array>

namespace devices {

std::string ModeloName(TZOViPosPrinterModelo modelo) {
  // The size follows the last enumerator; one name too few still compiles and leaves a null
  // pointer at the end.
  static constexpr std::array<const char*, kUltimoModelo + 1> kNames = {
      "ppTexto",     "ppEscPosEpson", "ppEscBematech", "ppEscDaruma",   "ppEscVox",    "ppEscDiebold", "ppEscEpsonP2",
      "ppCustomPos", "ppEscPosStar",  "ppEscZJiang",   "ppEscGPrinter", "ppEscDatecs", "ppEscSunmi",   "ppExterno"};
  // Ordinal 4 gives "ppEscVox"; an ordinal past the table makes at() throw std::out_of_range.
  return kNames.at(static_cast<std::size_t>(modelo));
}

std::string StatusName(TZOViPosTipoStatus status) {
  static constexpr std::array<const char*, kUltimoStatus + 1> kNames = {
      "stErro",        "stApenasEscrita", "stPoucoPapel", "stSemPapel", "stGavetaAberta",   "stImprimindo", "stOffLine",
      "stTampaAberta", "stErroLeitura",   "stSlip",       "stMICR",     "stAguardandoSlip", "stTOF",        "stBOF"};
  return kNames.at(static_cast<std::size_t>(status));
}

}  // namespace devices
