#pragma once
// A printer on a file port for the tests of the printer's commands (Epson unless another
// model is named): each action runs on a fresh activation, and what reached the file is what
// the printer would have received.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "devices/printer/pos_printer.h"
#include "testsupport/temp_dir.h"

namespace devices::testing {

// Bytes from their decimal values, as the printer manuals write them.
std::string Bytes(std::initializer_list<int> values);

// The initialisation with the default settings: default line spacing (ESC 2), code page 850
// (ESC t 2).
extern const std::string kEpsonInicializa;

class EpsonFilePrinter {
 public:
  explicit EpsonFilePrinter(TZOViPosPrinterModelo modelo = ppEscPosEpson);
  // Activates the printer, runs `action`, deactivates it and returns the file's bytes.
  std::string Sent(const std::function<void(TZOViPosPrinter&)>& action);
  const std::string& File() const { return file_; }

  TZOViPosPrinter printer;

 private:
  testsupport::TempDir folder_;
  std::string file_;
};

// What printing `text` (tags decoded, no line feed added) sends to a fresh printer of
// `modelo` on a file port that feeds one line before a cut; `setup` runs before printing.
std::string PrintedBy(TZOViPosPrinterModelo modelo, const std::string& text,
                      const std::function<void(TZOViPosPrinter&)>& setup = {});

// A tagged text and the bytes it sends after the initialisation.
struct TagCase {
  const char* name;
  std::string text;
  std::string bytes;
};
// Prints each case with PrintedBy and expects the initialisation `inicializa` and its bytes
// (nothing at all for a case of no bytes).
void ExpectTags(TZOViPosPrinterModelo modelo, const std::string& inicializa, const std::vector<TagCase>& cases);

}  // namespace devices::testing
