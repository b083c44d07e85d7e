#pragma once
// The copies of a receipt its print job makes on the print spooler (CUPS).
#include <string>

namespace nfe {

// The copies a job sent to `printer` with a copy count of `asked` makes: `asked` when above 1.
// Qt's print engine names no copy count below 2 to the spooler, which then makes the queue's
// default copies of the job (`lpadmin -o copies-default=N`): that count, 1 when the queue sets
// none or the spooler does not know it. `printer` is a queue's name, or "queue/instance".
int SpoolerCopies(int asked, const std::string& printer);

}  // namespace nfe
