/*
 * Runs HTTP and HTTPS requests over libcurl, one at a time for an engine, and follows redirections
 * itself. Execute repeats RunOnce, which prepares the transfer, drives it in a polling loop and
 * records its outcome, until an answer is not a redirection to follow. An Attempt holds what
 * libcurl's callbacks need during one transfer, while KeptConnection outlives it so that a request
 * with the same identity can reuse the connection. Abortar may come from another thread: it sets
 * aborted_ and, under runningMutex_, wakes the transfer that running_ points to.
 */
#include "dfe/http_curl_engine.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "dfe/http_error_text.h"
#include "dfe/ssl_trust_store.h"
#include "util/cp1252.h"
#include "util/datetime.h"
#include "util/log.h"
#include "util/strings.h"

namespace {

constexpr long kChunkBytes = 32768;
// Counted over one Execute. The answer that follows the tenth redirection is handed back as it is,
// even when it is another 3xx.
constexpr int kMaxRedirections = 10;

struct EasyFree {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct MultiFree {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

void InitCurlOnce() {
  // The static local makes curl_global_init run once in the process, also when two threads build
  // their first engines together.
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)initialised;
}

bool IsRedirection(int status) {
  // Other 3xx codes, such as 300 and 304, end Execute's loop like an ordinary answer.
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Whether a redirection target is served by the same origin as the request.
bool SameOrigin(const THttpUrlParts& origin, const THttpUrlParts& target) {
  // Scheme, host and port must all agree, so a step from https to http on the same host counts as
  // another origin.
  return origin.Prot == target.Prot && util::SameText(origin.Host, target.Host) &&
         origin.PortNumber() == target.PortNumber();
}

// The TLS handshake runs as the request is sent, so its failures belong to that step.
bool IsTlsFailure(CURLcode code) {
  // CURLE_SSL_CERTPROBLEM is not in the list because FailedStep names it before it asks here.
  switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT: return true;
    default: return false;
  }
}

// Adds a header line; a line for the same name is replaced where it stands.
void PutHeader(std::vector<std::string>& lines, const std::string& line) {
  // The name keeps its colon, so "Accept:" does not replace an "Accept-Charset:" line. Without a
  // colon, find gives npos, npos + 1 is 0 and the name is empty: such a line is appended.
  const std::string name = line.substr(0, line.find(':') + 1);
  for (std::string& existing : lines)
    if (!name.empty() && util::StartsText(name, existing)) {
      existing = line;
      return;
    }
  lines.push_back(line);
}

// The TLS version, the server check and a CA bundle file (a folder is read by the
// attempt's TLS-context callback).
void ApplyTls(CURL* easy, const TZOViCurlReqResp::RequestSettings& settings) {
  long version = CURL_SSLVERSION_TLSv1_2;  // LT_all: the library's best, never below TLS 1.2
  // A named version sets both the lowest and the highest version libcurl may use, so LT_TLSv1_2
  // means TLS 1.2 alone. The default sets only the lowest and leaves the top open.
  switch (settings.SSLType) {
    case TSSLType::LT_TLSv1: version = static_cast<long>(CURL_SSLVERSION_TLSv1_0) | CURL_SSLVERSION_MAX_TLSv1_0; break;
    case TSSLType::LT_TLSv1_1:
      version = static_cast<long>(CURL_SSLVERSION_TLSv1_1) | CURL_SSLVERSION_MAX_TLSv1_1;
      break;
    case TSSLType::LT_TLSv1_2:
      version = static_cast<long>(CURL_SSLVERSION_TLSv1_2) | CURL_SSLVERSION_MAX_TLSv1_2;
      break;
    case TSSLType::LT_TLSv1_3:
      version = static_cast<long>(CURL_SSLVERSION_TLSv1_3) | CURL_SSLVERSION_MAX_TLSv1_3;
      break;
    default: break;
  }
  curl_easy_setopt(easy, CURLOPT_SSLVERSION, version);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, settings.VerifyServer ? 1L : 0L);
  // The value 2 makes libcurl require that the certificate names the host; the chain check above
  // does not cover that.
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, settings.VerifyServer ? 2L : 0L);
  std::error_code error;
  // A path that does not exist is not a folder either, so it goes to libcurl as a file. The
  // error_code overload keeps the folder test from throwing.
  if (!settings.CABundle.empty() && !std::filesystem::is_directory(settings.CABundle, error))
    curl_easy_setopt(easy, CURLOPT_CAINFO, settings.CABundle.c_str());
}

void ApplyProxy(CURL* easy, const TZOViCurlReqResp::RequestSettings& settings, const std::string& hostAndPort) {
  curl_easy_setopt(easy, CURLOPT_PROXY, hostAndPort.c_str());
  // Replaces the no_proxy environment variable, so only localhost goes around the configured
  // proxy.
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost");
  // A password without a user is not sent: a blank user ends the set-up here.
  if (util::Trim(settings.ProxyUser).empty()) return;
  curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, settings.ProxyUser.c_str());
  if (!util::Trim(settings.ProxyPass).empty())
    curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, settings.ProxyPass.c_str());
}

// The step a failed transfer stopped at, as the messages name it.
std::string FailedStep(CURLcode result, bool connected, bool requestSent, bool responseStarted) {
  // The tests follow the order of a transfer, and the first step not reached gives the message. A
  // refused server certificate passes the connection test through IsTlsFailure and, with no
  // request sent yet, is reported as "Falha Enviando a Requisição."
  if (result == CURLE_SSL_CERTPROBLEM) return "Falha ajustando certificado na Conexão.";
  if (!connected && !IsTlsFailure(result)) return "Falha abrindo Conexão HTTP.";
  if (!requestSent) return "Falha Enviando a Requisição.";
  if (!responseStarted) return "Falha ao Receber Resposta.";
  return "Falha ao Ler Dados da Resposta.";
}

// The request header text as it may be logged: credentials of authorisation lines masked.
std::string HeaderTextForLog(const std::string& headerText) {
  std::string text;
  for (const std::string& line : util::Split(util::ReplaceAll(headerText, "\r\n", "\n"), '\n')) {
    // "Authorization: Basic abc" is logged as "Authorization: ***".
    const bool credential = util::StartsText("Authorization:", line) || util::StartsText("Proxy-Authorization:", line);
    text += (text.empty() ? "" : "\r\n") + (credential ? line.substr(0, line.find(':') + 1) + " ***" : line);
  }
  return text;
}

// The SHA-256 of a certificate; "-" for none.
std::string Fingerprint(X509* certificate) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!certificate || X509_digest(certificate, EVP_sha256(), digest, &length) != 1) return "-";
  // These are the 32 raw bytes of the digest, not hexadecimal text; ConnectionIdentity only
  // compares them. A digest that fails gives "-" as well.
  return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace

// What one transfer needs while libcurl runs it, and what it leaves behind.
struct TZOViCurlReqResp::Attempt {
  TZOViCurlReqResp& engine;
  std::string& resp;
  CURL* easy = nullptr;                                    // the kept connection's
  std::string body{};                                      // sent from here while libcurl runs
  std::unique_ptr<curl_slist, ListFree> requestHeaders{};  // likewise
  std::vector<std::string> headers{};                      // of the answer
  bool responseStarted = false;
  std::size_t received = 0;  // bytes of the answer's headers and body
  bool tooLarge = false;     // the answer passed MaxAnswerBytes
  // Compared with lastUp after a failure to tell whether the whole body had left.
  curl_off_t uploadTotal = 0;
  curl_off_t lastUp = 0;
  // No real count equals -1, so the first progress call counts as activity.
  curl_off_t lastDown = -1;
  // The start of the current silence; Perform measures its idle time-out from here.
  util::wait::SteadyTime lastActivity = util::wait::Now();
  // Set by OnSslContext, because CURLE_SSL_CERTPROBLEM alone does not say whether the key was
  // absent or did not match.
  int certificateError = 0;
  char errorBuffer[CURL_ERROR_SIZE] = "";

  // Sets on the kept easy handle, back to its defaults (its connections and TLS sessions
  // stay), the options every attempt shares and this attempt's callbacks.
  void Open(CURL* handle) {
    easy = handle;
    curl_easy_reset(handle);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // Execute follows redirections itself, after AdjustForRedirection has checked the origin;
    // libcurl must not follow one on its own.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, kChunkBytes);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Attempt::OnBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &Attempt::OnHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
    // libcurl calls the progress callback only with this switch at 0; without it the idle clock
    // would not move.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Attempt::OnProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
    // Lets libcurl refuse an answer by its declared length before reading the body. Take covers
    // the answers that declare none, and counts the headers as well.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(engine.settings_.MaxAnswerBytes));
  }

  // Counts `bytes` more of the answer; false once the answer is over its limit. A callback
  // that then answers a count other than the one it was given makes libcurl stop.
  bool Take(std::size_t bytes) {
    // With a limit of 1000, 300 bytes of headers and 600 of body pass; 200 more make 1100 and
    // fail. Exactly 1000 still passes. Once set, tooLarge stays set for the attempt.
    received += bytes;
    tooLarge = tooLarge || received > engine.settings_.MaxAnswerBytes;
    return !tooLarge;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto& attempt = *static_cast<Attempt*>(self);
    // The chunk that passes the limit is not appended. libcurl then reports a write error, which
    // RecordOutcome replaces with kAnswerTooLarge because tooLarge is set.
    if (!attempt.Take(size * count)) return 0;
    attempt.resp.append(data, size * count);
    if (!attempt.engine.settings_.LogFile.empty()) attempt.engine.Log("  BytesRead: " + std::to_string(size * count));
    return size * count;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto& attempt = *static_cast<Attempt*>(self);
    if (!attempt.Take(size * count)) return 0;
    const std::string line = util::TrimRight(std::string_view(data, size * count));
    // One transfer can bring several header blocks, such as a proxy's answer to CONNECT or a 100
    // Continue before the final status. Each status line drops the lines collected so far, so only
    // the last block remains.
    if (line.starts_with("HTTP/")) {
      attempt.headers.clear();
      attempt.responseStarted = true;
    }
    if (!line.empty()) attempt.headers.push_back(line);
    return size * count;
  }

  static int OnProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t uploadTotal, curl_off_t uploaded) {
    auto& attempt = *static_cast<Attempt*>(self);
    // A result other than 0 makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK.
    if (attempt.engine.aborted_) return 1;
    // Calls in which no byte moved leave lastActivity alone; libcurl calls this also while nothing
    // happens.
    if (uploaded != attempt.lastUp || downloaded != attempt.lastDown) {
      attempt.lastUp = uploaded;
      attempt.lastDown = downloaded;
      attempt.lastActivity = util::wait::Now();
    }
    attempt.uploadTotal = uploadTotal;
    return 0;
  }

  // Installs the client certificate and the extra trusted CAs in the TLS context.
  static CURLcode OnSslContext(CURL*, void* context, void* self) {
    // libcurl calls this when it sets up TLS for a new connection, not when it reuses one. That is
    // why ConnectionIdentity has to cover what is installed here: certificate, key, chain and CA
    // bundle.
    auto& attempt = *static_cast<Attempt*>(self);
    auto* sslContext = static_cast<SSL_CTX*>(context);
    const TZOViCurlReqResp& engine = attempt.engine;
    if (engine.cert_) {
      if (!engine.key_) {
        attempt.certificateError = dfe::ToCode(dfe::HttpTransportError::kClientKeyUnavailable);
        return CURLE_SSL_CERTPROBLEM;
      }
      if (SSL_CTX_use_certificate(sslContext, engine.cert_.get()) != 1 ||
          SSL_CTX_use_PrivateKey(sslContext, engine.key_.get()) != 1 || SSL_CTX_check_private_key(sslContext) != 1) {
        // OpenSSL queues its errors per thread; left there, they could be taken for the failure of
        // a later call.
        ERR_clear_error();
        attempt.certificateError = dfe::ToCode(dfe::HttpTransportError::kClientCertificateWithoutKey);
        return CURLE_SSL_CERTPROBLEM;
      }
      for (const auto& link : engine.chain_) {
        // The context takes over the reference it is given and frees it with itself. The extra one
        // leaves chain_ its own.
        X509_up_ref(link.get());
        SSL_CTX_add_extra_chain_cert(sslContext, link.get());
      }
    }
    std::error_code error;
    const std::string& bundle = engine.settings_.CABundle;
    // Only a folder is handled here; ApplyTls gives a bundle file to libcurl.
    if (!bundle.empty() && std::filesystem::is_directory(bundle, error)) {
      dfe::AddCaBundle(SSL_CTX_get_cert_store(sslContext), bundle);
    }
    return CURLE_OK;
  }
};

// The easy handle whose connection (with its TLS session) is kept between requests, and
// the multi handle that runs it and holds that connection between them; both go, and the
// connection closes, when the engine goes or sends with another identity or trust.
struct TZOViCurlReqResp::KeptConnection {
  std::string identity;  // ConnectionIdentity() of the requests it serves
  std::unique_ptr<CURL, EasyFree> easy{curl_easy_init()};
  std::unique_ptr<CURLM, MultiFree> multi{curl_multi_init()};

  ~KeptConnection() {
    multi.reset();  // closes the connection first, while its easy handle still exists
    easy.reset();
  }
};

// One attempt's easy handle running in the kept multi handle. While it runs, Abortar can
// wake it up. Every libcurl call on it is checked: a failure to start raises, the others
// end the transfer or, where nothing can be raised (removal, wake-up), go to the engine's
// log.
class TZOViCurlReqResp::MultiTransfer {
 public:
  MultiTransfer(TZOViCurlReqResp& engine, CURLM* multi, CURL* easy) : engine_(engine), easy_(easy), multi_(multi) {
    // Raising here comes before running_ is set, so Abortar cannot find a transfer that did not
    // start.
    if (const CURLMcode code = curl_multi_add_handle(multi_, easy_); code != CURLM_OK)
      throw EZOViCurlReqResp(std::string("Falha abrindo Sessão HTTP. ") + curl_multi_strerror(code));
    std::lock_guard lock(engine_.runningMutex_);
    engine_.running_ = this;
  }

  ~MultiTransfer() {
    {
      // Abortar calls WakeUp while it holds this mutex, so once running_ is cleared no other
      // thread can still be using this object.
      std::lock_guard lock(engine_.runningMutex_);
      engine_.running_ = nullptr;
    }
    // An unfinished transfer's connection is closed here; a finished one's is kept.
    Check("curl_multi_remove_handle", curl_multi_remove_handle(multi_, easy_));
  }

  MultiTransfer(const MultiTransfer&) = delete;
  MultiTransfer& operator=(const MultiTransfer&) = delete;

  // Lets libcurl work; false when it fails.
  bool Perform(int& running) { return Check("curl_multi_perform", curl_multi_perform(multi_, &running)); }

  // Waits for activity, a wake-up or `waitMs`; false when the wait fails.
  bool Poll(int waitMs) { return Check("curl_multi_poll", curl_multi_poll(multi_, nullptr, 0, waitMs, nullptr)); }

  // The result of the finished transfer.
  CURLcode Result() {
    CURLcode result = CURLE_OK;
    int queued = 0;
    // The multi handle runs a single easy handle, so a "done" message can only be about this
    // transfer. The loop empties the queue, leaving nothing for the next one.
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued))
      if (message->msg == CURLMSG_DONE) result = message->data.result;
    return result;
  }

  // Called by Abortar on another thread. Should it fail, the loop still sees the abort
  // after its current wait.
  void WakeUp() { Check("curl_multi_wakeup", curl_multi_wakeup(multi_)); }

 private:
  bool Check(const char* call, CURLMcode code) const {
    if (code == CURLM_OK) return true;
    engine_.Log(std::string("  ") + call + ": " + curl_multi_strerror(code));
    return false;
  }

  TZOViCurlReqResp& engine_;
  CURL* easy_;
  CURLM* multi_;
};

TZOViCurlReqResp::TZOViCurlReqResp() {
  // libcurl's global set-up has to come before the first handle is created.
  InitCurlOnce();
  Clear();
}

TZOViCurlReqResp::~TZOViCurlReqResp() { Abortar(); }

TZOViCurlReqResp::KeptConnection& TZOViCurlReqResp::Connection() {
  std::string identity = ConnectionIdentity();
  // The old connection is closed before the new one is built. Should a handle fail to be created,
  // kept_ stays empty and the next request tries again.
  if (!kept_ || kept_->identity != identity) {
    kept_.reset();
    auto kept = std::make_unique<KeptConnection>();
    if (!kept->easy || !kept->multi) throw EZOViCurlReqResp("Falha abrindo Sessão HTTP. ");
    kept->identity = std::move(identity);
    kept_ = std::move(kept);
  }
  return *kept_;
}

std::string TZOViCurlReqResp::ConnectionIdentity() const {
  // Joins all that decides whom a connection speaks as and whom it trusts. The text starts with
  // "--" when there is neither certificate nor key. Turning VerifyServer on changes the ending
  // from "any" to "verify", so a connection opened without the check does not serve a request that
  // asks for it. The text contains the proxy password, so it must stay out of the log.
  std::string identity = Fingerprint(cert_.get()) + (key_ ? "+" : "-");
  for (const auto& link : chain_) identity += Fingerprint(link.get());
  const RequestSettings& s = settings_;
  for (const std::string* part : {&s.CABundle, &s.ProxyHost, &s.ProxyPort, &s.ProxyUser, &s.ProxyPass})
    identity += '\n' + *part;
  return identity + '\n' + (s.VerifyServer ? "verify" : "any") + std::to_string(static_cast<int>(s.SSLType));
}

void TZOViCurlReqResp::Clear() {
  // The proxy, log file, CA bundle and server check survive; the other settings return to their
  // defaults. They can be moved out because settings_ is replaced right after. kept_ is not
  // touched, so clearing between requests does not close the connection.
  RequestSettings defaults;
  defaults.ProxyHost = std::move(settings_.ProxyHost);
  defaults.ProxyPort = std::move(settings_.ProxyPort);
  defaults.ProxyUser = std::move(settings_.ProxyUser);
  defaults.ProxyPass = std::move(settings_.ProxyPass);
  defaults.LogFile = std::move(settings_.LogFile);
  defaults.CABundle = std::move(settings_.CABundle);
  defaults.VerifyServer = settings_.VerifyServer;
  settings_ = std::move(defaults);
  headerResp_.clear();
  method_ = "GET";
  SetCertificate(nullptr, nullptr);
  redirections_ = 0;
  internalErrorCode_ = 0;
  httpResultCode_ = 0;
}

void TZOViCurlReqResp::SetCertificate(X509* Cert, EVP_PKEY* Key, const std::vector<X509*>& Chain) {
  // The references are added before the old ones are released, so setting the same certificate or
  // key again cannot free it. The caller keeps its own references.
  if (Cert) X509_up_ref(Cert);
  if (Key) EVP_PKEY_up_ref(Key);
  cert_.reset(Cert, X509_free);
  key_.reset(Key, EVP_PKEY_free);
  chain_.clear();
  for (X509* link : Chain) {
    X509_up_ref(link);
    chain_.emplace_back(link, X509_free);
  }
}

void TZOViCurlReqResp::SetURL(const std::string& Value) {
  // url_ goes to libcurl, while parts_ decides the Host line, the use of TLS and the origin check.
  // Both change only here, so they stay in step.
  url_ = Value;
  parts_ = SplitUrl(Value);
}

// The later comparisons with "GET" and "POST" are exact, so "post" has to become "POST".
void TZOViCurlReqResp::SetMethod(const std::string& Value) { method_ = util::UpperCase(Value); }

std::string TZOViCurlReqResp::ProxyHostAndPort() const {
  // "8080" is appended to the host; "", "0" and "80a" leave the host alone. The digit test is
  // needed because atoi reads "80a" as 80.
  const std::string& port = settings_.ProxyPort;
  return std::atoi(port.c_str()) != 0 && port.find_first_not_of("0123456789") == std::string::npos
             ? settings_.ProxyHost + ":" + port
             : settings_.ProxyHost;
}

void TZOViCurlReqResp::AddHeader(const std::string& Line) { PutHeader(settings_.HeaderReq, Line); }

std::string TZOViCurlReqResp::HeaderText() const {
  // Later lines replace earlier ones of the same name: an added Host line wins over the one from
  // the URL, and MimeType wins over an added Content-Type. "text/xml" with the charset "utf-8"
  // gives "Content-Type: text/xml; charset=utf-8".
  const RequestSettings& s = settings_;
  std::vector<std::string> lines{"Host: " + Host() + (parts_.IsDefaultPort() ? "" : ":" + Port())};
  for (const std::string& line : s.HeaderReq) PutHeader(lines, line);
  if (!s.MimeType.empty()) {
    // A MIME type that names its charset already keeps it alone.
    const bool hasCharset = util::Pos("charset=", util::LowerCase(s.MimeType)) != 0;
    PutHeader(lines,
              "Content-Type: " + s.MimeType + (s.Charsets.empty() || hasCharset ? "" : "; charset=" + s.Charsets));
  }
  if (!s.Charsets.empty()) PutHeader(lines, "Accept-Charset: " + s.Charsets);
  if (!s.SOAPAction.empty()) PutHeader(lines, "SOAPAction: \"" + util::ReplaceAll(s.SOAPAction, "\"", "\"\"") + "\"");
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  return text;
}

std::string TZOViCurlReqResp::GetErrorText(int ErrorCode) { return dfe::HttpErrorText(ErrorCode); }

void TZOViCurlReqResp::Log(const std::string& Text) const {
  if (settings_.LogFile.empty()) return;
  util::AppendLogLine(settings_.LogFile, util::Now().Format("hh:nn:ss:zzz") + " - " + Text);
}

void TZOViCurlReqResp::CheckAborted() const {
  if (aborted_) throw EZOViCurlReqResp("Conexão foi abortada");
}

void TZOViCurlReqResp::Abortar() {
  // The flag is set before the lock is taken, so a transfer about to register itself still sees it
  // in Perform's loop. curl_multi_wakeup is made to be called from another thread, which the other
  // calls on the handle are not.
  aborted_ = true;
  std::lock_guard lock(runningMutex_);
  if (running_) running_->WakeUp();
}

void TZOViCurlReqResp::Execute(const std::string& DataToPost, std::string& Resp) {
  settings_.Data = DataToPost;
  SetMethod("POST");
  Execute(Resp);
}

void TZOViCurlReqResp::Execute(std::string& Resp) {
  // An abort holds only for the Execute under way; one asked for earlier is forgotten here. The
  // results are emptied too, so a failure before sending does not show the last request's codes.
  aborted_ = false;
  headerResp_.clear();
  redirections_ = 0;
  internalErrorCode_ = 0;
  httpResultCode_ = 0;
  Resp.clear();

  Log("OpenSession, URL: " + UrlWithoutCredentials(url_) + ", Proxy: " + UrlWithoutCredentials(ProxyHostAndPort()));
  if (settings_.ProxyHost.empty()) {
    // Read for the log only: with no ProxyHost, PrepareTransfer sets no proxy and libcurl looks at
    // the environment by itself.
    const char* fromEnvironment = std::getenv(parts_.IsHttps() ? "https_proxy" : "http_proxy");
    if (!fromEnvironment) fromEnvironment = std::getenv(parts_.IsHttps() ? "HTTPS_PROXY" : "HTTP_PROXY");
    Log("  FindIEProxy: " + UrlWithoutCredentials(fromEnvironment ? fromEnvironment : ""));
  }
  Log("  CheckProxyParams: " + UrlWithoutCredentials(ProxyHostAndPort()));
  // Stopped here because ApplyTls has no case for these values and would quietly use its default,
  // TLS 1.2 or later.
  const TSSLType sslType = settings_.SSLType;
  if (parts_.IsHttps() &&
      (sslType == TSSLType::LT_SSLv2 || sslType == TSSLType::LT_SSLv3 || sslType == TSSLType::LT_SSHv2))
    throw EZOViCurlReqResp("Falha ajustando SSL. Protocolo não suportado: use TLS 1.2 ou superior");
  if (parts_.IsHttps() && !settings_.VerifyServer)
    Log("  Certificado do servidor NÃO verificado (verificação desligada)");
  Log("OpenConnection, Port: " + Port() + ", Host: " + Host());
  Log("OpenRequest, Method: " + method_ + ", URI: " + URI() + ", UseSSL: " + (parts_.IsHttps() ? "True" : "False"));
  const int timeOut = settings_.TimeOut > 0 ? settings_.TimeOut : kDefaultTimeOut;
  // One deadline covers the request and its redirections together, at twice the time-out: 5000 ms
  // allows 10000 ms in all. The 2LL keeps the product from overflowing an int.
  const util::wait::Deadline deadline(util::wait::Millis(2LL * timeOut));
  for (;;) {
    // Catches an abort that arrives between two hops, when no transfer is running to be woken.
    CheckAborted();
    // Drops the body of the redirection, so the caller gets only the last answer's.
    Resp.clear();
    RunOnce(Resp, deadline);
    if (!IsRedirection(httpResultCode_) || redirections_ >= kMaxRedirections) break;
    const auto location = std::find_if(headerResp_.begin(), headerResp_.end(),
                                       [](const std::string& line) { return util::StartsText("Location:", line); });
    // A redirection that names no target is handed back as the answer.
    if (location == headerResp_.end()) break;
    AdjustForRedirection(location->substr(location->find(':') + 1));
  }
}

void TZOViCurlReqResp::AdjustForRedirection(const std::string& LocationValue) {
  const std::string location = util::Trim(LocationValue.substr(0, LocationValue.find(';')));
  const THttpUrlParts target = SplitUrl(ResolveRedirection(url_, location));
  // Another origin would receive the request's data and the client certificate, so the redirection
  // is refused before anything is sent there. The internal code is set first, for callers that
  // read it after the exception.
  if (!SameOrigin(parts_, target)) {
    Log("AdjustForRedirection - recusado, Location: " + UrlWithoutCredentials(location));
    internalErrorCode_ = dfe::ToCode(dfe::HttpTransportError::kRedirectOutsideOrigin);
    throw EZOViCurlReqResp("Falha ao Receber Resposta. " + GetErrorText(internalErrorCode_));
  }
  ++redirections_;
  Log("AdjustForRedirection - " + std::to_string(redirections_));
  Log("  Location: " + UrlWithoutCredentials(location));
  // The origin's own address with the target's path: nothing of the Location value can
  // name another server to libcurl.
  THttpUrlParts next = parts_;
  next.URI = target.URI;
  SetURL(next.ToUrl());
  headerResp_.clear();
  // 307 and 308 repeat the request as it was; the others become a GET without body.
  const bool becomesGet = (method_ != "GET" && httpResultCode_ == 303) ||
                          (method_ == "POST" && (httpResultCode_ == 301 || httpResultCode_ == 302));
  // A POST answered with 302 becomes a GET without body or added headers; with 307 it goes again
  // unchanged. A PUT answered with 301 also stays a PUT. A request that was a GET already loses
  // its added headers too.
  const bool keepsRequest = method_ != "GET" && !becomesGet;
  if (becomesGet) SetMethod("GET");
  if (!keepsRequest) {
    settings_.Data.clear();
    settings_.HeaderReq.clear();
    settings_.MimeType = "text/html";
  }
}

void TZOViCurlReqResp::RunOnce(std::string& Resp, const util::wait::Deadline& deadline) {
  // libcurl holds pointers to this object's body, header list and error buffer, so it has to live
  // through all three steps.
  Attempt attempt{.engine = *this, .resp = Resp};
  PrepareTransfer(attempt);
  const int result = Perform(attempt, deadline);
  RecordOutcome(attempt, result);
}

void TZOViCurlReqResp::PrepareTransfer(Attempt& attempt) {
  Log("Send");
  const std::string headerText = HeaderText();
  Log("  SetHeaderReq:\n" + HeaderTextForLog(headerText));
  // Open resets the handle, so it must run before the options below are set. Connection also fills
  // kept_, which Perform relies on.
  attempt.Open(Connection().easy.get());
  CURL* handle = attempt.easy;
  const RequestSettings& s = settings_;
  curl_easy_setopt(handle, CURLOPT_URL, url_.c_str());
  // Without a time-out, libcurl's own connection limit applies.
  if (s.TimeOut > 0) curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.TimeOut));

  // libcurl does not copy POSTFIELDS, so the bytes are kept in the attempt. The conversion comes
  // first because the size sent below must be that of the converted text.
  attempt.body = s.EncodeDataToUTF8 ? util::Cp1252ToUtf8(s.Data) : s.Data;
  if (method_ == "GET" && attempt.body.empty()) {
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  } else {
    // A GET that has a body takes this road too: the body is set as for a POST, and CUSTOMREQUEST
    // puts GET back as the verb.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, attempt.body.data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(attempt.body.size()));
    if (method_ != "POST") curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, method_.c_str());
  }

  curl_slist* rawHeaders = nullptr;
  for (const std::string& line : util::Split(util::ReplaceAll(headerText, "\r\n", "\n"), '\n'))
    rawHeaders = curl_slist_append(rawHeaders, line.c_str());
  // A name with nothing after the colon removes the header libcurl would add. Without this, a
  // large POST could first wait for the server's 100 Continue.
  rawHeaders = curl_slist_append(rawHeaders, "Expect:");
  // Keeps libcurl from adding its default form type to a body whose type was not given.
  if (s.MimeType.empty()) rawHeaders = curl_slist_append(rawHeaders, "Content-Type:");
  attempt.requestHeaders.reset(rawHeaders);
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, attempt.requestHeaders.get());

  if (!s.ProxyHost.empty()) ApplyProxy(handle, s, ProxyHostAndPort());
  if (parts_.IsHttps()) {
    ApplyTls(handle, s);
    curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, &Attempt::OnSslContext);
    curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, &attempt);
  }
}

int TZOViCurlReqResp::Perform(Attempt& attempt, const util::wait::Deadline& deadline) {
  // Its destructor takes the easy handle out of the multi handle on each return below, which the
  // next attempt needs before it can add the handle again.
  MultiTransfer transfer(*this, kept_->multi.get(), attempt.easy);
  // Time spent on preparation does not count as silence.
  attempt.lastActivity = util::wait::Now();
  const int timeOut = settings_.TimeOut;
  for (;;) {
    int running = 0;
    if (!transfer.Perform(running)) return CURLE_FAILED_INIT;
    // Asked before the abort and the deadline, so a transfer that has just finished keeps its own
    // result.
    if (!running) return transfer.Result();
    if (aborted_) return CURLE_ABORTED_BY_CALLBACK;
    if (deadline.Expired()) return CURLE_OPERATION_TIMEDOUT;
    // Waits for the shortest of one second, the time left to the deadline and the time left to the
    // idle limit. With a time-out of 5000 and 4700 ms of silence, it waits 300 ms at most. The
    // one-second cap bounds how late an abort is seen when the wake-up fails.
    long long waitMs = std::min<long long>(1000, deadline.Remaining().count());
    if (timeOut > 0) {
      const auto idle = std::chrono::duration_cast<util::wait::Millis>(util::wait::Now() - attempt.lastActivity);
      if (idle.count() >= timeOut) return CURLE_OPERATION_TIMEDOUT;
      waitMs = std::min<long long>(waitMs, timeOut - idle.count());
    }
    if (!transfer.Poll(static_cast<int>(waitMs))) return CURLE_FAILED_INIT;
  }
}

void TZOViCurlReqResp::RecordOutcome(Attempt& attempt, int code) {
  const auto result = static_cast<CURLcode>(code);
  Log("Receive");
  CURL* handle = attempt.easy;
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  curl_off_t connectTime = 0;
  curl_easy_getinfo(handle, CURLINFO_CONNECT_TIME_T, &connectTime);
  long requestSize = 0;
  curl_easy_getinfo(handle, CURLINFO_REQUEST_SIZE, &requestSize);

  httpResultCode_ = static_cast<int>(status);
  // The more exact cause goes first: for a certificate problem or an answer over the limit,
  // libcurl's result tells only that a callback stopped the transfer.
  internalErrorCode_ = attempt.certificateError ? attempt.certificateError
                       : attempt.tooLarge       ? dfe::ToCode(dfe::HttpTransportError::kAnswerTooLarge)
                                                : dfe::HttpInternalErrorCode(result);
  // Kept before any exception, so the status and headers received up to a failure can still be
  // read.
  headerResp_ = attempt.headers;
  // An HTTP error such as 500 also ends here, since libcurl counts a complete answer as success.
  // The caller has to look at the status.
  if (result == CURLE_OK) {
    Log("  Status: " + std::to_string(httpResultCode_));
    return;
  }
  Log(std::string("  libcurl: ") + (attempt.errorBuffer[0] ? attempt.errorBuffer : curl_easy_strerror(result)));
  if (result == CURLE_ABORTED_BY_CALLBACK && aborted_) throw EZOViCurlReqResp("Conexão foi abortada");
  // With a body of 2000 bytes and 1500 uploaded this is false, and the message names the sending
  // step. Without a body both counts are 0 and the request headers alone decide.
  const bool requestSent = requestSize > 0 && attempt.lastUp >= attempt.uploadTotal;
  // A kept connection was open before this request: it took no time to connect.
  const bool connected = connectTime != 0 || requestSize > 0;
  throw EZOViCurlReqResp(FailedStep(result, connected, requestSent, attempt.responseStarted) + " " +
                         GetErrorText(internalErrorCode_));
}
