/*
 * Applies a list of edits to an answer in two stages: changes to the parsed tree first, then
 * replacements in the text dumped from it. Raw markup may not be well-formed and so cannot live in
 * the tree; its element holds a numbered placeholder until the dump. Envelope edits travel in the
 * same list but work on plain text in a pass of their own.
 */
#include "standins/sefaz/answer_edits.h"

#include "standins/sefaz/xml_tree.h"
#include "util/strings.h"

namespace sefaz_standin {
namespace {

// libxml2 changes nodes through non-const pointers; the tree walked is the stand-in's own copy.
xmlNode* Editable(const xmlNode* node) { return const_cast<xmlNode*>(node); }

void Remove(xmlNode* node) {
  // xmlFreeNode does not unlink, so without this step the parent and siblings would still point at
  // freed memory.
  xmlUnlinkNode(node);
  xmlFreeNode(node);
}

void SetText(xmlNode* element, const std::string& text) {
  // The old text is read before the children go, since "{}" needs it: "9{}" on an element holding
  // "100" gives "9100".
  const std::string before = xml::Text(element);
  while (element->children) Remove(element->children);
  const std::string after = util::ReplaceAll(text, "{}", before);
  // The content is added as raw text, so "&" or "<" in it stays text and does not become markup.
  xmlNodeAddContent(element, BAD_CAST after.c_str());
}

// The placeholder a Markup edit's element holds until the answer is written out.
std::string MarkupPlaceholder(std::size_t edit) { return "@@stand-in-markup-" + std::to_string(edit) + "@@"; }

void Apply(xmlNode* root, const AnswerEdit& edit, std::size_t index) {
  // "protNFe/infProt/digVal" splits into the parent "protNFe/infProt" and the name "digVal"; the
  // parent is looked up apart so that a missing element can still be added to it.
  const std::size_t slash = edit.path.rfind('/');
  const std::string parentPath = slash == std::string::npos ? std::string() : edit.path.substr(0, slash);
  const std::string name = slash == std::string::npos ? edit.path : edit.path.substr(slash + 1);
  xmlNode* parent = Editable(xml::Find(root, parentPath));
  if (!parent) return;
  xmlNode* element = Editable(xml::Find(parent, name));
  switch (edit.kind) {
    case AnswerEdit::Kind::Copy:
      if (element) xmlAddNextSibling(element, xmlCopyNode(element, 1));
      return;
    case AnswerEdit::Kind::Markup:
      if (element) SetText(element, MarkupPlaceholder(index));
      return;
    case AnswerEdit::Kind::Envelope: return;
    case AnswerEdit::Kind::Text: break;
  }
  if (!edit.text) {
    if (element) Remove(element);
    return;
  }
  // The new element takes its parent's namespace and starts without content.
  if (!element) element = xmlNewChild(parent, parent->ns, BAD_CAST name.c_str(), nullptr);
  SetText(element, *edit.text);
}

}  // namespace

std::string EditAnswer(std::string_view answer, const std::vector<AnswerEdit>& edits) {
  const xml::DocPtr document = xml::Parse(answer);
  xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
  if (!root) return std::string(answer);
  for (std::size_t i = 0; i < edits.size(); ++i) Apply(root, edits[i], i);
  // Dumped once all tree edits are done, so no edit can reach inside inserted markup. Both loops
  // use the same index, which ties each placeholder to its edit.
  std::string edited = xml::Dump(root);
  for (std::size_t i = 0; i < edits.size(); ++i)
    if (edits[i].kind == AnswerEdit::Kind::Markup)
      edited = util::ReplaceAll(edited, MarkupPlaceholder(i), edits[i].text.value_or(""));
  return edited;
}

std::string EditEnvelope(std::string envelope, const std::vector<AnswerEdit>& edits) {
  for (const AnswerEdit& edit : edits) {
    // An empty path would be found at position 0 and put the text before the envelope.
    if (edit.kind != AnswerEdit::Kind::Envelope || edit.path.empty()) continue;
    const std::size_t at = envelope.find(edit.path);
    if (at != std::string::npos) envelope.replace(at, edit.path.size(), edit.text.value_or(""));
  }
  return envelope;
}

}  // namespace sefaz_standin
