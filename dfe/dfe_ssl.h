#pragma once
// TDFeSSL: the one object through which the fiscal-document chain reaches the shop's
// certificate, hashing, XML signing and validation, and HTTPS. It holds the certificate
// source with its password, the proxy and time-out settings and three exchangeable
// strategies (certificate/crypto, HTTP, XML signature) chosen by enumerations, keeps
// them consistent when the source changes and serialises HTTP sends.

#include "dfe/dfe_ssl_crypt.h"
#include "dfe/dfe_ssl_http.h"
#include "dfe/dfe_ssl_send_thread.h"
#include "dfe/dfe_ssl_types.h"
#include "dfe/dfe_ssl_xmlsign.h"

#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Host signing hook: may change ConteudoXML; a changed text is taken as the signed one.
using TDFeSSLAntesDeAssinar = std::function<void(std::string& ConteudoXML, const std::string& docElement,
                                                 const std::string& infElement, const std::string& SignatureNode,
                                                 const std::string& SelectionNamespaces,
                                                 const std::string& IdSignature)>;

// Lets the user choose one of the store's certificates; returns its serial, empty when cancelled.
using TDFeSSLSelecionarCertificado = std::function<std::string(const TListaCertificados& certificados)>;

class TDFeSSL {
 public:
  TDFeSSL();
  ~TDFeSSL();
  TDFeSSL(const TDFeSSL&) = delete;
  TDFeSSL& operator=(const TDFeSSL&) = delete;

  // Defaults of every setting and the three base strategies.
  void Clear();

  TSSLCryptLib SSLCryptLib() const { return sslCryptLib_; }
  void SetSSLCryptLib(TSSLCryptLib value);
  TSSLHttpLib SSLHttpLib() const { return sslHttpLib_; }
  void SetSSLHttpLib(TSSLHttpLib value);
  TSSLXmlSignLib SSLXmlSignLib() const { return sslXmlSignLib_; }
  void SetSSLXmlSignLib(TSSLXmlSignLib value);

  TSSLType SSLType = LT_TLSv1_2;
  TSSLDgst SSLDgst = dgstSHA1;
  TSSLStoreLocation StoreLocation = slCurrentUser;
  std::string StoreName = "My";
  // Folder standing for the certificate store; empty = the default folder of StoreLocation.
  std::string StorePath;
  std::string ProxyHost;
  std::string ProxyPort;
  std::string ProxyUser;
  std::string ProxyPass;
  int TimeOut = 5000;  // milliseconds
  bool TimeOutPorThread = false;
  std::string NameSpaceURI;
  TDFeSSLAntesDeAssinar AntesDeAssinar;
  TDFeSSLSelecionarCertificado QuandoSelecionarCertificado;

  bool UseCertificateHTTP() const { return useCertificateHTTP_; }
  void SetUseCertificateHTTP(bool value) { useCertificateHTTP_ = value; }

  // Certificate source: setting one clears the others it excludes and unloads a read certificate.
  const std::string& ArquivoPFX() const { return arquivoPFX_; }
  void SetArquivoPFX(const std::string& value);
  const std::string& DadosPFX() const { return dadosPFX_; }
  void SetDadosPFX(const std::string& value);
  const std::string& URLPFX() const { return urlPFX_; }
  void SetURLPFX(const std::string& value);
  const std::string& NumeroSerie() const { return numeroSerie_; }
  void SetNumeroSerie(const std::string& value);  // blanks removed, upper-cased
  std::string Senha() const;
  void SetSenha(const std::string& value);

  // Certificate data (each loads the certificate first when needed).
  bool CertificadoLido() const;
  const TDFeCertHandle* CertHandle();
  std::string CertNumeroSerie();
  util::DateTime CertDataVenc();
  std::string CertCertificadora();
  std::string CertIssuerName();
  std::string CertSubjectName();
  std::string CertRazaoSocial();
  std::string CertCNPJ();
  TSSLTipoCertificado CertTipo();
  TDadosCertificado& DadosCertificado();
  TListaCertificados& ListaCertificados();
  int HTTPResultCode() const;
  int InternalErrorCode() const;

  TDFeSSLCryptClass& SSLCryptClass() { return *cryptClass_; }
  TDFeSSLHttpClass& SSLHttpClass() { return *httpClass_; }
  TDFeSSLXmlSignClass& SSLXmlSignClass() { return *xmlSignClass_; }

  // Signing and validation.
  std::string Assinar(const std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
                      const std::string& SignatureNode = "", const std::string& SelectionNamespaces = "",
                      const std::string& IdSignature = "", const std::string& IdAttr = "");
  bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro);
  bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro, const std::string& infElement = "",
                           const std::string& SignatureNode = "", const std::string& SelectionNamespaces = "",
                           const std::string& IdSignature = "", const std::string& IdAttr = "");

  // Sending.
  std::string Enviar(std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                     const std::string& AMimeType = "", const std::string& AAuthorizationHeader = "",
                     bool AValidateReturnCode = true);
  void HTTPMethod(const std::string& AMethod, const std::string& AURL);
  std::string HTTPGet(const std::string& AURL);
  std::string HTTPPost(const std::string& ADataToSend, const std::string& AURL);

  // Hashing. A null stream is "Stream inválido", an empty one "Stream vazio".
  std::string CalcHash(std::istream* AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                       bool Assina = false);
  std::string CalcHash(const std::string& AString, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                       bool Assina = false);
  std::string CalcHashArquivo(const std::string& NomeArquivo, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                              bool Assina = false);
  // Hash is raw bytes (as CalcHash's outBinary gives).
  bool ValidarHash(std::istream* AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado = false);
  bool ValidarHash(const std::string& AString, TSSLDgst Digest, const std::string& Hash, bool Assinado = false);
  std::string CalcHMAC(const std::string& BinaryString, const std::string& AKey, TSSLDgst Digest);

  // Certificate.
  void CarregarCertificado();
  void CarregarCertificadoSeNecessario();
  void DescarregarCertificado();
  void LerCertificadosStore();
  std::string SelecionarCertificado();
  bool CarregarCertificadoPublico(const std::string& DadosX509Base64);
  void ValidarCNPJCertificado(const std::string& CNPJDocumento);

  // Held by every HTTP send of this facade.
  std::mutex& SecaoEnvio() { return secaoEnvio_; }

 private:
  void DescarregarSeLido();
  std::string EnviarPorThread(const std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                              const std::string& AMimeType);

  TSSLCryptLib sslCryptLib_ = cryNone;
  TSSLHttpLib sslHttpLib_ = httpNone;
  TSSLXmlSignLib sslXmlSignLib_ = xsNone;
  bool useCertificateHTTP_ = true;
  std::string arquivoPFX_;
  std::string dadosPFX_;
  std::string urlPFX_;
  std::string numeroSerie_;
  std::string senha_;
  std::unique_ptr<TDFeSSLCryptClass> cryptClass_;
  std::unique_ptr<TDFeSSLHttpClass> httpClass_;
  std::unique_ptr<TDFeSSLXmlSignClass> xmlSignClass_;
  std::mutex secaoEnvio_;
  // Worker sends given up at their deadline and still running.
  std::vector<std::unique_ptr<TDFeSendThread>> enviosAbandonados_;
};
