/*
 * Reads, writes and appends files, creates folders, and takes paths apart as plain text. Both
 * writers first create the target's folder through ExtractFilePath and ForceDirectories, then send
 * their bytes through WriteAll; one replaces the file by a rename, the other adds to its end.
 * Failed opens, reads and writes throw std::runtime_error, while the existence checks answer
 * false.
 */
#include "util/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "util/cp1252.h"

namespace util {

namespace fs = std::filesystem;

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

void ForceDirectories(const std::string& path) {
  // An empty path stands for the current folder, so there is nothing to create.
  if (path.empty() || DirectoryExists(path)) return;
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) throw std::runtime_error("Não foi possível criar a pasta " + path + ": " + ec.message());
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Arquivo não encontrado: " + path);
  // Read in blocks: a byte at a time costs as much as the parsing of the text.
  std::string bytes;
  char block[1 << 14];
  do {
    // The last block is usually short: read then sets eof and fail, but gcount still counts its
    // bytes. A file of 20000 bytes arrives as 16384 and 3616.
    in.read(block, sizeof block);
    bytes.append(block, static_cast<std::size_t>(in.gcount()));
  } while (in);
  if (in.bad()) throw std::runtime_error("Erro ao ler o arquivo " + path);
  return bytes;
}

std::string ReadTextFile(const std::string& path) { return TextFromFileBytes(ReadFileBytes(path)); }

namespace {
void WriteAll(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("Erro ao gravar o arquivo " + path + ": " + std::strerror(errno));
    }
    // write may take only part of the bytes; the rest goes in the next round.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}
}  // namespace

void WriteFileAtomic(const std::string& path, std::string_view bytes, bool ownerOnly) {
  const std::string folder = ExtractFilePath(path);
  if (!folder.empty()) ForceDirectories(folder);
  // The temporary file sits beside the target because rename cannot cross file systems. mkstemp
  // fills in the X's in place and creates the file with mode 0600.
  std::string temp = path + ".tmpXXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw std::runtime_error("Erro ao gravar o arquivo " + path + ": " + std::strerror(errno));
  try {
    mode_t mode = 0600;
    if (!ownerOnly) {
      struct stat existing {};
      if (::stat(path.c_str(), &existing) == 0) {
        // A replaced file keeps its permissions; the rename would otherwise bring in those of the
        // temporary file.
        mode = existing.st_mode & 07777;
      } else {
        // The mask can only be read by setting it, hence the second call to put it back. With mask
        // 022 a new file gets 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
      }
    }
    ::fchmod(fd, mode);
    WriteAll(fd, bytes, path);
    // The contents must reach the disk before the rename, or a crash could leave the final name on
    // incomplete data.
    if (::fsync(fd) != 0 || ::close(fd) != 0)
      throw std::runtime_error("Erro ao gravar o arquivo " + path + ": " + std::strerror(errno));
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    // Saved because unlink may change errno.
    const int error = errno;
    ::unlink(temp.c_str());
    throw std::runtime_error("Erro ao gravar o arquivo " + path + ": " + std::strerror(error));
  }
}

void AppendToFile(const std::string& path, std::string_view bytes) {
  const std::string folder = ExtractFilePath(path);
  if (!folder.empty()) ForceDirectories(folder);
  // O_APPEND places each write at the file's current end, even when another process has added to
  // it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("Erro ao gravar o arquivo " + path + ": " + std::strerror(errno));
  try {
    WriteAll(fd, bytes, path);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
}

std::string ExtractFilePath(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string ExtractFileName(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

namespace {

// Where the extension of the path's last part begins; npos when it has none.
std::size_t ExtensionStart(std::string_view path) {
  const auto dot = path.rfind('.');
  const auto slash = path.rfind('/');
  // A dot before the last slash belongs to a folder. A leading dot counts as well, so "a/.env" has
  // the extension ".env".
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string_view::npos;
  return dot;
}

}  // namespace

std::string ExtractFileExt(std::string_view path) {
  const auto start = ExtensionStart(path);
  return start == std::string_view::npos ? std::string() : std::string(path.substr(start));
}

std::string ChangeFileExt(std::string_view path, std::string_view extension) {
  // npos makes substr keep the whole path, so a name without an extension just gains one. The new
  // extension must bring its own dot.
  return std::string(path.substr(0, ExtensionStart(path))) + std::string(extension);
}

std::string IncludeTrailingSlash(std::string_view path) {
  std::string out(path);
  // Empty stays empty; a slash would turn it into the root folder.
  if (!out.empty() && out.back() != '/') out += '/';
  return out;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  return IncludeTrailingSlash(folder) + std::string(name);
}

std::string ExecutableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("./") : IncludeTrailingSlash(exe.parent_path().string());
}

void KeepOwnerOnly(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::perms current = fs::status(path, error).permissions();
  // Mode 0700 is left as it is; 0640 becomes 0600.
  if (error || (current & (fs::perms::group_all | fs::perms::others_all)) == fs::perms::none) return;
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, error);
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Without the cast, bytes of UTF-8 letters could count as negative and be refused as control
  // characters.
  for (const char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

}  // namespace util
