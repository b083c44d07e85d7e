/*
 * Carries a network printer port over one socket channel. Conectar splits the port string, dials
 * and hands the descriptor to socket_, which from then on does the buffering, the pacing and the
 * waiting for the other methods. The connect time-out is kept because each later send uses it
 * again.
 */
#include "devices/ports/device_tcp.h"

#include "devices/ports/device_error.h"
#include "devices/ports/port_string.h"
#include "devices/ports/tcp_connect.h"

namespace devices {

void TZOViDeviceTCP::Conectar(const std::string& aPorta, int aTimeOutMilissegundos) {
  TZOViDeviceClass::Conectar(aPorta, aTimeOutMilissegundos);
  const TcpAddress address = SplitTcpPorta(aPorta);
  ip_ = address.host;
  porta_ = address.port;
  socket_.Close();
  GravaLog("  IP:" + ip_ + ", Porta:" + porta_ + ")");
  // Checked only after the log line, so a text such as "TCP:printer:abc" shows up in the trace
  // before it raises. The old connection is already closed by then.
  const int port = TcpPortNumber(address);
  connectTimeOut_ = aTimeOutMilissegundos;
  socket_.Attach(ConnectTcp(ip_, port, connectTimeOut_, aPorta), aPorta);
  Limpar();
}

void TZOViDeviceTCP::Desconectar(bool ignorarErros) {
  TZOViDeviceClass::Desconectar(ignorarErros);
  socket_.Close();
}

int TZOViDeviceTCP::BytesParaLer() { return static_cast<int>(socket_.Available()); }

void TZOViDeviceTCP::EnviaString(const std::string& aString) {
  GravaLog("  TZOViDeviceTCP.EnviaString");
  EnviarEmPartes(aString, [&](std::string_view piece) { socket_.WriteAll(piece, connectTimeOut_); });
}

std::string TZOViDeviceTCP::LeString(int aTimeOutMilissegundos, int numBytes, const std::string& terminador) {
  return socket_.Read(aTimeOutMilissegundos, numBytes, terminador);
}

std::uint8_t TZOViDeviceTCP::LeByte(int aTimeOutMilissegundos) {
  // ReadCount returns exactly one byte or raises, so index 0 is there.
  return static_cast<std::uint8_t>(socket_.ReadCount(1, aTimeOutMilissegundos)[0]);
}

void TZOViDeviceTCP::Limpar() { socket_.DiscardInput(); }

}  // namespace devices
