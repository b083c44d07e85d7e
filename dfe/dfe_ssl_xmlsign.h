#pragma once
// Base of the XML-signature strategies of the security facade.

#include "dfe/dfe_ssl_fwd.h"
#include "dfe/dfe_ssl_types.h"

#include <string>

// Names of one signing or checking call (the facade and the strategies order them
// differently, so they travel by name).
struct TDFeSSLAssinaturaArgs {
  std::string docElement;
  std::string infElement;
  std::string SignatureNode;
  std::string SelectionNamespaces;
  std::string IdSignature;
  std::string IdAttr;
};

class TDFeSSLXmlSignClass {
 public:
  explicit TDFeSSLXmlSignClass(TDFeSSL& dfeSSL);
  virtual ~TDFeSSLXmlSignClass() = default;
  TDFeSSLXmlSignClass(const TDFeSSLXmlSignClass&) = delete;
  TDFeSSLXmlSignClass& operator=(const TDFeSSLXmlSignClass&) = delete;

  virtual std::string NomeClasse() const { return "TDFeSSLXmlSignClass"; }

  virtual std::string Assinar(const std::string& ConteudoXML, const TDFeSSLAssinaturaArgs& args);
  virtual bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro);
  virtual bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                                   const TDFeSSLAssinaturaArgs& args);
  // VerificarAssinatura, the signature also required to be the emitter's own (the facade's
  // SignerFault of the certificate it carries).
  virtual bool VerificarAssinaturaDoCertificado(const std::string& ConteudoXML, std::string& MsgErro,
                                                const TDFeSSLAssinaturaArgs& args, const dfe::Emitter& emitente);

  // The digest named by the SignatureMethod algorithm of a signed XML.
  static TSSLDgst ObterDigestDoXML(const std::string& XML);

 protected:
  TDFeSSL& FpDFeSSL;
};
