/*
 * Decides what kind of port a text names and takes TCP ports apart. DeduzirTipoPorta is a list of
 * tests where the first match wins, so their order is part of the grammar. For TCP, SplitTcpPorta
 * only cuts the text, and TcpPortNumber checks the number afterwards.
 */
#include "devices/ports/port_string.h"

#include <algorithm>
#include <charconv>

#include "devices/ports/device_error.h"
#include "util/strings.h"

namespace devices {

namespace {

bool IsInstalledPrinter(std::string_view porta, const PrinterNames& impressoras) {
  // Without a function to ask, no text counts as an installed printer.
  if (!impressoras) return false;
  const auto names = impressoras();
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) { return util::SameText(name, porta); });
}

}  // namespace

TZOViDeviceType DeduzirTipoPorta(std::string_view porta, const PrinterNames& impressoras) {
  const std::string upper = util::UpperCase(porta);
  if (porta == "*") return dtRawPrinter;
  if (upper.starts_with("NULL")) return dtNenhum;
  if (upper.starts_with("TCP:")) return dtTCP;
  if (upper.starts_with("RAW:")) return dtRawPrinter;
  if (upper.starts_with("BTH:")) return dtBlueTooth;
  // Stands before the LPT and COM tests, so "COM1.TXT" is a file and not a serial port.
  if (upper.ends_with(".TXT")) return dtFile;
  if (upper.starts_with("FILE:")) return dtFile;
  if (upper.starts_with("LPT")) return dtParallel;
  if (upper.starts_with("COM")) return dtSerial;
  if (porta.starts_with("\\\\.\\")) return dtSerial;
  // Linux paths are tested in the text as written, because their case matters.
  if (porta.starts_with("/dev/tty")) return dtSerial;
  if (porta.starts_with("/dev/lp") || porta.starts_with("/dev/usb/lp")) return dtParallel;
  if (upper.starts_with("DLL")) return dtHook;
  if (upper.starts_with("USB")) return dtUSB;
  if (util::LowerCase(porta.substr(0, 7)) == "\\\\?\\usb") return dtUSB;
  // Must come before the file rule: a shared printer such as "\\server\queue" holds backslashes
  // and would be taken for a file.
  if (IsInstalledPrinter(porta, impressoras)) return dtRawPrinter;
  if (porta.find_first_of("\\/") != std::string_view::npos) return dtFile;
  return dtNenhum;
}

std::string NormalizarPorta(std::string_view porta) {
  std::string trimmed = util::Trim(porta);
  const std::string upper = util::UpperCase(trimmed);
  // Other texts keep their case, since upper-casing a Linux path would name another file.
  return upper.starts_with("LPT") || upper.starts_with("COM") ? upper : trimmed;
}

TcpAddress SplitTcpPorta(std::string_view porta) {
  const std::string rest = util::Copy(porta, 5, 255);
  TcpAddress address;
  const auto colon = rest.find(':');
  // Without a colon, npos makes substr take the whole rest as the host.
  address.host = rest.substr(0, colon);
  if (colon != std::string::npos) address.port = rest.substr(colon + 1, 5);
  // Covers a missing port and also an empty one, as in "TCP:printer:".
  if (address.port.empty()) address.port = "9100";
  return address;
}

int TcpPortNumber(const TcpAddress& address) {
  int number = 0;
  const char* end = address.port.data() + address.port.size();
  const auto [last, error] = std::from_chars(address.port.data(), end, number);
  // The end test refuses "91a0", which from_chars would read as 91, and the error code covers text
  // with no leading number.
  if (error != std::errc() || last != end || number < 1 || number > 65535)
    throw DeviceError("Porta TCP inválida: " + address.port + " (use de 1 a 65535)");
  return number;
}

}  // namespace devices
