/*
 * Hands a connected printer's writes and reads to the test's handlers; without one, a write
 * vanishes and a read returns empty text.
 */
#include "devices/printer/tests/scripted_hook.h"

#include "devices/printer/pos_printer.h"
#include "devices/printer/printer_hook_registry.h"

namespace devices::testing {

void ScriptedHook::WriteData(const std::string& aData) {
  EnsureConnected();
  if (onWrite) onWrite(aData);
}

std::string ScriptedHook::ReadData(int, int) {
  EnsureConnected();
  return onRead ? onRead() : std::string();
}

ScriptedHook& AttachScriptedHook(TZOViPosPrinter& printer) {
  RegistrarClasseHook<ScriptedHook>();
  printer.ConfigurarHook();
  // A hook of another brand makes this cast throw std::bad_cast.
  return dynamic_cast<ScriptedHook&>(*printer.Hook());
}

}  // namespace devices::testing
