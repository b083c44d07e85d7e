/*
 * Drives Elgin printers through four functions of the maker's library. Init creates the printer
 * object, Open opens a port on it, writes and reads both pass through PrtDirectIO, and Close ends
 * the connection. The base class keeps the initialised and connected states, so each override
 * pairs the base step with its own library call and undoes the base step when an opening call
 * fails.
 */
#include "devices/printer_hook_elgin.h"

#include <algorithm>
#include <vector>

namespace devices {

namespace {

// The model name the library knows Elgin's receipt printers by.
constexpr const char* kModelo = "i7";

}  // namespace

TElginUSBPrinter::TElginUSBPrinter(std::string pasta) : TZOViPosPrinterHook(std::move(pasta)) {
  SetPrinterName("ELGIN");
  SetLibName(kLibName);
}

// Has to run in this destructor: once it ends, virtual calls no longer reach this class's
// overrides.
TElginUSBPrinter::~TElginUSBPrinter() { ShutdownAoDestruir(); }

void TElginUSBPrinter::LoadFunctions() {
  if (Initialized()) return;
  CarregarFuncaoDLL("PrtPrinterCreatorW", xPrtPrinterCreatorW_);
  CarregarFuncaoDLL("PrtPortOpenW", xPrtPortOpenW_);
  CarregarFuncaoDLL("PrtPortClose", xPrtPortClose_);
  CarregarFuncaoDLL("PrtDirectIO", xPrtDirectIO_);
}

void TElginUSBPrinter::UnloadLibrary() {
  TZOViPosPrinterHook::UnloadLibrary();
  // The addresses belong to the library just unloaded and must not be called again.
  xPrtPrinterCreatorW_ = nullptr;
  xPrtPortOpenW_ = nullptr;
  xPrtPortClose_ = nullptr;
  xPrtDirectIO_ = nullptr;
}

void TElginUSBPrinter::Init() {
  if (Initialized()) return;
  TZOViPosPrinterHook::Init();
  const int result = xPrtPrinterCreatorW_(&printer_, kModelo);
  if (result != 0) {
    printer_ = nullptr;
    // Init returns at once when this flag is set, so it is cleared to let the next activation try
    // again.
    SetInitialized(false);
    throw EZOViPosPrinterHook("Erro ao criar instância do Objeto da impressora ELGIN: " + std::to_string(result));
  }
}

void TElginUSBPrinter::Shutdown() {
  TZOViPosPrinterHook::Shutdown();
  printer_ = nullptr;
}

void TElginUSBPrinter::Open(const std::string& aPort) {
  if (Connected()) return;
  TZOViPosPrinterHook::Open(aPort);
  if (xPrtPortOpenW_(printer_, Port().c_str()) != 0) {
    // Copied before closing, so the message does not depend on what the base Close does to the
    // port name.
    const std::string porta = Port();
    TZOViPosPrinterHook::Close();
    throw std::runtime_error("Erro ao Abrir porta " + porta + " da impressora " + PrinterName());
  }
}

void TElginUSBPrinter::Close() {
  if (!Connected()) return;
  if (xPrtPortClose_(printer_) != 0)
    throw std::runtime_error("Erro ao Fechar a porta " + Port() + " da impressora " + PrinterName());
  TZOViPosPrinterHook::Close();
}

void TElginUSBPrinter::WriteData(const std::string& aData) {
  EnsureConnected();
  xPrtDirectIO_(printer_, reinterpret_cast<const unsigned char*>(aData.data()), static_cast<unsigned int>(aData.size()),
                nullptr, 0, nullptr);
}

std::string TElginUSBPrinter::ReadData(int, int) {
  EnsureConnected();
  std::vector<unsigned char> buffer(kTamanhoLeitura);
  unsigned int lidos = 0;
  xPrtDirectIO_(printer_, nullptr, 0, buffer.data(), kTamanhoLeitura, &lidos);
  // A count beyond the buffer is not believed.
  return std::string(reinterpret_cast<const char*>(buffer.data()), std::min(lidos, kTamanhoLeitura));
}

bool TElginUSBPrinter::CanInitilize(const std::string& pasta) { return BibliotecaPresente(pasta, kLibName); }

}  // namespace devices
