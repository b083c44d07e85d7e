#pragma once
// A maker's library played by the test itself: a printer-hook class of the brand "ROTEIRO"
// (never found by itself: a port must name it) whose writes and reads go to the handlers the
// test sets on the hook the printer attached.
#include <functional>
#include <string>

#include "devices/printer/printer_hook.h"

namespace devices {
class TZOViPosPrinter;
}

namespace devices::testing {

class ScriptedHook : public TZOViPosPrinterHook {
 public:
  // The port string that selects this hook.
  static constexpr const char* kPorta = "DLL:ROTEIRO";

  explicit ScriptedHook(std::string pasta) : TZOViPosPrinterHook(std::move(pasta)) {}

  void WriteData(const std::string& aData) override;
  std::string ReadData(int numBytes, int aTimeOut) override;

  static bool CanInitilize(const std::string&) { return false; }
  static std::string Brand() { return "ROTEIRO"; }

  std::function<void(const std::string&)> onWrite;
  std::function<std::string()> onRead;
};

// Registers the class (once), attaches its hook to `printer`, whose port must be kPorta,
// and returns it.
ScriptedHook& AttachScriptedHook(TZOViPosPrinter& printer);

}  // namespace devices::testing
