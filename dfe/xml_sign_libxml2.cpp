#include "dfe/xml_sign_libxml2.h"

#include "dfe/base/byte_encoding.h"
#include "dfe/base/dfe_exception.h"
#include "dfe/dfe_ssl.h"
#include "dfe/xml_append_point.h"
#include "dfe/xml_libxml2.h"
#include "dfe/xml_schemas.h"
#include "dfe/xml_sign_skeleton.h"
#include "util/plain_text.h"
#include "util/strings.h"
#include "util/xml_text.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>

#include <optional>
#include <string_view>

namespace {

const char kNamespaceDSig[] = "http://www.w3.org/2000/09/xmldsig#";

// A caller's element name without its prefix ("ds:SignedInfo" is looked up as "SignedInfo").
std::string SemPrefixo(const std::string& nome) {
  size_t doisPontos = nome.find(':');
  return doisPontos == std::string::npos ? nome : nome.substr(doisPontos + 1);
}

const char* Texto(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

std::string ConteudoNo(xmlNode* no) {
  xmlChar* conteudo = xmlNodeGetContent(no);
  std::string texto = conteudo ? Texto(conteudo) : "";
  xmlFree(conteudo);
  return texto;
}

struct LiberaBuffer {
  void operator()(xmlBuffer* b) const { xmlBufferFree(b); }
};

// A buffer that grows by doubling, sized for a document of about `tamanho` bytes.
xmlBuffer* NovoBuffer(size_t tamanho) {
  xmlBuffer* buffer = xmlBufferCreateSize(tamanho + 4096);
  xmlBufferSetAllocationScheme(buffer, XML_BUFFER_ALLOC_DOUBLEIT);
  return buffer;
}

// The text that is parsed and signed: without its declaration, and without line breaks so that
// the signed content is the emitted one. A text with neither, as written texts are, is used as
// it is; otherwise `prepared` receives the text made from it.
const std::string& TextToSign(const std::string& content, std::string& prepared) {
  const bool lineBreak = content.find('\r') != std::string::npos || content.find('\n') != std::string::npos;
  if (!lineBreak && util::LocalizarDeclaracaoXML(content).empty()) return content;
  prepared = util::TrocarQuebraDeLinha(util::RetirarDeclaracaoXML(content, false), "");
  return prepared;
}

// What libxml2 writes for a document, or for one node when `node` is given: UTF-8, no
// formatting, empty elements with an end tag.
std::string SaveWithLibxml2(xmlDoc* doc, xmlNode* node, int options, size_t size) {
  std::unique_ptr<xmlBuffer, LiberaBuffer> buffer(NovoBuffer(size));
  xmlSaveCtxt* save = xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_NO_EMPTY | options);
  const long status = save == nullptr ? -1 : node != nullptr ? xmlSaveTree(save, node) : xmlSaveDoc(save, doc);
  if (save != nullptr) xmlSaveClose(save);
  if (status < 0) throw EZOViDFeException("Erro ao gravar o XML assinado");
  return std::string(Texto(xmlBufferContent(buffer.get())), static_cast<size_t>(xmlBufferLength(buffer.get())));
}

// The document as one text, the UTF-8 declaration only when asked; the serialiser's own
// newlines (after the declaration, at the end) dropped.
std::string GravarDocumento(xmlDoc* doc, bool comDeclaracao, size_t tamanho) {
  std::string texto = SaveWithLibxml2(doc, nullptr, comDeclaracao ? 0 : XML_SAVE_NO_DECL, tamanho);
  if (comDeclaracao) {
    size_t fim = texto.find("?>");
    if (fim != std::string::npos && texto.compare(fim + 2, 1, "\n") == 0) texto.erase(fim + 2, 1);
  }
  while (!texto.empty() && texto.back() == '\n') texto.pop_back();
  return texto;
}

// The signed document: when the text read is exactly what libxml2 writes back and the
// signature went in alone after an element (`previous`, the element's last child before),
// the text with the signature written in at its place; otherwise the whole document written out.
std::string SignedText(xmlDoc* doc, const std::string& xml, bool withDeclaration, const std::string& docElement,
                       xmlNode* signature, const xmlNode* previous) {
  const bool alone = signature->next == nullptr && signature->prev == previous &&
                     (previous == nullptr || previous->type == XML_ELEMENT_NODE);
  const std::optional<size_t> at = alone ? dfe::AppendPoint(xml, docElement) : std::nullopt;
  if (!at) return GravarDocumento(doc, withDeclaration, xml.size());
  const std::string signatureText = SaveWithLibxml2(doc, signature, XML_SAVE_NO_DECL, 0);
  std::string text;
  text.reserve(xml.size() + signatureText.size() + util::kDeclaracaoUTF8.size());
  if (withDeclaration) text.append(util::kDeclaracaoUTF8);
  text.append(xml, 0, *at).append(signatureText).append(xml, *at);
  return text;
}

// C14N 1.0 without comments of a whole document.
std::string C14NDocumento(xmlDoc* doc) {
  xmlChar* saida = nullptr;
  int tamanho = xmlC14NDocDumpMemory(doc, nullptr, XML_C14N_1_0, nullptr, 0, &saida);
  std::string texto = (tamanho > 0 && saida != nullptr) ? std::string(Texto(saida), static_cast<size_t>(tamanho)) : "";
  xmlFree(saida);
  if (texto.empty()) throw EZOViDFeException("Erro ao aplicar transformação C14N");
  return texto;
}

// The node set of C14N: the element, its attributes, the namespaces in scope on it and
// everything under it (a namespace node comes with the element that holds it).
int InSubtree(void* element, xmlNode* node, xmlNode* parent) {
  for (xmlNode* n = (node != nullptr && node->type != XML_NAMESPACE_DECL) ? node : parent; n != nullptr;
       n = n->parent) {
    if (n == element) return 1;
  }
  return 0;
}

int AppendToText(void* text, const char* bytes, int size) {
  static_cast<std::string*>(text)->append(bytes, static_cast<size_t>(size));
  return size;
}

// A document shell whose only child is an element of another document, the element's own
// links untouched; the shell gives the element back when it goes.
class ElementShell {
 public:
  explicit ElementShell(xmlNode* element) : doc_(xmlNewDoc(BAD_CAST "1.0")) {
    if (doc_ != nullptr) doc_->children = doc_->last = element;
  }
  ~ElementShell() {
    if (doc_ == nullptr) return;
    doc_->children = doc_->last = nullptr;
    xmlFreeDoc(doc_);
  }
  ElementShell(const ElementShell&) = delete;
  ElementShell& operator=(const ElementShell&) = delete;
  xmlDoc* get() const { return doc_; }

 private:
  xmlDoc* doc_;
};

// C14N 1.0 without comments of an element where it stands, without copying it. libxml2's
// C14N walks a document from its first child and writes the nodes of the node set; the
// walk starts at the element (through a shell document), so it covers the element and
// the siblings after it instead of the whole document. The namespaces and xml:
// attributes in scope are read through the element's parent links, so the text is the
// same as that of a walk over the whole document.
std::string C14NOfElement(xmlNode* element) {
  std::string text;
  ElementShell shell(element);
  xmlOutputBuffer* output = xmlOutputBufferCreateIO(AppendToText, nullptr, &text, nullptr);
  const int status = (shell.get() != nullptr && output != nullptr)
                         ? xmlC14NExecute(shell.get(), InSubtree, element, XML_C14N_1_0, nullptr, 0, output)
                         : -1;
  if (output != nullptr) xmlOutputBufferClose(output);
  if (status < 0 || text.empty()) throw EZOViDFeException("Erro ao aplicar transformação C14N");
  return text;
}

struct LiberaSchemaValid {
  void operator()(xmlSchemaValidCtxt* p) const { xmlSchemaFreeValidCtxt(p); }
};

// The first node matching in document order among `no`, its following siblings and
// their descendants.
xmlNode* PrimeiroDescendente(xmlNode* no, const std::string& nome, const std::string& ns) {
  for (; no != nullptr; no = no->next) {
    if (TDFeSSLXmlSignLibXml2::NoConfere(no, nome, ns)) return no;
    if (xmlNode* achado = PrimeiroDescendente(no->children, nome, ns)) return achado;
  }
  return nullptr;
}

}  // namespace

TDFeSSLXmlSignLibXml2::TDFeSSLXmlSignLibXml2(TDFeSSL& dfeSSL) : TDFeSSLXmlSignClass(dfeSSL) {}

void TDFeSSLXmlSignLibXml2::DefinirNoENamespaceAssinatura(std::string& Nome, std::string& NameSpace) const {
  Nome = "Signature";
  NameSpace = kNamespaceDSig;
}

bool TDFeSSLXmlSignLibXml2::NoConfere(const xmlNode* Node, const std::string& Nome, const std::string& NameSpace) {
  if (Node == nullptr || Node->type != XML_ELEMENT_NODE || Nome != Texto(Node->name)) return false;
  return NameSpace.empty() || (Node->ns != nullptr && Node->ns->href != nullptr && NameSpace == Texto(Node->ns->href));
}

xmlNode* TDFeSSLXmlSignLibXml2::LocalizarNo(xmlNode* Inicio, const std::string& Nome, const std::string& NameSpace) {
  if (Inicio == nullptr) return nullptr;
  if (util::Trim(Nome).empty() || NoConfere(Inicio, Nome, NameSpace)) return Inicio;
  return PrimeiroDescendente(Inicio->children, Nome, NameSpace);
}

xmlNode* TDFeSSLXmlSignLibXml2::LocalizarAssinatura(xmlDoc* Doc, const std::string& infElement) const {
  xmlNode* raiz = xmlDocGetRootElement(Doc);
  if (raiz == nullptr) return nullptr;
  std::string nome;
  std::string ns;
  DefinirNoENamespaceAssinatura(nome, ns);
  xmlNode* assinado = nullptr;
  xmlNode* pai = nullptr;
  const std::string elemento = SemPrefixo(infElement);
  if (!elemento.empty()) {
    assinado = LocalizarNo(raiz, elemento);
    if (assinado != nullptr && assinado->parent != nullptr && assinado->parent->type == XML_ELEMENT_NODE &&
        assinado->parent->name != nullptr && *assinado->parent->name != '\0') {
      pai = assinado->parent;
    }
  }
  if (pai != nullptr) {
    for (xmlNode* no = pai->last; no != nullptr && no != assinado; no = no->prev) {
      if (NoConfere(no, nome, ns)) return no;
    }
    return nullptr;
  }
  if (assinado != nullptr) {
    for (xmlNode* no = assinado->next; no != nullptr; no = no->next) {
      if (NoConfere(no, nome, ns)) return no;
    }
    return nullptr;
  }
  if (NoConfere(raiz->last, nome, ns)) return raiz->last;
  for (xmlNode* no = raiz->next; no != nullptr; no = no->next) {
    if (NoConfere(no, nome, ns)) return no;
  }
  return nullptr;
}

std::string TDFeSSLXmlSignLibXml2::CanonizarNo(xmlDoc* Doc, xmlNode* No) {
  xmlNode* raiz = xmlDocGetRootElement(Doc);
  if (raiz == nullptr) throw EZOViDFeException("Erro: Falha ao localizar o nó Raiz");
  if (No == nullptr || No == raiz) return C14NDocumento(Doc);
  return C14NOfElement(No);
}

std::string TDFeSSLXmlSignLibXml2::CanonizarElemento(xmlDoc* Doc, const std::string& Nome) {
  const std::string elemento = SemPrefixo(Nome);
  if (elemento.empty()) return CanonizarNo(Doc, nullptr);
  xmlNode* raiz = xmlDocGetRootElement(Doc);
  if (raiz == nullptr) throw EZOViDFeException("Erro: Falha ao localizar o nó Raiz");
  xmlNode* no = LocalizarNo(raiz, elemento);
  if (no == nullptr) throw EZOViDFeException("Erro: Falha ao localizar o nó de Assinatura");
  return CanonizarNo(Doc, no);
}

xmlNode* TDFeSSLXmlSignLibXml2::InserirAssinatura(xmlDoc* Doc, const std::string& Assinatura,
                                                  const std::string& docElement) {
  std::string erro;
  dfe::DocumentoXml temporario = dfe::LerXmlSeguro("<a>" + Assinatura + "</a>", erro);
  if (!temporario) throw EZOViDFeException(dfe::AdicionarErroLibXml2("Erro ao inserir a assinatura" + erro));
  xmlNode* raiz = xmlDocGetRootElement(Doc);
  const std::string elemento = SemPrefixo(docElement);
  xmlNode* alvo = elemento.empty() ? raiz : LocalizarNo(raiz, elemento);
  if (alvo == nullptr) throw EZOViDFeException("Nenhum elemento encontrado");
  xmlNode* copia = xmlDocCopyNode(xmlDocGetRootElement(temporario.get()), Doc, 1);
  xmlNode* inserido = nullptr;
  while (xmlNode* filho = copia->children) {
    xmlUnlinkNode(filho);
    xmlAddChild(alvo, filho);
    if (inserido == nullptr && filho->type == XML_ELEMENT_NODE) inserido = filho;
  }
  xmlFreeNode(copia);
  return inserido;
}

std::string TDFeSSLXmlSignLibXml2::Assinar(const std::string& ConteudoXML, const TDFeSSLAssinaturaArgs& args) {
  dfe::InicializarLibXml2();
  const bool comDeclaracao = util::DeclaracaoIndicaUTF8(ConteudoXML);
  std::string prepared;
  const std::string& xml = TextToSign(ConteudoXML, prepared);
  const std::string docElement = SemPrefixo(args.docElement);
  const std::string uri = dfe::ExtrairURI(xml, docElement, args.IdAttr);

  std::string erro;
  dfe::DocumentoXml doc = dfe::LerXmlSeguro(xml, erro);
  if (!doc || xmlDocGetRootElement(doc.get()) == nullptr) {
    throw EZOViDFeException(dfe::AdicionarErroLibXml2("Erro: Falha ao interpretar o XML \"xmlParseDoc\"" + erro));
  }
  xmlNode* antiga = LocalizarAssinatura(doc.get(), args.infElement);
  const bool wasSigned = antiga != nullptr;
  if (wasSigned) {
    xmlUnlinkNode(antiga);
    xmlFreeNode(antiga);
  }
  const std::string canonico =
      uri.empty() ? CanonizarNo(doc.get(), nullptr) : CanonizarElemento(doc.get(), args.infElement);

  const xmlNode* target = LocalizarNo(xmlDocGetRootElement(doc.get()), docElement);
  const xmlNode* previous = target != nullptr ? target->last : nullptr;
  xmlNode* assinatura = InserirAssinatura(
      doc.get(), dfe::MontarElementoAssinatura(uri, true, args.IdSignature, FpDFeSSL.SSLDgst), docElement);
  auto elementoAssinatura = [&](const char* nome) {
    xmlNode* no = LocalizarNo(assinatura, nome);
    if (no == nullptr) throw EZOViDFeException(std::string("Node ") + nome + " não encontrado");
    return no;
  };
  xmlNode* digestValue = elementoAssinatura("DigestValue");
  xmlNodeSetContent(digestValue, BAD_CAST FpDFeSSL.CalcHash(canonico, FpDFeSSL.SSLDgst, outBase64, false).c_str());
  xmlNode* signedInfo = elementoAssinatura("SignedInfo");
  const std::string signedInfoCanonico = CanonizarNo(doc.get(), signedInfo);
  xmlNode* signatureValue = elementoAssinatura("SignatureValue");
  xmlNodeSetContent(signatureValue,
                    BAD_CAST FpDFeSSL.CalcHash(signedInfoCanonico, FpDFeSSL.SSLDgst, outBase64, true).c_str());
  xmlNode* certificado = elementoAssinatura("X509Certificate");
  xmlNodeSetContent(certificado, BAD_CAST FpDFeSSL.DadosCertificado().DERBase64.c_str());
  if (wasSigned) return GravarDocumento(doc.get(), comDeclaracao, xml.size());
  return SignedText(doc.get(), xml, comDeclaracao, docElement, assinatura, previous);
}

bool TDFeSSLXmlSignLibXml2::VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                                                const TDFeSSLAssinaturaArgs& args) {
  return Conferir(ConteudoXML, MsgErro, args, nullptr);
}

bool TDFeSSLXmlSignLibXml2::VerificarAssinaturaDoCertificado(const std::string& ConteudoXML, std::string& MsgErro,
                                                             const TDFeSSLAssinaturaArgs& args,
                                                             const dfe::Emitter& emitente) {
  return Conferir(ConteudoXML, MsgErro, args, &emitente);
}

bool TDFeSSLXmlSignLibXml2::Conferir(const std::string& ConteudoXML, std::string& MsgErro,
                                     const TDFeSSLAssinaturaArgs& args, const dfe::Emitter* emitente) {
  dfe::InicializarLibXml2();
  MsgErro.clear();
  bool resultado = false;
  try {
    std::string erro;
    dfe::DocumentoXml doc = dfe::LerXmlSeguro(ConteudoXML, erro);
    if (!doc) {
      MsgErro = dfe::AdicionarErroLibXml2("Erro: Falha ao interpretar o XML \"xmlParseDoc\"" + erro);
    } else if (xmlDocGetRootElement(doc.get()) == nullptr) {
      MsgErro = "Erro: Falha ao localizar o nó Raiz";
    } else if (xmlNode* assinatura = LocalizarAssinatura(doc.get(), args.infElement); assinatura == nullptr) {
      MsgErro = "Erro: Falha ao localizar o nó de Assinatura";
    } else {
      std::unique_ptr<xmlBuffer, LiberaBuffer> buffer(NovoBuffer(0));
      xmlNodeDump(buffer.get(), doc.get(), assinatura, 0, 0);
      const std::string textoAssinatura(Texto(xmlBufferContent(buffer.get())),
                                        static_cast<size_t>(xmlBufferLength(buffer.get())));
      xmlNode* reference = LocalizarNo(assinatura, "Reference");
      xmlChar* uriAttr = reference ? xmlGetProp(reference, BAD_CAST "URI") : nullptr;
      const std::string uri = uriAttr ? Texto(uriAttr) : "";
      xmlFree(uriAttr);
      const std::string digestEsperado = dfe::DecodificarBase64(ConteudoNo(LocalizarNo(assinatura, "DigestValue")));
      const TSSLDgst digest = ObterDigestDoXML(textoAssinatura);

      std::string canonico;
      if (uri.empty()) {
        // The whole document is signed without its signature (enveloped-signature).
        xmlNode* pai = assinatura->parent;
        xmlUnlinkNode(assinatura);
        try {
          canonico = CanonizarNo(doc.get(), nullptr);
        } catch (...) {
          xmlAddChild(pai, assinatura);
          throw;
        }
        xmlAddChild(pai, assinatura);
      } else {
        canonico = CanonizarElemento(doc.get(), args.infElement);
      }
      // The certificate is read where it stands: the one the facade holds loaded (the
      // shop's, with its key) stays loaded.
      const std::string certificado = ConteudoNo(LocalizarNo(assinatura, "X509Certificate"));
      if (!FpDFeSSL.ValidarHash(canonico, digest, digestEsperado, false)) {
        MsgErro = "DigestValue não confere. Conteúdo de \"" + args.infElement + "\" foi alterado";
      } else if (const std::string alheia = emitente ? FpDFeSSL.SignerFault(certificado, *emitente) : std::string();
                 !alheia.empty()) {
        MsgErro = alheia;
      } else {
        const std::string signedInfo = CanonizarNo(doc.get(), LocalizarNo(assinatura, "SignedInfo"));
        const std::string valor = dfe::DecodificarBase64(ConteudoNo(LocalizarNo(assinatura, "SignatureValue")));
        resultado = !valor.empty() && FpDFeSSL.ValidarAssinaturaDoCertificado(signedInfo, digest, valor, certificado);
      }
    }
  } catch (const std::exception& e) {
    MsgErro = e.what();
    resultado = false;
  }
  return resultado;
}

bool TDFeSSLXmlSignLibXml2::Validar(const std::string& ConteudoXML, const std::string& ArqSchema,
                                    std::string& MsgErro) {
  dfe::InicializarLibXml2();
  MsgErro.clear();
  std::string erro;
  dfe::DocumentoXml doc = dfe::LerXmlSeguro(ConteudoXML, erro);
  if (!doc || xmlDocGetRootElement(doc.get()) == nullptr) {
    MsgErro = dfe::AdicionarErroLibXml2("Erro: Falha ao interpretar o XML \"xmlParseDoc\"" + erro);
    return false;
  }
  const std::shared_ptr<xmlSchema> schema = dfe::ObterSchema(ArqSchema, MsgErro);
  if (!schema) return false;
  std::unique_ptr<xmlSchemaValidCtxt, LiberaSchemaValid> validacao(xmlSchemaNewValidCtxt(schema.get()));
  if (!validacao) {
    MsgErro = dfe::AdicionarErroLibXml2("Erro: Não foi possivel criar um contexto para o Schema");
    return false;
  }
  xmlSchemaSetValidStructuredErrors(validacao.get(), dfe::IgnorarErroLibXml2, nullptr);
  xmlResetLastError();
  if (xmlSchemaValidateDoc(validacao.get(), doc.get()) == 0) return true;
  MsgErro = dfe::AdicionarErroLibXml2("");
  if (MsgErro.empty()) MsgErro = "Erro indefinido, ao validar o Documento com o Schema";
  return false;
}

namespace dfe {

std::string SignerText(const xmlNode* element) {
  // libxml2's writer takes a mutable node; it does not change it.
  xmlNode* node = const_cast<xmlNode*>(element);
  return std::string(util::kDeclaracaoUTF8) + SaveWithLibxml2(node->doc, node, XML_SAVE_NO_DECL, 0);
}

}  // namespace dfe
