#pragma once
// What the fiscal-document component, its settings tree and its web services need of the
// security facade `TDFeSSL`: the library choices, the facade's settings they push into it,
// the certificate data they read back, signing and the send. The facade implements `IDFeSSL`.
#include <cstddef>
#include <ctime>
#include <functional>
#include <string>

#include "util/datetime.h"

class TDFeSSL;

namespace dfe {

// The emitter of a document whose own signature a check asks for: its CNPJ, and the moment it
// issued the document, when the signer's certificate must have been valid.
struct Emitter {
  std::string cnpj;
  std::time_t emission = 0;
};

}  // namespace dfe

enum class TSSLLib { libNone, libOpenSSL, libCapicom, libCapicomDelphiSoap, libWinCrypt, libCustom };
enum class TSSLCryptLib { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
enum class TSSLHttpLib { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum class TSSLXmlSignLib { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
enum class TSSLType { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_TLSv1_3, LT_SSHv2 };

// Lets the host sign a document itself before the facade does.
using TDFeSSLAntesDeAssinar = std::function<void(
    std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
    const std::string& SignatureNode, const std::string& SelectionNamespaces, const std::string& IdSignature)>;

class IDFeSSL {
 public:
  virtual ~IDFeSSL() = default;

  // Certificate source and password (the password arrives in clear; the facade keeps it scrambled).
  virtual void SetURLPFX(const std::string& value) = 0;
  virtual void SetArquivoPFX(const std::string& value) = 0;
  virtual void SetDadosPFX(const std::string& bytes) = 0;
  virtual void SetNumeroSerie(const std::string& value) = 0;
  virtual void SetSenha(const std::string& clearPassword) = 0;
  virtual void SetNameSpaceURI(const std::string& value) = 0;

  virtual void SetProxyHost(const std::string& value) = 0;
  virtual void SetProxyPort(const std::string& value) = 0;
  virtual void SetProxyUser(const std::string& value) = 0;
  virtual void SetProxyPass(const std::string& value) = 0;
  virtual void SetTimeOut(int milliseconds) = 0;
  virtual void SetTimeOutPorThread(bool value) = 0;
  virtual TSSLType SSLType() const = 0;
  virtual void SetSSLType(TSSLType value) = 0;
  // Whether the HTTPS sends present the client certificate.
  virtual void SetUseCertificateHTTP(bool value) = 0;

  // Each creates the strategy object of that library; a library the facade refuses
  // raises EZOViDFeException and leaves the facade as it was.
  virtual void SetSSLCryptLib(TSSLCryptLib value) = 0;
  virtual void SetSSLHttpLib(TSSLHttpLib value) = 0;
  virtual void SetSSLXmlSignLib(TSSLXmlSignLib value) = 0;

  virtual void SetAntesDeAssinar(TDFeSSLAntesDeAssinar handler) = 0;
  virtual const TDFeSSLAntesDeAssinar& AntesDeAssinar() const = 0;

  // CNPJ of the loaded certificate (empty when none is loaded).
  virtual std::string CertCNPJ() = 0;
  virtual util::DateTime CertDataVenc() = 0;

  virtual std::string Assinar(const std::string& ConteudoXML, const std::string& docElement,
                              const std::string& infElement, const std::string& SignatureNode,
                              const std::string& SelectionNamespaces, const std::string& IdSignature,
                              const std::string& IdAttr) = 0;

  // Checks a document against an XSD file; false with the reasons in MsgErro.
  virtual bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro) = 0;
  // Checks the enveloped signature of infElement; false with the reason in MsgErro.
  virtual bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro, const std::string& infElement,
                                   const std::string& SignatureNode, const std::string& SelectionNamespaces,
                                   const std::string& IdSignature, const std::string& IdAttr) = 0;
  // VerificarAssinatura of infElement, the signature also required to be the emitter's own:
  // made with the certificate this facade signs with (loaded first when needed), or with one
  // that names the emitter's CNPJ base and that, at the emission, chains to an authority
  // trusted for this facade's certificate (the CA certificates of its file, and CABundle's).
  virtual bool VerificarAssinaturaDoCertificado(const std::string& ConteudoXML, std::string& MsgErro,
                                                const std::string& infElement, const dfe::Emitter& emitente) = 0;
  // Raises EZOViDFeException when a document's CNPJ is invalid or is not the certificate's.
  virtual void ValidarCNPJCertificado(const std::string& CNPJDocumento) = 0;

  // Sends ConteudoXML to AURL; HTTPResultCode and InternalErrorCode tell about the last send.
  // An answer of more than AMaxAnswerBytes (or the transport's own limit, when lower) fails the
  // send.
  virtual std::string Enviar(std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                             const std::string& AMimeType, const std::string& AAuthorizationHeader,
                             bool AValidateReturnCode, std::size_t AMaxAnswerBytes) = 0;
  virtual int HTTPResultCode() const = 0;
  virtual int InternalErrorCode() const = 0;
};
