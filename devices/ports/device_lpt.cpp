/*
 * Writes to a parallel device or a plain file that is opened anew for each write and not held open
 * between sends. Conectar settles the path and proves that it opens; EnviaString then writes
 * either on the calling thread or through a worker that the caller watches. Both ways end in
 * EnviarStringNormal, which relies on the path set by Conectar.
 */
#include "devices/ports/device_lpt.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <thread>

#include "devices/ports/device.h"
#include "devices/ports/device_error.h"
#include "devices/ports/fd_channel.h"
#include "devices/ports/port_map.h"
#include "util/strings.h"
#include "util/wait.h"

namespace devices {

namespace {

constexpr util::wait::Millis kWatchInterval{200};

}  // namespace

bool TZOViDeviceLPT::IsFilePort() const { return Owner().DeviceType() == dtFile; }

void TZOViDeviceLPT::Conectar(const std::string& aPorta, int aTimeOutMilissegundos) {
  TZOViDeviceClass::Conectar(aPorta, aTimeOutMilissegundos);
  // "FILE:/tmp/out.txt" becomes "/tmp/out.txt"; other port strings go through DevicePath.
  nomeArq_ = util::StartsText("FILE:", aPorta) ? aPorta.substr(5) : DevicePath(aPorta);
  GravaLog("  NomeArq: " + nomeArq_);
  // Only a plain file is deleted for a fresh start: a device node, a pipe or a link named as
  // a file port (FILE:/dev/..., a link to a printer) is written as it stands, never removed.
  struct stat entry {};
  if (IsFilePort() && ::lstat(nomeArq_.c_str(), &entry) == 0 && S_ISREG(entry.st_mode)) {
    GravaLog("  DeleteFile(" + nomeArq_ + ")");
    ::unlink(nomeArq_.c_str());
  }
  // This open is a trial, so a bad path fails at activation and not at the first send. For a file
  // port it also creates the file.
  const int fd = OpenFile();
  if (fd < 0) {
    if (!IsFilePort()) throw DeviceError("Porta " + aPorta + " não acessível");
    throw DeviceError("Erro ao abrir o arquivo " + nomeArq_ + ": " + std::strerror(errno));
  }
  ::close(fd);
}

int TZOViDeviceLPT::OpenFile() const {
  // A parallel device is never created: a missing one must not become a plain file.
  int flags = O_CLOEXEC | (usarStream_ ? O_RDWR : O_WRONLY);
  // Without the stream mode O_APPEND keeps earlier sends; in stream mode the seek to the end below
  // does that.
  if (IsFilePort()) flags |= O_CREAT | (usarStream_ ? 0 : O_APPEND);
  const int fd = ::open(nomeArq_.c_str(), flags, 0644);
  if (fd < 0 || !usarStream_) return fd;
  // LOCK_NB makes a lock held elsewhere fail at once instead of blocking the send. The lock lasts
  // until the descriptor is closed.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::lseek(fd, 0, SEEK_END) < 0) {
    const int error = errno;
    ::close(fd);
    // close may change errno, and the callers build their message from it.
    errno = error;
    return -1;
  }
  return fd;
}

void TZOViDeviceLPT::EnviaString(const std::string& aString) {
  GravaLog(std::string("  TZOViDeviceLPT.EnviaString ") + (usarThread_ ? " - UsarThread" : ""));
  if (usarThread_) {
    EnviarComThread(aString);
  } else {
    EnviarStringNormal(aString);
  }
}

void TZOViDeviceLPT::EnviarStringNormal(const std::string& aString) {
  const int fd = OpenFile();
  if (fd < 0) throw DeviceError("Erro ao abrir o arquivo " + nomeArq_ + ": " + std::strerror(errno));
  FdChannel file;
  file.Attach(fd, Porta());
  const int timeOut = Owner().TimeOutMilissegundos();
  EnviarEmPartes(aString, [&](std::string_view piece) { file.WriteAll(piece, timeOut); });
}

void TZOViDeviceLPT::EnviarComThread(const std::string& aString) {
  std::atomic<std::size_t> progress{0};
  std::atomic<bool> terminate{false};
  std::atomic<bool> done{false};
  std::exception_ptr error;
  std::thread worker([&] {
    try {
      // A string of 600 bytes goes as 256, 256 and 88, each with its own open. The progress then
      // ends at 768, so it marks movement and is no byte count. The stop flag is read between
      // pieces, so a piece under way is finished.
      for (std::size_t position = 0; position < aString.size() && !terminate; position += kThreadPiece) {
        EnviarStringNormal(aString.substr(position, kThreadPiece));
        progress += kThreadPiece;
      }
    } catch (...) {
      // An exception leaving the thread function would end the process, so it is kept for the
      // caller, who reads it after the join.
      error = std::current_exception();
    }
    // Set after a failure too, so that the watching loop ends.
    done = true;
  });
  bool stalled = false;
  std::size_t seen = 0;
  util::wait::SteadyTime deadline{};
  for (bool first = true; !done; first = false) {
    // Progress renews the deadline, so the limit applies to a stretch without movement and not to
    // the whole send.
    if (first || progress != seen) {
      seen = progress;
      deadline = util::wait::Now() + util::wait::Millis(TimeOutMilissegundos());
    }
    if (Owner().ProcessMessages()) util::wait::ProcessEvents();
    if (util::wait::Now() > deadline) {
      stalled = true;
      break;
    }
    util::wait::Sleep(kWatchInterval);
  }
  // Every write of the worker is bounded by the device's time-out, so it ends soon.
  terminate = true;
  // The join must come before either throw: the worker uses local variables of this call, and
  // destroying a thread that is still joinable ends the process.
  worker.join();
  if (stalled) throw DeviceError("Erro gravando em: " + Porta() + " ");
  if (error) std::rethrow_exception(error);
}

}  // namespace devices
