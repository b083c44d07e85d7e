#pragma once
// The IPv4 loopback address at a port, for the tests' and benchmarks' own peers and relays.
#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdint>

namespace testsupport {

// 127.0.0.1:`port`; port 0 asks bind for a free one.
inline sockaddr_in LoopbackAt(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

}  // namespace testsupport
