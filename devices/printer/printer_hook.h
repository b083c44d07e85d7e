#pragma once
// Printer hooks: USB receipt printers driven through their maker's library instead of a
// port. The printer's hook port ("DLL" port strings) hands each open, close, write and read
// to a hook object, which calls the library, loaded by name at run time from the folder the
// printer is given. The base class holds the states (initialised: library loaded; connected:
// port open) and the loading; each maker's hook resolves and calls its entry points.
#include <functional>
#include <stdexcept>
#include <string>

#include "devices/printer/pos_printer_types.h"

namespace devices {

class EZOViPosPrinterHook : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TZOViPosPrinterHook {
 public:
  // `pasta`: the folder of the maker's library.
  explicit TZOViPosPrinterHook(std::string pasta);
  virtual ~TZOViPosPrinterHook();
  TZOViPosPrinterHook(const TZOViPosPrinterHook&) = delete;
  TZOViPosPrinterHook& operator=(const TZOViPosPrinterHook&) = delete;

  virtual bool Initialized() const { return initialized_; }
  virtual bool Connected() const { return connected_; }
  const std::string& PrinterName() const { return printerName_; }
  // The file name of the maker's library.
  const std::string& LibName() const { return libName_; }
  // The model (dialect) the printer takes for this hook.
  TZOViPosPrinterModelo PosPrinterModel() const { return posPrinterModel_; }

  // Loads the library; nothing when initialised.
  virtual void Init();
  // Closes the port and releases the library; nothing when not initialised.
  virtual void Shutdown();
  // Opens the port: "USB" for a port string beginning with "USB" or "DLL", else the string.
  // Raises "<class> não foi inicializada" before Init.
  virtual void Open(const std::string& aPort);
  virtual void Close();
  // Both raise "Não conectado a impressora <PrinterName>" when the port is not open.
  virtual void WriteData(const std::string& aData);
  virtual std::string ReadData(int numBytes, int aTimeOut);

  // Whether this hook's library is in `pasta`; the base needs none.
  static bool CanInitilize(const std::string& pasta);
  // The brand a "DLL:<brand>" port string names.
  static std::string Brand() { return "NONE"; }

 protected:
  virtual std::string ClassName() const { return "TZOViPosPrinterHook"; }
  void EnsureInitialized() const;
  void EnsureConnected() const;
  virtual void LoadFunctions();
  virtual void UnloadLibrary();
  // The entry point `name` of the library, which is loaded first when it is not; raises
  // "Erro ao carregar a função: <name> na Biblioteca: <LibName>" with `entry` cleared.
  template <class Function>
  void CarregarFuncaoDLL(const char* name, Function*& entry) {
    entry = nullptr;
    entry = reinterpret_cast<Function*>(Simbolo(name));
  }
  // Shutdown for the destructors of the makers' hooks, whose closing errors have nowhere to go.
  void ShutdownAoDestruir() noexcept;
  // Open with the library's `abrir` (true when the port opened) for the port given to it;
  // raises "Erro ao Abrir porta <port> da impressora <PrinterName>", leaving the hook closed.
  void AbrirPorta(const std::string& aPort, const std::function<bool(const std::string& porta)>& abrir);
  // Close with the library's `fechar` (true when the port closed); raises
  // "Erro ao Fechar a porta <port> da impressora <PrinterName>", the hook still connected.
  void FecharPorta(const std::function<bool()>& fechar);
  // Raises "Erro ao Enviar Dados para porta <port> da impressora <PrinterName>".
  [[noreturn]] void ErroEnvio() const;

  void SetPrinterName(std::string value) { printerName_ = std::move(value); }
  void SetLibName(std::string value) { libName_ = std::move(value); }
  void SetInitialized(bool value) { initialized_ = value; }

 private:
  void* Simbolo(const char* name);

  std::string pasta_;
  std::string printerName_ = "NONE";
  std::string libName_;
  TZOViPosPrinterModelo posPrinterModel_ = ppEscPosEpson;
  std::string port_;  // the port given to the library
  bool initialized_ = false;
  bool connected_ = false;
  void* library_ = nullptr;
};

// Whether the file `libName` is in `pasta`.
bool BibliotecaPresente(const std::string& pasta, const std::string& libName);

}  // namespace devices
