/*
 * Keeps an ordered list of "name=value" texts and addresses them by a numeric code. ValueInfo and
 * SetValueInfo turn the code into decimal text and search from the start, so among entries with
 * the same name the first is the one read, replaced or removed.
 */
#include "tef/tef_parametros.h"

#include "tef/tef_errors.h"

const std::string& TZOViTEFParametros::Strings(int index) const {
  if (index < 0 || index >= Count()) throw EZOViTEFErro("Parâmetro " + std::to_string(index) + " fora da lista");
  return entries_[static_cast<std::size_t>(index)];
}

std::string TZOViTEFParametros::Names(int index) const {
  const std::string& entry = Strings(index);
  return entry.substr(0, entry.find('='));
}

std::string TZOViTEFParametros::ValueFromIndex(int index) const {
  const std::string& entry = Strings(index);
  const auto equals = entry.find('=');
  return equals == std::string::npos ? std::string() : entry.substr(equals + 1);
}

int TZOViTEFParametros::IndexOfName(std::string_view name) const {
  // Names are compared as text, so code 12 finds "12=x" but not "012=x".
  for (int i = 0; i < Count(); ++i)
    if (Names(i) == name) return i;
  return -1;
}

std::string TZOViTEFParametros::ValueInfo(std::uint16_t code) const {
  const int index = IndexOfName(std::to_string(code));
  return index < 0 ? std::string() : ValueFromIndex(index);
}

void TZOViTEFParametros::SetValueInfo(std::uint16_t code, std::string_view value) {
  const std::string name = std::to_string(code);
  const int index = IndexOfName(name);
  if (value.empty()) {
    if (index >= 0) entries_.erase(entries_.begin() + index);
  } else if (index >= 0) {
    // Overwriting in place keeps the entry's position in the list.
    entries_[static_cast<std::size_t>(index)] = name + "=" + std::string(value);
  } else {
    entries_.push_back(name + "=" + std::string(value));
  }
}
