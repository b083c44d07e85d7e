#include "app/core/common/conflict_retry.h"

#include "app/db/db_error.h"

namespace app {

namespace {

// Firebird's answer to an update of a row that a concurrent transaction changed.
constexpr long kUpdateConflict = -913;

}  // namespace

bool ConflitoDeAtualizacao(const std::exception& e) {
  const auto* erro = dynamic_cast<const db::DbError*>(&e);
  return erro != nullptr && erro->SqlCode() == kUpdateConflict;
}

}  // namespace app
