#pragma once

// Certificates made at test time with the OpenSSL API: a test certificate authority,
// ICP-Brasil-style client certificates (e-CNPJ, e-CPF), an expired one and a TLS server
// certificate for the loopback address, with PEM, DER and PFX (PKCS#12) exports.

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// ICP-Brasil otherName object identifiers in the subject alternative name.
inline constexpr const char* kOidIcpBrasilCpfData = "2.16.76.1.3.1";  // birth date + CPF + ...
inline constexpr const char* kOidIcpBrasilCnpj = "2.16.76.1.3.3";     // CNPJ, 14 digits

enum class OtherNameEncoding { OctetString, PrintableString, Utf8String };

struct OtherName {
  std::string oid;
  std::string value;
  OtherNameEncoding encoding = OtherNameEncoding::OctetString;
};

struct CertificateRequest {
  // Subject entries in order, most general first, e.g. {"C","BR"}, {"O","ICP-Brasil"}, {"CN","..."}.
  std::vector<std::pair<std::string, std::string>> subject;
  std::vector<OtherName> otherNames;
  std::vector<std::string> dnsNames;
  std::vector<std::string> ipAddresses;
  // Validity relative to the moment of issue.
  long notBeforeSeconds = -3600;
  long notAfterSeconds = 365L * 24 * 3600;
  // Serial number as hexadecimal DER content octets; empty = a random positive serial.
  std::string serialHex;
  bool isCa = false;
  bool serverAuth = false;
  bool clientAuth = true;
  int keyBits = 2048;
};

enum class PfxCipher {
  Modern,  // AES-256-CBC with PBKDF2, SHA-256 MAC (OpenSSL 3 default)
  Legacy   // RC2-40 for certificates, 3DES for the key, SHA-1 MAC (old Windows exports)
};

class TestCertificate {
 public:
  TestCertificate(std::shared_ptr<X509> cert, std::shared_ptr<EVP_PKEY> key);

  X509* Cert() const { return cert_.get(); }
  EVP_PKEY* Key() const { return key_.get(); }

  std::string CertPem() const;
  std::string KeyPem() const;
  std::string CertDer() const;
  // Serial as upper-case hex of the DER INTEGER content octets (a leading 00 kept).
  std::string SerialHex() const;

  // PKCS#12 bytes. `chain` certificates are added beside the certificate; `withKey`
  // false exports the certificate alone.
  std::string ToPfx(const std::string& password, PfxCipher cipher = PfxCipher::Modern,
                    const std::vector<const TestCertificate*>& chain = {}, bool withKey = true) const;

  void WriteCertPem(const std::filesystem::path& path) const;
  void WriteKeyPem(const std::filesystem::path& path) const;
  void WritePfx(const std::filesystem::path& path, const std::string& password,
                PfxCipher cipher = PfxCipher::Modern) const;

 private:
  std::shared_ptr<X509> cert_;
  std::shared_ptr<EVP_PKEY> key_;
};

class TestCertificateAuthority {
 public:
  // Valid from five years before now to ten years after.
  explicit TestCertificateAuthority(const std::string& commonName = "AC TESTE RFB v5");

  const TestCertificate& Certificate() const { return ca_; }
  TestCertificate Issue(const CertificateRequest& request) const;

 private:
  TestCertificate ca_;
};

// A self-signed certificate of the request (its own issuer and authority).
TestCertificate SelfSigned(const CertificateRequest& request);

// A fresh RSA key (the slow part of making certificates).
std::shared_ptr<EVP_PKEY> GenerateRsaKey(int bits = 2048);

// Subject of an ICP-Brasil e-CNPJ/e-CPF: C=BR, O=ICP-Brasil, OU=..., CN="<name>:<number>".
std::vector<std::pair<std::string, std::string>> IcpBrasilSubject(const std::string& name, const std::string& number);

// Value of otherName 2.16.76.1.3.1: birth date (ddmmyyyy), CPF (11), NIS (11), RG (15), issuer (6).
std::string IcpBrasilCpfData(const std::string& birthDate, const std::string& cpf);

// The set most tests use, made once per process.
struct TestCertificates {
  static constexpr const char* kCnpj = "11222333000181";
  static constexpr const char* kCpf = "52998224725";
  static constexpr const char* kCompanyName = "EMPRESA TESTE LTDA";
  static constexpr const char* kPersonName = "FULANO DE TAL";

  TestCertificateAuthority ca;
  TestCertificate eCnpj;    // subject CN "EMPRESA TESTE LTDA:11222333000181", otherName 2.16.76.1.3.3
  TestCertificate eCpf;     // subject CN "FULANO DE TAL:52998224725", otherName 2.16.76.1.3.1
  TestCertificate expired;  // e-CNPJ whose validity ended yesterday
  TestCertificate server;   // TLS server: CN localhost, SAN DNS:localhost, IP:127.0.0.1

  static const TestCertificates& Shared();
};

// The signers a check of the shop's own signature tells apart, made once per process on
// first use; each e-CNPJ like TestCertificates' eCnpj.
struct SignerCertificates {
  static constexpr const char* kOtherCnpj = "99888777000100";

  TestCertificate sameCompany;   // another e-CNPJ of kCnpj from the shared CA: another key and serial
  TestCertificate otherCompany;  // e-CNPJ of kOtherCnpj from the shared CA
  TestCertificate selfSigned;    // self-signed e-CNPJ of kCnpj
  TestCertificate foreignCa;     // e-CNPJ of kCnpj from a CA of its own

  static const SignerCertificates& Shared();
};

}  // namespace testsupport
