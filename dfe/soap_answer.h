#pragma once
// The answer of a fiscal web service, read once. libxml2 parses the SOAP envelope
// (dfe::ParseWellFormedXml: no DOCTYPE, no NUL, nothing it did not read), the answer is found
// in its tree where SOAP and the service put it, each of its elements is checked in the
// answer's namespace by the name libxml2 resolved for it, compared exactly as written, and the
// answer reaches the string-scanning readers as a text written from that tree: they read
// nothing libxml2 did not check, in one plain form. That text has no prefix, comment,
// processing instruction or CDATA section; the answer's namespace is declared on its root
// and wherever the answer declared it again, a Signature declares its own; every other
// namespace declaration of an element stays on it, so what is stored of the answer (a
// protocol, an event) keeps its canonical form; texts and attributes are escaped as the
// layout's writers escape them, a carriage return in a text as "&#13;".
#include <libxml/tree.h>

#include <string>
#include <string_view>
#include <vector>

#include "dfe/answer_failure.h"

namespace dfe {

// The namespace every element of an answer is in, but for a Signature of the XML signature's
// namespace with its content, and the name a refusal calls it by ("NF-e").
struct AnswerNamespace {
  std::string_view uri;
  std::string_view name;
};

// The answer of the SOAP envelope `envelope` (UTF-8, as util::XmlTextInUtf8 gives it): its
// root a SOAP 1.2 or 1.1 Envelope holding one Body of that namespace, whose content is exactly
// one element: the result element, named one of `results` (case ignored, any namespace), or
// the operation's answer a .NET service wraps it in, holding exactly one element, the result
// element. Blanks, comments and processing instructions aside, anything else there refuses
// the answer: a SOAP Fault ("Resposta da SEFAZ com falha SOAP (Fault): <its faultstring or
// Reason Text, cut>"), a second element, text, an element that is no result element, or a
// prefix bound to no namespace. The result element holds the answer: its one child element,
// or, when it holds no element, its text, an answer carried as text (read as DocumentAnswer
// reads it).
// Anything the answer is read from is libxml2's tree: a SOAP Header is never looked into.
// Gives "" when there is no answer to read: an empty Body, an empty operation's answer or an
// empty result element. Raises EUnreadAnswer, saying why, for a text that is not well-formed, a
// root that is no envelope, no Body or two, a Body not holding as above, two answers or text
// beside the answer in the result element, and an element of the answer outside its namespace
// ("Resposta da SEFAZ com elemento fora do namespace da NF-e: x", or "... com prefixo de
// namespace não permitido: p:x" for a prefixed one); the refusal carries what this one reading
// told of the envelope (AnswerReading, as ReadingOfAnswer gives it), so its report reads it no
// more.
std::string EnvelopeAnswer(std::string_view envelope, const std::vector<std::string>& results,
                           const AnswerNamespace& answerNamespace);

// What libxml2 tells of an answer's bytes, read once in the encoding they declare: whether they
// are XML the answer's reader takes (one well-formed document without a DOCTYPE; a web page, an
// answer cut short or no byte at all is not), and the reason the SOAP Fault in the Body of the
// SOAP envelope they are gives (its faultstring or Reason Text, trimmed, "" for a Fault without
// one; a server answering an HTTP error status may say why so), nothing when they are no
// well-formed SOAP envelope whose one Body holds a Fault.
AnswerReading ReadingOfAnswer(std::string_view bytes);

// False when an answer's bytes cannot hold a SOAP Fault: they do not write its name, neither
// as the ASCII bytes of every encoding an answer is read in but UTF-16, nor, after a UTF-16
// byte order mark, as UTF-16 code units. An element's name is never written otherwise.
bool MayHoldSoapFault(std::string_view bytes);

// The root element of the XML document `text` as EnvelopeAnswer gives an answer. `text` is
// read in UTF-8 whatever encoding its declaration names: it is text already, never decoded
// twice.
std::string DocumentAnswer(std::string_view text, const AnswerNamespace& answerNamespace);

// The element `element` of a tree libxml2 parsed, written and checked as EnvelopeAnswer writes
// an answer: the same text for the string-scanning readers, the same refusals, with `what`
// naming the text refused ("XML da NF-e com elemento fora do namespace da NF-e: x").
std::string ElementFromTree(const xmlNode* element, const AnswerNamespace& answerNamespace, std::string_view what);

}  // namespace dfe
