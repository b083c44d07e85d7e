// The binding's own checks of a typed answer, by the validation the library asks for.
#include "dfe/base/calc_digito.h"
#include "dfe/base/validador.h"
#include "tef/pgweb_binding.h"
#include "util/datetime.h"
#include "util/number_format.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace {

// Reads two characters as a number from 0 to 99, so "1225" at 2 gives 25. Nothing is checked here:
// the caller must make sure that both positions exist and hold digits.
int TwoDigits(const std::string& digits, std::size_t at) { return (digits[at] - '0') * 10 + (digits[at + 1] - '0'); }

// The last digit is the modulo-10 check digit of the others, weights 2 and 1 from the right.
bool Modulo10Valid(const std::string& digits) {
  // A lone digit has nothing to check, and on an empty text the size minus one below would wrap
  // around.
  if (digits.size() < 2) return false;
  const int expected = dfe::CalcularDigito(std::string_view(digits).substr(0, digits.size() - 1), 2, 1,
                                           dfe::TZOViCalcDigFormula::frModulo10)
                           .DigitoFinal;
  return digits.back() - '0' == expected;
}

// Month and two-digit year: any year, a month from 01 to 12.
bool MonthYearValid(const std::string& digits) {
  if (digits.size() != 4) return false;
  const int month = TwoDigits(digits, 0);
  return month >= 1 && month <= 12;
}

// Day, month and two-digit year of the current century.
bool DayMonthYearValid(const std::string& digits) {
  if (digits.size() != 6) return false;
  // Integer division drops the last two digits of the year, as 2025 gives 2000. "290224" is then
  // tested as 29 February 2024 and passes, while "290223" does not.
  const int century = util::Now().Decode().year / 100 * 100;
  return util::IsValidDate(century + TwoDigits(digits, 4), TwoDigits(digits, 2), TwoDigits(digits, 0));
}

}  // namespace

std::string TZOViTEFPGWebAPI::ValidarRespostaCampo(std::string& Resposta,
                                                   const TZOViTEFPGWebAPIDefinicaoCampo& DefinicaoCampo) const {
  const std::uint8_t validation = DefinicaoCampo.ValidacaoDado;
  // The text is changed in the caller's variable, so a typed "12/25" comes back as "1225". The
  // checks below rely on it, as they test exact lengths and do digit arithmetic.
  if (validation == PWVAL_Modulo10 || validation == PWVAL_CPF_CNPJ || validation == PWVAL_MMAA ||
      validation == PWVAL_DDMMAA)
    Resposta = util::SomenteDigitos(Resposta);
  bool valid = true;
  std::string limitMessage;
  switch (validation) {
    case PWVAL_Modulo10: valid = Modulo10Valid(Resposta); break;
    case PWVAL_CPF_CNPJ: valid = dfe::MensagemValidacaoCNPJouCPF(Resposta).empty(); break;
    case PWVAL_MMAA: valid = MonthYearValid(Resposta); break;
    case PWVAL_DDMMAA: valid = DayMonthYearValid(Resposta); break;
    default: {
      if (validation == PWVAL_NaoVazio && Resposta.empty()) {
        valid = false;
        break;
      }
      double number = 0;
      // Limits apply only to a field that takes numbers alone and to a text that parses; other
      // answers pass here.
      if (DefinicaoCampo.TiposEntradaPermitidos != PWTYP_Numerico || !util::TryParseDouble(Resposta, number)) break;
      // A limit of zero counts as not set. With limits 5 and 10, an answer of 12 fails with the
      // upper message and 3 with the lower.
      if (DefinicaoCampo.ValorMaximo != 0 && number > DefinicaoCampo.ValorMaximo) {
        valid = false;
        limitMessage = util::Trim(DefinicaoCampo.MsgDadoMaior);
      } else if (DefinicaoCampo.ValorMinimo != 0 && number < DefinicaoCampo.ValorMinimo) {
        valid = false;
        limitMessage = util::Trim(DefinicaoCampo.MsgDadoMenor);
      }
    }
  }
  if (valid) return {};
  // The most specific text wins: the limit's, then the field's, then the general one.
  if (!limitMessage.empty()) return limitMessage;
  const std::string message = util::Trim(DefinicaoCampo.MsgValidacao);
  return message.empty() ? kDadoInvalido : message;
}
