/*
 * Answers stock queries over TCP on the loopback address, one JSON request per line and one JSON
 * reply per line. The constructor already binds and listens, so Port() is valid before Run() is
 * called. Run accepts one client at a time and hands it to Serve, which cuts the stream into
 * lines, gets a reply from Answer and passes it to Send. The options can replace, delay or slow
 * down those replies to imitate a failing server.
 */
#include "standins/stock/stock_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "util/currency.h"

namespace standin {

StockServer::StockServer(Options options) : options_(std::move(options)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error(std::strerror(errno));
  // Lets a restarted server bind its port while connections of the previous run are still in
  // TIME_WAIT.
  const int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(options_.port));
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 8) != 0) {
    // The error text is taken before close, which may change errno. The close is needed here
    // because the destructor does not run when a constructor throws.
    const std::string error = std::strerror(errno);
    ::close(listener_);
    throw std::runtime_error("Porta " + std::to_string(options_.port) + " indisponível: " + error);
  }
  // With port 0 the system chooses a free port at bind; reading the address back tells which one.
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
}

StockServer::~StockServer() { ::close(listener_); }

void StockServer::Run() {
  while (true) {
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      // A signal or a client that gave up before being accepted concerns that one call only; other
      // errors end Run with an exception.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      throw std::runtime_error(std::strerror(errno));
    }
    Serve(client);
    ::close(client);
  }
}

// TCP keeps no message boundaries, so bytes gather in `pending` until a line end arrives. After
// "a\nb\nc" two lines are answered and "c" waits for the rest; if the client closes first, it is
// dropped.
void StockServer::Serve(int client) const {
  std::string pending;
  char buffer[4096];
  while (true) {
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    pending.append(buffer, static_cast<std::size_t>(n));
    std::size_t end;
    while ((end = pending.find('\n')) != std::string::npos) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (options_.delay.count() > 0) std::this_thread::sleep_for(options_.delay);
      if (!Send(client, Answer(line) + "\n")) return;
    }
  }
}

bool StockServer::Send(int client, const std::string& reply) const {
  if (options_.flood > 0) {
    const std::string filler(64 * 1024, '9');
    for (std::size_t sent = 0; sent < options_.flood;) {
      // The last chunk is cut to what remains: a flood of 150000 goes out as 65536, 65536 and
      // 18928 bytes.
      const std::size_t size = std::min(filler.size(), options_.flood - sent);
      // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
      // SIGPIPE that would end the process.
      if (::send(client, filler.data(), size, MSG_NOSIGNAL) < 0) break;
      sent += size;
    }
    return false;
  }
  if (options_.trickle.count() == 0) return ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL) >= 0;
  // The pause follows each byte, the line end included, so a 20-byte reply at 50 ms takes about a
  // second.
  for (const char byte : reply) {
    if (::send(client, &byte, 1, MSG_NOSIGNAL) < 0) return false;
    std::this_thread::sleep_for(options_.trickle);
  }
  return true;
}

std::string StockServer::Answer(const std::string& requestLine) const {
  QJsonObject reply;
  const QJsonDocument request = QJsonDocument::fromJson(QByteArray::fromStdString(requestLine));
  const QString method = request.object().value("method").toString();
  const QJsonArray params = request.object().value("params").toArray();
  // The configured error comes before the checks on the request, so even a malformed line receives
  // it.
  if (!options_.failWith.empty()) {
    reply["error"] = QString::fromStdString(options_.failWith);
  } else if (!request.isObject()) {
    reply["error"] = "Requisição inválida";
  } else if (method != "retornar_QuantidadeEstoque" || params.size() != 1 || !params[0].isString()) {
    reply["error"] = "Método desconhecido: " + method;
  } else {
    const std::string productId = params[0].toString().toStdString();
    // Built anew for each request rather than kept between them.
    const util::IniFile stock(options_.stockFile);
    const std::string quantity = stock.ReadString("Estoque", productId, "0");
    // The quantity travels as a number with four decimals, as the money value it is.
    reply["result"] = util::Currency::Parse(quantity).ToDouble();
  }
  // Compact output holds no line breaks, which would otherwise split the reply for a client
  // reading by lines.
  return QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString();
}

}  // namespace standin
