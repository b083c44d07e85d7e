/*
 * Resolves a typed or scanned code to product rows in at most two searches, the second run when
 * the first doesn't settle on one product.
 */
#include "app/core/sale/product_lookup.h"

#include <exception>

#include "app/core/sale/scale_label.h"
#include "util/number_format.h"
#include "util/strings.h"

std::string CodigoSemZeros(std::string_view code) {
  std::string rest = util::CopyFrom(code, 5);
  // npos means the rest is empty or all zeros; substr would throw on it, hence the empty string.
  const std::size_t first = rest.find_first_not_of('0');
  return first == std::string::npos ? std::string() : rest.substr(first);
}

bool LeComoNumero(std::string_view text) {
  try {
    util::ParseNumberBR(util::Trim(text));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

db::ResultSet ProductLookup::PorBarrasOuZeros(const std::string& code, std::string* index, std::string* text) const {
  if (util::Copy(code, 1, 4) == "0000") {
    *index = "INTERNO";
    *text = CodigoSemZeros(code);
  } else {
    *index = "BARRAS";
    *text = code;
  }
  return search_.Search(*index, *text);
}

CodeLookup ProductLookup::PorCodigo(std::string_view code) const {
  CodeLookup result;
  result.codigo = util::Trim(code);
  // The label is decoded before any search, so both searches see its product code and never the
  // whole label.
  if (const auto label = DecodeScaleLabel(result.codigo, settings_.codigoEtiqueta, settings_.vlrEtiqueta)) {
    result.codigo = label->code;
    result.labelCents = label->priceCents;
  }
  result.rows = search_.Search("INTERNO", result.codigo);
  // Exactly one row settles the lookup; with none or several, the second search's rows replace
  // these.
  if (result.rows.RowCount() == 1) {
    result.byInternalCode = true;
    return result;
  }
  result.rows = PorBarrasOuZeros(result.codigo, &result.secondIndex, &result.secondText);
  return result;
}
