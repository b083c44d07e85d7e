#pragma once
// What the SOAP web-service template needs of the component's security facade besides
// IDFeSSL: the send with its two result codes, the certificate's expiry and signing.
// TDFeSSL offers these operations with these same signatures; the facade object that a
// component holds implements this interface next to IDFeSSL.
#include <string>

#include "util/datetime.h"

class IDFeSSLEnvio {
 public:
  virtual ~IDFeSSLEnvio() = default;

  virtual std::string Enviar(std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                             const std::string& AMimeType, const std::string& AAuthorizationHeader,
                             bool AValidateReturnCode) = 0;
  virtual int HTTPResultCode() const = 0;
  virtual int InternalErrorCode() const = 0;
  virtual util::DateTime CertDataVenc() = 0;
  virtual std::string Assinar(const std::string& ConteudoXML, const std::string& docElement,
                              const std::string& infElement, const std::string& SignatureNode,
                              const std::string& SelectionNamespaces, const std::string& IdSignature,
                              const std::string& IdAttr) = 0;
};
