#pragma once
// What the fiscal chain reads from an X.509 certificate, in the forms the shop's users
// know from the Windows certificate tools.

#include "util/datetime.h"

#include <openssl/x509.h>

#include <string>

namespace dfe {

// The serial as upper-case hex of the DER INTEGER content octets (a leading 00 of a
// serial whose high bit is set is kept, as Windows shows it).
std::string NumeroSerieCertificado(const X509* cert);
std::string ThumbPrintSHA1(const X509* cert);  // SHA-1 of the DER, upper-case hex
// Distinguished names in the X.500 style: most specific first, "KEY=value" joined by
// ", ", short keys CN, OU, O, L, S, C, E; values holding separators are quoted.
std::string NomeX500(const X509_NAME* name);
util::DateTime DataVencimento(const X509* cert);  // NotAfter in local time
std::string DERBase64(const X509* cert);          // one line
// CNPJ from the ICP-Brasil otherName 2.16.76.1.3.3 of the subject alternative name,
// else the CPF held in characters 9 to 19 of otherName 2.16.76.1.3.1; empty when neither.
std::string CNPJDaExtensao(const X509* cert);

}  // namespace dfe
