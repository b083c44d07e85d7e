#pragma once
// What the official layout schemas declare, read from the XSD files with libxml2: the names
// of their elements, and what they allow in a field (the xs:enumeration values and
// xs:pattern expressions of every declaration of the field), against which the code tables
// are checked in both directions instead of against copies of themselves.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dfe/layout/tests/converter_checks.h"

namespace pcn::testing {

// What a field of the schemas takes.
struct SchemaField {
  std::set<std::string> values;       // its xs:enumeration values
  std::vector<std::string> patterns;  // its xs:pattern expressions (XML Schema regular expressions)

  // Whether the field takes only `values`.
  bool Closed() const { return patterns.empty(); }
  bool Allows(const std::string& code) const;
};

// The name of every element declared in the schema files of the official layout folder.
std::set<std::string> ElementNames();

// The field at `path` of the schema file `schema` of the official layout folder, with the
// files it includes. A path names elements: its first one is declared anywhere, each next
// one in the content of the one before ("ide/mod": mod of ide, not of the references inside
// ide), and "*" stands for any element ("ICMS/*/CST": CST of every ICMS group). Every
// declaration found adds what its simple type allows; throws std::runtime_error when the
// path finds none, or a declaration whose type restricts by neither enumeration nor pattern.
SchemaField FieldOf(const std::string& schema, std::string_view path);

// One code table with the field the writer puts its codes in, type-erased over its
// enumeration. The two sets name where the table and the schema part, each for a reason
// given beside it: the codes the table writes that the schema refuses, and the values of
// a closed list that do not read back to a value of the same code.
struct SchemaCodeTable {
  std::string name;
  std::string path;
  std::function<std::string(int)> write;                                   // code of an ordinal
  std::function<std::optional<std::string>(const std::string&)> readBack;  // code of the value read
  std::set<std::string> refused;
  std::set<std::string> unread;
};

template <typename E>
SchemaCodeTable CodesOf(std::string name, std::string path, ParaTexto<E> paraTexto, TextoPara<E> textoPara,
                        std::set<std::string> refused = {}, std::set<std::string> unread = {}) {
  static_assert(sizeof(E) == 1, "the ordinals cover enumerations of one byte");
  return {std::move(name),
          std::move(path),
          [paraTexto](int ordinal) { return paraTexto(static_cast<E>(ordinal)); },
          [paraTexto, textoPara](const std::string& code) -> std::optional<std::string> {
            bool ok = false;
            const E value = textoPara(ok, code);
            return ok ? std::optional<std::string>(paraTexto(value)) : std::nullopt;
          },
          std::move(refused),
          std::move(unread)};
}

// Every code the table writes for any ordinal of its enumeration (the empty code leaves the
// field out) is allowed by the field of `schema`, but the `refused` ones; and where the
// field's list is closed, every value of it reads back to a value writing that same code,
// but the `unread` ones.
void ExpectCodesFollowSchema(const std::string& schema, const SchemaCodeTable& table);

}  // namespace pcn::testing
