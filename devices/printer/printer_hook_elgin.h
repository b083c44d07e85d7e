#pragma once
// The hook of Elgin USB printers, through the maker's library: bytes written and read as
// they are (PrtDirectIO); the printer speaks Epson's ESC/POS.
#include <string>

#include "devices/printer/printer_hook.h"
#include "devices/printer/printer_hook_elgin_api.h"

namespace devices {

class TElginUSBPrinter : public TZOViPosPrinterHook {
 public:
  static constexpr const char* kLibName = "libHprtPrinter.so";
  // The buffer of one read.
  static constexpr unsigned int kTamanhoLeitura = 1024;

  explicit TElginUSBPrinter(std::string pasta);
  ~TElginUSBPrinter() override;

  // Initialised once the library has created the printer object.
  bool Initialized() const override { return printer_ != nullptr; }
  // Raises "Erro ao criar instância do Objeto da impressora ELGIN: <code>" when the
  // library cannot create the printer object.
  void Init() override;
  void Shutdown() override;
  // Raises "Erro ao Abrir porta <port> da impressora ELGIN", leaving the hook closed.
  void Open(const std::string& aPort) override;
  // Raises "Erro ao Fechar a porta <port> da impressora ELGIN".
  void Close() override;
  void WriteData(const std::string& aData) override;
  // What the printer has to say, up to kTamanhoLeitura bytes.
  std::string ReadData(int numBytes, int aTimeOut) override;

  // Whether the library is in `pasta`.
  static bool CanInitilize(const std::string& pasta);
  static std::string Brand() { return "ELGIN"; }

 protected:
  std::string ClassName() const override { return "TElginUSBPrinter"; }
  void LoadFunctions() override;
  void UnloadLibrary() override;

 private:
  // The library's entry points, none while it is not loaded.
  struct EntryPoints {
    hprt::PrtPrinterCreatorW* xPrtPrinterCreatorW = nullptr;
    hprt::PrtPortOpenW* xPrtPortOpenW = nullptr;
    hprt::PrtPortClose* xPrtPortClose = nullptr;
    hprt::PrtDirectIO* xPrtDirectIO = nullptr;
  };

  void* printer_ = nullptr;
  EntryPoints dll_;
};

}  // namespace devices
