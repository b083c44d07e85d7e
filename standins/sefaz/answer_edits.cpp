#include "standins/sefaz/answer_edits.h"

#include "standins/sefaz/xml_tree.h"
#include "util/strings.h"

namespace sefaz_standin {
namespace {

// libxml2 changes nodes through non-const pointers; the tree walked is the stand-in's own copy.
xmlNode* Editable(const xmlNode* node) { return const_cast<xmlNode*>(node); }

void SetText(xmlNode* element, const std::string& text) {
  const std::string before = xml::Text(element);
  while (element->children) {
    xmlNode* child = element->children;
    xmlUnlinkNode(child);
    xmlFreeNode(child);
  }
  const std::string after = util::ReplaceAll(text, "{}", before);
  xmlNodeAddContent(element, BAD_CAST after.c_str());
}

void Apply(xmlNode* root, const AnswerEdit& edit) {
  const std::size_t slash = edit.path.rfind('/');
  const std::string parentPath = slash == std::string::npos ? std::string() : edit.path.substr(0, slash);
  const std::string name = slash == std::string::npos ? edit.path : edit.path.substr(slash + 1);
  xmlNode* parent = Editable(xml::Find(root, parentPath));
  if (!parent) return;
  xmlNode* element = Editable(xml::Child(parent, name));
  if (!edit.text) {
    if (element) {
      xmlUnlinkNode(element);
      xmlFreeNode(element);
    }
    return;
  }
  if (!element) element = xmlNewChild(parent, parent->ns, BAD_CAST name.c_str(), nullptr);
  SetText(element, *edit.text);
}

}  // namespace

std::string EditAnswer(std::string_view answer, const std::vector<AnswerEdit>& edits) {
  const xml::DocPtr document = xml::Parse(answer);
  xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
  if (!root) return std::string(answer);
  for (const AnswerEdit& edit : edits) Apply(root, edit);
  return xml::Dump(root);
}

}  // namespace sefaz_standin
