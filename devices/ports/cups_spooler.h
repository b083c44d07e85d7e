#pragma once
// The print spooler of this machine (CUPS, at the server libcups is set to): its queues and
// raw jobs.
#include <string>
#include <string_view>

#include "devices/ports/printer_resolution.h"

namespace devices {

// The queues (instances left out) and the default one; none when the spooler does not answer.
SpoolerPrinters ListSpoolerPrinters();
// One raw job on `printer` named `title`: the bytes reach the printer unchanged. A spooler
// that refuses the job, a write or the end of the document raises with its own message
// (the job is cancelled), so a receipt is never reported sent when it was not.
void PrintRawJob(const std::string& printer, const std::string& title, std::string_view bytes);

}  // namespace devices
