#pragma once
// Legal variants of an XML text for reader tests: the same document with white space after
// its element names, or with its elements written with a namespace prefix.
#include <string>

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

}  // namespace testsupport
