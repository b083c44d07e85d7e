#pragma once
// An Epson printer on a file port for the tests of the printer's commands: each action runs
// on a fresh activation, and what reached the file is what the printer would have received.
#include <functional>
#include <initializer_list>
#include <string>

#include "devices/pos_printer.h"
#include "testsupport/temp_dir.h"

namespace devices::testing {

// Bytes from their decimal values, as the printer manuals write them.
std::string Bytes(std::initializer_list<int> values);

// The initialisation with the default settings: default line spacing (ESC 2), code page 850
// (ESC t 2).
extern const std::string kEpsonInicializa;

class EpsonFilePrinter {
 public:
  EpsonFilePrinter();
  // Activates the printer, runs `action`, deactivates it and returns the file's bytes.
  std::string Sent(const std::function<void(TZOViPosPrinter&)>& action);
  const std::string& File() const { return file_; }

  TZOViPosPrinter printer;

 private:
  testsupport::TempDir folder_;
  std::string file_;
};

}  // namespace devices::testing
