#pragma once
// XML-signature strategy on libxml2: the enveloped XML-DSig signature (C14N 1.0 without
// comments, digest and RSA signature through the facade's hash operations), its check,
// and XSD validation. The signature element looked for is always "Signature" in the
// XML-DSig namespace.

#include "dfe/dfe_ssl_xmlsign.h"

#include <libxml/tree.h>

#include <string>

class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass {
 public:
  explicit TDFeSSLXmlSignLibXml2(TDFeSSL& dfeSSL);

  std::string NomeClasse() const override { return "TDFeSSLXmlSignLibXml2"; }

  std::string Assinar(const std::string& ConteudoXML, const TDFeSSLAssinaturaArgs& args) override;
  bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro) override;
  bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                           const TDFeSSLAssinaturaArgs& args) override;
  bool VerificarAssinaturaDoCertificado(const std::string& ConteudoXML, std::string& MsgErro,
                                        const TDFeSSLAssinaturaArgs& args, const dfe::Emitter& emitente) override;

  // Sets Nome to "Signature" and NameSpace to the XML-DSig namespace.
  virtual void DefinirNoENamespaceAssinatura(std::string& Nome, std::string& NameSpace) const;

  // Node lookups and canonical forms used by signing and checking.
  static bool NoConfere(const xmlNode* Node, const std::string& Nome, const std::string& NameSpace);
  static xmlNode* LocalizarNo(xmlNode* Inicio, const std::string& Nome, const std::string& NameSpace = "");
  xmlNode* LocalizarAssinatura(xmlDoc* Doc, const std::string& infElement) const;
  // C14N 1.0 without comments of the whole document (No null or the root element) or of
  // the element No with the namespaces in scope where it stands.
  static std::string CanonizarNo(xmlDoc* Doc, xmlNode* No);
  // The first element named Nome (any namespace); the whole document when Nome is empty.
  static std::string CanonizarElemento(xmlDoc* Doc, const std::string& Nome);
  static xmlNode* InserirAssinatura(xmlDoc* Doc, const std::string& Assinatura, const std::string& docElement);

 private:
  // The check of both: the signature must be the own of `emitente` unless it is null.
  bool Conferir(const std::string& ConteudoXML, std::string& MsgErro, const TDFeSSLAssinaturaArgs& args,
                const dfe::Emitter* emitente);
};

namespace dfe {

// The signed document `element` of a tree libxml2 parsed, as the signer writes a signed text:
// the UTF-8 declaration, then the element as libxml2 writes it (UTF-8, no formatting, empty
// elements with an end tag). A text the signer wrote reads back to the same bytes.
std::string SignerText(const xmlNode* element);

}  // namespace dfe
