#pragma once
// Base of the certificate and cryptography strategies of the security facade. The base
// loads the certificate from the configured source (download address, PFX bytes, PFX
// file or store serial number) through the virtual loaders a real strategy supplies.

#include "dfe/base/dfe_exception.h"
#include "dfe/dfe_ssl_certificate_data.h"
#include "dfe/dfe_ssl_fwd.h"
#include "dfe/dfe_ssl_types.h"

#include <openssl/ossl_typ.h>
#include <openssl/x509.h>

#include <istream>
#include <string>

class TDFeSSL;

// Raised when the certificate's private key cannot be exported.
class EZOViDFeExceptionNoPrivateKey : public EZOViDFeException {
 public:
  using EZOViDFeException::EZOViDFeException;
};

// The loaded certificate as the transport presents it: certificate, private key (none
// for a public certificate) and the chain that came with it.
struct TDFeCertHandle {
  X509* Certificado = nullptr;
  EVP_PKEY* ChavePrivada = nullptr;
  STACK_OF(X509) * Cadeia = nullptr;
};

class TDFeSSLCryptClass {
 public:
  explicit TDFeSSLCryptClass(TDFeSSL& dfeSSL);
  virtual ~TDFeSSLCryptClass() = default;
  TDFeSSLCryptClass(const TDFeSSLCryptClass&) = delete;
  TDFeSSLCryptClass& operator=(const TDFeSSLCryptClass&) = delete;

  virtual std::string NomeClasse() const { return "TDFeSSLCryptClass"; }

  // The loaded certificate (loading it first when not read); none in the base.
  virtual const TDFeCertHandle* GetCertHandle();
  virtual std::string GetCertPFXData();
  virtual void CarregarCertificadoDeArquivoPFX();
  virtual void CarregarCertificadoDeURLPFX();
  virtual void CarregarCertificadoDeDadosPFX();
  virtual void CarregarCertificadoDeNumeroSerie();
  virtual void LerInfoCertificadoCarregado();
  virtual void Clear();
  virtual std::string Versao() const;
  // Raw digest of the stream, or its RSA signature with the certificate's key.
  virtual std::string CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina);
  // Hash holds raw bytes (a digest, or a signature when Assinado).
  virtual bool ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado);
  // Whether Hash (raw bytes) is the signature of the stream by the key of the Base64 DER
  // certificate given, leaving the loaded certificate as it is; false for a certificate
  // that cannot be read.
  virtual bool ValidarAssinaturaDoCertificado(std::istream& AStream, TSSLDgst Digest, const std::string& Hash,
                                              const std::string& DadosX509Base64);
  // Why the Base64 DER certificate of a signature is not one `emitente` signs with; empty when
  // it is the loaded certificate (loaded first when needed), or names the emitter's CNPJ base
  // and chains, at the emission, to an authority trusted for the loaded one: a CA certificate
  // of its file or of the facade's CABundle. The loaded certificate stays loaded.
  virtual std::string SignerFault(const std::string& DadosX509Base64, const dfe::Emitter& emitente);
  virtual void DescarregarCertificado();
  virtual std::string SelecionarCertificado();
  virtual void LerCertificadosStore();
  virtual bool CarregarCertificadoPublico(const std::string& DadosX509Base64);

  // Unloads, then loads from the first configured source and reads the certificate's data.
  void CarregarCertificado();

  bool CertificadoLido() const { return FpCertificadoLido; }
  TDadosCertificado& DadosCertificado() { return FpDadosCertificado; }
  TListaCertificados& ListaCertificados() { return FpListaCertificados; }

  // Each loads the certificate first when no serial number has been read.
  std::string CertNumeroSerie();
  util::DateTime CertDataVenc();
  std::string CertSubjectName();
  std::string CertIssuerName();
  std::string CertCertificadora();
  std::string CertRazaoSocial();
  std::string CertCNPJ();
  TSSLTipoCertificado CertTipo();

 protected:
  [[noreturn]] void NaoSuportado(const std::string& operacao) const;
  void CarregarSeSemNumeroSerie();

  TDFeSSL& FpDFeSSL;
  TDadosCertificado FpDadosCertificado;
  TListaCertificados FpListaCertificados;
  bool FpCertificadoLido = false;
};
