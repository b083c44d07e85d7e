#pragma once
// What one statement of a schema update does, read from its text, and whether the database
// has the object a definition creates. The updater runs a definition only where its object
// is missing, so an update a shop applied by hand, wholly or in part, is completed instead of
// failing on "already exists", and two checkouts updating at once end on the same schema.
#include <optional>
#include <string>

#include "app/db/db_connection.h"

namespace db {

// In the order of SchemaObjectExists's lookups.
enum class SchemaObjectKind { Table, Column, Index, Trigger, Procedure, Generator };

struct SchemaObject {
  SchemaObjectKind kind = SchemaObjectKind::Table;
  std::string name;   // as the engine keeps it: upper case unless it was quoted
  std::string table;  // the table of a column; empty for the other kinds

  bool operator==(const SchemaObject&) const = default;
};

struct UpdateStatement {
  std::string sql;
  // The object a definition creates; nothing for a data step (UPDATE, INSERT, DELETE, MERGE),
  // which must give the same rows when it runs again.
  std::optional<SchemaObject> creates;
  // The table a data step writes, as the engine keeps its name; empty for a definition.
  std::string writes;
};

// Reads one statement of an update script. A definition creates one object: CREATE TABLE,
// ALTER TABLE ... ADD of one column, CREATE [UNIQUE] [ASC|DESC] INDEX, CREATE TRIGGER,
// CREATE PROCEDURE, CREATE GENERATOR or SEQUENCE. Anything else, a constraint or a second
// clause added by ALTER TABLE among them, throws DbError naming the statement: its presence
// could not be told, so the update could neither be run twice nor completed. So does a new
// table that refers to another (REFERENCES): its commit would need that table free of other
// writers, and a commit that makes a table must never meet one in use.
UpdateStatement ReadUpdateStatement(const std::string& sql);

// Whether the database has `object`, as the queries of `connection` see it: what is committed.
bool SchemaObjectExists(Connection& connection, const SchemaObject& object);

}  // namespace db
