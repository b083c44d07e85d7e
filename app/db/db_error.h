#pragma once
#include <stdexcept>
#include <string>

namespace db {

// A failure reported by the Firebird client or engine; the text is the engine's own
// message (every line of its status vector), or a Portuguese text for our own checks.
class DbError : public std::runtime_error {
 public:
  explicit DbError(const std::string& message, long sqlCode = 0) : std::runtime_error(message), sqlCode_(sqlCode) {}
  long SqlCode() const { return sqlCode_; }

 private:
  long sqlCode_;
};

}  // namespace db
