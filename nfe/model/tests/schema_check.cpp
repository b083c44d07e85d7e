/*
 * Parses an XML text in memory with libxml2 and, when asked, validates the resulting tree against
 * a schema loaded from disk. Both public checks go through Ler and collect errors in a vector that
 * the libxml2 callbacks receive as an untyped pointer. Parsed schemas stay in a cache inside
 * Schema, while documents and contexts are freed at the end of each call.
 */
#include "nfe/model/tests/schema_check.h"

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>

namespace pcn::testes {
namespace {

// destino must point to a vector of strings, as the cast cannot check it. The line breaks ending
// the message are removed to keep each error on one line.
void GuardarErro(void* destino, const xmlError* erro) {
  auto* erros = static_cast<std::vector<std::string>*>(destino);
  std::string texto = erro->message != nullptr ? erro->message : "erro sem mensagem";
  while (!texto.empty() && texto.back() == '\n') texto.pop_back();
  erros->push_back("linha " + std::to_string(erro->line) + ": " + texto);
}

void GuardarErroEstruturado(void* destino, xmlErrorPtr erro) { GuardarErro(destino, erro); }

struct LiberaDoc {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct LiberaSchema {
  void operator()(xmlSchema* schema) const { xmlSchemaFree(schema); }
};
struct LiberaParser {
  void operator()(xmlSchemaParserCtxt* p) const { xmlSchemaFreeParserCtxt(p); }
};
struct LiberaValidacao {
  void operator()(xmlSchemaValidCtxt* v) const { xmlSchemaFreeValidCtxt(v); }
};
using Documento = std::unique_ptr<xmlDoc, LiberaDoc>;

Documento Ler(const std::string& xml, std::vector<std::string>& erros) {
  // Clears the error of any earlier parse, so the one read after a failure belongs to this text.
  xmlResetLastError();
  Documento doc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "documento.xml", "UTF-8",
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!doc) {
    const xmlError* erro = xmlGetLastError();
    if (erro != nullptr) GuardarErro(&erros, erro);
    else erros.push_back("documento ilegível");
  }
  return doc;
}

xmlSchema* Schema(const std::string& nome) {
  // The map owns the schemas until the program ends, so callers must not free the pointer they
  // get. A failed load leaves a null entry, and the next call tries again.
  static std::map<std::string, std::unique_ptr<xmlSchema, LiberaSchema>> carregados;
  auto& schema = carregados[nome];
  if (!schema) {
    const std::string caminho = PastaSchemas() + "/" + nome;
    std::unique_ptr<xmlSchemaParserCtxt, LiberaParser> parser(xmlSchemaNewParserCtxt(caminho.c_str()));
    schema.reset(xmlSchemaParse(parser.get()));
    if (!schema) throw std::runtime_error("schema ilegível: " + caminho);
  }
  return schema.get();
}

}  // namespace

std::string PastaSchemas() {
  const char* pasta = std::getenv("PDV_SCHEMAS_DIR");
  if (pasta == nullptr) throw std::runtime_error("PDV_SCHEMAS_DIR não definido");
  return pasta;
}

std::vector<std::string> ErrosDeLeitura(const std::string& xml) {
  std::vector<std::string> erros;
  Ler(xml, erros);
  return erros;
}

std::vector<std::string> ErrosDeSchema(const std::string& xml, const std::string& schema) {
  std::vector<std::string> erros;
  const Documento doc = Ler(xml, erros);
  // Without a tree there is nothing to validate; the parse error is the result and the schema is
  // not loaded.
  if (!doc) return erros;
  std::unique_ptr<xmlSchemaValidCtxt, LiberaValidacao> validacao(xmlSchemaNewValidCtxt(Schema(schema)));
  xmlSchemaSetValidStructuredErrors(validacao.get(), GuardarErroEstruturado, &erros);
  // A failure that reported no message still adds an entry, because an empty list means valid.
  if (xmlSchemaValidateDoc(validacao.get(), doc.get()) != 0 && erros.empty()) erros.push_back("documento inválido");
  return erros;
}

}  // namespace pcn::testes
