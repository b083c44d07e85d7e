#pragma once
// The request/response engine of the HTTPS transport, over libcurl. One Execute sends one
// request (following redirections) with the client certificate, proxy, time-out and TLS
// version it is given, and records the HTTP status and an internal error code. Every
// failing step raises EZOViCurlReqResp with its own message and the error text.
// A redirection is followed only within the origin of the request (same protocol, host and
// port), so the request and its credentials never reach another server; every Execute is
// bounded by an answer size and an overall deadline.
// The engine keeps its connection (and TLS session) for the next request to the same
// server while the server keeps it open, for as long as the client certificate and the
// server-trust settings stay those it was opened with; a kept connection found closed when
// a request goes out is opened again once, before the request counts as failed.
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "dfe/dfe_ssl_types.h"
#include "dfe/http_url.h"
#include "util/wait.h"

class EZOViCurlReqResp : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TZOViCurlReqResp {
 public:
  static constexpr int kDefaultTimeOut = 10000;
  static constexpr std::size_t kDefaultMaxAnswerBytes = 16 * 1024 * 1024;

  // What a request is sent with. Clear restores the defaults below except the proxy,
  // LogFile and the server-trust settings.
  struct RequestSettings {
    std::vector<std::string> HeaderReq;  // "Name: value" lines to add (see AddHeader)
    bool EncodeDataToUTF8 = false;       // Data is Windows-1252 and is sent as UTF-8
    std::string SOAPAction;
    std::string MimeType = "text/html";
    std::string Charsets = "utf-8";
    std::string Data;
    TSSLType SSLType = TSSLType::LT_all;
    // ms: to connect, and of silence while sending or waiting for the answer. The whole
    // Execute, redirections included, ends after twice this (twice the default when it is 0).
    int TimeOut = kDefaultTimeOut;
    // The most bytes an answer may bring (headers and body of each attempt).
    std::size_t MaxAnswerBytes = kDefaultMaxAnswerBytes;

    std::string ProxyHost, ProxyPort, ProxyUser, ProxyPass;
    std::string LogFile;  // every step is logged there when set
    // Server trust: the CA bundle (a PEM file, or a folder whose certificate files are all
    // trusted besides the system's); empty means the system's. VerifyServer off accepts
    // any server, which is logged at every run.
    std::string CABundle;
    bool VerifyServer = true;
  };

  TZOViCurlReqResp();
  ~TZOViCurlReqResp();
  TZOViCurlReqResp(const TZOViCurlReqResp&) = delete;
  TZOViCurlReqResp& operator=(const TZOViCurlReqResp&) = delete;

  // Back to the defaults; proxy, URL, LogFile and the server-trust settings stay.
  void Clear();

  RequestSettings& Settings() { return settings_; }
  const RequestSettings& Settings() const { return settings_; }

  // Sends `DataToPost` by POST.
  void Execute(const std::string& DataToPost, std::string& Resp);
  // Sends Data by `Method`; the answer's body goes to `Resp`, its headers to HeaderResp.
  void Execute(std::string& Resp);
  // Makes a running Execute (on another thread) stop and fail with "Conexão foi abortada".
  void Abortar();

  // "Erro: code - text"; empty for 0.
  static std::string GetErrorText(int ErrorCode);

  // Adds "Name: value" to HeaderReq; a line for the same name is replaced.
  void AddHeader(const std::string& Line);
  // The request header text as sent: Host, added lines, Content-Type, Accept-Charset, SOAPAction.
  std::string HeaderText() const;

  // The client certificate and its key (shared, not copied); null for none.
  void SetCertificate(X509* Cert, EVP_PKEY* Key, const std::vector<X509*>& Chain = {});

  void SetURL(const std::string& Value);
  const std::string& URL() const { return url_; }
  const std::string& Prot() const { return parts_.Prot; }
  const std::string& Host() const { return parts_.Host; }
  const std::string& Port() const { return parts_.Port; }
  const std::string& URI() const { return parts_.URI; }
  uint16_t PortNumber() const { return parts_.PortNumber(); }
  void SetMethod(const std::string& Value);
  const std::string& Method() const { return method_; }
  std::string ProxyHostAndPort() const;

  int InternalErrorCode() const { return internalErrorCode_; }
  int HttpResultCode() const { return httpResultCode_; }
  int RedirectionCount() const { return redirections_; }
  // The header lines of the last answer.
  const std::vector<std::string>& HeaderResp() const { return headerResp_; }

 private:
  struct Attempt;
  class MultiTransfer;
  struct KeptConnection;

  // The handles of the kept connection, opened anew when the identity or the trust the
  // request is sent with are not those it was opened with.
  KeptConnection& Connection();
  // The client certificate, its chain and the server-trust settings, as one text.
  std::string ConnectionIdentity() const;

  // One exchange without following redirections: prepares the transfer, runs it and
  // records its outcome.
  void RunOnce(std::string& Resp, const util::wait::Deadline& deadline);
  // The easy handle of one attempt, with the request, proxy and TLS settings applied.
  void PrepareTransfer(Attempt& attempt);
  // Runs the transfer until it ends, is aborted, stays silent for TimeOut or passes the
  // deadline; the result is libcurl's code.
  int Perform(Attempt& attempt, const util::wait::Deadline& deadline);
  // Records the status, the codes and the answer's headers; a failure raises the message
  // of the step that failed.
  void RecordOutcome(Attempt& attempt, int result);
  // Follows the value of the answer's Location header; a target outside the request's
  // origin raises instead.
  void AdjustForRedirection(const std::string& LocationValue);
  void Log(const std::string& Text) const;
  void CheckAborted() const;

  RequestSettings settings_;
  std::string url_;
  THttpUrlParts parts_;
  std::string method_ = "GET";
  std::vector<std::string> headerResp_;
  int internalErrorCode_ = 0;
  int httpResultCode_ = 0;
  int redirections_ = 0;
  std::shared_ptr<X509> cert_;
  std::shared_ptr<EVP_PKEY> key_;
  std::vector<std::shared_ptr<X509>> chain_;
  std::unique_ptr<KeptConnection> kept_;
  std::atomic<bool> aborted_{false};
  std::mutex runningMutex_;
  MultiTransfer* running_ = nullptr;  // the running transfer, for Abortar's wake-up
};
