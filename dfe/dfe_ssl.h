#pragma once
// TDFeSSL: the one object through which the fiscal-document chain reaches the shop's
// certificate, hashing, XML signing and validation, and HTTPS. It holds the certificate
// source with its password, the proxy and time-out settings and three exchangeable
// strategies (certificate/crypto, HTTP, XML signature) chosen by enumerations, keeps
// them consistent when the source changes and serialises HTTP sends.

#include "dfe/dfe_ssl_crypt.h"
#include "dfe/dfe_ssl_fwd.h"
#include "dfe/dfe_ssl_http.h"
#include "dfe/dfe_ssl_send_thread.h"
#include "dfe/dfe_ssl_types.h"
#include "dfe/dfe_ssl_xmlsign.h"
#include "dfe/senha_embaralhada.h"

#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Lets the user choose one of the store's certificates; returns its serial, empty when cancelled.
using TDFeSSLSelecionarCertificado = std::function<std::string(const TListaCertificados& certificados)>;

class TDFeSSL : public IDFeSSL {
 public:
  TDFeSSL();
  ~TDFeSSL() override;
  TDFeSSL(const TDFeSSL&) = delete;
  TDFeSSL& operator=(const TDFeSSL&) = delete;

  // Defaults of every setting and the three base strategies.
  void Clear();

  TSSLCryptLib SSLCryptLib() const { return sslCryptLib_; }
  void SetSSLCryptLib(TSSLCryptLib value) override;
  TSSLHttpLib SSLHttpLib() const { return sslHttpLib_; }
  void SetSSLHttpLib(TSSLHttpLib value) override;
  TSSLXmlSignLib SSLXmlSignLib() const { return sslXmlSignLib_; }
  void SetSSLXmlSignLib(TSSLXmlSignLib value) override;

  TSSLType SSLType() const override { return sslType_; }
  void SetSSLType(TSSLType value) override { sslType_ = value; }
  TSSLDgst SSLDgst = dgstSHA1;
  TSSLStoreLocation StoreLocation = slCurrentUser;
  std::string StoreName = "My";
  // Folder standing for the certificate store; empty = the default folder of StoreLocation.
  std::string StorePath;
  const std::string& ProxyHost() const { return proxyHost_; }
  void SetProxyHost(const std::string& value) override { proxyHost_ = value; }
  const std::string& ProxyPort() const { return proxyPort_; }
  void SetProxyPort(const std::string& value) override { proxyPort_ = value; }
  const std::string& ProxyUser() const { return proxyUser_; }
  void SetProxyUser(const std::string& value) override { proxyUser_ = value; }
  const std::string& ProxyPass() const { return proxyPass_; }
  void SetProxyPass(const std::string& value) override { proxyPass_ = value; }
  int TimeOut() const { return timeOut_; }  // milliseconds
  void SetTimeOut(int milliseconds) override { timeOut_ = milliseconds; }
  bool TimeOutPorThread() const { return timeOutPorThread_; }
  void SetTimeOutPorThread(bool value) override { timeOutPorThread_ = value; }
  const std::string& NameSpaceURI() const { return nameSpaceURI_; }
  void SetNameSpaceURI(const std::string& value) override { nameSpaceURI_ = value; }
  const TDFeSSLAntesDeAssinar& AntesDeAssinar() const override { return antesDeAssinar_; }
  void SetAntesDeAssinar(TDFeSSLAntesDeAssinar handler) override { antesDeAssinar_ = std::move(handler); }
  TDFeSSLSelecionarCertificado QuandoSelecionarCertificado;

  // Server trust for HTTPS: a PEM bundle or a folder of CA certificates trusted besides
  // the system's (the ICP-Brasil roots, or the stand-in's test CA); empty = the system's.
  const std::string& CABundle() const { return caBundle_; }
  void SetCABundle(const std::string& value) { caBundle_ = value; }

  bool UseCertificateHTTP() const { return useCertificateHTTP_; }
  void SetUseCertificateHTTP(bool value) override { useCertificateHTTP_ = value; }

  // Certificate source: setting one clears the others it excludes and unloads a read certificate.
  const std::string& ArquivoPFX() const { return arquivoPFX_; }
  void SetArquivoPFX(const std::string& value) override;
  const std::string& DadosPFX() const { return dadosPFX_; }
  void SetDadosPFX(const std::string& value) override;
  const std::string& URLPFX() const { return urlPFX_; }
  void SetURLPFX(const std::string& value) override;
  const std::string& NumeroSerie() const { return numeroSerie_; }
  void SetNumeroSerie(const std::string& value) override;  // blanks removed, upper-cased
  std::string Senha() const;
  // Held scrambled; an unchanged password changes nothing.
  void SetSenha(const std::string& value) override;

  // Certificate data (each loads the certificate first when needed).
  bool CertificadoLido() const;
  const TDFeCertHandle* CertHandle();
  std::string CertNumeroSerie();
  util::DateTime CertDataVenc() override;
  std::string CertCertificadora();
  std::string CertIssuerName();
  std::string CertSubjectName();
  std::string CertRazaoSocial();
  std::string CertCNPJ() override;
  TSSLTipoCertificado CertTipo();
  TDadosCertificado& DadosCertificado();
  TListaCertificados& ListaCertificados();
  int HTTPResultCode() const override;
  int InternalErrorCode() const override;

  // A transport chosen by the host instead of the one of SSLHttpLib (stand-ins, tests).
  void DefinirSSLHttpClass(std::unique_ptr<TDFeSSLHttpClass> http) { httpClass_ = std::move(http); }

  TDFeSSLCryptClass& SSLCryptClass() { return *cryptClass_; }
  TDFeSSLHttpClass& SSLHttpClass() { return *httpClass_; }
  TDFeSSLXmlSignClass& SSLXmlSignClass() { return *xmlSignClass_; }

  // Signing and validation.
  std::string Assinar(const std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
                      const std::string& SignatureNode = "", const std::string& SelectionNamespaces = "",
                      const std::string& IdSignature = "", const std::string& IdAttr = "") override;
  bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro) override;
  bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro, const std::string& infElement = "",
                           const std::string& SignatureNode = "", const std::string& SelectionNamespaces = "",
                           const std::string& IdSignature = "", const std::string& IdAttr = "") override;
  // A certificate that cannot be loaded fails the check, saying why.
  bool VerificarAssinaturaDoCertificado(const std::string& ConteudoXML, std::string& MsgErro,
                                        const std::string& infElement, const dfe::Emitter& emitente) override;

  // Sending.
  std::string Enviar(std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                     const std::string& AMimeType = "", const std::string& AAuthorizationHeader = "",
                     bool AValidateReturnCode = true,
                     std::size_t AMaxAnswerBytes = TDFeSSLHttpClass::kNoAnswerLimit) override;
  void HTTPMethod(const std::string& AMethod, const std::string& AURL);
  std::string HTTPGet(const std::string& AURL);
  std::string HTTPPost(const std::string& ADataToSend, const std::string& AURL);

  // Hashing. A null stream is "Stream inválido", an empty one "Stream vazio".
  std::string CalcHash(std::istream* AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa, bool Assina = false);
  std::string CalcHash(const std::string& AString, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                       bool Assina = false);
  // A text list is hashed as the Windows text lists save it: every line followed by CR LF.
  std::string CalcHash(const std::vector<std::string>& AStringList, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                       bool Assina = false);
  std::string CalcHashArquivo(const std::string& NomeArquivo, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                              bool Assina = false);
  // Hash is raw bytes (as CalcHash's outBinary gives).
  bool ValidarHash(std::istream* AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado = false);
  bool ValidarHash(const std::string& AString, TSSLDgst Digest, const std::string& Hash, bool Assinado = false);
  bool ValidarHash(const std::vector<std::string>& AStringList, TSSLDgst Digest, const std::string& Hash,
                   bool Assinado = false);
  // Whether Assinatura (raw bytes) signs AString with the key of the Base64 DER certificate
  // given; the loaded certificate stays loaded.
  bool ValidarAssinaturaDoCertificado(const std::string& AString, TSSLDgst Digest, const std::string& Assinatura,
                                      const std::string& DadosX509Base64);
  // Why the Base64 DER certificate of a signature is not one `emitente` signs with; empty when
  // it is (see VerificarAssinaturaDoCertificado). The loaded certificate stays loaded.
  std::string SignerFault(const std::string& DadosX509Base64, const dfe::Emitter& emitente);
  std::string CalcHMAC(const std::string& BinaryString, const std::string& AKey, TSSLDgst Digest);

  // Certificate.
  void CarregarCertificado();
  void CarregarCertificadoSeNecessario();
  void DescarregarCertificado();
  void LerCertificadosStore();
  std::string SelecionarCertificado();
  bool CarregarCertificadoPublico(const std::string& DadosX509Base64);
  void ValidarCNPJCertificado(const std::string& CNPJDocumento) override;

  // Held by every HTTP send of this facade.
  std::mutex& SecaoEnvio() { return secaoEnvio_; }

 private:
  void DescarregarSeLido();
  std::string EnviarPorThread(const std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                              const std::string& AMimeType, std::size_t AMaxAnswerBytes);

  TSSLCryptLib sslCryptLib_ = TSSLCryptLib::cryNone;
  TSSLHttpLib sslHttpLib_ = TSSLHttpLib::httpNone;
  TSSLXmlSignLib sslXmlSignLib_ = TSSLXmlSignLib::xsNone;
  bool useCertificateHTTP_ = true;
  std::string arquivoPFX_;
  std::string dadosPFX_;
  std::string urlPFX_;
  std::string numeroSerie_;
  dfe::TSenhaEmbaralhada senha_;
  TSSLType sslType_ = TSSLType::LT_TLSv1_2;
  std::string proxyHost_;
  std::string proxyPort_;
  std::string proxyUser_;
  std::string proxyPass_;
  int timeOut_ = 5000;
  bool timeOutPorThread_ = false;
  std::string nameSpaceURI_;
  std::string caBundle_;
  TDFeSSLAntesDeAssinar antesDeAssinar_;
  std::unique_ptr<TDFeSSLCryptClass> cryptClass_;
  std::unique_ptr<TDFeSSLHttpClass> httpClass_;
  std::unique_ptr<TDFeSSLXmlSignClass> xmlSignClass_;
  std::mutex secaoEnvio_;
  // Worker sends given up at their deadline and still running.
  std::vector<std::unique_ptr<TDFeSendThread>> enviosAbandonados_;
};
