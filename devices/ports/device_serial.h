#pragma once
// The serial port: keeps the serial settings of the whole device component and drives a
// SerialLine.
#include <string>
#include <vector>

#include "devices/ports/device_class.h"
#include "devices/ports/device_types.h"
#include "devices/ports/serial_line.h"

namespace devices {

class TZOViDeviceSerial : public TZOViDeviceClass {
 public:
  // Send attempts in a row that take no byte before a send fails.
  static constexpr int kMaxFailCount = 10;

  explicit TZOViDeviceSerial(TZOViDevice* owner);
  ~TZOViDeviceSerial() override;

  std::string ClassName() const override { return "TZOViDeviceSerial"; }
  int MaxSendBandwidth() const override { return line_.MaxBandwidth(); }
  int TimeOutMilissegundos() const override { return line_.WriteTimeOut(); }
  void SetMaxSendBandwidth(int value) override { line_.SetMaxBandwidth(value); }
  void SetTimeOutMilissegundos(int value) override { line_.SetWriteTimeOut(value); }
  void Conectar(const std::string& aPorta, int aTimeOutMilissegundos) override;
  void Desconectar(bool ignorarErros = true) override;
  bool EmLinha(int aTimeOutMilissegundos) override;
  int BytesParaLer() override;
  void EnviaString(const std::string& aString) override;
  void EnviaByte(std::uint8_t aByte) override;
  std::string LeString(int aTimeOutMilissegundos, int numBytes, const std::string& terminador) override;
  std::uint8_t LeByte(int aTimeOutMilissegundos) override;
  void Limpar() override;

  int Baud() const { return baud_; }
  void SetBaud(int value);
  int Data() const { return data_; }
  void SetData(int value);
  TZOViSerialParity Parity() const;
  void SetParity(TZOViSerialParity value);
  TZOViSerialStop Stop() const;
  void SetStop(TZOViSerialStop value);
  TZOViHandShake HandShake() const { return handShake_; }
  void SetHandShake(TZOViHandShake value);
  bool HardFlow() const { return hardFlow_; }
  void SetHardFlow(bool value);
  bool SoftFlow() const { return softFlow_; }
  void SetSoftFlow(bool value);

  // Resets the settings, then applies the keys of `text` (the device's ParamsString).
  void SetParamsString(const std::string& text);
  // The parameter string: every item, or only those that differ from the defaults.
  std::string ParametrosSerial(bool apenasExcecoes);
  void ValoresPadroes();
  // Applies the settings to the open line (nothing while closed); raises RTS or DTR for the
  // handshakes that use them.
  void ConfigurarSerial();
  // Appends "COM1".."COM<ultimaPorta>" whose device opens and is free, then the USB serial
  // adapters (/dev/ttyUSB*, /dev/ttyACM*).
  void AcharPortasSeriais(std::vector<std::string>& lista, int ultimaPorta);

  SerialLine& Serial() { return line_; }

 private:
  SerialSettings Settings() const;

  SerialLine line_;
  bool hardFlow_ = false;
  bool softFlow_ = false;
  TZOViHandShake handShake_ = hsNenhum;
  char parity_ = 'N';
  int data_ = 8;
  int baud_ = 9600;
  int stop_ = 0;
};

}  // namespace devices
