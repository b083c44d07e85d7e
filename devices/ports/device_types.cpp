/*
 * Gives the port enums their trace names by using the enumerator's value as a table index. The
 * tables must therefore keep the order of the enums; a value past the end raises std::out_of_range
 * from at().
 */
#include "devices/ports/device_types.h"

#include <array>

namespace devices {

std::string DeviceTypeName(TZOViDeviceType type) {
  // A new enumerator needs both a larger size and a name. A size raised alone leaves a null entry,
  // from which no std::string can be built.
  static constexpr std::array<const char*, 9> kNames = {"dtNenhum",     "dtFile", "dtSerial", "dtParallel", "dtTCP",
                                                        "dtRawPrinter", "dtHook", "dtUSB",    "dtBlueTooth"};
  return kNames.at(type);
}

std::string ParityName(TZOViSerialParity parity) {
  static constexpr std::array<const char*, 5> kNames = {"pNone", "pOdd", "pEven", "pMark", "pSpace"};
  return kNames.at(parity);
}

std::string StopName(TZOViSerialStop stop) {
  static constexpr std::array<const char*, 3> kNames = {"s1", "s1eMeio", "s2"};
  return kNames.at(stop);
}

std::string HandShakeName(TZOViHandShake handShake) {
  static constexpr std::array<const char*, 4> kNames = {"hsNenhum", "hsXON_XOFF", "hsRTS_CTS", "hsDTR_DSR"};
  return kNames.at(handShake);
}

}  // namespace devices
