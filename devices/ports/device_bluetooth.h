#pragma once
// The Bluetooth port: "BTH:" + the name of a paired device, or its beginning, in any letter
// case. It talks to the device over the Serial Port Profile. A send is one block followed by
// a pause long enough for a printer taking about 9600 bytes a second; a link that broke is
// reconnected up to five times. Reads gather packets; bytes beyond a count or after a
// terminator wait for the next read, and no read fails on time-out.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/ports/bluetooth_stack.h"
#include "devices/ports/device_class.h"
#include "devices/ports/packet_buffer.h"

namespace devices {

class TZOViDeviceBlueTooth : public TZOViDeviceClass {
 public:
  static constexpr int kReconexoes = 5;
  static constexpr int kPausaReconexaoMs = 100;
  static constexpr int kPausaMinimaMs = 100;
  static constexpr int kBytesPorSegundo = 9600;
  static constexpr int kTimeOutPadraoMs = 5000;

  explicit TZOViDeviceBlueTooth(TZOViDevice* owner);
  ~TZOViDeviceBlueTooth() override;

  std::string ClassName() const override { return "TZOViDeviceBlueTooth"; }

  IBluetoothStack& BlueTooth() { return *fsBluetooth_; }
  // Another stack (a test's); closes the open socket.
  void SetBlueTooth(std::shared_ptr<IBluetoothStack> stack);
  BluetoothSocket* BlueToothSocket() const { return fsBlueToothSocket_.get(); }
  const std::optional<BluetoothDeviceInfo>& BlueToothDevice() const { return fsBlueToothDevice_; }

  int TimeOutMilissegundos() const override { return fsBluetooth_->SocketTimeOut(); }
  void SetTimeOutMilissegundos(int value) override { fsBluetooth_->SetSocketTimeOut(value); }
  bool PedirPermissoes() override;
  // Raises "Sem Permissão para acesso a Dispositivos BlueTooth",
  // "Dispositivo [%s] não encontrado ou não pareado" or "Erro ao conectar com Dispositivo [%s]".
  void Conectar(const std::string& aPorta, int aTimeOutMilissegundos) override;
  void Desconectar(bool ignorarErros = true) override;
  void EnviaString(const std::string& aString) override;
  // A time-out of 0 is taken as 5000 ms.
  std::string LeString(int aTimeOutMilissegundos, int numBytes, const std::string& terminador) override;

  // Appends "BTH:" + name of every paired device, or (todasPortas false) of the printers.
  void AcharPortasBlueTooth(std::vector<std::string>& aStringList, bool todasPortas);
  // Printers announce both bits of 0x600 in their class of device.
  static bool IsPrinterDevice(const BluetoothDeviceInfo& aBluetoothDevice);
  // The first paired device whose name begins with `aName`, ignoring case.
  std::optional<BluetoothDeviceInfo> GetBluetoothDevice(std::string_view aName);

 private:
  // Checks the permission and switches the adapter on when it is off.
  void Preparar();
  void AbrirSocket();
  void Reconectar();
  void FecharSocket();
  std::string LerPacote(int timeOut);

  std::shared_ptr<IBluetoothStack> fsBluetooth_;
  std::unique_ptr<BluetoothSocket> fsBlueToothSocket_;
  std::optional<BluetoothDeviceInfo> fsBlueToothDevice_;
  PacketBuffer fsInternalBuffer_;
  bool fsTemPermissao_ = false;
};

}  // namespace devices
