#pragma once
// The device component: the one port every peripheral (printer, scale, drawer) owns. The
// owner names the port with a port string; the component deduces its kind, keeps one port
// object of every kind and routes open, close, write and read to the object of that kind.
// It holds the serial settings, the time-out, the chunking of writes, the hook events and
// an optional trace file. One thread at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devices/ports/device_types.h"
#include "devices/ports/serial_line.h"
#include "devices/ports/usb_id_database.h"

namespace devices {

class TZOViDeviceClass;
class TZOViDeviceSerial;
class TZOViDeviceTCP;
class TZOViDeviceLPT;
class TZOViDeviceHook;
class TZOViDeviceRaw;
class TZOViDeviceWinUSB;
class TZOViDeviceBlueTooth;
class TZOViUSBWinDeviceAPI;
class FdChannel;

// Print position of ImprimePos: X the current line, Y the current column.
struct TZOViPoint {
  int X = 0;
  int Y = 0;
};

class TZOViDevice {
 public:
  TZOViDevice();
  ~TZOViDevice();
  TZOViDevice(const TZOViDevice&) = delete;
  TZOViDevice& operator=(const TZOViDevice&) = delete;

  // Serial settings (kept by the serial port whatever the kind of port).
  int Baud() const;
  void SetBaud(int value);
  int Data() const;
  void SetData(int value);
  TZOViSerialParity Parity() const;
  void SetParity(TZOViSerialParity value);
  TZOViSerialStop Stop() const;
  void SetStop(TZOViSerialStop value);
  TZOViHandShake HandShake() const;
  void SetHandShake(TZOViHandShake value);
  bool SoftFlow() const;
  void SetSoftFlow(bool value);
  bool HardFlow() const;
  void SetHardFlow(bool value);
  const SerialStatusEvent& OnStatus() const;
  void SetOnStatus(SerialStatusEvent event);
  // The serial parameter string: only the values that differ from the defaults.
  std::string ParamsString() const;
  void SetParamsString(const std::string& value);
  // The parameter string with every item, or (onlyException) only the non-default ones.
  std::string DeviceToString(bool onlyException) const;

  // Bytes per second of the current port; 0 = no limit.
  int MaxBandwidth() const;
  void SetMaxBandwidth(int value);
  // Bytes per write, 0 = all at once; milliseconds to pause after each write.
  int SendBytesCount() const { return sendBytesCount_; }
  void SetSendBytesCount(int value) { sendBytesCount_ = value; }
  int SendBytesInterval() const { return sendBytesInterval_; }
  void SetSendBytesInterval(int value) { sendBytesInterval_ = value; }
  // Spooler job name; reads as "TZOViDevice" when empty.
  std::string NomeDocumento() const;
  void SetNomeDocumento(const std::string& value);
  // Let the window process its events while a send waits.
  bool ProcessMessages() const { return processMessages_; }
  void SetProcessMessages(bool value) { processMessages_ = value; }
  // Trace file; empty = no trace. The USB layer writes its own lines into it too.
  const std::string& ArqLOG() const { return arqLog_; }
  void SetArqLOG(const std::string& value);

  const TZOViDeviceHookAtivar& HookAtivar() const;
  void SetHookAtivar(TZOViDeviceHookAtivar event);
  const TZOViDeviceHookDesativar& HookDesativar() const;
  void SetHookDesativar(TZOViDeviceHookDesativar event);
  const TZOViDeviceHookEnviaString& HookEnviaString() const;
  void SetHookEnviaString(TZOViDeviceHookEnviaString event);
  const TZOViDeviceHookLeString& HookLeString() const;
  void SetHookLeString(TZOViDeviceHookLeString event);

  // The line under the serial port (its control lines for the drawers) and the socket under
  // the TCP port.
  SerialLine& Serial();
  const FdChannel& Socket() const;
  // The parallel and file port (its threaded and stream modes).
  TZOViDeviceLPT& DeviceLPT() { return *fsDeviceLPT_; }
  // The USB layer under the USB port, and the Bluetooth port.
  TZOViUSBWinDeviceAPI& WinUSB();
  TZOViDeviceBlueTooth& DeviceBlueTooth() { return *fsDeviceBlueTooth_; }

  TZOViPoint PosImp() const { return posImp_; }
  bool Ativo() const { return ativo_; }
  void SetAtivo(bool value);
  const std::string& Porta() const { return porta_; }
  // Raises "Não é possível mudar a Porta com o Dispositivo Ativo" while active.
  void SetPorta(const std::string& value);
  TZOViDeviceType DeviceType() const { return deviceType_; }
  // Raises "Tipo de dispositivo informado não condiz com o valor da Porta" when the port
  // string cannot be of that kind.
  void SetDeviceType(TZOViDeviceType value);
  // Seconds (at least 1) and milliseconds of the default time-out.
  int TimeOut() const;
  void SetTimeOut(int seconds);
  int TimeOutMilissegundos() const { return timeOutMilissegundos_; }
  void SetTimeOutMilissegundos(int value);

  void SetDefaultValues();
  // Copies the settings and events of `source`, not its port string.
  void Assign(const TZOViDevice& source);
  TZOViDeviceType DeduzirTipoPorta(const std::string& porta);

  // Raises "Porta não definida" for an empty or unrecognised port string.
  void Ativar();
  void Desativar();

  void EnviaString(const std::string& aString);
  void EnviaByte(std::uint8_t aByte);
  // A time-out below 1 means TimeOutMilissegundos.
  std::string LeString(int aTimeOutMilissegundos = 0, int numBytes = 0, const std::string& terminador = "");
  std::uint8_t LeByte(int aTimeOutMilissegundos = 0);
  void Limpar();
  int BytesParaLer();
  bool EmLinha(int aTimeOutSegundos = 1);
  void ImprimePos(int linha, int coluna, const std::string& aString);
  void Eject();

  void AcharPortas(std::vector<std::string>& aStringList);
  void AcharPortasSeriais(std::vector<std::string>& aStringList, int ultimaPorta = 64);
  void AcharPortasRAW(std::vector<std::string>& aStringList);
  void AcharPortasUSB(std::vector<std::string>& aStringList);
  void AcharPortasBlueTooth(std::vector<std::string>& aStringList, bool todasPortas = false);
  bool PedirPermissoes();
  bool PedirPermissoesBlueTooth();
  // Sets `protocoloZOVi` to 0; for a serial or USB port, the kind and protocol of the USB
  // device behind Porta (a USB port may become the device's virtual serial port).
  void DetectarTipoEProtocoloDispositivoUSB(TZOViUSBHardwareType& tipoHardware, int& protocoloZOVi);

  bool IsSerialPort() const { return deviceType_ == dtSerial; }
  bool IsParallelPort() const { return deviceType_ == dtParallel; }
  bool IsTCPPort() const { return deviceType_ == dtTCP; }
  bool IsRawPort() const { return deviceType_ == dtRawPrinter; }
  bool IsTXTFilePort() const { return deviceType_ == dtFile; }
  bool IsDLLPort() const { return deviceType_ == dtHook; }
  bool IsUSBPort() const { return deviceType_ == dtUSB; }
  bool TemArqLog() const { return !arqLog_.empty(); }

  void GravaLog(std::string_view aString, bool traduz = false) const;

 private:
  // Runs `action`; an exception it raises is written to the trace before it goes on.
  template <class Action>
  auto Traced(Action&& action) -> decltype(action());
  void ApplyDeviceType(TZOViDeviceType value);

  std::unique_ptr<TZOViDeviceClass> fsDeviceNenhum_;
  std::unique_ptr<TZOViDeviceSerial> fsDeviceSerial_;
  std::unique_ptr<TZOViDeviceTCP> fsDeviceTCP_;
  std::unique_ptr<TZOViDeviceLPT> fsDeviceLPT_;
  std::unique_ptr<TZOViDeviceHook> fsDeviceHook_;
  std::unique_ptr<TZOViDeviceRaw> fsDeviceRaw_;
  std::unique_ptr<TZOViDeviceWinUSB> fsDeviceWinUSB_;
  std::unique_ptr<TZOViDeviceBlueTooth> fsDeviceBlueTooth_;
  TZOViDeviceClass* fsDeviceAtivo_ = nullptr;
  TZOViPoint posImp_;
  std::string porta_;
  std::string nomeDocumento_;
  TZOViDeviceType deviceType_ = dtNenhum;
  int timeOutMilissegundos_ = 3000;
  bool ativo_ = false;
  int sendBytesCount_ = 0;
  int sendBytesInterval_ = 0;
  bool processMessages_ = true;
  std::string arqLog_;
};

}  // namespace devices
