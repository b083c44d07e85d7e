#pragma once
// Parts of an HTTP address as the transport uses them, and where a redirection leads.
#include <cstdint>
#include <string>
#include <string_view>

struct THttpUrlParts {
  std::string Prot;  // "https", "http"... (lower case); "http" when the address names none
  std::string Host;
  std::string Port;  // as written, or "443" for HTTPS and "80" otherwise
  std::string URI;   // path with its query, "/" when empty

  // `Port` as a number, or the protocol's default when it is not one.
  uint16_t PortNumber() const;
  bool IsDefaultPort() const;  // 443 for HTTPS, 80 for anything else
  bool IsHttps() const { return Prot == "https"; }
  std::string ToUrl() const;  // Prot://Host[:Port]URI, the port only when not the default
};

THttpUrlParts SplitUrl(std::string_view url);

// The address a Location value points to from `current`: an absolute address replaces
// it, "//host/..." and "www...." keep the current protocol, "/path" keeps the current
// protocol, host and port, anything else is taken relative to the current folder.
std::string ResolveRedirection(std::string_view current, std::string_view location);

// The address as it may be logged: a "user:password@" before the host is left out.
std::string UrlWithoutCredentials(std::string_view url);
