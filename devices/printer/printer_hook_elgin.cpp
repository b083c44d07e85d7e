/*
 * Drives the printer through an object the library creates, whose handle goes into the port and
 * data calls. That handle also decides Initialized(), so the moments at which it is set and
 * cleared steer the base class: Init fills it after the base has loaded the entry points, and
 * Shutdown clears it after the base has closed and unloaded.
 */
#include "devices/printer/printer_hook_elgin.h"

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

// Must run here, while virtual calls still reach this class's Close and UnloadLibrary.
TElginUSBPrinter::~TElginUSBPrinter() { ShutdownAoDestruir(); }

void TElginUSBPrinter::LoadFunctions() {
  if (Initialized()) return;
  CarregarFuncaoDLL("PrtPrinterCreatorW", dll_.xPrtPrinterCreatorW);
  CarregarFuncaoDLL("PrtPortOpenW", dll_.xPrtPortOpenW);
  CarregarFuncaoDLL("PrtPortClose", dll_.xPrtPortClose);
  CarregarFuncaoDLL("PrtDirectIO", dll_.xPrtDirectIO);
}

void TElginUSBPrinter::UnloadLibrary() {
  TZOViPosPrinterHook::UnloadLibrary();
  // The addresses are dead once the library is unloaded.
  dll_ = {};
}

void TElginUSBPrinter::Init() {
  if (Initialized()) return;
  TZOViPosPrinterHook::Init();
  const int result = dll_.xPrtPrinterCreatorW(&printer_, kModelo);
  if (result != 0) {
    printer_ = nullptr;
    // The base Init has already set its flag, so it is taken back; the library stays loaded for
    // another attempt.
    SetInitialized(false);
    throw EZOViPosPrinterHook("Erro ao criar instância do Objeto da impressora ELGIN: " + std::to_string(result));
  }
}

void TElginUSBPrinter::Shutdown() {
  // The handle must outlive this call: with it null, Initialized() is false and the base would
  // skip both closing and unloading.
  TZOViPosPrinterHook::Shutdown();
  printer_ = nullptr;
}

void TElginUSBPrinter::Open(const std::string& aPort) {
  // Runs only after the base has checked initialisation, so the entry point and handle are set.
  AbrirPorta(aPort, [this](const std::string& porta) { return dll_.xPrtPortOpenW(printer_, porta.c_str()) == 0; });
}

void TElginUSBPrinter::Close() {
  FecharPorta([this] { return dll_.xPrtPortClose(printer_) == 0; });
}

void TElginUSBPrinter::WriteData(const std::string& aData) {
  EnsureConnected();
  // The length is passed explicitly, so zero bytes within the data are sent too.
  dll_.xPrtDirectIO(printer_, reinterpret_cast<const unsigned char*>(aData.data()),
                    static_cast<unsigned int>(aData.size()), nullptr, 0, nullptr);
}

std::string TElginUSBPrinter::ReadData(int, int) {
  EnsureConnected();
  std::vector<unsigned char> buffer(kTamanhoLeitura);
  // Stays 0 if the library reports no count, which gives an empty string.
  unsigned int lidos = 0;
  dll_.xPrtDirectIO(printer_, nullptr, 0, buffer.data(), kTamanhoLeitura, &lidos);
  // A count beyond the buffer is not believed.
  return std::string(reinterpret_cast<const char*>(buffer.data()), std::min(lidos, kTamanhoLeitura));
}

bool TElginUSBPrinter::CanInitilize(const std::string& pasta) { return BibliotecaPresente(pasta, kLibName); }

}  // namespace devices
