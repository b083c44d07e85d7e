#pragma once
// The spooler jobs of a receipt sent to a print queue (CUPS), with the copies the queue makes.
#include <string>
#include <vector>

#include "nfe/roll_pages.h"

namespace nfe {

// The jobs (SpoolerJobs) of a receipt of pages `lengths` sent to queue `printer` ("queue" or
// "queue/instance") with a copy count of `asked`. Qt's print engine names no copy count below
// 2, and the queue then makes its default copies (`lpadmin -o copies-default=N`) of each job:
// a receipt of several jobs is laid out for that many copies, each whole before the next,
// and each of its jobs must name its own count. A receipt of one job goes as asked, the queue
// making its copies of it, and the queue is not asked.
std::vector<RollJob> QueueJobs(const std::vector<double>& lengths, int asked, const std::string& printer);

}  // namespace nfe
