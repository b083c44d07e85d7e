#pragma once
// Where the Windows port names of the shop's settings ("COM1", "LPT1") live on this machine.
// By default COMn is /dev/ttyS(n-1) and LPTn is /dev/lp(n-1); the shop overrides any name in
// the section [Portas] of PORTAS.INI in its folder (COM3=/dev/ttyUSB0). The map is one for
// the whole process.
#include <map>
#include <string>
#include <string_view>

namespace devices {

// Replaces the overrides: upper-cased port name -> device path.
void SetPortMap(std::map<std::string, std::string> overrides);
// Reads the overrides from "PORTAS.INI" in `shopFolder` (a missing file means none).
void LoadPortMap(const std::string& shopFolder);

// The device path of a COM or LPT name (also in the "\\.\COM3" form); any other port string
// is returned unchanged.
std::string DevicePath(std::string_view porta);

}  // namespace devices
