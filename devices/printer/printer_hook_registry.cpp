/*
 * Keeps the hook classes in one function-local static list, built with the two built-in brands at
 * first use, so a class registered during another file's static initialisation still lands behind
 * them.
 */
#include "devices/printer/printer_hook_registry.h"

#include <algorithm>

#include "devices/printer/printer_hook_elgin.h"
#include "devices/printer/printer_hook_epson.h"

namespace devices {

namespace {

std::vector<TZOViPosPrinterHookClass>& Classes() {
  static std::vector<TZOViPosPrinterHookClass> classes = {ClasseHook<TElginUSBPrinter>(),
                                                          ClasseHook<TEpsonUSBPrinter>()};
  return classes;
}

}  // namespace

const std::vector<TZOViPosPrinterHookClass>& ClassesHook() { return Classes(); }

void RegistrarClasseHook(const TZOViPosPrinterHookClass& classe) {
  std::vector<TZOViPosPrinterHookClass>& classes = Classes();
  // Create identifies a class, since each hook type has its own construction function; Brand is
  // not compared.
  const bool registrada = std::any_of(classes.begin(), classes.end(),
                                      [&](const TZOViPosPrinterHookClass& c) { return c.Create == classe.Create; });
  if (!registrada) classes.push_back(classe);
}

}  // namespace devices
