#pragma once
// SOAP 1.2 pieces of the stand-in SEFAZ: checking what a client sends, building what
// it answers.
#include <optional>
#include <string>
#include <string_view>

#include "standins/sefaz/http_message.h"
#include "standins/sefaz/xml_tree.h"

namespace sefaz_standin {

inline constexpr std::string_view kSoap12Namespace = "http://www.w3.org/2003/05/soap-envelope";
inline constexpr std::string_view kSoapMediaType = "application/soap+xml";

// Why a POST is not a SOAP 1.2 request; nullopt when it is one. Checks the media type of
// Content-Type and that the body is well-formed XML whose root is a SOAP 1.2 Envelope
// holding a Body.
std::optional<std::string> CheckSoapRequest(const Request& request);

// The Body of a SOAP 1.2 envelope; nullptr when absent.
const xmlNode* FindBody(const xmlDoc* doc);

// The content of the Body element of an envelope (its children, serialised); empty when
// the text is no envelope.
std::string BodyContent(std::string_view envelope);

// A SOAP 1.2 envelope around `bodyXml`.
std::string MakeEnvelope(std::string_view bodyXml);
// A SOAP 1.2 Fault envelope; `code` is "soap:Sender" or "soap:Receiver".
std::string MakeFault(std::string_view code, std::string_view reason);

}  // namespace sefaz_standin
