#pragma once
#include <string>

namespace devices {

// A connected TCP socket to `host`:`port` (a name or an address), or an error naming
// `porta` when no address answers within `timeoutMs`.
int ConnectTcp(const std::string& host, int port, int timeoutMs, const std::string& porta);

}  // namespace devices
