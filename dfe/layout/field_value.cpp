/*
 * Turns a layout value into text by visiting the variant with one overload for each alternative,
 * so that no value is converted to another type on the way.
 */
#include "dfe/layout/field_value.h"

#include "util/number_text.h"

namespace pcn {

std::string ValorComoTexto(const ValorCampo& Valor) {
  struct Visitante {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(const std::string& v) const { return v; }
    std::string operator()(std::int32_t v) const { return std::to_string(v); }
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(double v) const { return util::FormatarDecimal(v, '.', ""); }
    std::string operator()(util::Currency v) const {
      // Four places are asked for, so the zeros end at the point at the latest: "12.5000" becomes
      // "12.5", and "100.0000" becomes "100." and then "100".
      std::string texto = v.ToString(4, '.');
      while (texto.back() == '0') texto.pop_back();
      if (texto.back() == '.') texto.pop_back();
      return texto;
    }
    std::string operator()(util::DateTime v) const {
      return v.Format(v.TimePart() == 0 ? "dd/mm/yyyy" : "dd/mm/yyyy hh:nn:ss");
    }
    std::string operator()(bool v) const { return v ? "True" : "False"; }
  };
  return std::visit(Visitante{}, Valor);
}

}  // namespace pcn
