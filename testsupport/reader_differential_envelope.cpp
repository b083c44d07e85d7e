/*
 * Finds in libxml2's tree where a SOAP envelope holds its answer, and builds envelopes around a
 * given answer to try a reader on. AnswerPlace takes the root of a tree from ParseWithLibxml2,
 * goes down through the Body to the result element, and parses a second time when the answer is
 * carried as text. Reasons to refuse come back as text in the result and are not thrown. The nodes
 * handed out belong to their document, so the parsed envelope must outlive the place found in it.
 */
#include "testsupport/reader_differential_envelope.h"

#include <libxml/parser.h>

#include <algorithm>
#include <climits>
#include <mutex>

#include "util/strings.h"
#include "util/xml_tag.h"
#include "util/xml_text.h"

namespace testsupport {
namespace {

constexpr std::string_view kSoap12 = "http://www.w3.org/2003/05/soap-envelope";
constexpr std::string_view kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr std::string_view kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";

// libxml2's messages are kept off the output: failures are read from the parser's context.
void Silent(void*, const char*, ...) {}

struct ParserContextDeleter {
  void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

std::string Text(const xmlChar* text) { return text == nullptr ? std::string() : reinterpret_cast<const char*>(text); }

std::string Namespace(const xmlNode* node) { return node->ns == nullptr ? std::string() : Text(node->ns->href); }

// The name without a prefix libxml2 could not bind (it leaves such a prefix in the name).
std::string LocalName(const xmlNode* node) {
  const std::string name = Text(node->name);
  const std::size_t colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

template <class Select>
std::vector<const xmlNode*> ChildElements(const xmlNode* node, Select select) {
  std::vector<const xmlNode*> children;
  for (const xmlNode* child = node->children; child != nullptr; child = child->next)
    if (child->type == XML_ELEMENT_NODE && select(child)) children.push_back(child);
  return children;
}

// Joins the direct text and CDATA children only; text inside child elements is left out, which
// lets callers ask whether anything stands beside them.
std::string TextsAndCData(const xmlNode* node) {
  std::string text;
  for (const xmlNode* child = node->children; child != nullptr; child = child->next)
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) text += Text(child->content);
  return text;
}

bool Blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return util::IsXmlSpace(c); });
}

// Either SOAP version's Fault counts, whichever version the envelope itself has.
bool IsSoapFault(const xmlNode* node) {
  return LocalName(node) == "Fault" && (Namespace(node) == kSoap12 || Namespace(node) == kSoap11);
}

}  // namespace

Parsed ParseWithLibxml2(std::string_view bytes, const char* encoding) {
  static std::once_flag setUp;
  // The set-up touches the library's global state, so it runs once even when several threads parse
  // first at the same time.
  std::call_once(setUp, [] {
    xmlInitParser();
    xmlSetGenericErrorFunc(nullptr, Silent);
  });
  Parsed parsed;
  const std::unique_ptr<xmlParserCtxt, ParserContextDeleter> context(xmlNewParserCtxt());
  // The library takes the length as an int; a larger input is returned as not plain instead of
  // being cut by the conversion.
  if (!context || bytes.size() > static_cast<std::size_t>(INT_MAX)) return parsed;
  parsed.document.reset(xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                          encoding, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  const xmlParserInput* input = context->input;
  // Read while the context still owns its input: cur short of end means bytes were left unread,
  // and intSubset is set when there was a DOCTYPE.
  parsed.plain = parsed.document && context->wellFormed && parsed.document->intSubset == nullptr && input != nullptr &&
                 input->cur == input->end;
  parsed.namespaces = context->nsWellFormed != 0;
  return parsed;
}

bool IsEnvelope(const xmlNode* root) { return LocalName(root) == "Envelope"; }

EnvelopeAnswerPlace AnswerPlace(const xmlNode* envelope) {
  EnvelopeAnswerPlace place;
  const std::string soap = Namespace(envelope);
  if (soap != kSoap12 && soap != kSoap11) {
    place.refusal = "envelope fora dos namespaces do SOAP";
    return place;
  }
  // A Body counts only in the envelope's own namespace: a SOAP 1.1 Body in a 1.2 envelope gives "0
  // Body no envelope".
  const std::vector<const xmlNode*> bodies = ChildElements(
      envelope, [&soap](const xmlNode* child) { return LocalName(child) == "Body" && Namespace(child) == soap; });
  if (bodies.size() != 1) {
    place.refusal = std::to_string(bodies.size()) + " Body no envelope";
    return place;
  }
  const auto result = [](const xmlNode* child) {
    return util::UpperCase(LocalName(child)) == util::UpperCase(kResultElement);
  };
  // The Body holds one element, the result or the operation's answer holding one element, the
  // result: nothing else but blanks, comments and instructions, no SOAP Fault, no prefix
  // libxml2 could not bind.
  const xmlNode* holder = bodies.front();
  const xmlNode* content = nullptr;
  // Goes down one element per pass and stops at the result element. Body/nfeResultMsg takes one
  // pass, Body/operation/nfeResultMsg two; with a second wrapper the loop ends on an element that
  // is not the result, which is refused below.
  for (int level = 0; level < 2 && (content == nullptr || !result(content)); ++level) {
    const std::vector<const xmlNode*> children = ChildElements(holder, [](const xmlNode*) { return true; });
    if (std::any_of(children.begin(), children.end(), IsSoapFault)) {
      place.refusal = "falha SOAP no Body";
    } else if (!Blank(TextsAndCData(holder))) {
      place.refusal = "texto no Body";
    } else if (children.size() > 1) {
      place.refusal = "mais de um elemento no Body";
    } else if (children.size() == 1 && children.front()->ns == nullptr &&
               Text(children.front()->name).find(':') != std::string::npos) {
      place.refusal = "prefixo sem namespace no Body";
    }
    // An empty holder returns with neither answer nor refusal, which callers read as an envelope
    // without an answer. Past this line content is not null.
    if (!place.refusal.empty() || children.empty()) return place;
    content = holder = children.front();
  }
  if (!result(content)) {
    place.refusal = "sem elemento de resultado no Body";
    return place;
  }
  const std::vector<const xmlNode*> answers = ChildElements(content, [](const xmlNode*) { return true; });
  const std::string text = TextsAndCData(content);
  // One element with only blanks around it is the answer; with no element, the text is tried as a
  // document. A blank result element falls through every branch and leaves both answer and refusal
  // empty.
  if (std::any_of(answers.begin(), answers.end(), IsSoapFault)) {
    place.refusal = "falha SOAP no elemento de resultado";
  } else if (answers.size() > 1) {
    place.refusal = "mais de uma resposta no elemento de resultado";
  } else if (answers.size() == 1) {
    if (!Blank(text))
      place.refusal = "texto ao lado da resposta";
    else
      place.answer = answers.front();
  } else if (const std::string carried = util::Trim(text); !carried.empty()) {
    // libxml2 has already unescaped this text and holds it in UTF-8, so the encoding is forced
    // over the one its declaration names. Otherwise an "é", bytes C3 A9, under ISO-8859-1 would be
    // read as two characters.
    Parsed parsed = ParseWithLibxml2(carried, "UTF-8");
    if (!parsed.plain) {
      place.refusal = "a resposta levada como texto não é XML bem formado sem DOCTYPE";
      return place;
    }
    // The answer's node lives in this second document, so the place takes ownership of it; left in
    // parsed, it would be freed on return.
    place.carried = std::move(parsed.document);
    place.answer = xmlDocGetRootElement(place.carried.get());
  }
  return place;
}

std::vector<EnvelopeCut> EnvelopeCuts(std::string_view answer, std::string_view root) {
  const std::string open = "<soap:Envelope xmlns:soap=\"" + std::string(kSoap12) + "\">";
  const std::string close = "</soap:Envelope>";
  // This default namespace reaches whatever is put inside, so an answer must declare its own xmlns
  // to stay in the NF-e one.
  const std::string result =
      "<" + std::string(kResultElement) + " xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4\">";
  const std::string resultEnd = "</" + std::string(kResultElement) + ">";
  const auto body = [&](const std::string& content) {
    return "<soap:Body>" + result + content + resultEnd + "</soap:Body>";
  };
  // Shares the true answer's root name and namespace, so only its position tells it apart; a
  // reader that picks it returns cStat 999.
  const std::string forged = "<" + std::string(root) + " xmlns=\"" + std::string(kNamespaceNFe) +
                             "\" versao=\"4.00\"><cStat>999</cStat><xMotivo>forjada</xMotivo></" + std::string(root) +
                             ">";
  const std::string text(answer);
  // The escaped answer goes through the same body helper, so it is the result element's only
  // content. The NUL is appended as a char because inside a literal it would end the text there.
  return {
      {"envelope with a forged answer in its Header",
       open + "<soap:Header>" + result + forged + resultEnd + "</soap:Header>" + body(text) + close, false},
      {"envelope with two answers", open + body(text + text) + close, true},
      {"envelope with the answer as escaped text declared ISO-8859-1",
       open + body(util::ConverterEntidadesXML("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + text, false, true)) +
           close,
       false},
      {"envelope, a NUL and a forged envelope", open + body(text) + close + '\0' + open + body(forged) + close, true},
  };
}

}  // namespace testsupport
