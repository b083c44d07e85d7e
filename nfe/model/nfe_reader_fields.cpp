/*
 * Wraps the document reader's generic field calls so that each helper fixes one field type, which
 * keeps the NF-e group readers down to a member and a tag name. The integer parser stands apart:
 * it takes text instead of a reader and is stricter about what it accepts.
 */
#include "nfe/model/nfe_reader_fields.h"

#include <charconv>

#include "util/errors.h"
#include "util/strings.h"

namespace pcn::leitura {

std::string Texto(TLeitor& leitor, std::string_view tag) { return leitor.rCampoStr(TpcnTipoCampo::tcStr, tag); }

std::string Bruto(TLeitor& leitor, std::string_view tag) { return leitor.rCampoStr(TpcnTipoCampo::tcEsp, tag); }

int Inteiro(TLeitor& leitor, std::string_view tag) { return leitor.rCampoInt(tag); }

util::Currency Fixo(TLeitor& leitor, std::string_view tag) {
  return util::Currency::FromDouble(leitor.rCampoDbl(TpcnTipoCampo::tcDe4, tag));
}

double Real(TLeitor& leitor, std::string_view tag) { return leitor.rCampoDbl(TpcnTipoCampo::tcDe10, tag); }

util::DateTime Data(TLeitor& leitor, std::string_view tag) { return leitor.rCampoDateTime(TpcnTipoCampo::tcDat, tag); }

util::DateTime Hora(TLeitor& leitor, std::string_view tag) { return leitor.rCampoDateTime(TpcnTipoCampo::tcHor, tag); }

util::DateTime DataHora(TLeitor& leitor, std::string_view tag) {
  return leitor.rCampoDateTime(TpcnTipoCampo::tcDatHor, tag);
}

int InteiroEstrito(std::string_view texto) {
  const std::string aparado = util::Trim(texto);
  std::string_view numero = aparado;
  // from_chars takes a minus but no plus, so "+7" is parsed as "7". "+-7" keeps its plus and
  // fails, where stripping it would give -7.
  if (numero.size() > 1 && numero[0] == '+' && numero[1] != '-') numero.remove_prefix(1);
  int valor = 0;
  const char* fim = numero.data() + numero.size();
  const auto [ptr, ec] = std::from_chars(numero.data(), fim, valor);
  // from_chars stops at the first character that does not fit: "12a" yields 12 with ptr on the
  // "a", hence the end check.
  if (numero.empty() || ec != std::errc() || ptr != fim)
    throw util::ConvertError("'" + aparado + "' não é um valor inteiro válido");
  return valor;
}

}  // namespace pcn::leitura
