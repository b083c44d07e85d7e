#pragma once
// Base of the HTTP strategies of the security facade. A real transport derives from it,
// overrides Execute (and the other virtual operations it needs) and sends DataReq with
// HeaderReq to URL by Method, filling DataResp, HeaderResp, HTTPResultCode and
// InternalErrorCode. Enviar composes the request and reports failures the one way
// the fiscal chain expects ("Erro Interno: ...").

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TDFeSSL;

// Header lines of a request or an answer, in order, names as given.
class THTTPHeader {
 public:
  void AddHeader(const std::string& name, const std::string& value);
  // The value of the first header with this name (case ignored); empty when absent.
  std::string GetHeaderValue(const std::string& name) const;
  const std::vector<std::pair<std::string, std::string>>& Items() const { return items_; }
  void Clear() { items_.clear(); }

 private:
  std::vector<std::pair<std::string, std::string>> items_;
};

class TDFeSSLHttpClass {
 public:
  explicit TDFeSSLHttpClass(TDFeSSL& dfeSSL);
  virtual ~TDFeSSLHttpClass() = default;
  TDFeSSLHttpClass(const TDFeSSLHttpClass&) = delete;
  TDFeSSLHttpClass& operator=(const TDFeSSLHttpClass&) = delete;

  // A new, empty object of the same class for the same facade (a worker send uses its own).
  virtual std::unique_ptr<TDFeSSLHttpClass> NovaInstancia() const;

  // POST of ConteudoXML (GET when empty); returns the answer. Failures are
  // dfe::EAnswerFailure with the composed "Erro Interno" text, the status and the answer.
  std::string Enviar(const std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                     const std::string& AMimeType, const std::string& AAuthorizationHeader, bool AValidateReturnCode);
  // Stores method and address and runs Execute.
  void HTTPMethod(const std::string& AMethod, const std::string& AURL);
  // Empties the request and its answer; the answer limit is the transport's own again.
  void Clear();

  virtual void PrepararConexao();                // base: empties the answer and zeroes both codes
  virtual std::string GetLastErrorDesc() const;  // base: empty
  virtual void Execute();                        // base: only PrepararConexao
  // Called from another thread while Execute runs (a worker send past its deadline):
  // must be safe to call concurrently and make Execute return soon. Base: nothing.
  virtual void Abortar();
  std::string LastErrorDesc() const { return GetLastErrorDesc(); }

  std::string DataReq;
  std::string DataResp;
  THTTPHeader HeaderReq;
  THTTPHeader HeaderResp;
  std::string URL;
  std::string Method;
  std::string SoapAction;
  std::string MimeType;
  int HTTPResultCode = 0;
  int InternalErrorCode = 0;
  // The most bytes the answer to the request being sent may have, as its service allows; a
  // transport stops reading at the lower of this and its own limit. kNoAnswerLimit: only the
  // transport's own limit holds.
  static constexpr std::size_t kNoAnswerLimit = std::numeric_limits<std::size_t>::max();
  std::size_t RequestMaxAnswerBytes = kNoAnswerLimit;

 protected:
  TDFeSSL& FpDFeSSL;
};
