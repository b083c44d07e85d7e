#include "dfe/http_curl_engine.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "dfe/http_error_text.h"
#include "util/cp1252.h"
#include "util/datetime.h"
#include "util/files.h"
#include "util/log.h"
#include "util/strings.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kChunkBytes = 32768;
constexpr int kMaxRedirections = 10;

struct EasyFree {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

void InitCurlOnce() {
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)initialised;
}

bool IsRedirection(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The TLS handshake runs as the request is sent, so its failures belong to that step.
bool IsTlsFailure(CURLcode code) {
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
  const std::string name = line.substr(0, line.find(':') + 1);
  for (std::string& existing : lines)
    if (!name.empty() && util::StartsText(name, existing)) {
      existing = line;
      return;
    }
  lines.push_back(line);
}

void ApplyTlsVersion(CURL* easy, TSSLType type) {
  long version = CURL_SSLVERSION_TLSv1_2;  // LT_all: the library's best, never below TLS 1.2
  switch (type) {
    case TSSLType::LT_TLSv1: version = static_cast<long>(CURL_SSLVERSION_TLSv1_0) | CURL_SSLVERSION_MAX_TLSv1_0; break;
    case TSSLType::LT_TLSv1_1: version = static_cast<long>(CURL_SSLVERSION_TLSv1_1) | CURL_SSLVERSION_MAX_TLSv1_1; break;
    case TSSLType::LT_TLSv1_2: version = static_cast<long>(CURL_SSLVERSION_TLSv1_2) | CURL_SSLVERSION_MAX_TLSv1_2; break;
    case TSSLType::LT_TLSv1_3: version = static_cast<long>(CURL_SSLVERSION_TLSv1_3) | CURL_SSLVERSION_MAX_TLSv1_3; break;
    default: break;
  }
  curl_easy_setopt(easy, CURLOPT_SSLVERSION, version);
}

// The request header text as it may be logged: credentials of authorisation lines masked.
std::string HeaderTextForLog(const std::string& headerText) {
  std::string text;
  for (const std::string& line : util::Split(util::ReplaceAll(headerText, "\r\n", "\n"), '\n')) {
    const bool credential = util::StartsText("Authorization:", line) || util::StartsText("Proxy-Authorization:", line);
    text += (text.empty() ? "" : "\r\n") + (credential ? line.substr(0, line.find(':') + 1) + " ***" : line);
  }
  return text;
}

// Adds every certificate of a PEM or DER file to the store; the others are skipped.
void AddCertificatesFromFile(X509_STORE* store, const std::filesystem::path& file) {
  std::string bytes;
  try {
    bytes = util::ReadFileBytes(file.string());
  } catch (const std::runtime_error&) {
    return;
  }
  BIO* bio = BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size()));
  bool any = false;
  while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
    X509_STORE_add_cert(store, certificate);
    X509_free(certificate);
    any = true;
  }
  BIO_free(bio);
  if (!any) {
    const auto* der = reinterpret_cast<const unsigned char*>(bytes.data());
    if (X509* certificate = d2i_X509(nullptr, &der, static_cast<long>(bytes.size()))) {
      X509_STORE_add_cert(store, certificate);
      X509_free(certificate);
    }
  }
  ERR_clear_error();
}

}  // namespace

// What one transfer needs while libcurl runs it, and what it leaves behind.
struct TZOViCurlReqResp::Attempt {
  TZOViCurlReqResp& engine;
  std::string& resp;
  std::vector<std::string> headers;
  bool responseStarted = false;
  curl_off_t uploadTotal = 0;
  curl_off_t lastUp = 0;
  curl_off_t lastDown = -1;
  Clock::time_point lastActivity = Clock::now();
  int certificateError = 0;
  char errorBuffer[CURL_ERROR_SIZE] = "";

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto& attempt = *static_cast<Attempt*>(self);
    attempt.resp.append(data, size * count);
    if (!attempt.engine.LogFile.empty()) attempt.engine.Log("  BytesRead: " + std::to_string(size * count));
    return size * count;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto& attempt = *static_cast<Attempt*>(self);
    const std::string line = util::TrimRight(std::string_view(data, size * count));
    if (line.starts_with("HTTP/")) {
      attempt.headers.clear();
      attempt.responseStarted = true;
    }
    if (!line.empty()) attempt.headers.push_back(line);
    return size * count;
  }

  static int OnProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t uploadTotal, curl_off_t uploaded) {
    auto& attempt = *static_cast<Attempt*>(self);
    if (attempt.engine.aborted_) return 1;
    if (uploaded != attempt.lastUp || downloaded != attempt.lastDown) {
      attempt.lastUp = uploaded;
      attempt.lastDown = downloaded;
      attempt.lastActivity = Clock::now();
    }
    attempt.uploadTotal = uploadTotal;
    return 0;
  }

  // Installs the client certificate and the extra trusted CAs in the TLS context.
  static CURLcode OnSslContext(CURL*, void* context, void* self) {
    auto& attempt = *static_cast<Attempt*>(self);
    auto* sslContext = static_cast<SSL_CTX*>(context);
    const TZOViCurlReqResp& engine = attempt.engine;
    if (engine.cert_) {
      if (!engine.key_) {
        attempt.certificateError = 12186;
        return CURLE_SSL_CERTPROBLEM;
      }
      if (SSL_CTX_use_certificate(sslContext, engine.cert_.get()) != 1 ||
          SSL_CTX_use_PrivateKey(sslContext, engine.key_.get()) != 1 || SSL_CTX_check_private_key(sslContext) != 1) {
        ERR_clear_error();
        attempt.certificateError = 12185;
        return CURLE_SSL_CERTPROBLEM;
      }
      for (const auto& link : engine.chain_) {
        X509_up_ref(link.get());
        SSL_CTX_add_extra_chain_cert(sslContext, link.get());
      }
    }
    std::error_code error;
    if (!engine.CABundle.empty() && std::filesystem::is_directory(engine.CABundle, error)) {
      X509_STORE* store = SSL_CTX_get_cert_store(sslContext);
      for (const auto& entry : std::filesystem::directory_iterator(engine.CABundle, error))
        if (entry.is_regular_file(error)) AddCertificatesFromFile(store, entry.path());
    }
    return CURLE_OK;
  }
};

TZOViCurlReqResp::TZOViCurlReqResp() {
  InitCurlOnce();
  Clear();
}

TZOViCurlReqResp::~TZOViCurlReqResp() { Abortar(); }

void TZOViCurlReqResp::Clear() {
  Data.clear();
  HeaderReq.clear();
  HeaderResp.clear();
  SOAPAction.clear();
  MimeType = "text/html";
  Charsets = "utf-8";
  method_ = "GET";
  SSLType = TSSLType::LT_all;
  TimeOut = 10000;
  EncodeDataToUTF8 = false;
  SetCertificate(nullptr, nullptr);
  redirections_ = 0;
  internalErrorCode_ = 0;
  httpResultCode_ = 0;
}

void TZOViCurlReqResp::SetCertificate(X509* Cert, EVP_PKEY* Key, const std::vector<X509*>& Chain) {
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
  url_ = Value;
  parts_ = SplitUrl(Value);
}

void TZOViCurlReqResp::SetMethod(const std::string& Value) { method_ = util::UpperCase(Value); }

std::string TZOViCurlReqResp::ProxyHostAndPort() const {
  const int port = std::atoi(ProxyPort.c_str());
  return port != 0 && ProxyPort.find_first_not_of("0123456789") == std::string::npos
             ? ProxyHost + ":" + ProxyPort
             : ProxyHost;
}

void TZOViCurlReqResp::AddHeader(const std::string& Line) { PutHeader(HeaderReq, Line); }

std::string TZOViCurlReqResp::HeaderText() const {
  std::vector<std::string> lines{"Host: " + Host() + (parts_.IsDefaultPort() ? "" : ":" + Port())};
  for (const std::string& line : HeaderReq) PutHeader(lines, line);
  if (!MimeType.empty()) {
    // A MIME type that names its charset already keeps it alone.
    const bool hasCharset = util::Pos("charset=", util::LowerCase(MimeType)) != 0;
    PutHeader(lines, "Content-Type: " + MimeType + (Charsets.empty() || hasCharset ? "" : "; charset=" + Charsets));
  }
  if (!Charsets.empty()) PutHeader(lines, "Accept-Charset: " + Charsets);
  if (!SOAPAction.empty()) PutHeader(lines, "SOAPAction: \"" + util::ReplaceAll(SOAPAction, "\"", "\"\"") + "\"");
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  return text;
}

std::string TZOViCurlReqResp::GetErrorText(int ErrorCode) { return HttpErrorText(ErrorCode); }

void TZOViCurlReqResp::Log(const std::string& Text) const {
  if (LogFile.empty()) return;
  util::AppendLogLine(LogFile, util::Now().Format("hh:nn:ss:zzz") + " - " + Text);
}

void TZOViCurlReqResp::CheckAborted() const {
  if (aborted_) throw EZOViCurlReqResp("Conexão foi abortada");
}

void TZOViCurlReqResp::Abortar() {
  aborted_ = true;
  std::lock_guard lock(multiMutex_);
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void TZOViCurlReqResp::Execute(const std::string& DataToPost, std::string& Resp) {
  Data = DataToPost;
  SetMethod("POST");
  Execute(Resp);
}

void TZOViCurlReqResp::Execute(std::string& Resp) {
  aborted_ = false;
  HeaderResp.clear();
  redirections_ = 0;
  internalErrorCode_ = 0;
  httpResultCode_ = 0;
  Resp.clear();

  Log("OpenSession, URL: " + UrlWithoutCredentials(url_) + ", Proxy: " + UrlWithoutCredentials(ProxyHostAndPort()));
  if (ProxyHost.empty()) {
    const char* fromEnvironment = std::getenv(parts_.IsHttps() ? "https_proxy" : "http_proxy");
    if (!fromEnvironment) fromEnvironment = std::getenv(parts_.IsHttps() ? "HTTPS_PROXY" : "HTTP_PROXY");
    Log("  FindIEProxy: " + UrlWithoutCredentials(fromEnvironment ? fromEnvironment : ""));
  }
  Log("  CheckProxyParams: " + UrlWithoutCredentials(ProxyHostAndPort()));
  if (parts_.IsHttps() && (SSLType == TSSLType::LT_SSLv2 || SSLType == TSSLType::LT_SSLv3 || SSLType == TSSLType::LT_SSHv2))
    throw EZOViCurlReqResp("Falha ajustando SSL. Protocolo não suportado: use TLS 1.2 ou superior");
  if (parts_.IsHttps() && !VerifyServer) Log("  Certificado do servidor NÃO verificado (verificação desligada)");
  Log("OpenConnection, Port: " + Port() + ", Host: " + Host());
  Log("OpenRequest, Method: " + method_ + ", URI: " + URI() + ", UseSSL: " + (parts_.IsHttps() ? "True" : "False"));
  for (;;) {
    CheckAborted();
    Resp.clear();
    RunOnce(Resp);
    if (!IsRedirection(httpResultCode_) || redirections_ >= kMaxRedirections) break;
    const auto location = std::find_if(HeaderResp.begin(), HeaderResp.end(),
                                       [](const std::string& line) { return util::StartsText("Location:", line); });
    if (location == HeaderResp.end()) break;
    AdjustForRedirection(location->substr(location->find(':') + 1));
  }
}

void TZOViCurlReqResp::AdjustForRedirection(const std::string& LocationValue) {
  ++redirections_;
  Log("AdjustForRedirection - " + std::to_string(redirections_));
  const std::string location = util::Trim(LocationValue.substr(0, LocationValue.find(';')));
  Log("  Location: " + UrlWithoutCredentials(location));
  SetURL(ResolveRedirection(url_, location));
  HeaderResp.clear();
  // 307 and 308 repeat the request as it was; the others become a GET without body.
  const bool becomesGet = (method_ != "GET" && httpResultCode_ == 303) ||
                          (method_ == "POST" && (httpResultCode_ == 301 || httpResultCode_ == 302));
  const bool keepsRequest = method_ != "GET" && !becomesGet;
  if (becomesGet) SetMethod("GET");
  if (!keepsRequest) {
    Data.clear();
    HeaderReq.clear();
    MimeType = "text/html";
  }
}

void TZOViCurlReqResp::RunOnce(std::string& Resp) {
  Log("Send");
  const std::string headerText = HeaderText();
  Log("  SetHeaderReq:\n" + HeaderTextForLog(headerText));
  Attempt attempt{.engine = *this, .resp = Resp, .headers = {}};
  std::unique_ptr<CURL, EasyFree> easy(curl_easy_init());
  if (!easy) throw EZOViCurlReqResp("Falha abrindo Sessão HTTP. ");
  CURL* handle = easy.get();
  const std::string body = EncodeDataToUTF8 ? util::Cp1252ToUtf8(Data) : Data;

  curl_easy_setopt(handle, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(handle, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, kChunkBytes);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, attempt.errorBuffer);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Attempt::OnBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &attempt);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &Attempt::OnHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &attempt);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Attempt::OnProgress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &attempt);
  if (TimeOut > 0) curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(TimeOut));

  if (method_ == "GET" && body.empty()) {
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    if (method_ != "POST") curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, method_.c_str());
  }

  curl_slist* rawHeaders = nullptr;
  for (const std::string& line : util::Split(util::ReplaceAll(headerText, "\r\n", "\n"), '\n'))
    rawHeaders = curl_slist_append(rawHeaders, line.c_str());
  rawHeaders = curl_slist_append(rawHeaders, "Expect:");
  if (MimeType.empty()) rawHeaders = curl_slist_append(rawHeaders, "Content-Type:");
  std::unique_ptr<curl_slist, ListFree> headers(rawHeaders);
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

  if (!ProxyHost.empty()) {
    curl_easy_setopt(handle, CURLOPT_PROXY, ProxyHostAndPort().c_str());
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "localhost");
    if (!util::Trim(ProxyUser).empty()) {
      curl_easy_setopt(handle, CURLOPT_PROXYUSERNAME, ProxyUser.c_str());
      if (!util::Trim(ProxyPass).empty()) curl_easy_setopt(handle, CURLOPT_PROXYPASSWORD, ProxyPass.c_str());
    }
  }

  if (parts_.IsHttps()) {
    ApplyTlsVersion(handle, SSLType);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, VerifyServer ? 1L : 0L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, VerifyServer ? 2L : 0L);
    std::error_code error;
    if (!CABundle.empty() && !std::filesystem::is_directory(CABundle, error))
      curl_easy_setopt(handle, CURLOPT_CAINFO, CABundle.c_str());
    curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, &Attempt::OnSslContext);
    curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, &attempt);
  }

  CURLM* multi = curl_multi_init();
  curl_multi_add_handle(multi, handle);
  {
    std::lock_guard lock(multiMutex_);
    multi_ = multi;
  }
  CURLcode result = CURLE_OK;
  attempt.lastActivity = Clock::now();
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    if (!running) {
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &queued))
        if (message->msg == CURLMSG_DONE) result = message->data.result;
      break;
    }
    if (aborted_) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    int waitMs = 1000;
    if (TimeOut > 0) {
      const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - attempt.lastActivity);
      if (idle.count() >= TimeOut) {
        result = CURLE_OPERATION_TIMEDOUT;
        break;
      }
      waitMs = static_cast<int>(std::min<long long>(waitMs, TimeOut - idle.count()));
    }
    curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
  }
  {
    std::lock_guard lock(multiMutex_);
    multi_ = nullptr;
  }

  Log("Receive");
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  curl_off_t connectTime = 0;
  curl_easy_getinfo(handle, CURLINFO_CONNECT_TIME_T, &connectTime);
  long requestSize = 0;
  curl_easy_getinfo(handle, CURLINFO_REQUEST_SIZE, &requestSize);
  const bool requestSent = requestSize > 0 && attempt.lastUp >= attempt.uploadTotal;
  curl_multi_remove_handle(multi, handle);
  curl_multi_cleanup(multi);

  httpResultCode_ = static_cast<int>(status);
  internalErrorCode_ = attempt.certificateError ? attempt.certificateError : HttpInternalErrorCode(result);
  HeaderResp = attempt.headers;
  if (result == CURLE_OK) {
    Log("  Status: " + std::to_string(httpResultCode_));
    return;
  }
  Log(std::string("  libcurl: ") + (attempt.errorBuffer[0] ? attempt.errorBuffer : curl_easy_strerror(result)));
  if (result == CURLE_ABORTED_BY_CALLBACK && aborted_) throw EZOViCurlReqResp("Conexão foi abortada");
  std::string step;
  if (result == CURLE_SSL_CERTPROBLEM)
    step = "Falha ajustando certificado na Conexão.";
  else if (connectTime == 0 && !IsTlsFailure(result))
    step = "Falha abrindo Conexão HTTP.";
  else if (!requestSent)
    step = "Falha Enviando a Requisição.";
  else if (!attempt.responseStarted)
    step = "Falha ao Receber Resposta.";
  else
    step = "Falha ao Ler Dados da Resposta.";
  throw EZOViCurlReqResp(step + " " + GetErrorText(internalErrorCode_));
}
