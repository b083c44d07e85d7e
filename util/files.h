#pragma once
// File helpers. Paths are UTF-8; "/" is the separator.
#include <string>
#include <string_view>

namespace util {

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
void ForceDirectories(const std::string& path);      // throws std::runtime_error on failure
std::string ReadFileBytes(const std::string& path);  // throws std::runtime_error when unreadable
// Text of a file: UTF-8 when valid, else read as Windows-1252 (files made on Windows).
std::string ReadTextFile(const std::string& path);
// Writes through a temporary file and a rename, so a crash never leaves half a file.
// `ownerOnly` makes the file readable and writable by its owner alone (passwords, keys).
void WriteFileAtomic(const std::string& path, std::string_view bytes, bool ownerOnly = false);
void AppendToFile(const std::string& path, std::string_view bytes);
// A file that holds a secret (a password, a code) made readable and writable by its owner
// alone when anyone else may read it; a missing file is left alone.
void KeepOwnerOnly(const std::string& path);
// Whether `name` names a file by itself: not empty, no folder part ("/" or "\\"), not "."
// or "..", no control character; so joined to a folder it stays inside that folder.
bool IsPlainFileName(std::string_view name);

std::string ExtractFilePath(std::string_view path);  // with the trailing "/"
std::string ExtractFileName(std::string_view path);
// The extension of the path's last part, with its ".": "a/b.tar.gz" gives ".gz"; empty
// when the last part has no "." ("a.d/b" gives "").
std::string ExtractFileExt(std::string_view path);
// The path with its extension replaced by `extension` (added when it has none).
std::string ChangeFileExt(std::string_view path, std::string_view extension);
std::string IncludeTrailingSlash(std::string_view path);
std::string JoinPath(std::string_view folder, std::string_view name);
std::string ExecutableFolder();  // folder of the running program, with "/"

}  // namespace util
