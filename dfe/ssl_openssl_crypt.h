#pragma once
// Certificate and cryptography strategy on OpenSSL 3: PFX from bytes or file, a folder
// standing for the certificate store (selected by serial number), the certificate's
// data, digests and RSA PKCS#1 v1.5 signatures and their checks.

#include "dfe/dfe_ssl_crypt.h"
#include "dfe/ssl_pfx.h"

class TDFeOpenSSLCrypt : public TDFeSSLCryptClass {
 public:
  explicit TDFeOpenSSLCrypt(TDFeSSL& dfeSSL);
  ~TDFeOpenSSLCrypt() override;

  std::string NomeClasse() const override { return "TDFeOpenSSLCrypt"; }

  const TDFeCertHandle* GetCertHandle() override;
  std::string GetCertPFXData() override;
  void CarregarCertificadoDeDadosPFX() override;
  void CarregarCertificadoDeNumeroSerie() override;
  void LerInfoCertificadoCarregado() override;
  std::string Versao() const override;
  std::string CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) override;
  bool ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado) override;
  bool ValidarAssinaturaDoCertificado(std::istream& AStream, TSSLDgst Digest, const std::string& Hash,
                                      const std::string& DadosX509Base64) override;
  std::string SignerFault(const std::string& DadosX509Base64, const dfe::Emitter& emitente) override;
  void DescarregarCertificado() override;
  std::string SelecionarCertificado() override;
  void LerCertificadosStore() override;
  bool CarregarCertificadoPublico(const std::string& DadosX509Base64) override;

 private:
  // Everything but Tipo.
  void LerInfoCertificado(TDadosCertificado& dados, const X509* cert) const;
  std::string PastaStore() const;
  const EVP_MD* AlgoritmoDigest(TSSLDgst digest) const;
  // Whether Hash is the signature of the stream, by that digest, with the certificate's public key.
  bool AssinaturaConfere(std::istream& AStream, const EVP_MD* md, const std::string& Hash,
                         const X509* certificado) const;
  // The certificate a document's signature carries (Base64 DER; null when the bytes hold
  // none), decoded once for the checks of that signature, its signer and then its value, and
  // kept for the next signature that carries the same one.
  X509* CertificadoDaAssinatura(const std::string& DadosX509Base64);

  dfe::CertificadoComChave certificado_;
  TDFeCertHandle handle_;
  std::string pfxData_;
  std::string assinaturaX509Base64_;
  dfe::X509Ptr assinaturaX509_;
};
