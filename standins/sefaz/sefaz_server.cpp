/*
 * Accepts TLS connections on the loopback address and answers HTTP requests through the registered
 * handlers. Start runs the accept loop in one thread, which opens a session thread per connection;
 * that thread reads a request, records it, answers it and repeats until the connection is to
 * close. mutex_ guards the sessions, handlers, records and counters, and handling_ lets one
 * request at a time through its handler. Stop wakes and joins all these threads, after which Start
 * may be called again.
 */
#include "standins/sefaz/sefaz_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <stdexcept>
#include <string_view>

#include "standins/sefaz/certificate_identity.h"
#include "standins/sefaz/sefaz_time.h"
#include "standins/sefaz/soap.h"

namespace sefaz_standin {
namespace {

// Tested before each further read, so a head may pass it by up to one read buffer of 16 KiB.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;
constexpr std::size_t kMaxBodyBytes = 32 * 1024 * 1024;

[[noreturn]] void Fail(const std::string& what) {
  char text[256] = "";
  ERR_error_string_n(ERR_get_error(), text, sizeof text);
  throw std::runtime_error("sefaz stand-in: " + what + (text[0] ? std::string(": ") + text : std::string()));
}

struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};

std::unique_ptr<BIO, BioFree> MemoryBio(const std::string& pem) {
  return std::unique_ptr<BIO, BioFree>(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
}

// The first certificate in the PEM text must be the server's own; those after it are sent as its
// chain.
void LoadIdentity(SSL_CTX* context, const ServerOptions& options) {
  auto bio = MemoryBio(options.certificatePem);
  X509* certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
  if (!certificate || SSL_CTX_use_certificate(context, certificate) != 1) Fail("server certificate");
  // The context holds its own reference to the certificate, so this one is released. The extra
  // certificates below are not freed, because SSL_CTX_add_extra_chain_cert takes them over.
  X509_free(certificate);
  while (X509* extra = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr))
    if (SSL_CTX_add_extra_chain_cert(context, extra) != 1) Fail("server certificate chain");
  // The loop ends when no further PEM block is found, which leaves an error in the queue; left
  // there, it would show up in a later failure's message.
  ERR_clear_error();
  auto keyBio = MemoryBio(options.privateKeyPem);
  EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr);
  if (!key || SSL_CTX_use_PrivateKey(context, key) != 1) Fail("server key");
  EVP_PKEY_free(key);
}

void LoadClientCa(SSL_CTX* context, const std::string& pem) {
  auto bio = MemoryBio(pem);
  X509_STORE* store = SSL_CTX_get_cert_store(context);
  int count = 0;
  while (X509* ca = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
    // The store is what client certificates are verified against; the client CA list is sent in
    // the handshake, so that a client can choose a fitting certificate.
    if (X509_STORE_add_cert(store, ca) != 1 || SSL_CTX_add_client_CA(context, ca) != 1) Fail("client CA");
    X509_free(ca);
    ++count;
  }
  ERR_clear_error();
  if (count == 0) Fail("no client CA certificate given");
  // Without the second flag a client that sends no certificate would still be let in.
  SSL_CTX_set_verify(context, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
}

void ReadPeer(SSL* ssl, Request& request) {
  const X509Ptr peer(SSL_get1_peer_certificate(ssl));
  // Without a client certificate both fields stay as they were.
  if (!peer) return;
  char line[512] = "";
  X509_NAME_oneline(X509_get_subject_name(peer.get()), line, sizeof line);
  request.clientSubject = line;
  request.clientCnpj = CertificateCnpj(peer.get());
}

// Appends what one read gives; false on a closed or failed connection.
bool ReadMore(SSL* ssl, std::string& out) {
  char buffer[16 * 1024];
  const int count = SSL_read(ssl, buffer, sizeof buffer);
  if (count <= 0) return false;
  out.append(buffer, static_cast<std::size_t>(count));
  return true;
}

// Gives nullopt when the connection closes, stalls past the receive timeout, passes a size limit
// or sends a head that does not parse; the caller ends the connection in each case.
std::optional<Request> ReadRequest(SSL* ssl) {
  std::string data;
  std::size_t headEnd;
  // Searches the whole text again after each read, so a separator split between two reads is
  // found.
  while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
    if (data.size() > kMaxHeadBytes || !ReadMore(ssl, data)) return std::nullopt;
  }
  auto request = ParseRequestHead(std::string_view(data).substr(0, headEnd));
  if (!request) return std::nullopt;
  const std::size_t length = ContentLength(*request).value_or(0);
  if (length > kMaxBodyBytes) return std::nullopt;
  // The last read may already hold part of the body. With the head ending at 200 and 500 bytes
  // read, the body starts at 204 with 296 bytes; a Content-Length of 1000 leaves 704 to read.
  std::string body = data.substr(headEnd + 4);
  while (body.size() < length)
    if (!ReadMore(ssl, body)) return std::nullopt;
  // Bytes past Content-Length are discarded, so a client has to wait for the answer before it
  // sends its next request.
  body.resize(length);
  request->body = std::move(body);
  return request;
}

// False when the connection failed first.
bool WriteAll(SSL* ssl, std::string_view bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const int count = SSL_write(ssl, bytes.data() + sent, static_cast<int>(bytes.size() - sent));
    if (count <= 0) return false;
    sent += static_cast<std::size_t>(count);
  }
  return true;
}

// "/ws/Status?wsdl" gives "/ws/Status"; without a "?" find returns npos and the whole target is
// kept.
std::string PathOf(const std::string& target) { return target.substr(0, target.find('?')); }

}  // namespace

// Once this returns, clients can connect and wait in the listen queue, though none is accepted
// before Start. The destructor does not run when a constructor throws, so each failure after the
// socket is open closes it by hand.
SefazServer::SefazServer(const ServerOptions& options)
    : context_(SSL_CTX_new(TLS_server_method()), SSL_CTX_free), log_(options.log) {
  if (!context_) Fail("TLS context");
  SSL_CTX_set_min_proto_version(context_.get(), TLS1_2_VERSION);
  // A client may resume its TLS session on a new connection, as the real services allow;
  // with client certificates that needs a context the sessions belong to.
  static constexpr unsigned char kSessionContext[] = "sefaz-standin";
  SSL_CTX_set_session_id_context(context_.get(), kSessionContext, sizeof kSessionContext - 1);
  LoadIdentity(context_.get(), options);
  if (options.requireClientCertificate) LoadClientCa(context_.get(), options.clientCaPem);

  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throw std::runtime_error("sefaz stand-in: socket");
  const int yes = 1;
  // Lets a restarted server bind a fixed port whose old connections are still in TIME_WAIT.
  setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(options.port));
  socklen_t size = sizeof address;
  // getsockname overwrites the address with the bound one, which is how port 0 turns into the real
  // port.
  if (bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listenFd_, 16) != 0 ||
      getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    close(listenFd_);
    throw std::runtime_error("sefaz stand-in: cannot listen on 127.0.0.1:" + std::to_string(options.port));
  }
  port_ = ntohs(address.sin_port);
  // Non-blocking, so that the loop in Stop that empties the pipe ends instead of waiting for more.
  if (pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    close(listenFd_);
    throw std::runtime_error("sefaz stand-in: pipe");
  }
}

SefazServer::~SefazServer() {
  // The threads use the listening socket and the pipe, so they must have ended before these are
  // closed.
  Stop();
  close(listenFd_);
  close(wakePipe_[0]);
  close(wakePipe_[1]);
}

void SefazServer::Handle(const std::string& path, Handler handler) {
  std::lock_guard lock(mutex_);
  handlers_[path] = std::move(handler);
}

void SefazServer::Start() {
  // A client that gives up mid-answer must not kill the process with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  // Undoes an earlier Stop; otherwise the accept loop would end at once.
  stopping_ = false;
  thread_ = std::thread([this] { Serve(); });
}

// One connection's thread, and its socket while it is open.
struct SefazServer::Session {
  std::thread thread;
  int fd = -1;  // -1 once closed
  // Set as the thread's last step under mutex_, so joining a session that has it set hardly waits.
  std::atomic<bool> ended{false};
};

// Does nothing when the server is not running. The accept thread is joined before the sessions are
// collected, so none can be added behind its back.
void SefazServer::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // The shutdown makes a blocked read or write fail. Closing is left to the session's thread,
    // which sets fd to -1 under this same lock, so a descriptor number already reused is not
    // touched.
    for (const auto& session : sessions_)
      if (session->fd >= 0) shutdown(session->fd, SHUT_RDWR);
  }
  wakeUp_.notify_all();
  const char byte = 0;
  // The accept loop waits in poll without a timeout; this byte is what wakes it.
  [[maybe_unused]] const auto written = write(wakePipe_[1], &byte, 1);
  thread_.join();
  std::list<std::unique_ptr<Session>> sessions;
  {
    std::lock_guard lock(mutex_);
    // Moved out so the threads are joined without mutex_, which each of them needs in order to
    // finish.
    sessions.swap(sessions_);
  }
  for (const auto& session : sessions) session->thread.join();
  char drain;
  // A byte left in the pipe would end the accept loop of the next Start.
  while (read(wakePipe_[0], &drain, 1) == 1) {
  }
}

std::string SefazServer::Url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

int SefazServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(requests_.size());
}

std::vector<Request> SefazServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int SefazServer::Handshakes() const {
  std::lock_guard lock(mutex_);
  return handshakes_;
}

int SefazServer::RefusedHandshakes() const {
  std::lock_guard lock(mutex_);
  return refusedHandshakes_;
}

void SefazServer::Serve() {
  while (!stopping_) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN)) break;
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Finished threads are collected when a new connection arrives, or else by Stop.
    JoinEndedSessions();
    Open(fd);
  }
}

void SefazServer::Open(int fd) {
  // A read that gets no data for this long fails, which ends an idle connection and a stalled
  // request alike.
  const timeval timeout{kIdleSeconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  // Held until the session is in the list, so its thread cannot mark itself ended before it is
  // stored.
  std::lock_guard lock(mutex_);
  // Stop sets the flag under the same lock: either it finds this session in the list, or the
  // socket is closed here.
  if (stopping_) {
    close(fd);
    return;
  }
  auto session = std::make_unique<Session>();
  session->fd = fd;
  Session& started = *session;
  // ServeConnection has freed its SSL object by the time it returns, so the socket is closed after
  // its last use.
  session->thread = std::thread([this, &started] {
    ServeConnection(started.fd);
    std::lock_guard sessionLock(mutex_);
    close(started.fd);
    started.fd = -1;
    started.ended = true;
  });
  sessions_.push_back(std::move(session));
}

void SefazServer::JoinEndedSessions() {
  std::list<std::unique_ptr<Session>> ended;
  {
    std::lock_guard lock(mutex_);
    for (auto session = sessions_.begin(); session != sessions_.end();) {
      // Taken before the splice, which moves the node to the other list, where its iterator would
      // go on.
      const auto next = std::next(session);
      if ((*session)->ended) ended.splice(ended.end(), sessions_, session);
      session = next;
    }
  }
  for (const auto& session : ended) session->thread.join();
}

void SefazServer::ServeConnection(int fd) {
  std::unique_ptr<SSL, void (*)(SSL*)> ssl(SSL_new(context_.get()), SSL_free);
  SSL_set_fd(ssl.get(), fd);
  if (SSL_accept(ssl.get()) != 1) {
    ERR_clear_error();
    std::lock_guard lock(mutex_);
    ++refusedHandshakes_;
    return;
  }
  {
    std::lock_guard lock(mutex_);
    ++handshakes_;
  }
  while (!stopping_) {
    auto request = ReadRequest(ssl.get());
    if (!request) {
      // Closed by the client, idle too long, or not HTTP: the connection ends.
      ERR_clear_error();
      return;
    }
    if (!Respond(ssl.get(), std::move(*request))) return;
  }
}

bool SefazServer::Respond(SSL* ssl, Request request) {
  ReadPeer(ssl, request);
  request.tlsVersion = SSL_get_version(ssl);
  std::size_t index = 0;
  {
    std::lock_guard lock(mutex_);
    // Index and entry are made under one lock. Entries are only ever appended, so the index still
    // finds this request after other connections add theirs.
    index = requests_.size();
    requests_.push_back(request);
  }
  Reply reply;
  {
    // Covers the handler and the record but not the sending, so a delayed or slow answer does not
    // hold up other connections.
    std::lock_guard oneAtATime(handling_);
    const auto started = std::chrono::steady_clock::now();
    reply = Answer(request);
    Record(index, reply,
           std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started));
  }
  if (reply.delay.count() > 0) Wait(reply.delay);
  // A dropped answer skips SSL_shutdown, so the client sees the connection end without a TLS close
  // notice.
  if (reply.drop || stopping_) return false;
  bool open = false;
  // A flood takes precedence over a trickle. Both leave open false, so the connection closes after
  // them.
  if (reply.flood > 0) {
    Flood(ssl, reply);
  } else if (reply.trickle.count() > 0) {
    Trickle(ssl, SerializeReply(reply), reply.trickle);
  } else {
    const bool keepAlive = !WantsClose(request);
    open = WriteAll(ssl, SerializeReply(reply, keepAlive)) && keepAlive;
  }
  if (!open) {
    SSL_shutdown(ssl);
    ERR_clear_error();
  }
  return open;
}

Reply SefazServer::Answer(const Request& request) {
  if (request.method == "POST") {
    // Checked before the path is looked up: a malformed POST to an unknown path gets 415 or 400,
    // not 404. Other methods skip the check.
    if (const auto problem = CheckSoapRequest(request)) {
      // Relies on the wording of CheckSoapRequest: a problem text starting with "Content-Type"
      // selects status 415.
      const bool wrongType = problem->starts_with("Content-Type");
      Reply refusal = Fault(*problem, "soap:Sender");
      refusal.status = wrongType ? 415 : 400;
      return refusal;
    }
  }
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    const auto found = handlers_.find(PathOf(request.target));
    if (found == handlers_.end()) return EmptyBody(404);
    // Copied so that it runs without mutex_; a handler may then call methods such as RequestCount,
    // which lock it.
    handler = found->second;
  }
  try {
    return handler(request);
  } catch (const std::exception& error) {
    // An exception leaving a session's thread would end the process, so it becomes a SOAP Fault.
    return Fault(error.what());
  }
}

void SefazServer::Trickle(SSL* ssl, const std::string& bytes, std::chrono::milliseconds interval) {
  // The head goes out in one write up to and including the blank line; the pauses start with the
  // first body byte.
  const std::size_t bodyStart = bytes.find("\r\n\r\n") + 4;
  if (!WriteAll(ssl, std::string_view(bytes).substr(0, bodyStart))) return;
  for (const char byte : std::string_view(bytes).substr(bodyStart)) {
    Wait(interval);
    if (stopping_ || !WriteAll(ssl, std::string_view(&byte, 1))) return;
  }
}

void SefazServer::Flood(SSL* ssl, const Reply& reply) {
  if (!WriteAll(ssl, SerializeHead(reply, reply.flood))) return;
  const std::string filler(64 * 1024, 'x');
  for (std::size_t sent = 0; sent < reply.flood;) {
    // A flood of 150000 bytes goes out as pieces of 65536, 65536 and 18928.
    const std::string_view piece = std::string_view(filler).substr(0, std::min(filler.size(), reply.flood - sent));
    if (stopping_ || !WriteAll(ssl, reply.chunked ? Chunk(piece) : std::string(piece))) return;
    sent += piece.size();
  }
  if (reply.chunked) WriteAll(ssl, kLastChunk);
}

// Runs before the answer is sent, so a client that has its answer finds the outcome in Requests.
void SefazServer::Record(std::size_t index, const Reply& reply, std::chrono::microseconds handlingTime) {
  std::string line;
  {
    std::lock_guard lock(mutex_);
    Request& request = requests_[index];
    request.outcome = reply.note;
    request.handlingTime = handlingTime;
    if (!log_) return;
    line = FormatDateTime(NowSeconds(), 0) + " " + request.method + " " + request.target + " " +
           std::to_string(reply.status) + " " + (reply.note.empty() ? "-" : reply.note) + " " +
           std::to_string(handlingTime.count()) + " us";
  }
  // Called after mutex_ is released, so the callback may use the methods that lock it. handling_
  // is still held, which keeps the lines in handling order.
  log_(line);
}

void SefazServer::Wait(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  // Stop sets the flag under mutex_ before it notifies, so the wake-up cannot fall between this
  // test and the sleep.
  wakeUp_.wait_for(lock, delay, [this] { return stopping_.load(); });
}

}  // namespace sefaz_standin
