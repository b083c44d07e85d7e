#pragma once
// The HTTP strategy of the security facade over libcurl: copies one request's settings
// from the facade (proxy, time-out, TLS version, the loaded certificate and its key)
// into the engine and runs it.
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

  // Server trust: a PEM bundle or a folder of CA certificates trusted besides the
  // system's (e.g. the ICP-Brasil roots); empty means the system's alone. VerificarServidor
  // off accepts any server certificate and is logged at each send.
  std::string CABundle;
  bool VerificarServidor = true;
  std::string LogFile;

 private:
  TZOViCurlReqResp engine_;
};
