/*
 * Builds X.509 certificates in memory with OpenSSL and exports them as PEM, DER or PKCS#12. A
 * CertificateRequest goes through BuildCertificate, which fills in the fields and extensions and
 * signs last, with the issuer's key or, without an issuer, the certificate's own. TestCertificate
 * then holds the certificate and its key together. The two Shared functions build their sets once,
 * on first use, and the signers' set takes its authority from the general one. Failed checks end
 * in an exception that carries OpenSSL's error queue.
 */
#include "testsupport/test_certificates.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <stdexcept>

#include "util/files.h"

namespace testsupport {
namespace {

// Empties the whole OpenSSL error queue into the message, so a later failure does not report these
// errors again.
[[noreturn]] void Fail(const std::string& what) {
  std::string detail;
  while (unsigned long code = ERR_get_error()) {
    char buf[256];
    ERR_error_string_n(code, buf, sizeof buf);
    detail += std::string(" | ") + buf;
  }
  throw std::runtime_error("test certificate: " + what + detail);
}

// Hands the pointer back, so that a creating call can be wrapped where its result is used.
template <typename T>
T* Check(T* value, const char* what) {
  if (value == nullptr) Fail(what);
  return value;
}

// For OpenSSL calls that return 1 on success and 0 or less on failure. It also suits the i2d
// functions, whose result is a length when they succeed.
void Check(int ok, const char* what) {
  if (ok <= 0) Fail(what);
}

using BioPtr = std::unique_ptr<BIO, decltype(&BIO_free_all)>;

BioPtr MemoryBio() { return BioPtr(Check(BIO_new(BIO_s_mem()), "BIO_new"), BIO_free_all); }

// BIO_get_mem_data points into the BIO's own buffer, so the text is copied before the BIO is
// freed.
std::string BioText(BIO* bio) {
  char* data = nullptr;
  long size = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<size_t>(size));
}

// Each pair of digits gives one byte: "008F" becomes 00 8F. A last digit without a partner is left
// out.
std::string HexToBytes(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

// Wraps the content octets in a DER INTEGER and lets OpenSSL parse it, so the caller decides the
// exact octets, sign included: 00 8F becomes 02 02 00 8F, a positive number. The length takes one
// byte, which holds for content of up to 127 bytes. The caller frees the result.
ASN1_INTEGER* SerialFromContent(std::string content) {
  if (content.empty()) {
    content.resize(16);
    Check(RAND_bytes(reinterpret_cast<unsigned char*>(content.data()), 16), "RAND_bytes");
    // Clearing the top bit keeps the number positive, and setting 0x10 keeps the first byte from
    // being zero, so all 16 octets stay significant: 0x80 becomes 0x10 and 0x9A becomes 0x1A.
    content[0] = static_cast<char>((content[0] & 0x7F) | 0x10);
  }
  std::string der;
  der.push_back(V_ASN1_INTEGER);
  der.push_back(static_cast<char>(content.size()));
  der += content;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
  return Check(d2i_ASN1_INTEGER(nullptr, &p, static_cast<long>(der.size())), "serial number");
}

// Entries are appended in the order given, each as a relative name of its own, so a key such as OU
// may occur several times. The caller frees the name.
X509_NAME* MakeName(const std::vector<std::pair<std::string, std::string>>& entries) {
  X509_NAME* name = Check(X509_NAME_new(), "X509_NAME_new");
  for (const auto& [key, value] : entries) {
    Check(X509_NAME_add_entry_by_txt(name, key.c_str(), MBSTRING_UTF8,
                                     reinterpret_cast<const unsigned char*>(value.c_str()), -1, -1, 0),
          "subject entry");
  }
  return name;
}

// The context gives the extension code both certificates: "hash" is computed from the subject's
// public key, while "keyid" is looked up in the issuer. X509_add_ext stores a copy, which is why
// the extension is freed here.
void AddConfExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = Check(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value), "extension");
  Check(X509_add_ext(cert, ext, -1), "X509_add_ext");
  X509_EXTENSION_free(ext);
}

// Ownership moves inward to the result: the value takes the text, and the name takes the value and
// the identifier. Nothing is freed here on success; the caller owns the name.
GENERAL_NAME* MakeOtherName(const OtherName& other) {
  // Indexed by OtherNameEncoding, so the order must stay that of the enum.
  static const int kTypes[] = {V_ASN1_OCTET_STRING, V_ASN1_PRINTABLESTRING, V_ASN1_UTF8STRING};
  int type = kTypes[static_cast<int>(other.encoding)];
  ASN1_STRING* text = Check(ASN1_STRING_type_new(type), "ASN1_STRING_type_new");
  Check(ASN1_STRING_set(text, other.value.data(), static_cast<int>(other.value.size())), "ASN1_STRING_set");
  ASN1_TYPE* value = Check(ASN1_TYPE_new(), "ASN1_TYPE_new");
  ASN1_TYPE_set(value, type, text);
  ASN1_OBJECT* oid = Check(OBJ_txt2obj(other.oid.c_str(), 1), "otherName oid");
  GENERAL_NAME* name = Check(GENERAL_NAME_new(), "GENERAL_NAME_new");
  Check(GENERAL_NAME_set0_othername(name, oid, value), "GENERAL_NAME_set0_othername");
  return name;
}

// Without any names the certificate gets no such extension at all, rather than an empty one.
void AddSubjectAltNames(X509* cert, const CertificateRequest& request) {
  if (request.otherNames.empty() && request.dnsNames.empty() && request.ipAddresses.empty()) return;
  GENERAL_NAMES* names = Check(sk_GENERAL_NAME_new_null(), "GENERAL_NAMES");
  for (const auto& other : request.otherNames) sk_GENERAL_NAME_push(names, MakeOtherName(other));
  for (const auto& dns : request.dnsNames) {
    ASN1_IA5STRING* text = Check(ASN1_IA5STRING_new(), "ASN1_IA5STRING_new");
    Check(ASN1_STRING_set(text, dns.data(), static_cast<int>(dns.size())), "ASN1_STRING_set");
    GENERAL_NAME* name = Check(GENERAL_NAME_new(), "GENERAL_NAME_new");
    GENERAL_NAME_set0_value(name, GEN_DNS, text);
    sk_GENERAL_NAME_push(names, name);
  }
  for (const auto& ip : request.ipAddresses) {
    ASN1_OCTET_STRING* address = Check(a2i_IPADDRESS(ip.c_str()), "a2i_IPADDRESS");
    GENERAL_NAME* name = Check(GENERAL_NAME_new(), "GENERAL_NAME_new");
    GENERAL_NAME_set0_value(name, GEN_IPADD, address);
    sk_GENERAL_NAME_push(names, name);
  }
  // The add1 call encodes the list into the certificate and does not take it over, so the list is
  // freed afterwards together with the names in it.
  Check(X509_add1_ext_i2d(cert, NID_subject_alt_name, names, 0, X509V3_ADD_DEFAULT), "subjectAltName");
  GENERAL_NAMES_free(names);
}

// Builds and signs a certificate; a null issuer makes it self-signed.
std::shared_ptr<X509> BuildCertificate(const CertificateRequest& request, EVP_PKEY* key,
                                       const TestCertificate* issuer) {
  std::shared_ptr<X509> cert(Check(X509_new(), "X509_new"), X509_free);
  X509* x = cert.get();
  // Version numbers count from zero: 2 means X.509 v3, which extensions need.
  Check(X509_set_version(x, 2), "X509_set_version");
  ASN1_INTEGER* serial = SerialFromContent(HexToBytes(request.serialHex));
  Check(X509_set_serialNumber(x, serial), "X509_set_serialNumber");
  ASN1_INTEGER_free(serial);
  X509_NAME* subject = MakeName(request.subject);
  Check(X509_set_subject_name(x, subject), "X509_set_subject_name");
  Check(X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer->Cert()) : subject), "X509_set_issuer_name");
  X509_NAME_free(subject);
  // Both limits are offsets in seconds from the present moment; a negative one lies in the past.
  Check(X509_gmtime_adj(X509_getm_notBefore(x), request.notBeforeSeconds), "notBefore");
  Check(X509_gmtime_adj(X509_getm_notAfter(x), request.notAfterSeconds), "notAfter");
  // The key has to be in place before the extensions, because the subject key identifier is a hash
  // of it.
  Check(X509_set_pubkey(x, key), "X509_set_pubkey");

  X509* issuerCert = issuer ? issuer->Cert() : x;
  AddConfExtension(x, issuerCert, NID_basic_constraints, request.isCa ? "critical,CA:TRUE" : "critical,CA:FALSE");
  AddConfExtension(
      x, issuerCert, NID_key_usage,
      request.isCa ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature,nonRepudiation,keyEncipherment");
  AddConfExtension(x, issuerCert, NID_subject_key_identifier, "hash");
  AddConfExtension(x, issuerCert, NID_authority_key_identifier, "keyid");
  // A default request gives "clientAuth,emailProtection", one with both flags
  // "serverAuth,clientAuth,emailProtection". With neither flag the extension is left out, which
  // places no limit on the purpose.
  if (!request.isCa) {
    std::string usages;
    if (request.serverAuth) usages = "serverAuth";
    if (request.clientAuth) usages += std::string(usages.empty() ? "" : ",") + "clientAuth,emailProtection";
    if (!usages.empty()) AddConfExtension(x, issuerCert, NID_ext_key_usage, usages.c_str());
  }
  AddSubjectAltNames(x, request);

  // The signature covers all fields and extensions, so anything changed after this line would make
  // it invalid.
  Check(X509_sign(x, issuer ? issuer->Key() : key, EVP_sha256()), "X509_sign");
  return cert;
}

// PKCS#12 files are written through a library context of their own with the legacy
// provider, so the code under test has to load that provider itself to read them.
OSSL_LIB_CTX* PfxContext() {
  // The statics are set up once, in this order, since the providers are loaded into the context.
  // The default provider must be named too: once another is loaded explicitly, OpenSSL no longer
  // falls back on it. Neither is unloaded, so the context stays usable for the whole process.
  static OSSL_LIB_CTX* const context = Check(OSSL_LIB_CTX_new(), "OSSL_LIB_CTX_new");
  static OSSL_PROVIDER* const defaultProvider = Check(OSSL_PROVIDER_load(context, "default"), "default provider");
  static OSSL_PROVIDER* const legacyProvider = Check(OSSL_PROVIDER_load(context, "legacy"), "legacy provider");
  (void)defaultProvider;
  (void)legacyProvider;
  return context;
}

}  // namespace

std::shared_ptr<EVP_PKEY> GenerateRsaKey(int bits) {
  return std::shared_ptr<EVP_PKEY>(Check(EVP_RSA_gen(static_cast<unsigned>(bits)), "EVP_RSA_gen"), EVP_PKEY_free);
}

// Copies of a TestCertificate share the same certificate and key objects, which live until the
// last copy goes.
TestCertificate::TestCertificate(std::shared_ptr<X509> cert, std::shared_ptr<EVP_PKEY> key)
    : cert_(std::move(cert)), key_(std::move(key)) {}

std::string TestCertificate::CertPem() const {
  BioPtr bio = MemoryBio();
  Check(PEM_write_bio_X509(bio.get(), cert_.get()), "PEM_write_bio_X509");
  return BioText(bio.get());
}

// No cipher and no password are passed, so the key is written unencrypted.
std::string TestCertificate::KeyPem() const {
  BioPtr bio = MemoryBio();
  Check(PEM_write_bio_PrivateKey(bio.get(), key_.get(), nullptr, nullptr, 0, nullptr, nullptr),
        "PEM_write_bio_PrivateKey");
  return BioText(bio.get());
}

std::string TestCertificate::CertDer() const {
  // A null pointer makes OpenSSL allocate the buffer, which must be released with OPENSSL_free
  // after the copy.
  unsigned char* der = nullptr;
  int size = i2d_X509(cert_.get(), &der);
  Check(size, "i2d_X509");
  std::string bytes(reinterpret_cast<char*>(der), static_cast<size_t>(size));
  OPENSSL_free(der);
  return bytes;
}

// Re-encodes the serial as DER and prints what follows the header: 02 02 00 8F gives "008F", the
// same form that serialHex in a request takes.
std::string TestCertificate::SerialHex() const {
  const ASN1_INTEGER* serial = X509_get0_serialNumber(cert_.get());
  unsigned char* der = nullptr;
  int size = i2d_ASN1_INTEGER(serial, &der);
  Check(size, "i2d_ASN1_INTEGER");
  static const char kHex[] = "0123456789ABCDEF";
  std::string hex;
  for (int i = 2; i < size; ++i) {  // tag and one-byte length precede the content
    hex.push_back(kHex[der[i] >> 4]);
    hex.push_back(kHex[der[i] & 0x0F]);
  }
  OPENSSL_free(der);
  return hex;
}

std::string TestCertificate::ToPfx(const std::string& password, PfxCipher cipher,
                                   const std::vector<const TestCertificate*>& chain, bool withKey) const {
  STACK_OF(X509)* extra = sk_X509_new_null();
  // The stack only borrows the certificates: pushing takes no reference, and sk_X509_free releases
  // the stack alone.
  for (const TestCertificate* ca : chain) sk_X509_push(extra, ca->Cert());
  const bool legacy = cipher == PfxCipher::Legacy;
  // Zero for the two algorithms selects OpenSSL's defaults. A MAC count of -1 leaves the MAC out,
  // so that the legacy branch can add its own with SHA-1 below.
  PKCS12* p12 = PKCS12_create_ex(password.c_str(), "test", withKey ? key_.get() : nullptr, cert_.get(), extra,
                                 legacy ? NID_pbe_WithSHA1And3_Key_TripleDES_CBC : 0,
                                 legacy ? NID_pbe_WithSHA1And40BitRC2_CBC : 0, 2048, legacy ? -1 : 2048, 0,
                                 PfxContext(), nullptr);
  sk_X509_free(extra);
  Check(p12, "PKCS12_create_ex");
  // Frees the structure also when one of the checks that follow throws.
  std::unique_ptr<PKCS12, decltype(&PKCS12_free)> holder(p12, PKCS12_free);
  if (legacy) {
    Check(PKCS12_set_mac(p12, password.c_str(), -1, nullptr, 0, 2048, EVP_sha1()), "PKCS12_set_mac");
  }
  unsigned char* der = nullptr;
  int size = i2d_PKCS12(p12, &der);
  Check(size, "i2d_PKCS12");
  std::string bytes(reinterpret_cast<char*>(der), static_cast<size_t>(size));
  OPENSSL_free(der);
  return bytes;
}

void TestCertificate::WriteCertPem(const std::filesystem::path& path) const {
  util::WriteFileAtomic(path.string(), CertPem());
}

void TestCertificate::WriteKeyPem(const std::filesystem::path& path) const {
  util::WriteFileAtomic(path.string(), KeyPem());
}

// Always includes the key and never a chain; call ToPfx for other combinations.
void TestCertificate::WritePfx(const std::filesystem::path& path, const std::string& password, PfxCipher cipher) const {
  util::WriteFileAtomic(path.string(), ToPfx(password, cipher));
}

// TestCertificate has no default constructor, so the authority is built by a lambda that runs
// within the initializer list.
TestCertificateAuthority::TestCertificateAuthority(const std::string& commonName)
    : ca_([&] {
        CertificateRequest request;
        request.subject = {{"C", "BR"},
                           {"O", "ICP-Brasil"},
                           {"OU", "Secretaria da Receita Federal do Brasil - RFB"},
                           {"CN", commonName}};
        request.isCa = true;
        // Valid long before now, as a real authority is: what it issued in the past chains
        // to it at that time too.
        request.notBeforeSeconds = -5L * 365 * 24 * 3600;
        request.notAfterSeconds = 10L * 365 * 24 * 3600;
        std::shared_ptr<EVP_PKEY> key = GenerateRsaKey();
        return TestCertificate(BuildCertificate(request, key.get(), nullptr), key);
      }()) {}

// Every call makes a new key, so two certificates issued for the same request still differ in key.
// The result does not refer to the authority object and may outlive it.
TestCertificate TestCertificateAuthority::Issue(const CertificateRequest& request) const {
  std::shared_ptr<EVP_PKEY> key = GenerateRsaKey(request.keyBits);
  return TestCertificate(BuildCertificate(request, key.get(), &ca_), key);
}

// With a null issuer the subject also serves as issuer name and the new key signs its own
// certificate. It is marked as an authority only if the request sets isCa.
TestCertificate SelfSigned(const CertificateRequest& request) {
  std::shared_ptr<EVP_PKEY> key = GenerateRsaKey(request.keyBits);
  return TestCertificate(BuildCertificate(request, key.get(), nullptr), key);
}

std::vector<std::pair<std::string, std::string>> IcpBrasilSubject(const std::string& name, const std::string& number) {
  return {{"C", "BR"},
          {"O", "ICP-Brasil"},
          {"OU", "Secretaria da Receita Federal do Brasil - RFB"},
          {"OU", "RFB e-CNPJ A1"},
          {"OU", "AR TESTE"},
          {"CN", name + ":" + number}};
}

// Readers find the fields by position, so the date must have 8 characters and the CPF 11. NIS and
// RG are zeros, and the blank after "SSPSP" fills its field to 6: 8 + 11 + 11 + 15 + 6 = 51
// characters.
std::string IcpBrasilCpfData(const std::string& birthDate, const std::string& cpf) {
  return birthDate + cpf + std::string(11, '0') + std::string(15, '0') + "SSPSP ";
}

namespace {

// Puts the same number in the common name and in the otherName. The company name is fixed, so
// requests for two numbers differ in the number alone.
CertificateRequest ECnpj(const std::string& cnpj) {
  CertificateRequest request;
  request.subject = IcpBrasilSubject(TestCertificates::kCompanyName, cnpj);
  request.otherNames = {{kOidIcpBrasilCnpj, cnpj, OtherNameEncoding::OctetString}};
  return request;
}

}  // namespace

// A local static is initialized once even if several threads call at the same time; the others
// wait. The first call pays for five RSA keys, the authority's and one for each certificate.
const TestCertificates& TestCertificates::Shared() {
  static const TestCertificates shared = [] {
    TestCertificateAuthority ca;

    const CertificateRequest cnpj = ECnpj(kCnpj);

    CertificateRequest cpf;
    cpf.subject = IcpBrasilSubject(kPersonName, kCpf);
    cpf.otherNames = {{kOidIcpBrasilCpfData, IcpBrasilCpfData("01011980", kCpf), OtherNameEncoding::OctetString}};

    // Starts as a copy of the e-CNPJ request, so only the validity differs: from 400 days ago to
    // one day ago, which lies within the authority's own period.
    CertificateRequest expired = cnpj;
    expired.notBeforeSeconds = -400L * 24 * 3600;
    expired.notAfterSeconds = -24L * 3600;

    CertificateRequest server;
    server.subject = {{"C", "BR"}, {"O", "SEFAZ TESTE"}, {"CN", "localhost"}};
    server.dnsNames = {"localhost"};
    server.ipAddresses = {"127.0.0.1"};
    server.serverAuth = true;
    // The flag is on by default and has to be cleared, or the server certificate would be valid
    // for clients as well.
    server.clientAuth = false;

    // The values fill the struct by position, so they must follow the order of its members.
    return TestCertificates{ca, ca.Issue(cnpj), ca.Issue(cpf), ca.Issue(expired), ca.Issue(server)};
  }();
  return shared;
}

// Uses the authority of the general set, creating that set first if need be. Three of the four
// carry the same CNPJ, so they can be told apart only by key, serial or issuer.
const SignerCertificates& SignerCertificates::Shared() {
  static const SignerCertificates shared = [] {
    const TestCertificateAuthority& ca = TestCertificates::Shared().ca;
    const CertificateRequest cnpj = ECnpj(TestCertificates::kCnpj);
    return SignerCertificates{ca.Issue(cnpj), ca.Issue(ECnpj(kOtherCnpj)), SelfSigned(cnpj),
                              TestCertificateAuthority("AC DESCONHECIDA").Issue(cnpj)};
  }();
  return shared;
}

}  // namespace testsupport
