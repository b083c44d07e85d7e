#pragma once
// Who a certificate names: the CNPJ of an ICP-Brasil e-CNPJ, read the way SEFAZ reads it.
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <string_view>

namespace sefaz_standin {

struct X509Free {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;

// The certificate of a Base64 DER text (blanks and line breaks allowed); nullptr when it
// is none.
X509Ptr CertificateFromBase64(std::string_view base64);

// The 14 digits after the last ":" of the subject's common name, else the otherName
// 2.16.76.1.3.3 of the subject alternative name; empty when the certificate names no CNPJ.
std::string CertificateCnpj(const X509* certificate);

// The first eight digits of a CNPJ, which every establishment of a company shares.
std::string CnpjBase(std::string_view cnpj);

}  // namespace sefaz_standin
