/*
 * Connects to a Bluetooth device's service and exchanges bytes with it over a non-blocking RFCOMM
 * socket. CreateRfcommSocket checks the address and makes the descriptor; Connect then asks the
 * device's SDP records for the service's channel and connects to it. Waiting for readiness goes
 * through poll with a deadline. Failures of the link during Send and Receive are raised as
 * BluetoothIoError, other failures as DeviceError. A socket object serves one connection: once
 * closed, its descriptor is gone and a new object is needed.
 */
#include "devices/ports/bluetooth_rfcomm.h"

#include <bluetooth/bluetooth.h>
#include <bluetooth/rfcomm.h>
#include <bluetooth/sdp.h>
#include <bluetooth/sdp_lib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "util/wait.h"

namespace devices {

namespace {

using util::wait::Deadline;
using util::wait::Millis;

constexpr std::size_t kReceiveSize = 1024;

std::string SystemError(int error) { return std::strerror(error); }

// Errors that mean the link is gone.
bool BrokenLink(int error) {
  // Decides which exception Send and Receive raise, and so whether a caller may reconnect and try
  // again.
  return error == EPIPE || error == ECONNRESET || error == ENOTCONN || error == ECONNABORTED || error == EHOSTDOWN ||
         error == ETIMEDOUT;
}

// Waits until `fd` is ready for `events` or the deadline passes.
bool WaitFor(int fd, short events, const Deadline& deadline) {
  while (true) {
    pollfd entry{fd, events, 0};
    // The remaining time is computed on each turn, so a signal that interrupts poll does not
    // lengthen the wait.
    const int ready = ::poll(&entry, 1, static_cast<int>(deadline.Remaining().count()));
    // Also true when poll reports an error or a hang-up, so callers must still check SO_ERROR or
    // the result of the next call.
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

// The 128-bit service UUID from its text form; false when the text is not one.
bool ParseUuid(std::string_view text, uuid_t& uuid) {
  std::uint8_t bytes[16];
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size() && count < 16; ++i) {
    // Hyphens may stand between pairs of digits; each pair gives one byte, so "00001101-" yields
    // 00 00 11 01.
    if (text[i] == '-') continue;
    if (i + 1 >= text.size()) return false;
    unsigned value = 0;
    if (std::sscanf(std::string(text.substr(i, 2)).c_str(), "%2x", &value) != 1) return false;
    bytes[count++] = static_cast<std::uint8_t>(value);
    ++i;
  }
  if (count != 16) return false;
  sdp_uuid128_create(&uuid, bytes);
  return true;
}

// Closes the session however the lookup ends, including by an exception.
struct SdpSession {
  ~SdpSession() {
    if (session) sdp_close(session);
  }
  sdp_session_t* session = nullptr;
};

// Service records, freed with the list.
struct SdpRecords {
  ~SdpRecords() {
    if (list) sdp_list_free(list, [](void* record) { sdp_record_free(static_cast<sdp_record_t*>(record)); });
  }
  sdp_list_t* list = nullptr;
};

// The RFCOMM channel of the service in the device's records.
int LookUpChannel(const bdaddr_t& address, std::string_view serviceUuid, const Deadline& deadline) {
  uuid_t uuid;
  if (!ParseUuid(serviceUuid, uuid)) throw DeviceError("serviço Bluetooth inválido: " + std::string(serviceUuid));
  // The all-zero address lets the system choose the local adapter.
  bdaddr_t any{};
  SdpSession sdp;
  // Returns before the link is up. The socket becomes writable once the attempt ends, well or
  // badly, and SO_ERROR then tells which.
  sdp.session = sdp_connect(&any, &address, SDP_NON_BLOCKING);
  if (!sdp.session) throw DeviceError("SDP: " + SystemError(errno));
  const int fd = sdp_get_socket(sdp.session);
  if (!WaitFor(fd, POLLOUT, deadline)) throw DeviceError("SDP: tempo esgotado");
  int error = 0;
  socklen_t length = sizeof error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
    throw DeviceError("SDP: " + SystemError(error ? error : errno));
  sdp_list_t* search = sdp_list_append(nullptr, &uuid);
  // With SDP_ATTR_REQ_RANGE the upper half is the first attribute and the lower half the last:
  // 0x0000 to 0xffff, so all of them.
  std::uint32_t range = 0x0000ffff;
  sdp_list_t* attributes = sdp_list_append(nullptr, &range);
  SdpRecords records;
  const int result = sdp_service_search_attr_req(sdp.session, search, SDP_ATTR_REQ_RANGE, attributes, &records.list);
  // The two lists point at local variables, so only their nodes are freed.
  sdp_list_free(search, nullptr);
  sdp_list_free(attributes, nullptr);
  if (result != 0) throw DeviceError("SDP: " + SystemError(errno));
  for (sdp_list_t* item = records.list; item; item = item->next) {
    auto* record = static_cast<sdp_record_t*>(item->data);
    sdp_list_t* protocols = nullptr;
    int channel = -1;
    if (sdp_get_access_protos(record, &protocols) == 0) {
      channel = sdp_get_proto_port(protocols, RFCOMM_UUID);
      // A list of lists: the inner nodes are freed here, but the data they point to belongs to the
      // record.
      for (sdp_list_t* p = protocols; p; p = p->next) sdp_list_free(static_cast<sdp_list_t*>(p->data), nullptr);
      sdp_list_free(protocols, nullptr);
    }
    // RFCOMM channels start at 1, so 0 (no such protocol) and -1 (no protocol list) move on to the
    // next record.
    if (channel > 0) return channel;
  }
  throw DeviceError("o dispositivo não oferece o serviço " + std::string(serviceUuid));
}

class RfcommSocket : public BluetoothSocket {
 public:
  RfcommSocket(int fd, bdaddr_t address, std::string serviceUuid)
      : fd_(fd), address_(address), serviceUuid_(std::move(serviceUuid)) {}
  ~RfcommSocket() override { Close(); }

  void Connect(int timeoutMs) override {
    // One deadline covers both steps: if the lookup takes 2000 of 5000 ms, the connection has 3000
    // left.
    const Deadline deadline{Millis(timeoutMs)};
    sockaddr_rc peer{};
    peer.rc_family = AF_BLUETOOTH;
    peer.rc_bdaddr = address_;
    peer.rc_channel = static_cast<std::uint8_t>(LookUpChannel(address_, serviceUuid_, deadline));
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0 && errno != EINPROGRESS)
      throw DeviceError(SystemError(errno));
    if (!WaitFor(fd_, POLLOUT, deadline)) throw DeviceError("tempo esgotado");
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
      throw DeviceError(SystemError(error ? error : errno));
    connected_ = true;
  }

  // Reflects the last Connect or Close; a link that breaks later does not clear it.
  bool IsConnected() const override { return connected_; }

  void Send(std::string_view bytes) override {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      // MSG_NOSIGNAL turns a write to a closed link into EPIPE instead of a signal that would end
      // the process. The call may take only part of the bytes, hence the loop.
      const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
        continue;
      }
      const int error = errno;
      if (error == EINTR) continue;
      if (error == EAGAIN) {
        // Each stall gets a new deadline, so a long send may exceed 10 s in all while the link
        // keeps taking bytes.
        if (!WaitFor(fd_, POLLOUT, Deadline{Millis(kSendStallMs)})) throw BluetoothIoError("tempo esgotado no envio");
        continue;
      }
      if (BrokenLink(error)) throw BluetoothIoError(SystemError(error));
      throw DeviceError(SystemError(error));
    }
  }

  std::string Receive(int timeoutMs) override {
    const Deadline deadline{Millis(timeoutMs)};
    while (WaitFor(fd_, POLLIN, deadline)) {
      std::string bytes(kReceiveSize, '\0');
      const ssize_t n = ::recv(fd_, bytes.data(), bytes.size(), 0);
      if (n > 0) {
        bytes.resize(static_cast<std::size_t>(n));
        return bytes;
      }
      // Raised rather than returned as empty, so an empty result means only that the time ran out.
      if (n == 0) throw BluetoothIoError("conexão encerrada pelo dispositivo");
      if (errno == EAGAIN || errno == EINTR) continue;
      if (BrokenLink(errno)) throw BluetoothIoError(SystemError(errno));
      throw DeviceError(SystemError(errno));
    }
    return {};
  }

  void Close() override {
    connected_ = false;
    // Setting the descriptor to -1 makes a second Close harmless, as when the destructor follows
    // an explicit one.
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }

 private:
  // Longest a send waits for the link to take more bytes.
  static constexpr int kSendStallMs = 10000;

  int fd_;
  bdaddr_t address_;
  std::string serviceUuid_;
  bool connected_ = false;
};

}  // namespace

std::unique_ptr<BluetoothSocket> CreateRfcommSocket(const std::string& address, std::string_view serviceUuid) {
  bdaddr_t peer{};
  if (str2ba(address.c_str(), &peer) != 0) return nullptr;
  // SOCK_NONBLOCK is what lets the time-outs work: on a blocking socket connect and send could
  // wait past any deadline.
  const int fd = ::socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, BTPROTO_RFCOMM);
  if (fd < 0) return nullptr;
  return std::make_unique<RfcommSocket>(fd, peer, std::string(serviceUuid));
}

}  // namespace devices
