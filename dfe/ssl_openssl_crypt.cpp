/*
 * Holds one loaded certificate, with its key and chain, and uses it to sign, hash and verify
 * streams through OpenSSL. The certificate comes from PFX bytes, from a store folder by serial
 * number, or as a public certificate only, and operations that need it call CarregarCertificado on
 * demand. handle_ lends raw pointers into certificado_, so the two must change together. A
 * separate one-entry cache keeps the certificate carried by a document's signature, which
 * SignerFault and ValidarAssinaturaDoCertificado share.
 */
#include "dfe/ssl_openssl_crypt.h"

#include "dfe/base/byte_encoding.h"
#include "dfe/dfe_ssl.h"
#include "dfe/ssl_cert_store.h"
#include "dfe/ssl_signer_check.h"
#include "dfe/ssl_x509_info.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <vector>

namespace {

constexpr std::streamsize kBloco = 32768;

struct LiberaMdCtx {
  void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};

// Feeds the stream, from its start, block by block.
template <typename Update>
void LerBlocos(std::istream& stream, Update update) {
  // The state is cleared before seeking because a stream already read to its end would refuse the
  // seek. This lets the same stream be hashed and then verified.
  stream.clear();
  stream.seekg(0);
  std::vector<char> bloco(kBloco);
  while (stream) {
    stream.read(bloco.data(), kBloco);
    // The last block is usually short and sets the stream's fail state, so gcount decides what is
    // fed before the loop tests the stream again. With 40000 bytes the reads give 32768 and then
    // 7232.
    const std::streamsize lidos = stream.gcount();
    if (lidos > 0 && update(bloco.data(), static_cast<size_t>(lidos)) != 1) {
      throw EZOViDFeException("EVP_DigestUpdate");
    }
  }
}

// The certificate of Base64 DER bytes; null when they hold none.
dfe::X509Ptr LerX509(const std::string& base64) {
  const std::string der = dfe::DecodificarBase64(base64);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
  dfe::X509Ptr certificado(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
  // The failed parse leaves an entry in OpenSSL's error queue; dropping it keeps a later
  // UltimoErroOpenSSL from reporting it for another operation.
  if (!certificado) ERR_clear_error();
  return certificado;
}

// OpenSSL failures inside the hash steps carry the library's error code.
[[noreturn]] void ErroCripto(const std::string& mensagem) {
  throw EZOViDFeException(mensagem + " , erro: $" + dfe::UltimoErroOpenSSL());
}

}  // namespace

TDFeOpenSSLCrypt::TDFeOpenSSLCrypt(TDFeSSL& dfeSSL) : TDFeSSLCryptClass(dfeSSL) {
  // Providers are loaded before any digest or key is used, since the algorithms are found through
  // them.
  dfe::CarregarProvedoresOpenSSL();
  Clear();
}

TDFeOpenSSLCrypt::~TDFeOpenSSLCrypt() { DescarregarCertificado(); }

// The pointers inside the handle are borrowed from certificado_. They must not be freed by the
// caller and end with the next unload or load.
const TDFeCertHandle* TDFeOpenSSLCrypt::GetCertHandle() {
  if (!FpCertificadoLido) CarregarCertificado();
  return &handle_;
}

// Configured PFX bytes are returned unchanged; otherwise a PFX is built from the loaded
// certificate and key, under the configured password. The result is cached until
// DescarregarCertificado, so a certificate without a key throws only on the second path.
std::string TDFeOpenSSLCrypt::GetCertPFXData() {
  if (pfxData_.empty()) {
    if (!FpCertificadoLido) CarregarCertificado();
    if (!FpDFeSSL.DadosPFX().empty()) {
      pfxData_ = FpDFeSSL.DadosPFX();
    } else {
      if (!certificado_.chave) throw EZOViDFeExceptionNoPrivateKey("Certificado não permite Exportar Chave Privada.");
      pfxData_ = dfe::GerarPFX(certificado_, FpDFeSSL.Senha());
    }
  }
  return pfxData_;
}

void TDFeOpenSSLCrypt::CarregarCertificadoDeDadosPFX() {
  // LerPFX throws before the assignment, so bad bytes or a wrong password leave the previous
  // certificate and handle as they were.
  certificado_ = dfe::LerPFX(FpDFeSSL.DadosPFX(), FpDFeSSL.Senha());
  handle_ = {certificado_.certificado.get(), certificado_.chave.get(), certificado_.cadeia.get()};
}

std::string TDFeOpenSSLCrypt::PastaStore() const {
  return FpDFeSSL.StorePath.empty() ? dfe::PastaStorePadrao(FpDFeSSL.StoreLocation, FpDFeSSL.StoreName)
                                    : FpDFeSSL.StorePath;
}

// Scans the store folder and takes the first certificate whose serial matches. The others are
// freed with the temporary list, and a folder with no match throws.
void TDFeOpenSSLCrypt::CarregarCertificadoDeNumeroSerie() {
  const std::string numeroSerie = FpDFeSSL.NumeroSerie();
  for (auto& certificado : dfe::LerPastaStore(PastaStore())) {
    if (dfe::NumeroSerieConfere(dfe::NumeroSerieCertificado(certificado.certificado.get()), numeroSerie)) {
      certificado_ = std::move(certificado);
      // Read after the move: the loop's element no longer owns anything, and certificado_ is now
      // the owner.
      handle_ = {certificado_.certificado.get(), certificado_.chave.get(), certificado_.cadeia.get()};
      return;
    }
  }
  throw EZOViDFeException("Certificado Série: \"" + numeroSerie + "\", não encontrado!");
}

void TDFeOpenSSLCrypt::LerInfoCertificado(TDadosCertificado& dados, const X509* cert) const {
  dados.Clear();
  dados.NumeroSerie = dfe::NumeroSerieCertificado(cert);
  dados.ThumbPrint = dfe::ThumbPrintSHA1(cert);
  dados.SetSubjectName(dfe::NomeX500(X509_get_subject_name(cert)));
  // The extension is only a fallback, so this must follow SetSubjectName, which may already have
  // filled the CNPJ.
  if (dados.CNPJ.empty()) dados.CNPJ = dfe::CNPJDaExtensao(cert);
  dados.DataVenc = dfe::DataVencimento(cert);
  dados.SetIssuerName(dfe::NomeX500(X509_get_issuer_name(cert)));
  dados.DERBase64 = dfe::DERBase64(cert);
}

void TDFeOpenSSLCrypt::LerInfoCertificadoCarregado() {
  if (!certificado_.certificado) throw EZOViDFeException("Certificado Digital não Carregado!");
  LerInfoCertificado(FpDadosCertificado, certificado_.certificado.get());
  // Keys held in files (PFX or store folder) are A1; token keys would be A3.
  FpDadosCertificado.Tipo = certificado_.chave ? tpcA1 : tpcDesconhecido;
  // Set last, so an exception while reading the data does not mark the certificate as read.
  FpCertificadoLido = true;
}

std::string TDFeOpenSSLCrypt::Versao() const {
  return std::string("OpenSSL ") + OpenSSL_version(OPENSSL_VERSION_STRING);
}

// Maps the enumeration to an OpenSSL digest, with dgstSHA and dgstSHA1 both meaning SHA1. A value
// outside the list throws at once, while a listed one that the library does not offer throws with
// OpenSSL's error code. The returned pointer is not owned by the caller.
const EVP_MD* TDFeOpenSSLCrypt::AlgoritmoDigest(TSSLDgst digest) const {
  const char* nome = nullptr;
  switch (digest) {
    case dgstMD2: nome = "MD2"; break;
    case dgstMD4: nome = "MD4"; break;
    case dgstMD5: nome = "MD5"; break;
    case dgstSHA:
    case dgstSHA1: nome = "SHA1"; break;
    case dgstSHA256: nome = "SHA256"; break;
    case dgstSHA512: nome = "SHA512"; break;
    default: throw EZOViDFeException(std::string("Digest ") + NomeDgst(digest) + " não suportado em " + NomeClasse());
  }
  const EVP_MD* md = EVP_get_digestbyname(nome);
  if (md == nullptr) {
    ErroCripto(std::string("O Provedor de Criptografia não suporta o algoritmo: ") + NomeDgst(digest));
  }
  return md;
}

// Returns raw bytes, not hexadecimal: the signature of the stream when Assina is set, otherwise
// its digest. The digest is resolved first, so an unsupported one fails before any certificate is
// loaded.
std::string TDFeOpenSSLCrypt::CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) {
  const EVP_MD* md = AlgoritmoDigest(Digest);
  if (Assina && !FpCertificadoLido) CarregarCertificado();
  if (Assina && !certificado_.chave) ErroCripto("Certificado não pode ser carregado po MS CryptoAPI");
  std::unique_ptr<EVP_MD_CTX, LiberaMdCtx> ctx(EVP_MD_CTX_new());
  if (Assina) {
    if (EVP_DigestSignInit(ctx.get(), nullptr, md, nullptr, certificado_.chave.get()) != 1) {
      ErroCripto("EVP_DigestSignInit");
    }
    LerBlocos(AStream, [&](const char* d, size_t n) { return EVP_DigestSignUpdate(ctx.get(), d, n); });
    size_t tamanho = 0;
    // The first call, with a null buffer, only reports the largest size the signature can take.
    // The second writes it and sets the real size, to which the string is then cut.
    if (EVP_DigestSignFinal(ctx.get(), nullptr, &tamanho) != 1) ErroCripto("CryptSignHash");
    std::string assinatura(tamanho, '\0');
    if (EVP_DigestSignFinal(ctx.get(), reinterpret_cast<unsigned char*>(assinatura.data()), &tamanho) != 1) {
      ErroCripto("CryptSignHash");
    }
    assinatura.resize(tamanho);
    return assinatura;
  }
  if (EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1) ErroCripto("CryptCreateHash");
  LerBlocos(AStream, [&](const char* d, size_t n) { return EVP_DigestUpdate(ctx.get(), d, n); });
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int tamanho = 0;
  if (EVP_DigestFinal_ex(ctx.get(), digest, &tamanho) != 1) ErroCripto("CryptGetHashParam");
  return std::string(reinterpret_cast<char*>(digest), tamanho);
}

bool TDFeOpenSSLCrypt::ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado) {
  const EVP_MD* md = AlgoritmoDigest(Digest);
  if (!Assinado) {
    // The digest must be exactly the computed one: extra bytes around it do not pass.
    const std::string calculado = CalcHash(AStream, Digest, false);
    // Sizes are compared first because CRYPTO_memcmp takes a single length and would otherwise
    // read past the shorter value.
    return calculado.size() == Hash.size() && CRYPTO_memcmp(calculado.data(), Hash.data(), Hash.size()) == 0;
  }
  // Tests the certificate itself rather than FpCertificadoLido, so one set by
  // CarregarCertificadoPublico, which has no key, is enough to verify.
  if (!certificado_.certificado) CarregarCertificado();
  return AssinaturaConfere(AStream, md, Hash, certificado_.certificado.get());
}

// Verifies with the certificate that came in the signature, not the loaded one, and returns false
// when it cannot be decoded. A match says nothing about who the signer is; SignerFault answers
// that.
bool TDFeOpenSSLCrypt::ValidarAssinaturaDoCertificado(std::istream& AStream, TSSLDgst Digest, const std::string& Hash,
                                                      const std::string& DadosX509Base64) {
  const EVP_MD* md = AlgoritmoDigest(Digest);
  const X509* certificado = CertificadoDaAssinatura(DadosX509Base64);
  return certificado && AssinaturaConfere(AStream, md, Hash, certificado);
}

// Returns the first reason to refuse the signer, or an empty string. The tests run in order:
// readable, same as the loaded certificate, same company, then chained to a trusted authority at
// the emission time.
std::string TDFeOpenSSLCrypt::SignerFault(const std::string& DadosX509Base64, const dfe::Emitter& emitente) {
  if (!FpCertificadoLido) CarregarCertificado();
  X509* assinante = CertificadoDaAssinatura(DadosX509Base64);
  if (!assinante) return "a assinatura não traz um certificado digital legível";
  // The certificate in use now is accepted without the company and chain checks.
  if (X509_cmp(assinante, certificado_.certificado.get()) == 0) return {};
  TDadosCertificado dados;
  LerInfoCertificado(dados, assinante);
  if (const std::string outraEmpresa = dfe::CompanyFault(dados.CNPJ, emitente.cnpj); !outraEmpresa.empty())
    return outraEmpresa;
  const dfe::StorePtr autoridades = dfe::TrustedAuthorities(certificado_.cadeia.get(), FpDFeSSL.CABundle());
  return dfe::TrustFault(assinante, autoridades.get(), emitente.emission);
}

X509* TDFeOpenSSLCrypt::CertificadoDaAssinatura(const std::string& DadosX509Base64) {
  // The Base64 text is the cache key. Bytes that decode to no certificate are remembered too, as
  // null, so they are not parsed again. The pointer returned stays owned here and ends when a
  // different text arrives.
  if (DadosX509Base64 != assinaturaX509Base64_) {
    assinaturaX509_ = LerX509(DadosX509Base64);
    assinaturaX509Base64_ = DadosX509Base64;
  }
  return assinaturaX509_.get();
}

bool TDFeOpenSSLCrypt::AssinaturaConfere(std::istream& AStream, const EVP_MD* md, const std::string& Hash,
                                         const X509* certificado) const {
  EVP_PKEY* publica = X509_get0_pubkey(certificado);
  if (publica == nullptr) ErroCripto("CryptImportPublicKeyInfo");
  std::unique_ptr<EVP_MD_CTX, LiberaMdCtx> ctx(EVP_MD_CTX_new());
  if (EVP_DigestVerifyInit(ctx.get(), nullptr, md, nullptr, publica) != 1) ErroCripto("CryptImportPublicKeyInfo");
  LerBlocos(AStream, [&](const char* d, size_t n) { return EVP_DigestVerifyUpdate(ctx.get(), d, n); });
  // Only 1 means a match; a wrong signature gives 0 and a malformed one may give a negative value,
  // and both count as false. The queue is cleared afterwards because a mismatch is an ordinary
  // answer here.
  const bool confere =
      EVP_DigestVerifyFinal(ctx.get(), reinterpret_cast<const unsigned char*>(Hash.data()), Hash.size()) == 1;
  ERR_clear_error();
  return confere;
}

// Drops everything derived from the loaded certificate, including the cached PFX, which would
// otherwise be returned for the next certificate. The cached signature certificate stays, as it
// depends only on its own text.
void TDFeOpenSSLCrypt::DescarregarCertificado() {
  certificado_ = {};
  handle_ = {};
  pfxData_.clear();
  TDFeSSLCryptClass::DescarregarCertificado();
}

std::string TDFeOpenSSLCrypt::SelecionarCertificado() {
  DescarregarCertificado();
  LerCertificadosStore();
  std::string escolhido;
  if (FpDFeSSL.QuandoSelecionarCertificado) escolhido = FpDFeSSL.QuandoSelecionarCertificado(FpListaCertificados);
  // Unloads again after the callback so that the chosen serial number is loaded from a clean
  // state. With no callback or an empty choice, nothing stays loaded and the result is empty.
  DescarregarCertificado();
  if (!escolhido.empty()) {
    FpDFeSSL.SetNumeroSerie(escolhido);
    CarregarCertificado();
  }
  return escolhido;
}

void TDFeOpenSSLCrypt::LerCertificadosStore() {
  FpListaCertificados.Clear();
  // The certificates and keys of the folder live only for this loop; the list receives their data,
  // without Tipo.
  for (const auto& certificado : dfe::LerPastaStore(PastaStore())) {
    LerInfoCertificado(FpListaCertificados.New(), certificado.certificado.get());
  }
}

bool TDFeOpenSSLCrypt::CarregarCertificadoPublico(const std::string& DadosX509Base64) {
  DescarregarCertificado();
  certificado_.certificado = LerX509(DadosX509Base64);
  if (!certificado_.certificado) return false;
  // Key and chain are null because only the public certificate is known.
  handle_ = {certificado_.certificado.get(), nullptr, nullptr};
  LerInfoCertificado(FpDadosCertificado, certificado_.certificado.get());
  // A certificate without a subject name gives false yet remains loaded.
  return !FpDadosCertificado.SubjectName().empty();
}
