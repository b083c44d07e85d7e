/*
 * Keeps the life cycle shared by the printer hooks: load the library, open the port, exchange
 * data, close, unload. Init must come before Open, and Open before any write or read; the Ensure
 * methods raise when that order is broken. Makers' hooks override the virtual steps and pass their
 * library calls as callbacks to AbrirPorta and FecharPorta, which keep the connected state in line
 * with the outcome.
 */
#include "devices/printer/printer_hook.h"

#include <dlfcn.h>

#include <exception>

#include "util/files.h"
#include "util/strings.h"

namespace devices {

TZOViPosPrinterHook::TZOViPosPrinterHook(std::string pasta) : pasta_(std::move(pasta)) {}

TZOViPosPrinterHook::~TZOViPosPrinterHook() {
  // Reached with a library still loaded when Init failed midway or closing the port raised;
  // virtual calls no longer reach the maker's class here, so the handle is released directly.
  if (library_ != nullptr) dlclose(library_);
}

void TZOViPosPrinterHook::Init() {
  if (Initialized()) return;
  // If this raises, the hook stays uninitialised but keeps any loaded library, which Simbolo
  // reuses on the next Init.
  LoadFunctions();
  initialized_ = true;
  connected_ = false;
  port_.clear();
}

void TZOViPosPrinterHook::Shutdown() {
  if (!Initialized()) return;
  // The port closes while the entry points are still loaded, and the flag falls last because
  // UnloadLibrary does nothing once the hook is uninitialised. A raise from Close leaves
  // everything loaded.
  Close();
  UnloadLibrary();
  initialized_ = false;
}

void TZOViPosPrinterHook::ShutdownAoDestruir() noexcept {
  try {
    Shutdown();
  } catch (const std::exception&) {
    // A port that fails to close is closed as far as the printer is concerned.
  }
}

void TZOViPosPrinterHook::Open(const std::string& aPort) {
  if (Connected()) return;
  EnsureInitialized();
  const std::string prefixo = util::UpperCase(util::Copy(aPort, 1, 3));
  // "usb001" and "DLL:ELGIN" both become "USB"; "/dev/usb/lp0" stays as it is.
  port_ = prefixo == "USB" || prefixo == "DLL" ? "USB" : aPort;
  connected_ = true;
}

void TZOViPosPrinterHook::AbrirPorta(const std::string& aPort,
                                     const std::function<bool(const std::string& porta)>& abrir) {
  if (Connected()) return;
  // The qualified name avoids virtual dispatch, which would call the maker's Open and recurse into
  // this method.
  TZOViPosPrinterHook::Open(aPort);
  if (!abrir(port_)) {
    // Copied because Close clears port_ before the message is built.
    const std::string porta = port_;
    TZOViPosPrinterHook::Close();
    throw std::runtime_error("Erro ao Abrir porta " + porta + " da impressora " + PrinterName());
  }
}

void TZOViPosPrinterHook::FecharPorta(const std::function<bool()>& fechar) {
  if (!Connected()) return;
  if (!fechar()) throw std::runtime_error("Erro ao Fechar a porta " + port_ + " da impressora " + PrinterName());
  TZOViPosPrinterHook::Close();
}

void TZOViPosPrinterHook::ErroEnvio() const {
  throw std::runtime_error("Erro ao Enviar Dados para porta " + port_ + " da impressora " + PrinterName());
}

void TZOViPosPrinterHook::Close() {
  if (!Connected()) return;
  port_.clear();
  connected_ = false;
}

void TZOViPosPrinterHook::WriteData(const std::string&) { EnsureConnected(); }

std::string TZOViPosPrinterHook::ReadData(int, int) {
  EnsureConnected();
  return {};
}

bool TZOViPosPrinterHook::CanInitilize(const std::string&) { return true; }

void TZOViPosPrinterHook::EnsureInitialized() const {
  if (!Initialized()) throw EZOViPosPrinterHook(ClassName() + " não foi inicializada");
}

void TZOViPosPrinterHook::EnsureConnected() const {
  if (!Connected()) throw EZOViPosPrinterHook("Não conectado a impressora " + PrinterName());
}

void TZOViPosPrinterHook::LoadFunctions() {}

void TZOViPosPrinterHook::UnloadLibrary() {
  if (!Initialized() || library_ == nullptr) return;
  dlclose(library_);
  library_ = nullptr;
}

void* TZOViPosPrinterHook::Simbolo(const char* name) {
  // Loaded on the first symbol asked for and kept for the rest; RTLD_NOW makes unresolved
  // dependencies fail here, not in a later call.
  if (library_ == nullptr) library_ = dlopen(util::JoinPath(pasta_, libName_).c_str(), RTLD_NOW | RTLD_LOCAL);
  void* symbol = library_ == nullptr ? nullptr : dlsym(library_, name);
  if (symbol == nullptr)
    throw EZOViPosPrinterHook(std::string("Erro ao carregar a função: ") + name + " na Biblioteca: " + libName_);
  return symbol;
}

bool BibliotecaPresente(const std::string& pasta, const std::string& libName) {
  return util::FileExists(util::JoinPath(pasta, libName));
}

}  // namespace devices
