#pragma once
// The stand-in SEFAZ: an HTTPS server on 127.0.0.1 that requires a client certificate
// signed by the configured CA (unless told not to: then it is a plain HTTPS server, which
// the checkout's other downloads are tested against), checks that every POST is a SOAP 1.2
// envelope sent as application/soap+xml, and answers through the handler registered for
// the path (one handler per service). As the real services do, a connection stays open for
// the client's next requests (HTTP/1.1 keep-alive) until the client closes it, asks for its
// close, or leaves it idle for kIdleSeconds; each connection has a thread of its own, and
// the requests of all of them are handled one at a time.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "standins/sefaz/http_message.h"
#include "standins/sefaz/replies.h"

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

namespace sefaz_standin {

struct ServerOptions {
  std::string certificatePem;  // the server's certificate (chain may follow)
  std::string privateKeyPem;   // its key
  std::string clientCaPem;     // CA certificates that sign acceptable client certificates
  // Off: clients come without a certificate (a plain HTTPS server; clientCaPem unused).
  bool requireClientCertificate = true;
  int port = 0;  // 0: any free port, read back through Port()
  // Receives one line per request answered: moment, method, path, HTTP status, the
  // handler's note and the handling time. Called on the server's thread.
  std::function<void(const std::string&)> log;
};

class SefazServer {
 public:
  static constexpr int kIdleSeconds = 5;  // also the most a request may stall while it is read

  explicit SefazServer(const ServerOptions& options);  // listens at once; throws std::runtime_error
  ~SefazServer();
  SefazServer(const SefazServer&) = delete;
  SefazServer& operator=(const SefazServer&) = delete;

  void Handle(const std::string& path, Handler handler);  // path without query, e.g. "/ws/Status"
  void Start();
  void Stop();  // closes every connection; also ends a scripted delay at once

  int Port() const { return port_; }
  std::string Url(const std::string& path) const;  // "https://127.0.0.1:PORT" + path
  int RequestCount() const;                        // requests read whole, whatever their answer
  // Those requests, oldest first, each with its outcome and handling time once answered.
  std::vector<Request> Requests() const;
  int Handshakes() const;         // TLS handshakes that succeeded: the connections served
  int RefusedHandshakes() const;  // TLS handshakes that failed (e.g. no client certificate)

 private:
  struct Session;

  void Serve();
  void Open(int fd);
  // Serves the requests of one connection until it is to close; false when the TLS
  // handshake failed.
  void ServeConnection(int fd);
  // Answers one request read whole on `ssl`; false when the connection is to close.
  bool Respond(SSL* ssl, Request request);
  void JoinEndedSessions();
  Reply Answer(const Request& request);
  // The head of the answer at once, then its body one byte at a time, `interval` apart,
  // until done, stopped or refused.
  void Trickle(SSL* ssl, const std::string& bytes, std::chrono::milliseconds interval);
  // The head of `reply`, then its filler body, until done, stopped or refused.
  void Flood(SSL* ssl, const Reply& reply);
  void Wait(std::chrono::milliseconds delay);

  void Record(std::size_t index, const Reply& reply, std::chrono::microseconds handlingTime);

  std::unique_ptr<SSL_CTX, void (*)(SSL_CTX*)> context_;
  std::function<void(const std::string&)> log_;
  int listenFd_ = -1;
  int wakePipe_[2] = {-1, -1};
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::mutex handling_;                           // one request handled at a time
  std::list<std::unique_ptr<Session>> sessions_;  // the connections' threads, under mutex_
  std::condition_variable wakeUp_;
  std::map<std::string, Handler> handlers_;
  std::vector<Request> requests_;
  int handshakes_ = 0;
  int refusedHandshakes_ = 0;
};

}  // namespace sefaz_standin
