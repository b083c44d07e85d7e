#pragma once
// Legal variants of an XML text for reader tests: the same document with white space after
// its element names, with its elements written with a namespace prefix, or changed at random
// places in one of the ways XML allows. Every variant reads, as XML reads it, as the document
// itself: the same elements, attribute values and texts.
#include <random>
#include <string>
#include <string_view>

namespace testsupport {

// The white space readers are tried with after every element name, each with its name.
struct SpaceAfterNames {
  const char* name;
  const char* afterName;
};
inline constexpr SpaceAfterNames kSpacesAfterNames[] = {
    {"line break after every name", "\n"},
    {"CR LF and tab after every name", "\r\n\t"},
    {"blank after every name", " "},
};

// The text with `afterName` (XML white space) after the name of every start and end tag,
// e.g. "<det\n nItem=\"1\">" and "</det\n>"; declarations, comments and CDATA sections are
// left alone.
std::string WithSpaceAfterNames(const std::string& xml, const std::string& afterName);

// The text with every element name written with `prefix` ("nfe:NFe") and its default
// namespace declared for that prefix instead.
std::string WithPrefix(const std::string& xml, const std::string& prefix);

// The UTF-8 text as UTF-16LE bytes behind their byte-order mark.
std::string InUtf16le(std::string_view utf8);

// The changes below are made at a few places drawn by `random`, so a seeded generator makes
// the same variant on every run. Places between tags are inside the root element or after
// the XML declaration; places inside a text split no reference and no UTF-8 character.

// Comments holding markup (start and end tags of fields and items) between tags and inside texts.
std::string WithComments(const std::string& xml, std::mt19937& random);
// Processing instructions holding markup, at the same places.
std::string WithInstructions(const std::string& xml, std::mt19937& random);
// Pieces of texts written as CDATA sections (a piece without references).
std::string WithCData(const std::string& xml, std::mt19937& random);
// Line ends (LF, CR LF, a lone CR) between tags.
std::string WithLineEnds(const std::string& xml, std::mt19937& random);
// Attribute values written between apostrophes.
std::string WithApostrophes(const std::string& xml, std::mt19937& random);
// Letters and non-ASCII characters of texts and attribute values written as decimal or
// hexadecimal character references. Unlike the others, this one changes what a reader that
// takes a text as written (not decoded) gets.
std::string WithReferences(const std::string& xml, std::mt19937& random);

// The comments and the processing instructions the forms above insert: each holds markup,
// start and end tags of fields, items and the protocol, that a reader taking it for the
// document's own would read.
inline constexpr const char* kInsertedComments[] = {
    "<!-- <cStat>999</cStat><nProt>0</nProt></infProt></protNFe> -->",
    "<!-- <det nItem=\"99\"><prod><cProd>X</cProd></prod></det> </det> -->",
    "<!--<vNF>0.01</vNF> Id=\"ID0\"-->",
};
inline constexpr const char* kInsertedInstructions[] = {
    "<?pdv <cStat>999</cStat></det> Id=\"ID0\"?>",
    "<?pdv-2 <vNF>0.01</vNF>?>",
};

// The text with `markup`, a comment or a processing instruction, at every place XML allows
// one: before the root element (after the declaration, when there is one), after every
// markup inside the root, inside every text and after the root.
std::string WithMarkupEverywhere(const std::string& xml, std::string_view markup);

// Each random change with its name.
struct RandomForm {
  const char* name;
  std::string (*make)(const std::string& xml, std::mt19937& random);
};
inline constexpr RandomForm kRandomForms[] = {
    {"comments", WithComments},       {"processing instructions", WithInstructions},
    {"CDATA sections", WithCData},    {"line ends", WithLineEnds},
    {"apostrophes", WithApostrophes}, {"character references", WithReferences},
};

}  // namespace testsupport
