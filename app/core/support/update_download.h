#pragma once
// The updater's download from the maker's server: over HTTPS only, the server's
// certificate checked against the configured CA bundle (or the system's), the file taken
// only from an HTTP 200 with a body, and only when its SHA-256 equals the one published
// beside it (the same URL followed by ".sha256": the digest in hexadecimal, optionally
// followed by the file name, as sha256sum writes it). Every read is bounded in size and
// time. A failure says why in Portuguese.
#include <cstddef>
#include <stdexcept>
#include <string>

namespace app {

class UpdateDownloadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct UpdateSource {
  std::string servidor;                           // "https://host[:port]" (no scheme: https), no path
  std::string caBundle;                           // PEM file of trusted CAs; empty: the system's
  int tempoLimite = 60000;                        // ms of silence allowed (the whole download: twice)
  std::size_t tamanhoMaximo = 256 * 1024 * 1024;  // bytes
};

// The checked bytes of the file at `path` of the server.
std::string BaixarVerificado(const UpdateSource& source, const std::string& path);

}  // namespace app
