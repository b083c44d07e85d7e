#pragma once
// One value read from or bound to a statement: null, integer, floating point, text,
// money or date-time. Reads convert between the kinds the way the checkout needs them
// (a null reads as 0 or empty text).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "util/currency.h"
#include "util/datetime.h"

namespace db {

class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}
  Value(int v) : v_(static_cast<std::int64_t>(v)) {}
  Value(std::int64_t v) : v_(v) {}
  Value(double v) : v_(v) {}
  Value(const char* v) : v_(std::string(v)) {}
  Value(std::string_view v) : v_(std::string(v)) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(util::Currency v) : v_(v) {}
  Value(util::DateTime v) : v_(v) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
  bool IsInteger() const { return std::holds_alternative<std::int64_t>(v_); }
  bool IsDouble() const { return std::holds_alternative<double>(v_); }
  bool IsText() const { return std::holds_alternative<std::string>(v_); }
  bool IsCurrency() const { return std::holds_alternative<util::Currency>(v_); }
  bool IsDateTime() const { return std::holds_alternative<util::DateTime>(v_); }

  // Whole number; a floating value is rounded half away from zero, a text is parsed.
  std::int64_t AsInteger() const;
  double AsDouble() const;
  // Money: a floating column is read through its shortest decimal text, so 0.1 + 0.2
  // stored as a double reads back as 0.3 exactly.
  util::Currency AsCurrency() const;
  util::DateTime AsDateTime() const;
  // Display text: numbers in their shortest form with ".", dates as dd/mm/yyyy hh:nn:ss.
  std::string AsString() const;
  // Flag columns: true when the text begins with T, t, Y or y.
  bool AsFlag() const;

  using Storage = std::variant<std::monostate, std::int64_t, double, std::string, util::Currency, util::DateTime>;
  const Storage& Raw() const { return v_; }

 private:
  Storage v_;
};

using Params = std::vector<Value>;

}  // namespace db
