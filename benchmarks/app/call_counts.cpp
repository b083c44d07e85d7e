/*
 * Counts database commits, statement prepares and file syncs by defining functions with the
 * libraries' own names. Each wrapper looks up the real function once, updates its atomic counter
 * and forwards the call with its result unchanged. Counted takes a snapshot, and two snapshots are
 * subtracted to measure a stretch of work.
 */
#include "benchmarks/app/call_counts.h"

#include <dlfcn.h>
#include <ibase.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "util/files.h"
#include "util/strings.h"

namespace bench {
namespace {

std::atomic<long> commits{0};
std::atomic<long> prepares{0};
std::atomic<long> syncedWrites{0};
// Guards syncFolder and syncThread, because fsync can be called from other threads while
// CountSyncsUnder changes them.
std::mutex folderMutex;
std::string syncFolder;
std::thread::id syncThread;

// The library's definition of `name`, the one after this program's.
template <class Function>
Function Next(Function, const char* name) {
  // The unnamed argument serves only to deduce the function's type for the cast.
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool CountsSync(int fd) {
  char path[PATH_MAX];
  // The link gives the open file's absolute path, so the folder must be given in that form too.
  // readlink adds no terminating null, hence the explicit length; a failure means the sync is not
  // counted.
  const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
  if (length <= 0) return false;
  const std::string file(path, static_cast<std::size_t>(length));
  std::lock_guard lock(folderMutex);
  return std::this_thread::get_id() == syncThread && !syncFolder.empty() && file.starts_with(syncFolder) &&
         !util::SameText(util::ExtractFileExt(file), ".fdb");
}

}  // namespace

CallCounts Counted() { return {commits.load(), prepares.load(), syncedWrites.load()}; }

void CountSyncsUnder(const std::string& folder) {
  std::lock_guard lock(folderMutex);
  syncFolder = folder;
  syncThread = std::this_thread::get_id();
}

}  // namespace bench

extern "C" {

ISC_STATUS ISC_EXPORT isc_commit_transaction(ISC_STATUS* status, isc_tr_handle* transaction) {
  static const auto next = bench::Next(&isc_commit_transaction, "isc_commit_transaction");
  const ISC_STATUS result = next(status, transaction);
  // Zero means success, so a failed commit is not counted.
  if (result == 0) ++bench::commits;
  return result;
}

ISC_STATUS ISC_EXPORT isc_commit_retaining(ISC_STATUS* status, isc_tr_handle* transaction) {
  static const auto next = bench::Next(&isc_commit_retaining, "isc_commit_retaining");
  const ISC_STATUS result = next(status, transaction);
  if (result == 0) ++bench::commits;
  return result;
}

ISC_STATUS ISC_EXPORT isc_dsql_prepare(ISC_STATUS* status, isc_tr_handle* transaction, isc_stmt_handle* statement,
                                       unsigned short length, const ISC_SCHAR* sql, unsigned short dialect,
                                       XSQLDA* sqlda) {
  static const auto next = bench::Next(&isc_dsql_prepare, "isc_dsql_prepare");
  // Counted before the call, so failed prepares are included.
  ++bench::prepares;
  return next(status, transaction, statement, length, sql, dialect, sqlda);
}

int fsync(int fd) {
  static const auto next = bench::Next(&fsync, "fsync");
  if (bench::CountsSync(fd)) ++bench::syncedWrites;
  return next(fd);
}

}  // extern "C"
