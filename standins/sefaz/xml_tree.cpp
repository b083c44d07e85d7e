/*
 * Parses XML with libxml2 into a tree owned by a DocPtr, finds elements in it and turns them back
 * into text. The element pointers and string views handed out are borrowed from that tree, so they
 * hold only while its document lives. Matching goes by local name and does not compare namespaces.
 * The lookups and text readers accept nullptr, so a failed Find can go straight into Text and end
 * as an empty string.
 */
#include "standins/sefaz/xml_tree.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

namespace sefaz_standin::xml {

// The NOERROR and NOWARNING flags keep libxml2 from printing diagnostics, so a malformed text
// shows up only as the nullptr returned.
DocPtr Parse(std::string_view text) {
  return DocPtr(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

DocPtr CopyAsDocument(const xmlNode* element) {
  DocPtr doc(xmlNewDoc(BAD_CAST "1.0"));
  // The 1 asks for a recursive copy with attributes and namespaces. The const_cast serves
  // libxml2's signature; the source tree stays as it was.
  xmlNode* copy = xmlDocCopyNode(const_cast<xmlNode*>(element), doc.get(), 1);
  if (!copy) return nullptr;
  // Until this call the copy is not linked into the document; from here on freeing the document
  // frees it too.
  xmlDocSetRootElement(doc.get(), copy);
  return doc;
}

std::string_view LocalName(const xmlNode* node) {
  return node && node->name ? std::string_view(reinterpret_cast<const char*>(node->name)) : std::string_view();
}

std::string_view NamespaceOf(const xmlNode* node) {
  return node && node->ns && node->ns->href ? std::string_view(reinterpret_cast<const char*>(node->ns->href))
                                            : std::string_view();
}

// The type test matters because libxml2 names text nodes "text", which would otherwise match an
// element of that name.
bool IsElement(const xmlNode* node, std::string_view localName) {
  return node && node->type == XML_ELEMENT_NODE && LocalName(node) == localName;
}

// Indentation between tags is a text node of its own, so the first child is often not an element.
const xmlNode* FirstElement(const xmlNode* parent) {
  if (!parent) return nullptr;
  for (const xmlNode* child = parent->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE) return child;
  return nullptr;
}

const xmlNode* Child(const xmlNode* parent, std::string_view localName) {
  if (!parent) return nullptr;
  for (const xmlNode* child = parent->children; child; child = child->next)
    if (IsElement(child, localName)) return child;
  return nullptr;
}

std::vector<const xmlNode*> Children(const xmlNode* parent, std::string_view localName) {
  std::vector<const xmlNode*> found;
  if (!parent) return found;
  for (const xmlNode* child = parent->children; child; child = child->next)
    if (IsElement(child, localName)) found.push_back(child);
  return found;
}

namespace {

// The child one step of a path names: "name" its first child of that name, "name[n]" the n-th.
const xmlNode* Step(const xmlNode* parent, std::string_view step) {
  const std::size_t open = step.find('[');
  if (open == std::string_view::npos || !step.ends_with(']')) return Child(parent, step);
  // For "protNFe[2]" open is 7 and the size 10, so one character from index 8 is taken: "2", which
  // picks children[1]. stoul throws when the brackets hold no number, whereas a position of 0 or
  // past the end gives nullptr.
  const std::size_t position = std::stoul(std::string(step.substr(open + 1, step.size() - open - 2)));
  const std::vector<const xmlNode*> children = Children(parent, step.substr(0, open));
  return position >= 1 && position <= children.size() ? children[position - 1] : nullptr;
}

}  // namespace

// Takes one step per round: "ide/cUF" goes to ide, then to cUF. An empty path returns `from`
// itself, and the first step without a match ends the walk with nullptr.
const xmlNode* Find(const xmlNode* from, std::string_view path) {
  const xmlNode* node = from;
  while (node && !path.empty()) {
    const std::size_t slash = path.find('/');
    node = Step(node, path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return node;
}

namespace {

void CollectDescendants(const xmlNode* parent, std::string_view localName, std::vector<const xmlNode*>& found) {
  for (const xmlNode* child = parent->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    // Adding an element before going into it gives document order. A match is searched as well, so
    // nested elements of the same name are all found.
    if (LocalName(child) == localName) found.push_back(child);
    CollectDescendants(child, localName, found);
  }
}

}  // namespace

std::vector<const xmlNode*> Descendants(const xmlNode* from, std::string_view localName) {
  std::vector<const xmlNode*> found;
  if (from) CollectDescendants(from, localName, found);
  return found;
}

std::string Text(const xmlNode* node) {
  if (!node) return {};
  // libxml2 allocates this string, with the text of nested elements joined in; it has to be
  // released with xmlFree once copied.
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return text;
}

std::string TextAt(const xmlNode* from, std::string_view path) { return Text(Find(from, path)); }

// An absent attribute and an empty one both read as an empty string.
std::string Attribute(const xmlNode* node, std::string_view name) {
  if (!node) return {};
  xmlChar* value = xmlGetProp(node, BAD_CAST std::string(name).c_str());
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

std::string Dump(const xmlNode* element) {
  xmlBuffer* buffer = xmlBufferCreate();
  xmlSaveCtxt* save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL);
  xmlSaveTree(save, const_cast<xmlNode*>(element));
  // Closing the save context flushes the output into the buffer, so it must come before the
  // content is read. The buffer itself is freed separately.
  xmlSaveClose(save);
  std::string out(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
  xmlBufferFree(buffer);
  return out;
}

// Works character by character, so an "&" it has just written is not escaped again, but text
// already escaped is: "&amp;" becomes "&amp;amp;". Apostrophes pass unchanged, so attribute values
// need double quotes around them.
std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Only the text is escaped; the name is written as given and must already be a valid element name.
std::string Element(std::string_view name, std::string_view text) {
  return "<" + std::string(name) + ">" + Escape(text) + "</" + std::string(name) + ">";
}

}  // namespace sefaz_standin::xml
