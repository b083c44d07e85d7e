/*
 * Runs printer actions against a file in a temporary folder and hands back the bytes written, so
 * tests can compare whole command sequences. PrintedBy builds a new printer and folder for each
 * text, which keeps settings and output of one case out of the next; ExpectTags repeats this over
 * a table.
 */
#include "devices/printer/tests/epson_file_printer.h"

#include <gtest/gtest.h>

#include "util/files.h"

namespace devices::testing {

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (const int value : values) bytes += static_cast<char>(value);
  return bytes;
}

const std::string kEpsonInicializa = Bytes({27, 50, 27, 116, 2});

EpsonFilePrinter::EpsonFilePrinter(TZOViPosPrinterModelo modelo) : file_(folder_.File("impressora.prn")) {
  printer.SetModelo(modelo);
  printer.SetPorta(file_);
}

std::string EpsonFilePrinter::Sent(const std::function<void(TZOViPosPrinter&)>& action) {
  printer.Ativar();
  try {
    action(printer);
  } catch (...) {
    // A throwing action must not leave the printer active, or the next Sent would not start from a
    // fresh activation.
    printer.Desativar();
    throw;
  }
  printer.Desativar();
  return util::ReadFileBytes(file_);
}

std::string PrintedBy(TZOViPosPrinterModelo modelo, const std::string& text,
                      const std::function<void(TZOViPosPrinter&)>& setup) {
  EpsonFilePrinter file(modelo);
  file.printer.SetLinhasEntreCupons(1);
  if (setup) setup(file.printer);
  return file.Sent([&](TZOViPosPrinter& p) { p.Imprimir(text, false); });
}

void ExpectTags(TZOViPosPrinterModelo modelo, const std::string& inicializa, const std::vector<TagCase>& cases) {
  for (const TagCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Nothing at all goes out when the text gives nothing.
    EXPECT_EQ(PrintedBy(modelo, c.text), c.bytes.empty() ? std::string() : inicializa + c.bytes);
  }
}

}  // namespace devices::testing
