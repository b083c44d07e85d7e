#pragma once
// A private print spooler for tests: cupsd started on a Unix socket of its own, with the
// given queues, raw or with a roll printer's driver. The constructor returns once cupsd
// answers with every queue, its accepting state and the default printer as given, and
// points libcups at it for the fixture's life: libcups keeps its server per thread, so that
// is the default server of the thread that made the fixture only (the fixture's own
// questions reach it from any thread). Needs the packages cups-daemon, cups and cups-filters
// (scripts/deps-test.txt).
#include <memory>
#include <string>
#include <vector>

#include "testsupport/child_process.h"
#include "testsupport/temp_dir.h"

namespace testsupport {

struct CupsQueue {
  std::string name;
  std::string deviceUri;  // such as "socket://127.0.0.1:<port>"
  bool accepting = true;
  bool isDefault = false;
  // With the driver (a PPD) of an 80 mm roll printer that prints PDF, pages up to 200 inches
  // long: the spooler runs cups-filters' pdftopdf before the device, which applies the job's
  // paper size to every page and makes the job's copies, as a driver does.
  bool rollDriver = false;
  // The queue's default copies, as `lpadmin -o copies-default=N` sets them; the spooler makes
  // that many of a job that asks for no copy count. 0 leaves the spooler's own (one).
  int copiesDefault = 0;
};

struct CupsJob {
  int id = 0;
  std::string title;
  bool completed = false;
};

class CupsServer {
 public:
  // Throws, with cupsd's error log, when cupsd ends or does not answer in time, or answers
  // without a queue as given (naming what it lacks).
  explicit CupsServer(const std::vector<CupsQueue>& queues);
  ~CupsServer();
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  // Every job `queue` received, finished or not, oldest first.
  std::vector<CupsJob> Jobs(const std::string& queue) const;
  // Waits until `queue` has `count` completed jobs; false on time-out.
  bool WaitForCompletedJobs(const std::string& queue, std::size_t count, int timeoutMs) const;

 private:
  void WaitUntilAnswering(const std::vector<CupsQueue>& queues);
  std::string ErrorLog() const;

  TempDir folder_;
  std::string socket_;
  std::unique_ptr<ChildProcess> daemon_;
};

}  // namespace testsupport
