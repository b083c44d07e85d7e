#pragma once
// Error logs that cannot be written, for root as for any other account (tests run as root in
// CI, where a file's mode alone refuses nothing): the log a folder, a read-only file (a link to
// a read-only attribute of sysfs, which refuses writing even to root, and is all read-only in a
// container) and a full disk (a link to /dev/full, where every write fails with ENOSPC).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "util/files.h"

namespace demo_test {

enum class LogFailure { Folder, ReadOnly, FullDisk };

struct UnwritableLog {
  const char* name;
  LogFailure failure;
};

inline std::vector<UnwritableLog> UnwritableLogs() {
  return {{"the log a folder", LogFailure::Folder},
          {"the log a read-only file", LogFailure::ReadOnly},
          {"the log on a full disk", LogFailure::FullDisk}};
}

// Puts what `failure` names where the log file `file` is, in place of what is there; a write
// to it must then fail.
inline void MakeUnwritable(const std::string& file, LogFailure failure) {
  std::filesystem::remove(file);
  switch (failure) {
    case LogFailure::Folder: std::filesystem::create_directory(file); break;
    case LogFailure::ReadOnly: std::filesystem::create_symlink("/sys/devices/system/cpu/online", file); break;
    case LogFailure::FullDisk: std::filesystem::create_symlink("/dev/full", file); break;
  }
  EXPECT_ANY_THROW(util::AppendToFile(file, "x\r\n")) << file << " can be written";
}

// Whether `text` is the dialog that tells the log file `file` could not be written.
inline bool TellsTheLogWasNotWritten(std::string_view text, const std::string& file) {
  return text.starts_with("Erro ao gravar o arquivo " + file + ": ");
}

}  // namespace demo_test
