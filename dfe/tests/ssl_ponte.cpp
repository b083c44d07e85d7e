/*
 * Forwards calls to one TDFeSSL owned by the bridge, turning plain ints into the facade's
 * enumerations on the way. The only state kept here besides the facade is the CA bundle, which
 * belongs to the HTTP strategy and so has to be handed over again when that strategy is chosen
 * anew. SetSSLHttpLib and SetCABundle both end in AjustarConfianca, so they may be called in
 * either order.
 */
#include "dfe/tests/ssl_ponte.h"

#include "dfe/dfe_ssl.h"
#include "dfe/http_curl.h"

TDFeSSLPonte::TDFeSSLPonte() : ssl_(std::make_unique<TDFeSSL>()) {}
// Defined here because the header only declares TDFeSSL, and unique_ptr needs the complete type to
// delete it.
TDFeSSLPonte::~TDFeSSLPonte() = default;

void TDFeSSLPonte::SetURLPFX(const std::string& v) { ssl_->SetURLPFX(v); }
void TDFeSSLPonte::SetArquivoPFX(const std::string& v) { ssl_->SetArquivoPFX(v); }
void TDFeSSLPonte::SetDadosPFX(const std::string& v) { ssl_->SetDadosPFX(v); }
void TDFeSSLPonte::SetNumeroSerie(const std::string& v) { ssl_->SetNumeroSerie(v); }
void TDFeSSLPonte::SetSenha(const std::string& v) { ssl_->SetSenha(v); }
void TDFeSSLPonte::SetNameSpaceURI(const std::string& v) { ssl_->NameSpaceURI = v; }
void TDFeSSLPonte::SetProxyHost(const std::string& v) { ssl_->ProxyHost = v; }
void TDFeSSLPonte::SetProxyPort(const std::string& v) { ssl_->ProxyPort = v; }
void TDFeSSLPonte::SetProxyUser(const std::string& v) { ssl_->ProxyUser = v; }
void TDFeSSLPonte::SetProxyPass(const std::string& v) { ssl_->ProxyPass = v; }
void TDFeSSLPonte::SetTimeOut(int v) { ssl_->TimeOut = v; }
void TDFeSSLPonte::SetTimeOutPorThread(bool v) { ssl_->TimeOutPorThread = v; }
// The cast takes the int as it is, so the caller must pass the ordinal of an existing enumerator;
// the three library setters below rely on the same.
void TDFeSSLPonte::SetSSLType(int v) { ssl_->SSLType = static_cast<TSSLType>(v); }
void TDFeSSLPonte::SetSSLCryptLib(int v) { ssl_->SetSSLCryptLib(static_cast<TSSLCryptLib>(v)); }
void TDFeSSLPonte::SetSSLXmlSignLib(int v) { ssl_->SetSSLXmlSignLib(static_cast<TSSLXmlSignLib>(v)); }
void TDFeSSLPonte::SetSSLHttpLib(int v) {
  // The library is set first, so that AjustarConfianca finds the strategy now in use and not the
  // previous one.
  ssl_->SetSSLHttpLib(static_cast<TSSLHttpLib>(v));
  AjustarConfianca();
}
void TDFeSSLPonte::SetCABundle(const std::string& v) {
  caBundle_ = v;
  AjustarConfianca();
}
void TDFeSSLPonte::AjustarConfianca() {
  // The pointer form of dynamic_cast gives null for a strategy that is not libcurl. Nothing is set
  // then, but caBundle_ keeps the value for a later switch.
  if (auto* curl = dynamic_cast<TDFeHttpCurl*>(&ssl_->SSLHttpClass())) curl->CABundle = caBundle_;
}
std::string TDFeSSLPonte::CertCNPJ() { return ssl_->CertCNPJ(); }

std::string TDFeSSLPonte::Enviar(std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                                 const std::string& AMimeType, const std::string& AAuthorizationHeader,
                                 bool AValidateReturnCode) {
  return ssl_->Enviar(ConteudoXML, AURL, ASoapAction, AMimeType, AAuthorizationHeader, AValidateReturnCode);
}
int TDFeSSLPonte::HTTPResultCode() const { return ssl_->HTTPResultCode(); }
int TDFeSSLPonte::InternalErrorCode() const { return ssl_->InternalErrorCode(); }
util::DateTime TDFeSSLPonte::CertDataVenc() { return ssl_->CertDataVenc(); }
std::string TDFeSSLPonte::Assinar(const std::string& ConteudoXML, const std::string& docElement,
                                  const std::string& infElement, const std::string& SignatureNode,
                                  const std::string& SelectionNamespaces, const std::string& IdSignature,
                                  const std::string& IdAttr) {
  return ssl_->Assinar(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature, IdAttr);
}
