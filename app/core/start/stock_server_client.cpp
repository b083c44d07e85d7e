/*
 * Asks a stock server for one product's quantity over a plain TCP socket.
 * retornar_QuantidadeEstoque builds the request as one line of JSON, Call sends it and collects
 * bytes up to the first newline, and the number in that line becomes a Currency. Sockets are
 * non-blocking, so poll does the waiting and a silent server cannot hang a send or a receive.
 * Failures found along the way leave through Fail as one exception type with one prefix.
 */
#include "app/core/start/stock_server_client.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "util/strings.h"
#include "util/wait.h"

namespace {

// Owns a descriptor, so that a Fail thrown halfway through a call still closes the connection.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor twice, the second time perhaps one reused elsewhere.
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("Servidor de estoque: " + what); }

bool WaitFor(int fd, short events, std::chrono::milliseconds timeout) {
  pollfd p{fd, events, 0};
  int n;
  // A signal ends poll with EINTR, which is neither readiness nor a time-out, so the wait starts
  // again.
  do n = ::poll(&p, 1, static_cast<int>(timeout.count()));
  while (n < 0 && errno == EINTR);
  // Also true when poll reports an error or a hang-up; the socket call that follows then gives the
  // cause.
  return n > 0;
}

// Tries the host's addresses in the order the resolver gave them and returns the first that
// connects, still non-blocking; the caller must close it. If none does, the message carries the
// last error noted.
int Connect(const std::string& host, int port, std::chrono::milliseconds timeout) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (rc != 0) Fail("endereço " + host + " não encontrado (" + ::gai_strerror(rc) + ")");
  std::string lastError = "sem endereço";
  for (addrinfo* a = found; a; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0 || (errno == EINPROGRESS && WaitFor(fd, POLLOUT, timeout))) {
      // Writable only means the attempt has ended: a refused connection gets here too, and
      // SO_ERROR tells the two apart.
      int error = 0;
      socklen_t length = sizeof error;
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
      if (error == 0) {
        ::freeaddrinfo(found);
        return fd;
      }
      lastError = std::strerror(error);
    } else {
      // EINPROGRESS left in errno means the attempt was still under way when the wait ended.
      lastError = errno == EINPROGRESS ? "tempo esgotado" : std::strerror(errno);
    }
    ::close(fd);
  }
  ::freeaddrinfo(found);
  Fail("não foi possível conectar a " + host + ":" + std::to_string(port) + " (" + lastError + ")");
}

}  // namespace

TVornBOTMethodsClient::TVornBOTMethodsClient(std::string hostName, int port, std::chrono::milliseconds timeout)
    : hostName_(std::move(hostName)), port_(port), timeout_(timeout) {}

std::string TVornBOTMethodsClient::Call(const std::string& requestLine) const {
  if (hostName_.empty()) Fail("servidor não configurado");
  // Set before connecting, so that time spent there shortens what is left for the exchange.
  const util::wait::Deadline deadline(2 * timeout_);
  const Socket socket(Connect(hostName_, port_, timeout_));
  // Each wait lasts the step's time-out at most, and never passes the deadline.
  const auto ready = [&](short events) {
    // With a time-out of 5 s the deadline is 10 s: after 8 s the next wait lasts min(5, 2) = 2 s.
    return !deadline.Expired() && WaitFor(socket.Fd(), events, std::min(timeout_, deadline.Remaining()));
  };
  std::string out = requestLine + "\n";
  for (std::size_t sent = 0; sent < out.size();) {
    if (!ready(POLLOUT)) Fail("tempo esgotado ao enviar");
    // send may take only part of the line, hence the offset. MSG_NOSIGNAL turns a connection
    // closed by the server into an error here instead of a SIGPIPE that would end the program.
    const ssize_t n = ::send(socket.Fd(), out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno != EAGAIN && errno != EINTR) Fail(std::string("falha ao enviar (") + std::strerror(errno) + ")");
    if (n > 0) sent += static_cast<std::size_t>(n);
  }
  std::string reply;
  char buffer[1024];
  while (reply.find('\n') == std::string::npos) {
    if (!ready(POLLIN)) Fail("tempo esgotado aguardando a resposta");
    const ssize_t n = ::recv(socket.Fd(), buffer, sizeof buffer, 0);
    // Closing before the newline is a failure even if part of an answer came.
    if (n == 0) Fail("conexão encerrada sem resposta");
    if (n < 0 && errno != EAGAIN && errno != EINTR)
      Fail(std::string("falha ao receber (") + std::strerror(errno) + ")");
    if (n > 0) reply.append(buffer, static_cast<std::size_t>(n));
    // The newline and anything after it count too: 65536 bytes pass, 65537 do not.
    if (reply.size() > kMaxReplyBytes) Fail("resposta grande demais");
  }
  return reply.substr(0, reply.find('\n'));
}

util::Currency TVornBOTMethodsClient::retornar_QuantidadeEstoque(const std::string& aProID) const {
  QJsonObject request;
  request["method"] = "retornar_QuantidadeEstoque";
  request["params"] = QJsonArray{QString::fromStdString(aProID)};
  // Compact output has no line breaks, so the newline Call adds is the only one and ends the
  // request.
  const std::string line = QJsonDocument(request).toJson(QJsonDocument::Compact).toStdString();
  // Text that is not a JSON object gives an empty object here, which the check of "result" below
  // refuses.
  const QJsonObject reply = QJsonDocument::fromJson(QByteArray::fromStdString(Call(line))).object();
  if (reply.contains("error")) Fail(util::Utf8Left(reply.value("error").toString().toStdString(), kMaxErrorText));
  // A number sent as text, such as "12", is refused rather than read as zero.
  if (!reply.value("result").isDouble()) Fail("resposta inválida");
  return util::Currency::FromDouble(reply.value("result").toDouble());
}
