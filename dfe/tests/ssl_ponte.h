#pragma once
// A real security facade (TDFeSSL) behind a surface free of its enumerations, so that
// test code built on the component's IDFeSSL can drive it. The libraries are given by
// their ordinals, which both enumerations share.
#include <memory>
#include <string>

#include "util/datetime.h"

class TDFeSSL;

class TDFeSSLPonte {
 public:
  TDFeSSLPonte();
  ~TDFeSSLPonte();

  void SetURLPFX(const std::string& v);
  void SetArquivoPFX(const std::string& v);
  void SetDadosPFX(const std::string& v);
  void SetNumeroSerie(const std::string& v);
  void SetSenha(const std::string& v);
  void SetNameSpaceURI(const std::string& v);
  void SetProxyHost(const std::string& v);
  void SetProxyPort(const std::string& v);
  void SetProxyUser(const std::string& v);
  void SetProxyPass(const std::string& v);
  void SetTimeOut(int v);
  void SetTimeOutPorThread(bool v);
  void SetSSLType(int v);
  void SetSSLCryptLib(int v);
  void SetSSLHttpLib(int v);  // a libcurl strategy gets the CA bundle below
  void SetSSLXmlSignLib(int v);
  void SetCABundle(const std::string& v);
  std::string CertCNPJ();

  std::string Enviar(std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                     const std::string& AMimeType, const std::string& AAuthorizationHeader, bool AValidateReturnCode);
  int HTTPResultCode() const;
  int InternalErrorCode() const;
  util::DateTime CertDataVenc();
  std::string Assinar(const std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
                      const std::string& SignatureNode, const std::string& SelectionNamespaces,
                      const std::string& IdSignature, const std::string& IdAttr);

 private:
  void AjustarConfianca();

  std::unique_ptr<TDFeSSL> ssl_;
  std::string caBundle_;
};
