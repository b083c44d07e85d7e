#pragma once
// Kinds of port, serial settings and hook events of the device component, with the names its
// trace writes ("dtSerial", "hsRTS_CTS", ...).
#include <functional>
#include <string>

namespace devices {

enum TZOViDeviceType { dtNenhum, dtFile, dtSerial, dtParallel, dtTCP, dtRawPrinter, dtHook, dtUSB, dtBlueTooth };
enum TZOViSerialParity { pNone, pOdd, pEven, pMark, pSpace };
enum TZOViSerialStop { s1, s1eMeio, s2 };
enum TZOViHandShake { hsNenhum, hsXON_XOFF, hsRTS_CTS, hsDTR_DSR };

std::string DeviceTypeName(TZOViDeviceType type);
std::string ParityName(TZOViSerialParity parity);
std::string StopName(TZOViSerialStop stop);
std::string HandShakeName(TZOViHandShake handShake);

// The events of the hook port: the owner serves the port itself (a maker's library, a test).
using TZOViDeviceHookAtivar = std::function<void(const std::string& aPort, const std::string& params)>;
using TZOViDeviceHookDesativar = std::function<void(const std::string& aPort)>;
using TZOViDeviceHookEnviaString = std::function<void(const std::string& cmd)>;
using TZOViDeviceHookLeString = std::function<void(int numBytes, int aTimeOut, std::string& retorno)>;

}  // namespace devices
