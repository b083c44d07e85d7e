/*
 * Sends each string as a raw job to a spooler queue. No queue handle is kept: the printer is
 * looked up from the port string again at each send, so a change in the installed queues between
 * sends is taken into account.
 */
#include "devices/ports/device_raw.h"

#include "devices/ports/cups_spooler.h"
#include "devices/ports/device.h"

namespace devices {

void TZOViDeviceRaw::Conectar(const std::string& aPorta, int aTimeOutMilissegundos) {
  TZOViDeviceClass::Conectar(aPorta, aTimeOutMilissegundos);
  // The index is dropped; the call is made so that an unknown printer fails at activation.
  GetPrinterIndex();
}

void TZOViDeviceRaw::EnviaString(const std::string& aString) {
  GravaLog("  TZOViDeviceRaw.EnviaStringWindows");
  PrintRawJob(ResolvedPrinter(), Owner().NomeDocumento(), aString);
}

void TZOViDeviceRaw::AcharPortasRAW(std::vector<std::string>& lista) {
  for (const auto& name : Impressoras()) lista.push_back("RAW:" + name);
}

int TZOViDeviceRaw::GetLabelPrinterIndex(const std::string& aPrinterName) {
  return PrinterIndexOf(Impressoras(), aPrinterName);
}

int TZOViDeviceRaw::GetPrinterIndex() { return IndexIn(ListSpoolerPrinters()); }

std::vector<std::string> TZOViDeviceRaw::Impressoras() { return ListSpoolerPrinters().names; }

int TZOViDeviceRaw::IndexIn(const SpoolerPrinters& printers) {
  GravaLog("GetPrinterIndex");
  const int index = ResolvePrinterIndex(printers, Porta());
  GravaLog("  " + std::to_string(index));
  return index;
}

std::string TZOViDeviceRaw::ResolvedPrinter() {
  // One listing serves both the lookup and the name, since an index from another listing could
  // point at a different queue.
  const SpoolerPrinters printers = ListSpoolerPrinters();
  return printers.names[static_cast<std::size_t>(IndexIn(printers))];
}

}  // namespace devices
