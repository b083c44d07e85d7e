/*
 * Splits URLs into parts, joins them again and works out where a redirection leads, by text
 * operations alone. SplitUrl fills the parts that the port methods and ToUrl read, and
 * ResolveRedirection splits the current URL, replaces its URI and joins the result. Credentials in
 * a URL are dropped by the split, so they don't come back in a rebuilt one.
 */
#include "dfe/http_url.h"

#include <charconv>

#include "util/strings.h"

namespace {

// Compares exactly, so it relies on SplitUrl having put the protocol in lower case.
uint16_t DefaultPort(const std::string& prot) { return prot == "https" ? 443 : 80; }

}  // namespace

uint16_t THttpUrlParts::PortNumber() const {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(Port.data(), Port.data() + Port.size(), value);
  // The whole text must be a number from 1 to 65535: "8443x", "-1", "0" and "70000" all give the
  // protocol's default.
  if (Port.empty() || error != std::errc{} || end != Port.data() + Port.size() || value == 0 || value > 65535)
    return DefaultPort(Prot);
  return static_cast<uint16_t>(value);
}

bool THttpUrlParts::IsDefaultPort() const { return PortNumber() == DefaultPort(Prot); }

std::string THttpUrlParts::ToUrl() const {
  return Prot + "://" + Host + (IsDefaultPort() ? std::string() : ":" + Port) + URI;
}

THttpUrlParts SplitUrl(std::string_view url) {
  THttpUrlParts parts;
  std::string_view rest = url;
  const std::size_t scheme = rest.find("://");
  if (scheme != std::string_view::npos) {
    parts.Prot = util::LowerCase(rest.substr(0, scheme));
    rest.remove_prefix(scheme + 3);
  } else {
    parts.Prot = "http";
  }
  const std::size_t pathStart = rest.find_first_of("/?");
  std::string_view authority = rest.substr(0, pathStart);
  parts.URI = pathStart == std::string_view::npos ? "/" : std::string(rest.substr(pathStart));
  if (parts.URI.front() == '?') parts.URI.insert(0, "/");
  // The last '@' ends the credentials, so an earlier one inside a password is dropped with them.
  const std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  const std::size_t bracket = authority.rfind(']');
  const std::size_t colon = authority.rfind(':');
  // A colon counts as the port separator only after the closing bracket of an IPv6 address:
  // "[::1]" has no port, while "[::1]:8443" gives host "[::1]" and port "8443".
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
    parts.Host = std::string(authority.substr(0, colon));
    parts.Port = std::string(authority.substr(colon + 1));
  } else {
    parts.Host = std::string(authority);
  }
  if (parts.Port.empty()) parts.Port = std::to_string(DefaultPort(parts.Prot));
  return parts;
}

std::string ResolveRedirection(std::string_view current, std::string_view location) {
  const THttpUrlParts here = SplitUrl(current);
  if (location.find("://") != std::string_view::npos) return std::string(location);
  // Must come before the test for a single "/", which would take the host for a path.
  if (location.starts_with("//")) return here.Prot + ":" + std::string(location);
  if (util::StartsText("www.", location)) return here.Prot + "://" + std::string(location);
  THttpUrlParts there = here;
  if (location.starts_with("/")) {
    there.URI = std::string(location);
  } else {
    // The query is cut first because a slash in it would mislead the search for the last folder:
    // from "/a/b?x=/c", the location "d" gives "/a/d".
    const std::string path = here.URI.substr(0, here.URI.find('?'));
    there.URI = path.substr(0, path.rfind('/') + 1) + std::string(location);
  }
  return there.ToUrl();
}

std::string UrlWithoutCredentials(std::string_view url) {
  const std::size_t scheme = url.find("://");
  const std::size_t authorityStart = scheme == std::string_view::npos ? 0 : scheme + 3;
  const std::size_t authorityEnd = url.find_first_of("/?#", authorityStart);
  const std::size_t at = url.substr(0, authorityEnd).rfind('@');
  // The search stops where the authority ends, so an '@' in the path or query doesn't count and
  // the URL is returned unchanged.
  if (at == std::string_view::npos || at < authorityStart) return std::string(url);
  return std::string(url.substr(0, authorityStart)) + std::string(url.substr(at + 1));
}
