#pragma once
// The documents of a stored text of NF-e documents (a file the checkout saved, several
// documents one after the other, a stream), read from the tree libxml2 parsed: which elements
// are documents, and each one's nfeProc, NFe and protNFe, are what libxml2 read, in the NF-e
// namespace by the name it resolved, compared exactly. No comment, processing instruction or
// CDATA section can hide or invent one. Each document reaches the string-scanning readers as
// a text written from that tree (dfe::ElementFromTree): canonically the text that was signed,
// so its signature still verifies, in one plain form with no prefix, comment or instruction.
#include <string>
#include <string_view>
#include <vector>

#include "nfe/model/proc_nfe.h"

namespace nfe {

// The documents of `text` (UTF-8, as util::XmlTextInUtf8 gives it), each an NFe or an nfeProc
// (or procNFe) holding one NFe and then one protNFe, in the order written, each NFe holding its
// infNFe and then, when it has them, its infNFeSupl and its Signature; none for a text
// holding no element. Raises EZOViDFeException when the text is not plain, well-formed XML
// documents (dfe::ParseWellFormedXmlDocuments) or an element inside a document is outside the
// NF-e namespace (or the XML signature's, for a Signature), and EZOViNFeException, saying
// why, for an element of any other name or namespace where a document or its part stands and
// for an element written with a namespace prefix (pcn::kPrefixoNaoPermitido).
std::vector<std::string> StoredDocuments(std::string_view text);

// The text of the file at `path` in UTF-8, read in the encoding it declares
// (util::XmlTextInUtf8). Bytes it cannot read so raise EZOViNFeException naming the file
// ("Arquivo <path> ilegível: <reason>"); a missing file std::runtime_error.
std::string StoredXmlText(const std::string& path);

// The one document of `text` as StoredDocuments gives it. Raises as it does, and
// EZOViNFeException for a text holding no document or more than one, saying `where` it is
// ("no arquivo <path>").
std::string OnlyStoredDocument(std::string_view text, const std::string& where);

// The signed NFe of the one document of a stored text, and whether that document carries a
// protocol (an nfeProc or procNFe), as libxml2 read it. The NFe is written from the tree as
// StoredDocuments writes a document, so a standing-alone NFe and the same NFe inside an nfeProc
// give the same text; the protocol's own text is left out, since only the tax service's answer
// to a query may give a document one.
struct StoredSignedDocument {
  std::string text;
  bool withProtocol = false;
  // For a document that carries a protocol, its NFe as the signer writes a signed text
  // (dfe::SignerText): the bytes the checkout signed, when the NFe is what it signed.
  std::string signerText;
};

// The signed NFe of the one document of `text`; raises as OnlyStoredDocument does.
StoredSignedDocument ReadStoredSignedDocument(std::string_view text, const std::string& where);

// The one document of the file at `path` (StoredXmlText), as OnlyStoredDocument gives it.
std::string StoredDocument(const std::string& path);

// A tax service's answer stored in the file at `path` (StoredXmlText), read as the service's
// answer is: from the tree libxml2 parsed, every element in the NF-e namespace
// (dfe::DocumentAnswer). Raises as they do.
std::string StoredAnswer(const std::string& path);

// Sets the file readers of `proc`: its signed document by StoredDocument, its receipt or
// situation answer by StoredAnswer.
void ReadStoredFilesFromTree(pcn::TProcNFe& proc);

}  // namespace nfe
