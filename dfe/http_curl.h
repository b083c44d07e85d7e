#pragma once
// The HTTP strategy of the security facade over libcurl: copies one request's settings
// from the facade (proxy, time-out, TLS version, the loaded certificate and its key)
// into the engine and runs it.
#include <cstddef>
#include <memory>
#include <string>

#include "dfe/dfe_ssl_http.h"
#include "dfe/http_curl_engine.h"

class TDFeHttpCurl : public TDFeSSLHttpClass {
 public:
  explicit TDFeHttpCurl(TDFeSSL& dfeSSL);

  std::unique_ptr<TDFeSSLHttpClass> NovaInstancia() const override;
  void PrepararConexao() override;
  std::string GetLastErrorDesc() const override;
  void Execute() override;
  void Abortar() override;

  // Off accepts any server certificate (the facade's CABundle is then unused); it is
  // logged at each send.
  bool VerificarServidor = true;
  std::string LogFile;
  // The most bytes an answer may bring; a larger one fails the send.
  std::size_t MaxAnswerBytes = TZOViCurlReqResp::kDefaultMaxAnswerBytes;

 private:
  TZOViCurlReqResp engine_;
};
