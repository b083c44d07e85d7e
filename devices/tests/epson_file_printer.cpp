/*
 * Captures what a printer command emits by giving the printer a file in a temporary folder as its
 * port and reading that file back once the printer is deactivated.
 */
#include "devices/tests/epson_file_printer.h"

#include "util/files.h"

namespace devices::testing {

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (const int value : values) bytes += static_cast<char>(value);
  return bytes;
}

const std::string kEpsonInicializa = Bytes({27, 50, 27, 116, 2});

EpsonFilePrinter::EpsonFilePrinter() : file_(folder_.File("impressora.prn")) {
  printer.SetModelo(ppEscPosEpson);
  printer.SetPorta(file_);
}

std::string EpsonFilePrinter::Sent(const std::function<void(TZOViPosPrinter&)>& action) {
  printer.Ativar();
  try {
    action(printer);
  } catch (...) {
    // A throwing action must not leave the printer active for the next Sent.
    printer.Desativar();
    throw;
  }
  printer.Desativar();
  return util::ReadFileBytes(file_);
}

}  // namespace devices::testing
