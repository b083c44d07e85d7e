#pragma once
// Field reads of the NF-e reader, one per property type of the document tree: texts
// decoded once, raw texts, integers, fixed-point values, reals, dates and codes turned
// into their enumeration by the layout converter (an unknown code gives the converter's
// fallback). Each reads the first field of that name in the reader's current group.
#include <string>
#include <string_view>

#include "dfe/layout/leitor.h"
#include "util/currency.h"
#include "util/datetime.h"

namespace pcn::leitura {

std::string Texto(TLeitor& leitor, std::string_view tag);
// The content as written, entities left as they are (keys and codes).
std::string Bruto(TLeitor& leitor, std::string_view tag);
int Inteiro(TLeitor& leitor, std::string_view tag);
// Rounded to the four decimals of the fixed-point type; a value beyond its range raises
// std::overflow_error.
util::Currency Fixo(TLeitor& leitor, std::string_view tag);
double Real(TLeitor& leitor, std::string_view tag);
util::DateTime Data(TLeitor& leitor, std::string_view tag);
util::DateTime Hora(TLeitor& leitor, std::string_view tag);
// The clock time as written; a time-zone offset after the seconds is ignored.
util::DateTime DataHora(TLeitor& leitor, std::string_view tag);

// The whole text (blanks around it ignored) as a 32-bit integer with an optional sign;
// util::ConvertError for anything else, the empty text included.
int InteiroEstrito(std::string_view texto);

template <typename E>
using Conversor = E (*)(bool& ok, std::string_view texto);

// The field's text through the converter; its success flag is not looked at.
template <typename E>
E Codigo(TLeitor& leitor, Conversor<E> conversor, std::string_view tag) {
  bool ok = false;
  return conversor(ok, Texto(leitor, tag));
}

// A code written as a number ("02" or "2"): read as an integer, then converted from its
// decimal text, so leading zeros never matter.
template <typename E>
E CodigoNumerico(TLeitor& leitor, Conversor<E> conversor, std::string_view tag) {
  bool ok = false;
  return conversor(ok, std::to_string(Inteiro(leitor, tag)));
}

}  // namespace pcn::leitura
