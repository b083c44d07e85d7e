/*
 * Runs a USB port through the USB layer and works out which listed device a port string means.
 * Connecting, sending, reading and purging are handed to fsWinUSB_, with sends cut into pieces
 * first. Detection goes through the layer's device list, stops at the first match and can change
 * the owner's port string.
 */
#include "devices/ports/device_usb.h"

#include "devices/ports/device.h"
#include "devices/ports/port_map.h"
#include "util/strings.h"

namespace devices {

namespace {

// Whether `device` is the one behind the port string; `upper` is the port upper-cased.
bool Matches(const TZOViUSBWinDevice& device, const std::string& porta, const std::string& upper) {
  const std::string prefix = upper.substr(0, 3);
  if (prefix == "COM" || porta.starts_with("/dev/")) {
    const std::string friendly = util::UpperCase(device.FrendlyName);
    const std::string path = util::UpperCase(DevicePath(porta));
    // The parentheses keep "COM3" from matching a device named "... (COM30)". The mapped path is
    // tried too: without an override COM3 is also looked for as "(/DEV/TTYS2)", upper-cased like
    // the friendly name.
    return friendly.find("(" + upper + ")") != std::string::npos ||
           friendly.find("(" + path + ")") != std::string::npos;
  }
  if (prefix == "\\\\?") return util::UpperCase(device.DeviceInterface).starts_with(upper);
  if (prefix == "USB") {
    // Both sides pass through ReplaceVirtualPorts so that they are compared in the same form. Only
    // the beginning has to agree, and if nothing is left after the prefix, the first listed device
    // matches.
    const std::string rest = ReplaceVirtualPorts(util::CopyFrom(upper, 5));
    return ReplaceVirtualPorts(util::UpperCase(device.DeviceName())).starts_with(rest);
  }
  return false;
}

}  // namespace

TZOViDeviceWinUSB::TZOViDeviceWinUSB(TZOViDevice* owner) : TZOViDeviceClass(owner) {}

void TZOViDeviceWinUSB::Conectar(const std::string& aPorta, int aTimeOutMilissegundos) {
  TZOViDeviceClass::Conectar(aPorta, aTimeOutMilissegundos);
  fsWinUSB_.Connect(aPorta);
  fsWinUSB_.SetTimeOut(aTimeOutMilissegundos);
}

void TZOViDeviceWinUSB::Desconectar(bool ignorarErros) {
  TZOViDeviceClass::Desconectar(ignorarErros);
  fsWinUSB_.Close();
}

void TZOViDeviceWinUSB::EnviaString(const std::string& aString) {
  GravaLog("  TZOViDeviceWinUSB.EnviaString");
  EnviarEmPartes(aString, [this](std::string_view piece) { fsWinUSB_.SendData(piece); });
}

std::string TZOViDeviceWinUSB::LeString(int aTimeOutMilissegundos, int numBytes, const std::string& terminador) {
  // A count wins over a terminator, and a packet is read only when neither is given, the same
  // precedence as FdChannel::Read.
  if (numBytes > 0) return fsWinUSB_.ReceiveNumBytes(numBytes, aTimeOutMilissegundos);
  if (!terminador.empty()) return fsWinUSB_.ReceiveTerminated(terminador, aTimeOutMilissegundos);
  return fsWinUSB_.ReceivePacket(aTimeOutMilissegundos);
}

void TZOViDeviceWinUSB::Limpar() { fsWinUSB_.Purge(); }

void TZOViDeviceWinUSB::AcharPortasUSB(std::vector<std::string>& aStringList) {
  GravaLog("AcharPortasUSB");
  fsWinUSB_.FindUSBPrinters();
  TZOViUSBWinDeviceList& devices = fsWinUSB_.DeviceList();
  for (std::size_t i = 0; i < devices.Count(); ++i) aStringList.push_back("USB:" + devices[i].DeviceName());
}

void TZOViDeviceWinUSB::DetectarTipoEProtocoloDispositivoUSB(const std::string& aPorta,
                                                             TZOViUSBHardwareType& tipoHardware, int& protocoloZOVi) {
  TZOViUSBWinDeviceList& devices = fsWinUSB_.DeviceList();
  // A list that is already filled is used as it is, so a device plugged in since the last search
  // is not looked for here.
  if (devices.Count() == 0) fsWinUSB_.FindUSBPrinters();
  const std::string upper = util::UpperCase(aPorta);
  for (std::size_t i = 0; i < devices.Count(); ++i) {
    const TZOViUSBWinDevice& device = devices[i];
    if (!Matches(device, aPorta, upper)) continue;
    tipoHardware = device.DeviceKind();
    protocoloZOVi = device.ZOViProtocol();
    // Only an owner set to USB is redirected; one that already names a serial port keeps its port
    // string.
    if (Owner().DeviceType() == dtUSB)
      if (const auto group = FindVirtualPortGroup(device.DeviceName())) Owner().SetPorta(group->name);
    return;
  }
}

}  // namespace devices
