#pragma once
// The process-wide list of printer-hook classes, in registration order: Elgin's, then
// Epson's, then any registered later. A printer whose port names no brand takes the first
// class whose library it finds. Filled at start-up, before any printer exists.
#include <memory>
#include <string>
#include <vector>

#include "devices/printer/printer_hook.h"

namespace devices {

// A hook class: its brand, whether its library is in a folder, and its construction.
struct TZOViPosPrinterHookClass {
  std::string (*Brand)();
  bool (*CanInitilize)(const std::string& pasta);
  std::unique_ptr<TZOViPosPrinterHook> (*Create)(const std::string& pasta);
};

const std::vector<TZOViPosPrinterHookClass>& ClassesHook();
// Appends the class unless it is registered already.
void RegistrarClasseHook(const TZOViPosPrinterHookClass& classe);

template <class Hook>
TZOViPosPrinterHookClass ClasseHook() {
  return {&Hook::Brand, &Hook::CanInitilize, [](const std::string& pasta) -> std::unique_ptr<TZOViPosPrinterHook> {
            return std::make_unique<Hook>(pasta);
          }};
}

template <class Hook>
void RegistrarClasseHook() {
  RegistrarClasseHook(ClasseHook<Hook>());
}

}  // namespace devices
