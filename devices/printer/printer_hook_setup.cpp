// The printer's side of the hooks: choosing the hook a "DLL" port names, and binding the
// hook port's four events to it.
#include <algorithm>

#include "devices/printer/pos_printer.h"
#include "devices/printer/printer_hook.h"
#include "devices/printer/printer_hook_registry.h"
#include "util/files.h"
#include "util/strings.h"

namespace devices {

// Leaves the device with the hook its port asks for: a port that is no DLL port drops any hook,
// and a hook of the wanted brand stays as it is.
void TZOViPosPrinter::ConfigurarHook() {
  if (!device_.IsDLLPort()) {
    LiberarHook();
    return;
  }
  // Upper case and trimming make the brand comparable with Brand(): "dll: Epson" ends as "EPSON".
  // With no colon, or nothing after it, the brand stays empty and the first class whose library is
  // in the folder supplies it.
  const std::string porta = util::UpperCase(Porta());
  const std::size_t doisPontos = porta.find(':');
  std::string marca = doisPontos == std::string::npos ? std::string() : util::Trim(porta.substr(doisPontos + 1));
  const std::string pasta = hookFolder_.empty() ? util::ExecutableFolder() : hookFolder_;
  const std::vector<TZOViPosPrinterHookClass>& classes = ClassesHook();
  if (marca.empty()) {
    const auto presente = std::find_if(classes.begin(), classes.end(),
                                       [&](const TZOViPosPrinterHookClass& c) { return c.CanInitilize(pasta); });
    if (presente == classes.end()) throw EPosPrinterException("Nenhuma biblioteca de modo USB encontrada");
    marca = presente->Brand();
  }
  if (hook_) {
    if (hookBrand_ == marca) return;
    LiberarHook();
  }
  const auto classe = std::find_if(classes.begin(), classes.end(),
                                   [&](const TZOViPosPrinterHookClass& c) { return c.Brand() == marca; });
  if (classe == classes.end()) throw EPosPrinterException("Marca " + marca + ", não tem suporte em modo USB");
  hook_ = classe->Create(pasta);
  hookBrand_ = marca;
  SetModelo(hook_->PosPrinterModel());
  try {
    hook_->Init();
  } catch (...) {
    // A hook that could not start is not kept: the next activation tries again.
    LiberarHook();
    throw;
  }
  // The events test hook_ when they run instead of holding a pointer to the hook; without one they
  // do nothing, and a read gives an empty answer.
  device_.SetHookAtivar([this](const std::string& aPort, const std::string&) {
    if (hook_) hook_->Open(aPort);
  });
  device_.SetHookDesativar([this](const std::string&) {
    if (hook_) hook_->Close();
  });
  device_.SetHookEnviaString([this](const std::string& cmd) {
    if (hook_) hook_->WriteData(cmd);
  });
  device_.SetHookLeString([this](int numBytes, int aTimeOut, std::string& retorno) {
    retorno = hook_ ? hook_->ReadData(numBytes, aTimeOut) : std::string();
  });
}

// Unbinds the events before destroying the hook, so the device keeps no callback that leads to it.
// With hook_ empty, the next ConfigurarHook builds a new hook even for the same brand.
void TZOViPosPrinter::LiberarHook() {
  device_.SetHookAtivar({});
  device_.SetHookDesativar({});
  device_.SetHookEnviaString({});
  device_.SetHookLeString({});
  hook_.reset();
  hookBrand_.clear();
}

}  // namespace devices
