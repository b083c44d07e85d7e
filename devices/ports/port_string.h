#pragma once
// The port-string grammar: which kind of port a text names, and the parts of a TCP port.
// Besides the Windows names (COM1, LPT1, TCP:host:port, RAW:queue, ...) a Linux path is
// accepted: "/dev/tty..." is serial, "/dev/lp..." and "/dev/usb/lp..." parallel, and any other
// text holding "/" or "\" a file.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/ports/device_types.h"

namespace devices {

// The names of the spooler's printers; asked only when no rule before the printer rule
// matched, since asking the spooler costs a round trip.
using PrinterNames = std::function<std::vector<std::string>()>;

TZOViDeviceType DeduzirTipoPorta(std::string_view porta, const PrinterNames& impressoras);

// The port string as stored: trimmed, upper-cased when it names a COM or LPT port.
std::string NormalizarPorta(std::string_view porta);

struct TcpAddress {
  std::string host;
  std::string port;  // as written (at most five characters), "9100" when absent
};
// Splits "TCP:host[:port]".
TcpAddress SplitTcpPorta(std::string_view porta);
// The port number of `address`; a text that is not a number from 1 to 65535 raises.
int TcpPortNumber(const TcpAddress& address);

}  // namespace devices
