/*
 * Turns a port string into a working connection by pointing fsDeviceAtivo_ at one of the port
 * objects, which live as long as the component. SetPorta normalises the string, deduces its kind
 * and has ApplyDeviceType move the pointer; Ativar then connects, and sending, reading and
 * clearing go through the same pointer. Settings of one kind, such as serial parameters and hook
 * events, are written straight to their own port object instead. The port has to be named before
 * Ativar and cannot change to another until Desativar.
 */
#include "devices/ports/device.h"

#include <algorithm>
#include <exception>

#include "devices/ports/device_bluetooth.h"
#include "devices/ports/device_class.h"
#include "devices/ports/device_error.h"
#include "devices/ports/device_hook.h"
#include "devices/ports/device_lpt.h"
#include "devices/ports/device_raw.h"
#include "devices/ports/device_serial.h"
#include "devices/ports/device_tcp.h"
#include "devices/ports/device_trace.h"
#include "devices/ports/device_usb.h"
#include "devices/ports/port_string.h"
#include "util/strings.h"

namespace devices {

namespace {

const char* BoolText(bool value) { return value ? "True" : "False"; }

constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kFormFeed = 12;
constexpr std::uint8_t kCarriageReturn = 13;

}  // namespace

// The bare throw lets the caller catch the original type, such as DeviceError, with its message
// intact. The return type follows the action, so void setters and reads that return a value can
// share it.
template <class Action>
auto TZOViDevice::Traced(Action&& action) -> decltype(action()) {
  try {
    return action();
  } catch (const std::exception& error) {
    GravaLog(ExceptionClassName(error) + ": " + error.what());
    throw;
  }
}

// The port objects receive this while fields declared after them, such as porta_ and arqLog_, are
// not yet constructed, so a port constructor may keep the pointer but must not use the owner.
// fsDeviceAtivo_ can start at fsDeviceNenhum_ because it is declared later.
TZOViDevice::TZOViDevice()
    : fsDeviceNenhum_(std::make_unique<TZOViDeviceClass>(this)),
      fsDeviceSerial_(std::make_unique<TZOViDeviceSerial>(this)),
      fsDeviceTCP_(std::make_unique<TZOViDeviceTCP>(this)),
      fsDeviceLPT_(std::make_unique<TZOViDeviceLPT>(this)),
      fsDeviceHook_(std::make_unique<TZOViDeviceHook>(this)),
      fsDeviceRaw_(std::make_unique<TZOViDeviceRaw>(this)),
      fsDeviceWinUSB_(std::make_unique<TZOViDeviceWinUSB>(this)),
      fsDeviceBlueTooth_(std::make_unique<TZOViDeviceBlueTooth>(this)),
      fsDeviceAtivo_(fsDeviceNenhum_.get()) {
  SetDefaultValues();
}

// Has to be written here, because arqLog_ is declared after the port objects and is therefore
// already gone when they are destroyed.
TZOViDevice::~TZOViDevice() { GravaLog("Destroy"); }

int TZOViDevice::Baud() const { return fsDeviceSerial_->Baud(); }
void TZOViDevice::SetBaud(int value) {
  Traced([&] { fsDeviceSerial_->SetBaud(value); });
}
int TZOViDevice::Data() const { return fsDeviceSerial_->Data(); }
void TZOViDevice::SetData(int value) {
  Traced([&] { fsDeviceSerial_->SetData(value); });
}
TZOViSerialParity TZOViDevice::Parity() const { return fsDeviceSerial_->Parity(); }
void TZOViDevice::SetParity(TZOViSerialParity value) {
  Traced([&] { fsDeviceSerial_->SetParity(value); });
}
TZOViSerialStop TZOViDevice::Stop() const { return fsDeviceSerial_->Stop(); }
void TZOViDevice::SetStop(TZOViSerialStop value) {
  Traced([&] { fsDeviceSerial_->SetStop(value); });
}
TZOViHandShake TZOViDevice::HandShake() const { return fsDeviceSerial_->HandShake(); }
void TZOViDevice::SetHandShake(TZOViHandShake value) {
  Traced([&] { fsDeviceSerial_->SetHandShake(value); });
}
bool TZOViDevice::SoftFlow() const { return fsDeviceSerial_->SoftFlow(); }
void TZOViDevice::SetSoftFlow(bool value) {
  Traced([&] { fsDeviceSerial_->SetSoftFlow(value); });
}
bool TZOViDevice::HardFlow() const { return fsDeviceSerial_->HardFlow(); }
void TZOViDevice::SetHardFlow(bool value) {
  Traced([&] { fsDeviceSerial_->SetHardFlow(value); });
}
const SerialStatusEvent& TZOViDevice::OnStatus() const { return fsDeviceSerial_->Serial().OnStatus(); }
void TZOViDevice::SetOnStatus(SerialStatusEvent event) { fsDeviceSerial_->Serial().SetOnStatus(std::move(event)); }

std::string TZOViDevice::ParamsString() const { return fsDeviceSerial_->ParametrosSerial(true); }
void TZOViDevice::SetParamsString(const std::string& value) {
  Traced([&] { fsDeviceSerial_->SetParamsString(value); });
}
std::string TZOViDevice::DeviceToString(bool onlyException) const {
  return fsDeviceSerial_->ParametrosSerial(onlyException);
}

int TZOViDevice::MaxBandwidth() const { return fsDeviceAtivo_->MaxSendBandwidth(); }
void TZOViDevice::SetMaxBandwidth(int value) {
  GravaLog("SetMaxBandwidth(" + std::to_string(value) + ")");
  fsDeviceAtivo_->SetMaxSendBandwidth(value);
}

std::string TZOViDevice::NomeDocumento() const { return nomeDocumento_.empty() ? "TZOViDevice" : nomeDocumento_; }
void TZOViDevice::SetNomeDocumento(const std::string& value) {
  GravaLog("SetNomeDocumento(" + value + ")");
  nomeDocumento_ = util::Trim(value);
}

const TZOViDeviceHookAtivar& TZOViDevice::HookAtivar() const { return fsDeviceHook_->HookAtivar; }
void TZOViDevice::SetHookAtivar(TZOViDeviceHookAtivar event) { fsDeviceHook_->HookAtivar = std::move(event); }
const TZOViDeviceHookDesativar& TZOViDevice::HookDesativar() const { return fsDeviceHook_->HookDesativar; }
void TZOViDevice::SetHookDesativar(TZOViDeviceHookDesativar event) { fsDeviceHook_->HookDesativar = std::move(event); }
const TZOViDeviceHookEnviaString& TZOViDevice::HookEnviaString() const { return fsDeviceHook_->HookEnviaString; }
void TZOViDevice::SetHookEnviaString(TZOViDeviceHookEnviaString event) {
  fsDeviceHook_->HookEnviaString = std::move(event);
}
const TZOViDeviceHookLeString& TZOViDevice::HookLeString() const { return fsDeviceHook_->HookLeString; }
void TZOViDevice::SetHookLeString(TZOViDeviceHookLeString event) { fsDeviceHook_->HookLeString = std::move(event); }

SerialLine& TZOViDevice::Serial() { return fsDeviceSerial_->Serial(); }
TZOViUSBWinDeviceAPI& TZOViDevice::WinUSB() { return fsDeviceWinUSB_->WinUSB(); }

void TZOViDevice::SetArqLOG(const std::string& value) {
  arqLog_ = value;
  fsDeviceWinUSB_->WinUSB().SetLogFile(value);
}
const FdChannel& TZOViDevice::Socket() const { return fsDeviceTCP_->Socket(); }

void TZOViDevice::SetAtivo(bool value) {
  if (value) {
    Ativar();
  } else {
    Desativar();
  }
}

void TZOViDevice::SetPorta(const std::string& value) {
  const std::string porta = NormalizarPorta(value);
  // Compared after normalising, so setting the same port again does nothing and is allowed even
  // while active.
  if (porta == porta_) return;
  Traced([&] {
    if (ativo_) throw DeviceError("Não é possível mudar a Porta com o Dispositivo Ativo");
  });
  GravaLog("SetPorta(" + value + ")");
  porta_ = porta;
  ApplyDeviceType(DeduzirTipoPorta(porta_));
}

void TZOViDevice::SetDeviceType(TZOViDeviceType value) {
  if (value == deviceType_) return;
  GravaLog("SetDeviceType(" + DeviceTypeName(value) + ")");
  Traced([&] {
    if (value == dtNenhum || value == dtParallel) return;
    const TZOViDeviceType deduced = DeduzirTipoPorta(porta_);
    // File and serial stand in for each other: a port deduced as dtSerial accepts dtFile, and the
    // reverse. Otherwise the kinds must be equal, so dtTCP on a port deduced as dtFile raises.
    // dtNenhum and dtParallel were let through above whatever the port.
    const bool fileOrSerial = value == dtFile || value == dtSerial;
    const bool matches = fileOrSerial ? deduced == dtFile || deduced == dtSerial : deduced == value;
    if (!matches) throw DeviceError("Tipo de dispositivo informado não condiz com o valor da Porta");
  });
  ApplyDeviceType(value);
}

// Moves the pointer only: nothing is opened or closed, and the new port does not get the time-out
// until Ativar passes it to Conectar. dtFile and dtParallel share the LPT port object.
void TZOViDevice::ApplyDeviceType(TZOViDeviceType value) {
  deviceType_ = value;
  switch (value) {
    case dtFile:
    case dtParallel: fsDeviceAtivo_ = fsDeviceLPT_.get(); break;
    case dtSerial: fsDeviceAtivo_ = fsDeviceSerial_.get(); break;
    case dtTCP: fsDeviceAtivo_ = fsDeviceTCP_.get(); break;
    case dtRawPrinter: fsDeviceAtivo_ = fsDeviceRaw_.get(); break;
    case dtHook: fsDeviceAtivo_ = fsDeviceHook_.get(); break;
    case dtUSB: fsDeviceAtivo_ = fsDeviceWinUSB_.get(); break;
    case dtBlueTooth: fsDeviceAtivo_ = fsDeviceBlueTooth_.get(); break;
    case dtNenhum: fsDeviceAtivo_ = fsDeviceNenhum_.get(); break;
  }
}

TZOViDeviceType TZOViDevice::DeduzirTipoPorta(const std::string& porta) {
  GravaLog("DeduzirTipoPorta(" + porta + ")");
  // The devices:: prefix is needed, since the bare name would find this method and not the free
  // function. The printer list is passed as a callable, so printers are listed only if the
  // deduction calls it.
  const TZOViDeviceType type = devices::DeduzirTipoPorta(porta, [this] { return fsDeviceRaw_->Impressoras(); });
  GravaLog("  " + DeviceTypeName(type));
  return type;
}

// Whole seconds, rounded down but at least 1: 2500 ms reads as 2 and 400 ms as 1.
int TZOViDevice::TimeOut() const { return std::max(1, timeOutMilissegundos_ / 1000); }

void TZOViDevice::SetTimeOut(int seconds) {
  // Keeps a finer value set in milliseconds when it already reads as these seconds: with 2500 ms,
  // setting 2 changes nothing, while setting 3 gives 3000 ms.
  if (seconds == TimeOut()) return;
  GravaLog("SetTimeOut(" + std::to_string(seconds) + ")");
  SetTimeOutMilissegundos(std::max(seconds, 1) * 1000);
}

void TZOViDevice::SetTimeOutMilissegundos(int value) {
  if (value == timeOutMilissegundos_) return;
  GravaLog("SetTimeOutMilissegundos(" + std::to_string(value) + ")");
  timeOutMilissegundos_ = value;
  fsDeviceAtivo_->SetTimeOutMilissegundos(value);
}

// Resets the serial parameters and the print position, nothing else: time-out, port, hooks and
// chunking stay as they are.
void TZOViDevice::SetDefaultValues() {
  GravaLog("SetDefaultValues");
  fsDeviceSerial_->ValoresPadroes();
  posImp_ = {};
}

// The setters run one after another, so if one raises, the earlier ones stay applied. The
// bandwidth goes from the source's active port to this device's active port, so it depends on the
// kind set at that moment. Time-out, document name and trace file are not copied.
void TZOViDevice::Assign(const TZOViDevice& source) {
  SetBaud(source.Baud());
  SetData(source.Data());
  SetParity(source.Parity());
  SetStop(source.Stop());
  SetMaxBandwidth(source.MaxBandwidth());
  SetSendBytesCount(source.SendBytesCount());
  SetSendBytesInterval(source.SendBytesInterval());
  SetHandShake(source.HandShake());
  SetSoftFlow(source.SoftFlow());
  SetHardFlow(source.HardFlow());
  SetProcessMessages(source.ProcessMessages());
  SetOnStatus(source.OnStatus());
  SetHookAtivar(source.HookAtivar());
  SetHookDesativar(source.HookDesativar());
  SetHookEnviaString(source.HookEnviaString());
  SetHookLeString(source.HookLeString());
}

void TZOViDevice::Ativar() {
  if (ativo_) return;
  GravaLog("Ativar - Porta " + DeviceTypeName(deviceType_).substr(2) + ": " + porta_);
  Traced([&] {
    // A port of no recognised kind is refused unless its string starts with NULL, which connects
    // through fsDeviceNenhum_. If Conectar raises, ativo_ stays false and Ativar can be called
    // again.
    if (porta_.empty() || (deviceType_ == dtNenhum && !util::StartsText("NULL", porta_)))
      throw DeviceError("Porta não definida");
    fsDeviceAtivo_->Conectar(porta_, timeOutMilissegundos_);
  });
  ativo_ = true;
}

void TZOViDevice::Desativar() {
  if (!ativo_) return;
  GravaLog("Desativar");
  try {
    fsDeviceAtivo_->Desconectar(true);
  } catch (const std::exception&) {
    // A port that fails to close is closed as far as the component is concerned.
  }
  ativo_ = false;
}

void TZOViDevice::EnviaString(const std::string& aString) {
  GravaLog("EnviaString(" + aString + ")", true);
  Traced([&] { fsDeviceAtivo_->EnviaString(aString); });
}

void TZOViDevice::EnviaByte(std::uint8_t aByte) {
  GravaLog("EnviaByte(" + std::to_string(aByte) + ")");
  Traced([&] { fsDeviceAtivo_->EnviaByte(aByte); });
}

std::string TZOViDevice::LeString(int aTimeOutMilissegundos, int numBytes, const std::string& terminador) {
  // Resolved here so that the trace shows the time passed on; a port's own fallback, such as the
  // 5000 ms of Bluetooth, then applies only if the configured time-out is itself below 1.
  const int timeOut = aTimeOutMilissegundos < 1 ? timeOutMilissegundos_ : aTimeOutMilissegundos;
  GravaLog("LeString(" + std::to_string(timeOut) + ", " + std::to_string(numBytes) + ", " + terminador + ")", true);
  std::string read = Traced([&] { return fsDeviceAtivo_->LeString(timeOut, numBytes, terminador); });
  GravaLog("  " + read, true);
  return read;
}

std::uint8_t TZOViDevice::LeByte(int aTimeOutMilissegundos) {
  const int timeOut = aTimeOutMilissegundos < 1 ? timeOutMilissegundos_ : aTimeOutMilissegundos;
  GravaLog("LeByte(" + std::to_string(timeOut) + ")");
  const std::uint8_t read = Traced([&] { return fsDeviceAtivo_->LeByte(timeOut); });
  GravaLog("  " + std::to_string(read));
  return read;
}

void TZOViDevice::Limpar() {
  GravaLog("Limpar");
  Traced([&] { fsDeviceAtivo_->Limpar(); });
}

int TZOViDevice::BytesParaLer() {
  const int count = Traced([&] { return fsDeviceAtivo_->BytesParaLer(); });
  GravaLog("BytesParaLer: " + std::to_string(count));
  return count;
}

bool TZOViDevice::EmLinha(int aTimeOutSegundos) {
  const int seconds = std::max(aTimeOutSegundos, 1);
  GravaLog("EmLinha(" + std::to_string(seconds) + ")");
  const bool online = Traced([&] { return fsDeviceAtivo_->EmLinha(seconds * 1000); });
  GravaLog(std::string("  ") + BoolText(online));
  return online;
}

void TZOViDevice::ImprimePos(int linha, int coluna, const std::string& aString) {
  if (aString.empty() || linha < 0 || coluna < 0) return;
  if (linha < posImp_.X) Eject();
  std::string prefix;
  if (posImp_.X < linha) {
    prefix.append(static_cast<std::size_t>(linha - posImp_.X), static_cast<char>(kLineFeed));
    posImp_.X = linha;
  }
  // A line feed is taken to keep the column, so moving left needs a carriage return even after a
  // change of line.
  if (coluna < posImp_.Y) {
    prefix += static_cast<char>(kCarriageReturn);
    posImp_.Y = 0;
  }
  if (posImp_.Y < coluna) {
    prefix.append(static_cast<std::size_t>(coluna - posImp_.Y), ' ');
    posImp_.Y = coluna;
  }
  EnviaString(prefix + aString);
  // Counts bytes, so the column holds for text that prints one character per byte.
  posImp_.Y += static_cast<int>(aString.size());
}

void TZOViDevice::Eject() {
  EnviaByte(kFormFeed);
  // The column is kept, so the next ImprimePos sends a carriage return if it has to go left. If
  // the send raises, the line is not reset.
  posImp_.X = 0;
}

// Appends in this order to whatever the list holds. Bluetooth comes last and raises without
// permission, after the other three have added their ports; true lists every paired device and not
// only printers.
void TZOViDevice::AcharPortas(std::vector<std::string>& aStringList) {
  AcharPortasUSB(aStringList);
  AcharPortasSeriais(aStringList);
  AcharPortasRAW(aStringList);
  AcharPortasBlueTooth(aStringList, true);
}

void TZOViDevice::AcharPortasSeriais(std::vector<std::string>& aStringList, int ultimaPorta) {
  fsDeviceSerial_->AcharPortasSeriais(aStringList, ultimaPorta);
}

void TZOViDevice::AcharPortasRAW(std::vector<std::string>& aStringList) { fsDeviceRaw_->AcharPortasRAW(aStringList); }

void TZOViDevice::AcharPortasUSB(std::vector<std::string>& aStringList) {
  fsDeviceWinUSB_->AcharPortasUSB(aStringList);
}

void TZOViDevice::AcharPortasBlueTooth(std::vector<std::string>& aStringList, bool todasPortas) {
  fsDeviceBlueTooth_->AcharPortasBlueTooth(aStringList, todasPortas);
}

bool TZOViDevice::PedirPermissoes() {
  GravaLog("PedirPermissoes");
  const bool granted = fsDeviceAtivo_->PedirPermissoes();
  GravaLog(std::string("  ") + BoolText(granted));
  return granted;
}

bool TZOViDevice::PedirPermissoesBlueTooth() {
  GravaLog("PedirPermissoesBlueTooth");
  const bool granted = fsDeviceBlueTooth_->PedirPermissoes();
  GravaLog(std::string("  ") + BoolText(granted));
  return granted;
}

void TZOViDevice::DetectarTipoEProtocoloDispositivoUSB(TZOViUSBHardwareType& tipoHardware, int& protocoloZOVi) {
  protocoloZOVi = 0;
  // For other kinds tipoHardware keeps the caller's value; only the protocol is reset.
  if (deviceType_ != dtSerial && deviceType_ != dtUSB) return;
  const std::string porta = porta_;  // the USB port may change it
  Traced([&] { fsDeviceWinUSB_->DetectarTipoEProtocoloDispositivoUSB(porta, tipoHardware, protocoloZOVi); });
}

void TZOViDevice::GravaLog(std::string_view aString, bool traduz) const {
  if (arqLog_.empty()) return;
  AppendTraceLine(arqLog_, traduz ? TraduzirBytes(aString) : std::string(aString));
}

}  // namespace devices
