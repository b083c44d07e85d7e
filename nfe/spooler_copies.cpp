/*
 * Lays out a receipt's print jobs, asking CUPS for the queue's default copies only when several
 * jobs need them.
 */
#include "nfe/spooler_copies.h"

#include <cups/cups.h>

#include <algorithm>
#include <cstdlib>

namespace nfe {

namespace {

// The queue's default copies; 1 when it sets none or the spooler does not know it.
int DefaultCopies(const std::string& printer) {
  const std::size_t slash = printer.find('/');
  const std::string queue = printer.substr(0, slash);
  const std::string instance = slash == std::string::npos ? "" : printer.substr(slash + 1);
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), instance.empty() ? nullptr : instance.c_str());
  if (!dest) return 1;
  const char* copies = cupsGetOption("copies", dest->num_options, dest->options);
  // Text that is not a number reads as 0, which the return raises to 1.
  const int count = copies ? std::atoi(copies) : 1;
  // The option's text belongs to dest, so it is converted before dest is freed.
  cupsFreeDests(1, dest);
  return std::max(count, 1);
}

}  // namespace

std::vector<RollJob> QueueJobs(const std::vector<double>& lengths, int asked, const std::string& printer) {
  std::vector<RollJob> jobs = SpoolerJobs(lengths, std::max(asked, 1));
  // With two jobs, nothing asked and a queue default of 3, the last line gives six jobs of one
  // copy each.
  if (asked > 1 || jobs.size() == 1 || printer.empty()) return jobs;
  return SpoolerJobs(lengths, DefaultCopies(printer));
}

}  // namespace nfe
