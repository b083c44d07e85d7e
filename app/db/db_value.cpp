/*
 * Converts a stored value to the type asked for, mostly by visiting the variant with one lambda
 * for each kind it can hold. Text is parsed at each call and not cached, and text that is no
 * number makes ParseDouble throw ConvertError.
 */
#include "app/db/db_value.h"

#include <cmath>

#include "util/errors.h"
#include "util/number_format.h"

namespace db {

namespace {

// Inherits from several lambdas and brings their call operators into one overload set, so that
// std::visit picks the one matching the held kind.
template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};
// Lets Overloaded{...} be written without naming the lambdas' types.
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

double ParseDouble(const std::string& text) {
  double out = 0;
  if (!util::TryParseDouble(text, out)) throw util::ConvertError("'" + text + "' não é um número válido");
  return out;
}

}  // namespace

// Money is rounded while still scaled and only then divided: 3.9999 becomes 4, where dividing its
// raw 39999 directly would give 3. A date-time is cut to its day number, so 45000.75 gives 45000.
std::int64_t Value::AsInteger() const {
  return std::visit(Overloaded{
                        [](std::monostate) -> std::int64_t { return 0; },
                        [](std::int64_t v) { return v; },
                        [](double v) { return static_cast<std::int64_t>(std::llround(v)); },
                        [](const std::string& v) { return static_cast<std::int64_t>(std::llround(ParseDouble(v))); },
                        [](util::Currency v) { return v.Round(0).Raw() / util::Currency::kScale; },
                        [](util::DateTime v) { return static_cast<std::int64_t>(v.Value()); },
                    },
                    v_);
}

double Value::AsDouble() const {
  return std::visit(Overloaded{
                        [](std::monostate) { return 0.0; },
                        [](std::int64_t v) { return static_cast<double>(v); },
                        [](double v) { return v; },
                        [](const std::string& v) { return ParseDouble(v); },
                        [](util::Currency v) { return v.ToDouble(); },
                        [](util::DateTime v) { return v.Value(); },
                    },
                    v_);
}

// Text goes straight to the Currency parser instead of through ParseDouble, so no binary fraction
// comes in between.
util::Currency Value::AsCurrency() const {
  return std::visit(Overloaded{
                        [](std::monostate) { return util::Currency(); },
                        [](std::int64_t v) { return util::Currency::FromInt(v); },
                        [](double v) { return util::Currency::FromDouble(v); },
                        [](const std::string& v) { return util::Currency::Parse(v); },
                        [](util::Currency v) { return v; },
                        [](util::DateTime v) { return util::Currency::FromDouble(v.Value()); },
                    },
                    v_);
}

// Numbers count as days, but text is refused even when it holds a number that AsDouble would
// accept.
util::DateTime Value::AsDateTime() const {
  if (IsNull()) return util::DateTime();
  if (IsDateTime()) return std::get<util::DateTime>(v_);
  if (IsText()) throw util::ConvertError("'" + std::get<std::string>(v_) + "' não é uma data válida");
  return util::DateTime(AsDouble());
}

std::string Value::AsString() const {
  return std::visit(Overloaded{
                        [](std::monostate) { return std::string(); },
                        [](std::int64_t v) { return std::to_string(v); },
                        [](double v) { return util::DoubleToText(v); },
                        [](const std::string& v) { return v; },
                        [](util::Currency v) { return util::DoubleToText(v.ToDouble()); },
                        [](util::DateTime v) { return v.Format("dd/mm/yyyy hh:nn:ss"); },
                    },
                    v_);
}

// Only the first character counts. Null and other non-text values are false, and empty text is
// ruled out before text[0] is read.
bool Value::AsFlag() const {
  if (!IsText()) return false;
  const std::string& text = std::get<std::string>(v_);
  if (text.empty()) return false;
  const char c = text[0];
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

}  // namespace db
