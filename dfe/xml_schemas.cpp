/*
 * Parses XSD files and keeps each result by path, checking the file's time and size on every
 * request. Callers share ownership of a schema, so one that is replaced here lives on until its
 * last user lets go.
 */
#include "dfe/xml_schemas.h"

#include "dfe/xml_libxml2.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>

namespace dfe {

namespace {

struct LiberaSchemaParser {
  void operator()(xmlSchemaParserCtxt* p) const { xmlSchemaFreeParserCtxt(p); }
};

struct SchemaLido {
  std::filesystem::file_time_type modificado;
  std::uintmax_t tamanho = 0;
  std::shared_ptr<xmlSchema> schema;
};

std::shared_ptr<xmlSchema> LerSchema(const std::string& ArqSchema, std::string& MsgErro) {
  xmlResetLastError();
  std::unique_ptr<xmlSchemaParserCtxt, LiberaSchemaParser> parser(xmlSchemaNewParserCtxt(ArqSchema.c_str()));
  if (!parser) {
    MsgErro = AdicionarErroLibXml2("Error: não foi possivel criar um contexto de validação para o Schema");
    return nullptr;
  }
  xmlSchemaSetParserStructuredErrors(parser.get(), IgnorarErroLibXml2, nullptr);
  std::shared_ptr<xmlSchema> schema(xmlSchemaParse(parser.get()), xmlSchemaFree);
  if (!schema) MsgErro = AdicionarErroLibXml2("Erro: Schema inválido");
  return schema;
}

}  // namespace

std::shared_ptr<xmlSchema> ObterSchema(const std::string& ArqSchema, std::string& MsgErro) {
  static std::mutex mutex;
  static std::map<std::string, SchemaLido> lidos;

  std::error_code erro;
  const auto modificado = std::filesystem::last_write_time(ArqSchema, erro);
  const std::uintmax_t tamanho = erro ? 0 : std::filesystem::file_size(ArqSchema, erro);
  // A file that cannot be examined is parsed without being kept; that attempt supplies the error
  // text.
  if (erro) return LerSchema(ArqSchema, MsgErro);

  // Held during the parse too, so threads asking for the same new schema wait for one parse.
  std::lock_guard<std::mutex> trava(mutex);
  SchemaLido& lido = lidos[ArqSchema];
  // A new entry has no schema and neither has a failed one, so failures are tried again at each
  // request.
  if (!lido.schema || lido.modificado != modificado || lido.tamanho != tamanho) {
    lido.schema = LerSchema(ArqSchema, MsgErro);
    lido.modificado = modificado;
    lido.tamanho = tamanho;
  }
  return lido.schema;
}

}  // namespace dfe
