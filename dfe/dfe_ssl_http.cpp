/*
 * Carries one HTTP request from its arguments to its answer through the public fields of a
 * transport object. Enviar fills the request fields, HTTPMethod adds method and address and calls
 * the virtual Execute, and Enviar then reads DataResp and the two codes back. Because request and
 * answer share those fields, an object can serve only one send at a time.
 */
#include "dfe/dfe_ssl_http.h"

#include "dfe/answer_failure.h"
#include "dfe/base/dfe_exception.h"
#include "util/strings.h"

void THTTPHeader::AddHeader(const std::string& name, const std::string& value) { items_.emplace_back(name, value); }

std::string THTTPHeader::GetHeaderValue(const std::string& name) const {
  for (const auto& [key, value] : items_) {
    if (util::SameText(key, name)) return value;
  }
  return {};
}

TDFeSSLHttpClass::TDFeSSLHttpClass(TDFeSSL& dfeSSL) : FpDFeSSL(dfeSSL) {}

std::unique_ptr<TDFeSSLHttpClass> TDFeSSLHttpClass::NovaInstancia() const {
  // This names the base type, so a derived transport has to override the method to hand out its
  // own class.
  return std::make_unique<TDFeSSLHttpClass>(FpDFeSSL);
}

void TDFeSSLHttpClass::PrepararConexao() {
  DataResp.clear();
  HTTPResultCode = 0;
  InternalErrorCode = 0;
}

std::string TDFeSSLHttpClass::GetLastErrorDesc() const { return {}; }

void TDFeSSLHttpClass::Execute() { PrepararConexao(); }

void TDFeSSLHttpClass::Abortar() {}

void TDFeSSLHttpClass::HTTPMethod(const std::string& AMethod, const std::string& AURL) {
  Method = AMethod;
  URL = AURL;
  Execute();
}

void TDFeSSLHttpClass::Clear() {
  DataReq.clear();
  DataResp.clear();
  HeaderReq.Clear();
  HeaderResp.Clear();
  HTTPResultCode = 0;
  InternalErrorCode = 0;
  URL.clear();
  Method.clear();
  SoapAction.clear();
  MimeType.clear();
  RequestMaxAnswerBytes = kNoAnswerLimit;
}

std::string TDFeSSLHttpClass::Enviar(const std::string& ConteudoXML, const std::string& AURL,
                                     const std::string& ASoapAction, const std::string& AMimeType,
                                     const std::string& AAuthorizationHeader, bool AValidateReturnCode) {
  std::string resposta;
  try {
    DataReq = ConteudoXML;
    const std::string metodo = ConteudoXML.empty() ? "GET" : "POST";
    // Headers the caller added before Enviar are dropped here, so an Authorization value never
    // carries over to the next send.
    HeaderReq.Clear();
    if (!AAuthorizationHeader.empty()) HeaderReq.AddHeader("Authorization", AAuthorizationHeader);
    SoapAction = ASoapAction;
    MimeType = AMimeType;
    HTTPMethod(metodo, AURL);
    resposta = DataResp;
    // Only 200 to 202 pass: 204 or 500 raises, and so does the 0 left by PrepararConexao. The text
    // "HTTP" is lost, as the handler below composes the message from the codes. Without validation
    // a 500 answer is returned like any other.
    if (AValidateReturnCode && (HTTPResultCode < 200 || HTTPResultCode > 202)) {
      throw EZOViDFeException("HTTP");
    }
    return resposta;
  } catch (const std::exception&) {
    // The operator's message and the error log show only the start of the answer; the
    // status and the answer itself go with the failure.
    throw dfe::EAnswerFailure("Erro Interno: " + std::to_string(InternalErrorCode) +
                                  "\r\nErro HTTP: " + std::to_string(HTTPResultCode) + "\r\nURL: " + AURL + "\r\n" +
                                  LastErrorDesc() + "\r\n" + util::AnswerExcerpt(DataResp),
                              {HTTPResultCode, InternalErrorCode, DataResp});
  }
}
