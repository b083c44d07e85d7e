/*
 * Carries a request of the security facade to the libcurl engine and brings the answer back.
 * Execute copies the settings through PrepararConexao, runs the engine, then reads its status,
 * error code and header lines into the base class's fields. The engine lives as long as this
 * object, so its connection can serve the next request.
 */
#include "dfe/http_curl.h"

#include <algorithm>
#include <vector>

#include "dfe/dfe_ssl.h"

TDFeHttpCurl::TDFeHttpCurl(TDFeSSL& dfeSSL) : TDFeSSLHttpClass(dfeSSL) {}

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpCurl::NovaInstancia() const {
  auto copia = std::make_unique<TDFeHttpCurl>(FpDFeSSL);
  copia->VerificarServidor = VerificarServidor;
  copia->LogFile = LogFile;
  copia->MaxAnswerBytes = MaxAnswerBytes;
  return copia;
}

void TDFeHttpCurl::PrepararConexao() {
  TDFeSSLHttpClass::PrepararConexao();
  // Must come before the settings below: it drops the last request's certificate, headers and
  // method.
  engine_.Clear();
  TZOViCurlReqResp::RequestSettings& settings = engine_.Settings();
  settings.ProxyHost = FpDFeSSL.ProxyHost();
  settings.ProxyPort = FpDFeSSL.ProxyPort();
  settings.ProxyUser = FpDFeSSL.ProxyUser();
  settings.ProxyPass = FpDFeSSL.ProxyPass();
  engine_.SetURL(URL);
  engine_.SetMethod(Method);
  settings.MimeType = MimeType;
  settings.SOAPAction = SoapAction;
  for (const auto& [name, value] : HeaderReq.Items()) engine_.AddHeader(name + ": " + value);
  if (FpDFeSSL.UseCertificateHTTP()) {
    const TDFeCertHandle* certificado = FpDFeSSL.CertHandle();
    std::vector<X509*> cadeia;
    if (certificado && certificado->Cadeia)
      for (int i = 0; i < sk_X509_num(certificado->Cadeia); ++i)
        cadeia.push_back(sk_X509_value(certificado->Cadeia, i));
    // The engine takes its own references, so the facade keeps its ownership of the certificate,
    // key and chain.
    if (certificado) engine_.SetCertificate(certificado->Certificado, certificado->ChavePrivada, cadeia);
  }
  settings.SSLType = FpDFeSSL.SSLType();
  settings.TimeOut = FpDFeSSL.TimeOut();
  settings.CABundle = FpDFeSSL.CABundle();
  settings.VerifyServer = VerificarServidor;
  settings.LogFile = LogFile;
  // The smaller of the transport's limit and the request's own holds.
  settings.MaxAnswerBytes = std::min(MaxAnswerBytes, RequestMaxAnswerBytes);
  if (!DataReq.empty()) settings.Data = DataReq;
}

std::string TDFeHttpCurl::GetLastErrorDesc() const { return TZOViCurlReqResp::GetErrorText(InternalErrorCode); }

void TDFeHttpCurl::Execute() {
  PrepararConexao();
  try {
    engine_.Execute(DataResp);
  } catch (...) {
    // The codes are copied before the exception goes on, so the caller can read them after a
    // failure too.
    HTTPResultCode = engine_.HttpResultCode();
    InternalErrorCode = engine_.InternalErrorCode();
    throw;
  }
  HTTPResultCode = engine_.HttpResultCode();
  InternalErrorCode = engine_.InternalErrorCode();
  HeaderResp.Clear();
  for (const std::string& line : engine_.HeaderResp()) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || line.starts_with("HTTP/")) continue;
    // "Content-Type: text/xml" gives the value "text/xml"; nothing but blanks after the colon
    // gives an empty one.
    const std::size_t value = line.find_first_not_of(' ', colon + 1);
    HeaderResp.AddHeader(line.substr(0, colon), value == std::string::npos ? "" : line.substr(value));
  }
}

void TDFeHttpCurl::Abortar() { engine_.Abortar(); }
