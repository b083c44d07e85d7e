/*
 * Works out from the XSD files which codes a field may hold, and checks the codes a table writes
 * and reads against them. ExpectCodesFollowSchema asks FieldOf for the field, FieldOf walks a path
 * through the declarations of a SchemaSet, and AddDeclaration gathers the enumerations and
 * patterns at its end. SchemaOf keeps every loaded set for the rest of the run. That matters
 * because the node pointers passed around everywhere own nothing and point into the documents the
 * set holds.
 */
#include "dfe/layout/tests/schema_fields.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlregexp.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

#include "util/strings.h"

namespace pcn::testing {
namespace {

constexpr std::string_view kXsdNamespace = "http://www.w3.org/2001/XMLSchema";

struct FreeDoc {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct FreeRegexp {
  void operator()(xmlRegexp* regexp) const { xmlRegFreeRegexp(regexp); }
};

// The namespace is compared by its address, not its prefix, so a schema may write "xs:" or "xsd:".
// A node without a namespace has a null ns and must be turned away before href is read.
bool IsXsd(const xmlNode* node, std::string_view name) {
  return node->type == XML_ELEMENT_NODE && node->ns != nullptr &&
         kXsdNamespace == reinterpret_cast<const char*>(node->ns->href) &&
         name == reinterpret_cast<const char*>(node->name);
}

// An absent attribute and an empty one both give the empty text. libxml2 hands over a copy, so it
// is freed here once its text has been taken.
std::string Attribute(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

template <typename Visit>
void ForEachChild(const xmlNode* node, Visit visit) {
  for (const xmlNode* child = node->children; child != nullptr; child = child->next)
    if (child->type == XML_ELEMENT_NODE) visit(child);
}

// A schema file with every file it includes or imports from the same folder: its named
// simple and complex types, its global elements and every element declaration.
class SchemaSet {
 public:
  explicit SchemaSet(const std::string& file) { Load(file); }

  const xmlNode* SimpleType(const std::string& name) const { return Find(simpleTypes_, name); }
  const xmlNode* ComplexType(const std::string& name) const { return Find(complexTypes_, name); }
  const xmlNode* GlobalElement(const std::string& name) const { return Find(globalElements_, name); }
  const std::vector<const xmlNode*>& Elements() const { return elements_; }

 private:
  static const xmlNode* Find(const std::map<std::string, const xmlNode*>& map, const std::string& name) {
    const auto found = map.find(name);
    return found == map.end() ? nullptr : found->second;
  }

  void Load(const std::string& file) {
    // The name is recorded before the file is read, so two schemas that include each other do not
    // load forever.
    if (!loaded_.emplace(file).second) return;
    const std::string path = std::string(PDV_SCHEMA_FOLDER) + "/" + file;
    // XML_PARSE_NONET keeps the parser from fetching anything over the network.
    std::unique_ptr<xmlDoc, FreeDoc> doc(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS));
    if (!doc) throw std::runtime_error("schema ilegível: " + path);
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    // Moving the pointer does not move the tree, so root and the nodes stored below stay valid for
    // as long as docs_ holds the document.
    docs_.push_back(std::move(doc));
    ForEachChild(root, [this](const xmlNode* node) {
      const std::string name = Attribute(node, "name");
      if (IsXsd(node, "simpleType")) simpleTypes_[name] = node;
      if (IsXsd(node, "complexType")) complexTypes_[name] = node;
      if (IsXsd(node, "element")) globalElements_[name] = node;
    });
    Collect(root);
    ForEachChild(root, [this](const xmlNode* node) {
      const std::string location = Attribute(node, "schemaLocation");
      // A location with a slash, such as a web address or another folder, is skipped, and its
      // types stay unknown to the set.
      if ((IsXsd(node, "include") || IsXsd(node, "import")) && location.find('/') == std::string::npos) Load(location);
    });
  }

  void Collect(const xmlNode* node) {
    ForEachChild(node, [this](const xmlNode* child) {
      // A declaration that only refers to a global one has a ref and no name, so it is left out;
      // the global element itself is collected where it is declared.
      if (IsXsd(child, "element") && !Attribute(child, "name").empty()) elements_.push_back(child);
      Collect(child);
    });
  }

  std::set<std::string> loaded_;
  // Owns the trees that every pointer in the maps and in elements_ leads into.
  std::vector<std::unique_ptr<xmlDoc, FreeDoc>> docs_;
  std::map<std::string, const xmlNode*> simpleTypes_, complexTypes_, globalElements_;
  std::vector<const xmlNode*> elements_;
};

const SchemaSet& SchemaOf(const std::string& file) {
  static std::map<std::string, std::unique_ptr<SchemaSet>> sets;
  auto& set = sets[file];
  // If loading throws, the entry stays empty and the next call tries again. The set sits behind a
  // pointer, so the reference returned stays good when more files are added.
  if (!set) set = std::make_unique<SchemaSet>(file);
  return *set;
}

// The name a type reference gives, for the types of the schemas themselves; empty for a
// built-in type of another namespace ("xs:string").
std::string OwnType(const std::string& reference) {
  return reference.find(':') == std::string::npos ? reference : std::string();
}

// The element declarations in the content of `element`: those of its own complex type or
// of the named one it has (with the content it extends), and the global elements it refers
// to, without entering the declarations found.
void ChildDeclarations(const SchemaSet& schema, const xmlNode* node, std::vector<const xmlNode*>& found,
                       int depth = 0) {
  // Each nested node and each step to a base type adds one level. The limit ends the walk if a
  // type leads back to itself.
  if (depth > 32) throw std::runtime_error("schema: tipos aninhados demais");
  ForEachChild(node, [&](const xmlNode* child) {
    if (IsXsd(child, "element")) {
      const xmlNode* referred = child;
      // A reference with a prefix gives an empty name, finds no global element and is passed over.
      if (const std::string ref = Attribute(child, "ref"); !ref.empty()) referred = schema.GlobalElement(OwnType(ref));
      if (referred != nullptr) found.push_back(referred);
      return;
    }
    if (IsXsd(child, "extension") || IsXsd(child, "restriction"))
      if (const xmlNode* base = schema.ComplexType(OwnType(Attribute(child, "base"))))
        ChildDeclarations(schema, base, found, depth + 1);
    ChildDeclarations(schema, child, found, depth + 1);
  });
}

std::vector<const xmlNode*> ContentOf(const SchemaSet& schema, const xmlNode* element) {
  std::vector<const xmlNode*> found;
  ChildDeclarations(schema, element, found);
  if (const xmlNode* type = schema.ComplexType(OwnType(Attribute(element, "type"))))
    ChildDeclarations(schema, type, found);
  return found;
}

// Adds what the simple type `type` allows to `field`; false when it restricts by neither
// enumeration nor pattern (its base type's facets count as its own).
bool AddFacets(const SchemaSet& schema, const xmlNode* type, SchemaField& field, int depth = 0) {
  // A built-in type arrives here as null: it has no list to offer. The depth limit stops a type
  // that is its own base.
  if (type == nullptr || depth > 32) return false;
  const xmlNode* restriction = nullptr;
  ForEachChild(type, [&](const xmlNode* child) {
    if (IsXsd(child, "restriction")) restriction = child;
  });
  if (restriction == nullptr) return false;
  bool restricted = false;
  ForEachChild(restriction, [&](const xmlNode* facet) {
    if (IsXsd(facet, "enumeration")) field.values.insert(Attribute(facet, "value"));
    if (IsXsd(facet, "pattern")) field.patterns.push_back(Attribute(facet, "value"));
    restricted = restricted || IsXsd(facet, "enumeration") || IsXsd(facet, "pattern");
  });
  // The base is consulted only when this type has neither enumeration nor pattern of its own. A
  // type that merely adds a length takes its base's list, while one that narrows the list must not
  // get the wider one back.
  return restricted || AddFacets(schema, schema.SimpleType(OwnType(Attribute(restriction, "base"))), field, depth + 1);
}

bool AddDeclaration(const SchemaSet& schema, const xmlNode* element, SchemaField& field) {
  const xmlNode* inlineType = nullptr;
  ForEachChild(element, [&](const xmlNode* child) {
    if (IsXsd(child, "simpleType")) inlineType = child;
  });
  // A type written inside the element comes before one named by its type attribute.
  return AddFacets(schema, inlineType ? inlineType : schema.SimpleType(OwnType(Attribute(element, "type"))), field);
}

}  // namespace

bool SchemaField::Allows(const std::string& code) const {
  if (values.contains(code)) return true;
  for (const std::string& pattern : patterns) {
    std::unique_ptr<xmlRegexp, FreeRegexp> regexp(xmlRegexpCompile(reinterpret_cast<const xmlChar*>(pattern.c_str())));
    if (!regexp) throw std::runtime_error("schema: padrão ilegível " + pattern);
    // An XSD pattern has to match the whole code, and one match among several patterns is enough.
    // xmlRegexpExec gives 1 for a match, 0 for none and a negative number on error, so comparing
    // with 1 keeps an error from counting as a match.
    if (xmlRegexpExec(regexp.get(), reinterpret_cast<const xmlChar*>(code.c_str())) == 1) return true;
  }
  return false;
}

std::set<std::string> ElementNames() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(PDV_SCHEMA_FOLDER)) {
    if (entry.path().extension() != ".xsd") continue;
    for (const xmlNode* element : SchemaOf(entry.path().filename().string()).Elements())
      names.insert(Attribute(element, "name"));
  }
  return names;
}

SchemaField FieldOf(const std::string& schemaFile, std::string_view path) {
  const SchemaSet& schema = SchemaOf(schemaFile);
  const std::vector<std::string> steps = util::Split(path, '/');
  std::vector<const xmlNode*> current;
  for (const xmlNode* element : schema.Elements())
    if (Attribute(element, "name") == steps.front()) current.push_back(element);
  for (std::size_t i = 1; i < steps.size(); ++i) {
    std::vector<const xmlNode*> next;
    for (const xmlNode* element : current)
      for (const xmlNode* child : ContentOf(schema, element))
        if (steps[i] == "*" || Attribute(child, "name") == steps[i]) next.push_back(child);
    current = std::move(next);
  }
  if (current.empty()) throw std::runtime_error("schema " + schemaFile + ": nada em " + std::string(path));
  SchemaField field;
  for (const xmlNode* element : current)
    if (!AddDeclaration(schema, element, field))
      throw std::runtime_error("schema " + schemaFile + ": " + std::string(path) + " sem enumeração nem padrão");
  // Declarations that share a type add the same patterns again; sorting first brings the copies
  // together, as unique removes only neighbours.
  std::sort(field.patterns.begin(), field.patterns.end());
  field.patterns.erase(std::unique(field.patterns.begin(), field.patterns.end()), field.patterns.end());
  return field;
}

void ExpectCodesFollowSchema(const std::string& schema, const SchemaCodeTable& table) {
  SCOPED_TRACE(table.name + " against " + table.path);
  const SchemaField field = FieldOf(schema, table.path);
  // Both checks ask for equality, so an exception listed in the table that no longer occurs fails
  // as well. An ordinal that writes the empty text has no code and is passed over.
  std::set<std::string> refused;
  for (int ordinal = 0; ordinal < kOrdinals; ++ordinal)
    if (const std::string code = table.write(ordinal); !code.empty() && !field.Allows(code)) refused.insert(code);
  EXPECT_EQ(refused, table.refused) << "codes written that the schema refuses";
  if (!field.Closed()) {
    EXPECT_TRUE(table.unread.empty()) << "the schema's list is not closed";
    return;
  }
  std::set<std::string> unread;
  for (const std::string& value : field.values)
    if (table.readBack(value) != value) unread.insert(value);
  EXPECT_EQ(unread, table.unread) << "values of the schema that do not read back";
}

}  // namespace pcn::testing
