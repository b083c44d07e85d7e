#pragma once
// The hook of Epson USB printers, through the maker's library. Bytes to print go out as they
// are (ComandoTX); the real-time status (DLE EOT) and information (GS I, FS "b") requests of
// the Epson dialect are not sent but answered from the library's status calls, each answer
// built as the printer would give it.
#include <string>

#include "devices/printer/printer_hook.h"
#include "devices/printer/printer_hook_epson_api.h"

namespace devices {

class TEpsonUSBPrinter : public TZOViPosPrinterHook {
 public:
  static constexpr const char* kLibName = "libInterfaceEpsonNF.so";

  explicit TEpsonUSBPrinter(std::string pasta);
  ~TEpsonUSBPrinter() override;

  void Init() override;
  // Raises "Erro ao Abrir porta <port> da impressora EPSON", leaving the hook closed.
  void Open(const std::string& aPort) override;
  // Raises "Erro ao Fechar a porta <port> da impressora EPSON".
  void Close() override;
  // Raises "Erro ao Enviar Dados para porta <port> da impressora EPSON".
  void WriteData(const std::string& aData) override;
  // The answer to the request written last: one status byte, an information text, or
  // nothing.
  std::string ReadData(int numBytes, int aTimeOut) override;

  // Whether the library is in `pasta`.
  static bool CanInitilize(const std::string& pasta);
  static std::string Brand() { return "EPSON"; }

 protected:
  std::string ClassName() const override { return "TEpsonUSBPrinter"; }
  void LoadFunctions() override;
  void UnloadLibrary() override;

 private:
  // The byte DLE EOT `pedido` would have brought.
  int StatusByte(int pedido);
  // The text GS I `pedido` would have brought.
  std::string Informacao(char pedido);
  // The model name, asked of the library once.
  const std::string& Modelo();

  // The library's entry points, none while it is not loaded.
  struct EntryPoints {
    epsonnf::IniciaPorta* xIniciaPorta = nullptr;
    epsonnf::FechaPorta* xFechaPorta = nullptr;
    epsonnf::ComandoTX* xComandoTX = nullptr;
    epsonnf::Le_Status* xLeStatus = nullptr;
    epsonnf::Le_Status_Gaveta* xLeStatusGaveta = nullptr;
    epsonnf::Le_Status_Slip* xLeStatusSlip = nullptr;
    epsonnf::LeModelo* xLeModelo = nullptr;
    epsonnf::LeNumeroSerie* xLeNumeroSerie = nullptr;
    epsonnf::LeMICR* xLeMICR = nullptr;
  };

  EntryPoints dll_;
  int statusToRead_ = 0;   // the status request awaiting its answer; 0 = none
  char infoToRead_ = ' ';  // the information request awaiting its answer; blank = none
  std::string modelo_;
};

}  // namespace devices
