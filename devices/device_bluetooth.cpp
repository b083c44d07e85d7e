/*
 * Refuses every Bluetooth connection, but only after the base class's Conectar has run, so an
 * error raised there comes first.
 */
#include "devices/device_bluetooth.h"

#include "devices/device_error.h"

namespace devices {

void TZOViDeviceBlueTooth::Conectar(const std::string& aPorta, int aTimeOutMilissegundos) {
  TZOViDeviceClass::Conectar(aPorta, aTimeOutMilissegundos);
  throw DeviceError("Porta " + aPorta + ": dispositivos Bluetooth não disponíveis nesta versão");
}

}  // namespace devices
