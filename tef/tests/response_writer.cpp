#include "tef/tests/response_writer.h"

namespace tef::testing {

namespace {

constexpr int kFirstItem = 100;
constexpr int kItems = 200;

std::string ValueOf(const std::string& tag, int item) {
  return tag + ":" + std::to_string(item) + ":" + std::string(120, 'x');
}

}  // namespace

void FillWrittenResponse(TZOViTEFResp& response, const std::string& tag) {
  response.Rede = "REDE";
  response.NSU = tag;
  response.Confirmar = true;
  response.Conteudo().GravaInformacao(69, 0, tag);
  for (int item = kFirstItem; item < kFirstItem + kItems; ++item)
    response.Conteudo().GravaInformacao(item, 0, ValueOf(tag, item));
}

std::string WholeResponseProblem(const TZOViTEFArquivo& content) {
  const std::string tag = content.LeInformacao(69, 0).AsString();
  for (int item = kFirstItem; item < kFirstItem + kItems; ++item)
    if (content.LeInformacao(item, 0).AsString() != ValueOf(tag, item))
      return "item " + std::to_string(item) + " of " + tag + " is missing or cut";
  // The 200 items and the tag line make 201, or 202 once 899-001 holds "S"; the exact count also
  // catches surplus lines.
  const int expected = kItems + 1 + (content.LeInformacao(899, 1).AsString() == "S" ? 1 : 0);
  if (content.Count() != expected) return std::to_string(content.Count()) + " lines in " + tag;
  return {};
}

}  // namespace tef::testing
