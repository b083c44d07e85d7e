/*
 * Talks to a paired Bluetooth device through an IBluetoothStack, which is asked for permission,
 * power, the paired list and sockets. Conectar finds the device by name and keeps it in
 * fsBlueToothDevice_, so that AbrirSocket can open it again when EnviaString loses the link. Reads
 * pull packets through LerPacote, with fsInternalBuffer_ serving the counted and terminated ones.
 */
#include "devices/ports/device_bluetooth.h"

#include <algorithm>
#include <exception>

#include "devices/ports/device_error.h"
#include "util/strings.h"
#include "util/wait.h"

namespace devices {

namespace {

constexpr std::uint32_t kPrinterClassMask = 0x600;
const std::string kSemPermissao = "Sem Permissão para acesso a Dispositivos BlueTooth";

}  // namespace

TZOViDeviceBlueTooth::TZOViDeviceBlueTooth(TZOViDevice* owner) : TZOViDeviceClass(owner), fsBluetooth_(BluezStack()) {}

TZOViDeviceBlueTooth::~TZOViDeviceBlueTooth() { FecharSocket(); }

void TZOViDeviceBlueTooth::SetBlueTooth(std::shared_ptr<IBluetoothStack> stack) {
  // Closed while the stack that made it is still held.
  FecharSocket();
  fsBluetooth_ = std::move(stack);
}

bool TZOViDeviceBlueTooth::PedirPermissoes() {
  fsTemPermissao_ = fsBluetooth_->PermissionGranted();
  return fsTemPermissao_;
}

void TZOViDeviceBlueTooth::Preparar() {
  // Missing permission stops the caller, but a switch-on that raises DeviceError is only logged;
  // callers find out from IsOn or from the paired list.
  if (!PedirPermissoes()) throw DeviceError(kSemPermissao);
  if (fsBluetooth_->IsOn()) return;
  try {
    fsBluetooth_->TurnOn();
  } catch (const DeviceError& error) {
    // A machine without an adapter has nothing to switch on: it lists no device.
    GravaLog(std::string("  ") + error.what());
  }
}

void TZOViDeviceBlueTooth::AcharPortasBlueTooth(std::vector<std::string>& aStringList, bool todasPortas) {
  GravaLog("AcharPortasBlueTooth");
  Preparar();
  const bool ligado = fsBluetooth_->IsOn();
  GravaLog(ligado ? "BlueTooth Conectado!" : "BlueTooth Desconetado!");
  if (!ligado) return;
  const auto pareados = fsBluetooth_->PairedDevices();
  if (!pareados) return;
  for (const BluetoothDeviceInfo& device : *pareados)
    if (todasPortas || IsPrinterDevice(device)) aStringList.push_back("BTH:" + device.name);
}

bool TZOViDeviceBlueTooth::IsPrinterDevice(const BluetoothDeviceInfo& aBluetoothDevice) {
  // Both bits must be set, hence the comparison with the mask: 0x680 gives 0x600 and is a printer,
  // 0x200 gives 0x200 and is not.
  return (aBluetoothDevice.classOfDevice & kPrinterClassMask) == kPrinterClassMask;
}

std::optional<BluetoothDeviceInfo> TZOViDeviceBlueTooth::GetBluetoothDevice(std::string_view aName) {
  Preparar();
  const auto pareados = fsBluetooth_->PairedDevices();
  if (!pareados) return std::nullopt;
  const std::string wanted = util::UpperCase(aName);
  const auto found = std::find_if(pareados->begin(), pareados->end(), [&](const BluetoothDeviceInfo& device) {
    // The first match in the stack's order wins: prin finds Printer01, and an empty name matches
    // the first device.
    return util::UpperCase(device.name).starts_with(wanted);
  });
  if (found == pareados->end()) return std::nullopt;
  return *found;
}

void TZOViDeviceBlueTooth::Conectar(const std::string& aPorta, int aTimeOutMilissegundos) {
  TZOViDeviceClass::Conectar(aPorta, aTimeOutMilissegundos);
  if (!PedirPermissoes()) throw DeviceError(kSemPermissao);
  Preparar();
  const std::string nome = util::Trim(util::StartsText("BTH:", aPorta) ? aPorta.substr(4) : aPorta);
  fsBlueToothDevice_ = GetBluetoothDevice(nome);
  if (!fsBlueToothDevice_) throw DeviceError("Dispositivo [" + aPorta + "] não encontrado ou não pareado");
  // Has to come before AbrirSocket, which takes its connection time from the stack.
  SetTimeOutMilissegundos(aTimeOutMilissegundos);
  AbrirSocket();
}

void TZOViDeviceBlueTooth::Desconectar(bool) {
  FecharSocket();
  fsTemPermissao_ = false;
}

void TZOViDeviceBlueTooth::FecharSocket() {
  if (!fsBlueToothSocket_) return;
  fsBlueToothSocket_->Close();
  fsBlueToothSocket_.reset();
}

void TZOViDeviceBlueTooth::AbrirSocket() {
  if (!fsBlueToothDevice_) return;
  FecharSocket();
  std::unique_ptr<BluetoothSocket> socket = fsBluetooth_->CreateSocket(*fsBlueToothDevice_, kSerialPortProfileUuid);
  if (socket) {
    try {
      socket->Connect(fsBluetooth_->SocketTimeOut());
    } catch (const DeviceError& error) {
      GravaLog(std::string("  ") + error.what());
    }
  }
  // A failed Connect and a missing socket end in the same error. The member is set only after this
  // check, so a failed attempt leaves it null.
  if (!socket || !socket->IsConnected())
    throw DeviceError("Erro ao conectar com Dispositivo [" + fsBlueToothDevice_->name + "]");
  fsBlueToothSocket_ = std::move(socket);
}

void TZOViDeviceBlueTooth::Reconectar() {
  FecharSocket();
  util::wait::Sleep(util::wait::Millis(kPausaReconexaoMs));
  AbrirSocket();
}

void TZOViDeviceBlueTooth::EnviaString(const std::string& aString) {
  GravaLog("  TZOViDeviceBlueTooth.EnviaString");
  if (!fsBlueToothSocket_) return;
  // Each retry sends the whole string again. With kReconexoes at 5 there are at most six sends,
  // and the sixth failure is passed on. An error from Reconectar itself leaves the loop at once.
  for (int reconexoes = 0;; ++reconexoes) {
    try {
      fsBlueToothSocket_->Send(aString);
      break;
    } catch (const BluetoothIoError& error) {
      GravaLog(std::string("  ") + error.what());
      if (reconexoes >= kReconexoes) throw;
      Reconectar();
    }
  }
  // 480 bytes give 50 ms, raised to the minimum of 100 below; 4800 bytes give 500 ms. The size is
  // widened before multiplying so that a large string does not overflow.
  const long long pausa = static_cast<long long>(aString.size()) * 1000 / kBytesPorSegundo;
  util::wait::Sleep(util::wait::Millis(std::max<long long>(kPausaMinimaMs, pausa)));
}

std::string TZOViDeviceBlueTooth::LerPacote(int timeOut) {
  if (!fsBlueToothSocket_) return {};
  const util::wait::Deadline deadline{util::wait::Millis(timeOut)};
  std::string bytes;
  int espera = timeOut;
  while (bytes.empty()) {
    bytes = fsBlueToothSocket_->Receive(espera);
    if (deadline.Expired()) break;
    // An empty packet before the deadline is no time-out, so the wait goes on with the time left,
    // kept at 1 ms or more.
    espera = static_cast<int>(std::max<long long>(1, deadline.Remaining().count()));
  }
  return bytes;
}

std::string TZOViDeviceBlueTooth::LeString(int aTimeOutMilissegundos, int numBytes, const std::string& terminador) {
  const int timeOut = aTimeOutMilissegundos > 0 ? aTimeOutMilissegundos : kTimeOutPadraoMs;
  const auto pacote = [&] { return LerPacote(timeOut); };
  // A count wins over a terminator; with neither, the next packet is returned as it comes, empty
  // on time-out.
  if (numBytes > 0) return fsInternalBuffer_.ReadCount(static_cast<std::size_t>(numBytes), timeOut, pacote);
  if (!terminador.empty()) return fsInternalBuffer_.ReadTerminated(terminador, timeOut, pacote);
  return pacote();
}

}  // namespace devices
