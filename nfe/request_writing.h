#pragma once
// What the writers of the tax service's requests share: the start tag of a root element
// and the time stamp that names the requests not named by a key or a number.
#include <string>
#include <string_view>

namespace nfe {

// The text of a root's start tag: its name, a blank, the namespace attribute text as given
// (xmlns="..."), a blank and the versao attribute.
std::string RootStartTag(std::string_view name, std::string_view namespaceAttribute, std::string_view versao);
// The same with the NF-e namespace.
std::string RootWithNamespace(std::string_view name, std::string_view versao);

// The number with at least `digits` digits, zero-filled on the left: (1, 2) gives "01",
// (100, 2) gives "100".
std::string AtLeastDigits(int value, int digits);

// The current local date and time as yyyymmddhhnnss.
std::string RequestTimeStamp();

}  // namespace nfe
