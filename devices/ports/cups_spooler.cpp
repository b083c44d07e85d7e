/*
 * Lists print queues and sends raw jobs through libcups. A job goes through create, start, write
 * and finish in that order, and a refused step ends in FailJob, which raises.
 */
#include "devices/ports/cups_spooler.h"

#include <cups/cups.h>

#include "devices/ports/device_error.h"

namespace devices {

namespace {

[[noreturn]] void FailJob(const std::string& printer, int job, const std::string& step) {
  // Read before the cancel below, because libcups keeps only the last error and the cancel would
  // replace it. Job 0 means creation failed, so there is nothing to cancel.
  const std::string message = cupsLastErrorString() ? cupsLastErrorString() : "sem detalhes";
  if (job > 0) cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.c_str(), job, 0);
  throw DeviceError("O spooler recusou " + step + " em " + printer + ": " + message);
}

}  // namespace

SpoolerPrinters ListSpoolerPrinters() {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  SpoolerPrinters printers;
  for (int i = 0; i < count; ++i) {
    if (dests[i].instance) continue;
    printers.names.emplace_back(dests[i].name);
    if (dests[i].is_default) printers.defaultName = dests[i].name;
  }
  cupsFreeDests(count, dests);
  return printers;
}

void PrintRawJob(const std::string& printer, const std::string& title, std::string_view bytes) {
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.c_str(), title.c_str(), 0, nullptr);
  if (job <= 0) FailJob(printer, 0, "o trabalho");
  // The final 1 marks this as the job's last document, so the spooler need not wait for another.
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer.c_str(), job, title.c_str(), CUPS_FORMAT_RAW, 1) !=
      HTTP_STATUS_CONTINUE)
    FailJob(printer, job, "o documento");
  if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
    // The open request has to end before the connection can carry the cancel that FailJob sends.
    cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str());
    FailJob(printer, job, "os dados");
  }
  if (cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str()) != IPP_STATUS_OK)
    FailJob(printer, job, "o fim do documento");
}

}  // namespace devices
