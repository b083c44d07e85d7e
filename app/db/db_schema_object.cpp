/*
 * Classifies one update statement by matching its text against case-insensitive patterns, and asks
 * the engine's system tables whether the object it creates is there. ReadUpdateStatement tries the
 * data steps first, then the single added column, then the CREATE patterns, and throws when none
 * fits. The name it extracts is put in the engine's own form before SchemaObjectExists binds it,
 * since a name spelled otherwise would make an object in place look missing.
 */
#include "app/db/db_schema_object.h"

#include <regex>

#include "app/db/db_error.h"
#include "util/strings.h"

namespace db {

namespace {

// An identifier: a quoted one keeps its letters (a doubled quote stands for one), any other is
// kept in upper case, as the engine does.
const std::string kIdentifier = R"(("(?:[^"]|"")+"|[A-Za-z][A-Za-z0-9_$]*))";

// The patterns that start with ^ need text without leading blanks or comments, as SplitScript
// gives it.
std::regex Pattern(const std::string& text) { return std::regex(text, std::regex::icase); }

// Needs an identifier that kIdentifier matched, so not empty and with its quotes closed: cliente
// gives CLIENTE, while "a""b" gives a"b.
std::string MetadataName(const std::string& identifier) {
  if (identifier.front() != '"') return util::UpperCase(identifier);
  return util::ReplaceAll(identifier.substr(1, identifier.size() - 2), "\"\"", "\"");
}

struct Definition {
  SchemaObjectKind kind;
  std::regex pattern;  // the object's name is the last group
};

// Optional words sit in non-capturing groups, so the name stays the last group whichever of them
// are present.
const Definition kDefinitions[] = {
    {SchemaObjectKind::Table, Pattern(R"(^CREATE\s+TABLE\s+)" + kIdentifier)},
    {SchemaObjectKind::Index,
     Pattern(R"(^CREATE\s+(?:UNIQUE\s+)?(?:(?:ASC|ASCENDING|DESC|DESCENDING)\s+)?INDEX\s+)" + kIdentifier)},
    {SchemaObjectKind::Trigger, Pattern(R"(^CREATE\s+TRIGGER\s+)" + kIdentifier)},
    {SchemaObjectKind::Procedure, Pattern(R"(^CREATE\s+PROCEDURE\s+)" + kIdentifier)},
    {SchemaObjectKind::Generator, Pattern(R"(^CREATE\s+(?:GENERATOR|SEQUENCE)\s+)" + kIdentifier)},
};

const std::regex kReference = Pattern(R"(\bREFERENCES\b)");

// ALTER TABLE t ADD c ...: one column, never a constraint, and no second clause.
const std::regex kAddColumn = Pattern(R"(^ALTER\s+TABLE\s+)" + kIdentifier +
                                      R"(\s+ADD\s+(?!(?:CONSTRAINT|PRIMARY|UNIQUE|FOREIGN|CHECK)\b))" + kIdentifier);
// A comma alone is no second clause: the one in NUMERIC(10,2) passes, while ", ADD B" is caught.
const std::regex kSecondClause = Pattern(R"(,\s*(?:ADD|ALTER|DROP)\b)");
const std::regex kDataStep = Pattern(R"(^(?:UPDATE|INSERT|DELETE|MERGE)\b)");
const std::regex kWrittenTable = Pattern(R"(^(?:UPDATE|INSERT\s+INTO|DELETE\s+FROM|MERGE\s+INTO)\s+)" + kIdentifier);

}  // namespace

UpdateStatement ReadUpdateStatement(const std::string& sql) {
  std::smatch match;
  if (std::regex_search(sql, kDataStep)) {
    return {sql, std::nullopt, std::regex_search(sql, match, kWrittenTable) ? MetadataName(match[1].str()) : ""};
  }
  // A refused ALTER TABLE falls through to the CREATE patterns, matches none and ends at the last
  // throw.
  if (std::regex_search(sql, match, kAddColumn) && !std::regex_search(sql, kSecondClause)) {
    return {
        sql, SchemaObject{SchemaObjectKind::Column, MetadataName(match[2].str()), MetadataName(match[1].str())}, {}};
  }
  for (const Definition& definition : kDefinitions) {
    if (!std::regex_search(sql, match, definition.pattern)) continue;
    if (definition.kind == SchemaObjectKind::Table && std::regex_search(sql, kReference)) {
      throw DbError(
          "Comando de atualização do banco cria uma tabela que se refere a outra (REFERENCES), o que "
          "uma atualização não faz: " +
          util::Utf8Left(sql, 200));
    }
    return {sql, SchemaObject{definition.kind, MetadataName(match[match.size() - 1].str()), {}}, {}};
  }
  throw DbError(
      "Comando de atualização do banco sem objeto reconhecível (um por comando: tabela, coluna, índice, "
      "gatilho, procedimento ou gerador; ou UPDATE, INSERT, DELETE): " +
      util::Utf8Left(sql, 200));
}

bool SchemaObjectExists(Connection& connection, const SchemaObject& object) {
  // The system table of each kind, by its name column; a column by its table's too.
  static const char* const kLookups[] = {
      "SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?",
      "SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = ? AND RDB$RELATION_NAME = ?",
      "SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?",
      "SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?",
      "SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = ?",
      "SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?",
  };
  Params params{object.name};
  if (object.kind == SchemaObjectKind::Column) params.emplace_back(object.table);
  // The kind's value is the index: Trigger is 3 and picks RDB$TRIGGERS, so a new kind needs its
  // lookup at the same position.
  return !connection.Execute(kLookups[static_cast<int>(object.kind)], params).Empty();
}

}  // namespace db
