/*
 * Declares the port class that puts a socket channel behind the common device interface. The
 * bandwidth limit is stored in the channel itself, while the time-out is stored here, since
 * connecting needs it before the channel has a descriptor. Reads take their time-out as an
 * argument and do not look at the stored one.
 */
#pragma once
// The TCP port: a client connection to a network printer ("TCP:host[:port]", 9100 by default).
#include <string>

#include "devices/ports/device_class.h"
#include "devices/ports/fd_channel.h"

namespace devices {

class TZOViDeviceTCP : public TZOViDeviceClass {
 public:
  explicit TZOViDeviceTCP(TZOViDevice* owner) : TZOViDeviceClass(owner) {}

  std::string ClassName() const override { return "TZOViDeviceTCP"; }
  int MaxSendBandwidth() const override { return socket_.MaxBandwidth(); }
  // Also bounds each send.
  int TimeOutMilissegundos() const override { return connectTimeOut_; }
  void SetMaxSendBandwidth(int value) override { socket_.SetMaxBandwidth(value); }
  void SetTimeOutMilissegundos(int value) override { connectTimeOut_ = value; }
  void Conectar(const std::string& aPorta, int aTimeOutMilissegundos) override;
  void Desconectar(bool ignorarErros = true) override;
  int BytesParaLer() override;
  void EnviaString(const std::string& aString) override;
  std::string LeString(int aTimeOutMilissegundos, int numBytes, const std::string& terminador) override;
  std::uint8_t LeByte(int aTimeOutMilissegundos) override;
  void Limpar() override;

  const FdChannel& Socket() const { return socket_; }
  const std::string& IP() const { return ip_; }
  const std::string& PortaTCP() const { return porta_; }

 private:
  FdChannel socket_;
  std::string ip_;
  std::string porta_;
  // In milliseconds. The 3000 holds until Conectar stores its own argument or the setter replaces
  // it.
  int connectTimeOut_ = 3000;
};

}  // namespace devices
