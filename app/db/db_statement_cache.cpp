/*
 * Looks the SQL text up in a map whose iterators lead into a list that owns the statements, and
 * prepares the text only on a miss. Run moves a hit to the front and drops it on failure; a new
 * statement joins after its first run succeeds, whereas IsQuery keeps one that has not run yet.
 */
#include "app/db/db_statement_cache.h"

namespace db {

ResultSet StatementCache::Run(isc_db_handle* attachment, unsigned short dialect, isc_tr_handle* transaction,
                              std::string_view sql, const Params& params) {
  if (const auto found = bySql_.find(sql); found != bySql_.end()) {
    const auto entry = found->second;
    // Splicing relinks the node, so the iterator and the text viewed by the map's key stay valid.
    statements_.splice(statements_.begin(), statements_, entry);
    try {
      return entry->second->Run(transaction, params);
    } catch (...) {
      Drop(entry);
      throw;
    }
  }
  auto statement = std::make_unique<PreparedStatement>(attachment, transaction, dialect, sql);
  if (statement->ChangesMetadata()) {
    Clear();
    beforeMetadataChange();
  }
  ResultSet result = statement->Run(transaction, params);
  if (statement->Reusable()) Keep(sql, std::move(statement));
  return result;
}

bool StatementCache::IsQuery(isc_db_handle* attachment, unsigned short dialect, isc_tr_handle* transaction,
                             std::string_view sql) {
  if (const auto found = bySql_.find(sql); found != bySql_.end()) return found->second->second->IsQuery();
  auto statement = std::make_unique<PreparedStatement>(attachment, transaction, dialect, sql);
  const bool query = statement->IsQuery();
  if (statement->Reusable()) Keep(sql, std::move(statement));
  return query;
}

void StatementCache::Clear() {
  bySql_.clear();
  statements_.clear();
}

void StatementCache::Keep(std::string_view sql, std::unique_ptr<PreparedStatement> statement) {
  statements_.emplace_front(std::string(sql), std::move(statement));
  // The key must view the list's copy, since the caller's text may not outlive the call.
  bySql_.emplace(statements_.front().first, statements_.begin());
  if (statements_.size() > kMaxStatements) Drop(std::prev(statements_.end()));
}

void StatementCache::Drop(std::list<Entry>::iterator entry) {
  // The map goes first: its key views the text that erasing the entry destroys.
  bySql_.erase(entry->first);
  statements_.erase(entry);
}

}  // namespace db
