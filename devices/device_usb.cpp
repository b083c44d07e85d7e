/*
 * Refuses every direct USB connection after running the base class's Conectar; the message names
 * the device path to use instead.
 */
#include "devices/device_usb.h"

#include "devices/device_error.h"

namespace devices {

void TZOViDeviceWinUSB::Conectar(const std::string& aPorta, int aTimeOutMilissegundos) {
  TZOViDeviceClass::Conectar(aPorta, aTimeOutMilissegundos);
  throw DeviceError("Porta " + aPorta + ": acesso direto a dispositivos USB não disponível; use /dev/usb/lp0");
}

}  // namespace devices
