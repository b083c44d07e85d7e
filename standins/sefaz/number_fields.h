#pragma once
// The numbers of the layout's fields: read from their text and written zero-filled.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sefaz_standin {

// The integer a field holds; 0 when it holds none.
int IntegerOf(std::string_view text);

// The value with zeros on the left up to `width` digits (a wider value is not cut).
std::string ZeroPadded(std::int64_t value, std::size_t width);

}  // namespace sefaz_standin
