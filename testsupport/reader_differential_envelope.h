#pragma once
// The enveloped answers of the reader's differential test (testsupport/reader_differential.h):
// where libxml2's tree of a SOAP envelope holds the answer the services' road must read, told
// apart from the road itself, and the cuts of an answer that the services' envelopes give it.
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The name of the result element the differential's envelopes carry their answer in.
inline constexpr std::string_view kResultElement = "nfeResultMsg";

struct DocumentDeleter {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using Document = std::unique_ptr<xmlDoc, DocumentDeleter>;

// libxml2's reading of `bytes` (entity substitution and network off; in `encoding` when it is
// given, else in the encoding the bytes declare), and whether it is plain XML: well-formed,
// without a DOCTYPE, read to its last byte (libxml2 stops at a NUL and calls what came
// before well-formed). `namespaces` tells whether its namespaces are well-formed too.
struct Parsed {
  Document document;
  bool plain = false;
  bool namespaces = false;
};
Parsed ParseWithLibxml2(std::string_view bytes, const char* encoding);

// Whether the root libxml2 read is an envelope (its name Envelope, whatever its namespace):
// the text is then an enveloped answer.
bool IsEnvelope(const xmlNode* root);

// What the road must make of an envelope libxml2 read, by SOAP's rules and the services':
// the answer is the one element (or the one escaped document) inside the result element that
// is the one element of the one Body of a SOAP 1.2 or 1.1 Envelope (or the one element of the
// Body's one element, the operation's answer a .NET service wraps it in), with nothing else
// there but blanks, comments and instructions. Anything else (a SOAP Fault, text, a second
// element) the road must refuse; an empty Body or result element it reads as no answer.
struct EnvelopeAnswerPlace {
  const xmlNode* answer = nullptr;  // the answer's element, in the envelope or in `carried`
  Document carried;                 // the document an answer carried as escaped text is
  std::string refusal;              // why the road must refuse the envelope, or ""
};
EnvelopeAnswerPlace AnswerPlace(const xmlNode* envelope);

// An envelope the services could send around an answer, and whether the road must refuse it.
struct EnvelopeCut {
  const char* name;
  std::string bytes;
  bool refused;
};

// The cuts of the answer `answer` (UTF-8, without an XML declaration) whose root is named
// `root`: in the Body with a forged answer of that root in the SOAP Header, two of it in the
// result element, carried as escaped text under a declaration of ISO-8859-1 (it is text
// already: the declaration must not decode it again), and an envelope followed by a NUL and a
// forged envelope.
std::vector<EnvelopeCut> EnvelopeCuts(std::string_view answer, std::string_view root);

}  // namespace testsupport
