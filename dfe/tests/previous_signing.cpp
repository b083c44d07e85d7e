/*
 * Rebuilds a signed document step by step with libxml2, so that a signer's output has a reference
 * text to be compared with. SignedAsBefore strips the declaration and line breaks, drops an old
 * signature, digests the canonical content, inserts a signature skeleton and fills in its nodes.
 * Each canonical form is produced by Canonical, and the finished tree is written out by
 * WrittenByLibxml2. The order of the steps matters, because each computed value covers content set
 * before it.
 */
#include "previous_signing.h"

#include "dfe/xml_libxml2.h"
#include "dfe/xml_sign_libxml2.h"
#include "dfe/xml_sign_skeleton.h"
#include "util/plain_text.h"
#include "util/xml_text.h"

#include <libxml/c14n.h>
#include <libxml/xmlsave.h>

#include <stdexcept>

namespace dfe_test {
namespace {

// A failed dump gives a size of zero or less, which becomes an empty text and then the exception.
// The buffer is released before the throw.
std::string Canonical(xmlDoc* doc) {
  xmlChar* output = nullptr;
  const int size = xmlC14NDocDumpMemory(doc, nullptr, XML_C14N_1_0, nullptr, 0, &output);
  std::string text = size > 0 ? std::string(reinterpret_cast<char*>(output), static_cast<size_t>(size)) : "";
  xmlFree(output);
  if (text.empty()) throw std::runtime_error("C14N failed");
  return text;
}

void SetContent(xmlNode* signature, const char* name, const std::string& content) {
  xmlNode* node = TDFeSSLXmlSignLibXml2::LocalizarNo(signature, name);
  if (node == nullptr) throw std::runtime_error(std::string("no ") + name);
  xmlNodeSetContent(node, BAD_CAST content.c_str());
}

}  // namespace

std::string WrittenByLibxml2(xmlDoc* doc, bool withDeclaration) {
  xmlBuffer* buffer = xmlBufferCreate();
  xmlSaveCtxt* save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_EMPTY | (withDeclaration ? 0 : XML_SAVE_NO_DECL));
  xmlSaveDoc(save, doc);
  // Closing the context flushes the pending output, so the buffer may only be read after this
  // call.
  xmlSaveClose(save);
  std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                   static_cast<size_t>(xmlBufferLength(buffer)));
  xmlBufferFree(buffer);
  if (withDeclaration) {
    const size_t end = text.find("?>");
    if (end != std::string::npos && text.compare(end + 2, 1, "\n") == 0) text.erase(end + 2, 1);
  }
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

std::string CanonicalOfCopy(xmlDoc* doc, xmlNode* element) {
  dfe::DocumentoXml copy(xmlNewDoc(BAD_CAST "1.0"));
  xmlNode* node = xmlDocCopyNode(element, copy.get(), 1);
  xmlNs** inScope = xmlGetNsList(doc, element);
  // Inclusive C14N also writes namespaces inherited from ancestors, which a lone copy would lose.
  // xmlNewNs adds nothing when the node already declares the prefix.
  for (xmlNs** ns = inScope; ns != nullptr && *ns != nullptr; ++ns) xmlNewNs(node, (*ns)->href, (*ns)->prefix);
  xmlFree(inScope);
  xmlDocSetRootElement(copy.get(), node);
  return Canonical(copy.get());
}

std::string SignedAsBefore(TDFeSSL& ssl, const std::string& xml, const std::string& docElement,
                           const std::string& infElement, const std::string& idSignature) {
  const bool withDeclaration = util::DeclaracaoIndicaUTF8(xml);
  const std::string text = util::TrocarQuebraDeLinha(util::RetirarDeclaracaoXML(xml, false), "");
  const std::string uri = dfe::ExtrairURI(text, docElement, "");
  std::string error;
  dfe::DocumentoXml doc = dfe::LerXmlSeguro(text, error);
  if (!doc) throw std::runtime_error("parse failed" + error);
  TDFeSSLXmlSignLibXml2 signer(ssl);
  // The old signature must go before anything is hashed, and be unlinked before it is freed, or
  // the tree would keep a dangling pointer.
  if (xmlNode* old = signer.LocalizarAssinatura(doc.get(), infElement)) {
    xmlUnlinkNode(old);
    xmlFreeNode(old);
  }
  xmlNode* root = xmlDocGetRootElement(doc.get());
  const std::string canonical = uri.empty()
                                    ? Canonical(doc.get())
                                    : CanonicalOfCopy(doc.get(), TDFeSSLXmlSignLibXml2::LocalizarNo(root, infElement));
  xmlNode* signature = TDFeSSLXmlSignLibXml2::InserirAssinatura(
      doc.get(), dfe::MontarElementoAssinatura(uri, true, idSignature, ssl.SSLDgst), docElement);
  SetContent(signature, "DigestValue", ssl.CalcHash(canonical, ssl.SSLDgst, outBase64, false));
  // DigestValue lies inside SignedInfo, so it has to be filled in before SignedInfo is
  // canonicalised and signed.
  const std::string signedInfo =
      CanonicalOfCopy(doc.get(), TDFeSSLXmlSignLibXml2::LocalizarNo(signature, "SignedInfo"));
  SetContent(signature, "SignatureValue", ssl.CalcHash(signedInfo, ssl.SSLDgst, outBase64, true));
  SetContent(signature, "X509Certificate", ssl.DadosCertificado().DERBase64);
  return WrittenByLibxml2(doc.get(), withDeclaration);
}

}  // namespace dfe_test
