#pragma once
// The spooler port: each send is one raw job on a print queue, named after the device's
// NomeDocumento. Nothing can be read.
#include <string>
#include <vector>

#include "devices/ports/device_class.h"
#include "devices/ports/printer_resolution.h"

namespace devices {

class TZOViDeviceRaw : public TZOViDeviceClass {
 public:
  explicit TZOViDeviceRaw(TZOViDevice* owner) : TZOViDeviceClass(owner) {}

  std::string ClassName() const override { return "TZOViDeviceRaw"; }
  // Fails when the port string names no installed printer.
  void Conectar(const std::string& aPorta, int aTimeOutMilissegundos) override;
  void EnviaString(const std::string& aString) override;

  // Appends "RAW:" + name for every queue, in the spooler's order.
  void AcharPortasRAW(std::vector<std::string>& lista);
  // The index of exactly `aPrinterName` among the queues, -1 when absent.
  int GetLabelPrinterIndex(const std::string& aPrinterName);
  // The index of the printer the port string names (see ResolvePrinterIndex).
  int GetPrinterIndex();
  // The names of the installed printers.
  std::vector<std::string> Impressoras();

 private:
  int IndexIn(const SpoolerPrinters& printers);
  std::string ResolvedPrinter();
};

}  // namespace devices
