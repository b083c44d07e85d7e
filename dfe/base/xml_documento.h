#pragma once
// Text-level helpers on fiscal XML documents.
#include <string>
#include <string_view>

namespace dfe {

// True when the text, in lower case, holds "<signature".
bool ContemAssinaturaXML(std::string_view xml);

// The element `elemento` as a document of its own, carrying its namespace: when its
// start tag already declares a default namespace the element is cut as it is;
// otherwise the content of the first such element (case ignored, a prefixed name tried
// too) is wrapped in "<elemento xmlns="namespace">". The text's XML declaration is put
// in front. Empty when the element is absent.
std::string ExtrairElementoComNamespace(std::string_view xml, std::string_view elemento, std::string_view nameSpace);

}  // namespace dfe
