/*
 * Supplies the defaults of a signing strategy: each virtual operation raises an error naming the
 * class from NomeClasse, so a strategy overrides just what it supports. The digest lookup is
 * static and works on the XML text alone.
 */
#include "dfe/dfe_ssl_xmlsign.h"

#include "dfe/base/dfe_exception.h"
#include "util/strings.h"

TDFeSSLXmlSignClass::TDFeSSLXmlSignClass(TDFeSSL& dfeSSL) : FpDFeSSL(dfeSSL) {}

std::string TDFeSSLXmlSignClass::Assinar(const std::string&, const TDFeSSLAssinaturaArgs&) {
  throw EZOViDFeException(NomeClasse() + ".Assinar, não implementado");
}

bool TDFeSSLXmlSignClass::Validar(const std::string&, const std::string&, std::string&) {
  throw EZOViDFeException("\"Validar\" não suportado em: " + NomeClasse());
}

bool TDFeSSLXmlSignClass::VerificarAssinatura(const std::string&, std::string&, const TDFeSSLAssinaturaArgs&) {
  throw EZOViDFeException("\"ValidarAssinatura\" não suportado em: " + NomeClasse());
}

bool TDFeSSLXmlSignClass::VerificarAssinaturaDoCertificado(const std::string&, std::string&,
                                                           const TDFeSSLAssinaturaArgs&, const dfe::Emitter&) {
  throw EZOViDFeException("\"ValidarAssinatura\" não suportado em: " + NomeClasse());
}

namespace {

// Returns the text between namespaceURI and the closing quote, for example "rsa-sha1". It is a
// plain text search for the first match, so it needs Algorithm as the first attribute, one space
// before it and double quotes; otherwise the result is empty.
std::string NomeAlgoritmoApos(const std::string& xml, const std::string& namespaceURI) {
  const std::string marca = "SignatureMethod Algorithm=\"" + namespaceURI;
  size_t inicio = xml.find(marca);
  if (inicio == std::string::npos) return {};
  inicio += marca.size();
  size_t fim = xml.find('"', inicio);
  return fim == std::string::npos ? std::string() : xml.substr(inicio, fim - inicio);
}

}  // namespace

TSSLDgst TDFeSSLXmlSignClass::ObterDigestDoXML(const std::string& XML) {
  std::string nome = NomeAlgoritmoApos(XML, "http://www.w3.org/2000/09/xmldsig#");
  // The algorithm may be named under either namespace: rsa-sha1 is normally found by the first
  // search, rsa-sha256 and rsa-sha512 by this one.
  if (nome.empty()) nome = NomeAlgoritmoApos(XML, "http://www.w3.org/2001/04/xmldsig-more#");
  nome = util::LowerCase(nome);
  if (nome.empty()) throw EZOViDFeException("Não foi possivel recuperar o \"Digest Algorithm\" do XML");
  if (nome == "rsa-sha1") return dgstSHA1;
  if (nome == "rsa-sha256") return dgstSHA256;
  if (nome == "rsa-sha512") return dgstSHA512;
  throw EZOViDFeException("Digest Algorithm, \"" + nome + "\" não suportado");
}
