/*
 * Turns the values of a drawer withdrawal into the finished texts of its slip.
 */
#include "app/core/cash/withdrawal_slip.h"

#include "util/number_format.h"

namespace app {

WithdrawalSlip MontarSlipSangria(util::DateTime quando, const CurrentOperator& operador,
                                 const CurrentOperator& autorizador, util::Currency valor, const std::string& motivo) {
  // Filled by position in the struct's field order: swapping the two logins would still compile.
  return {util::FormatDateTimeBR(quando), operador.login, autorizador.login, "R$ " + valor.ToString(2, ','), motivo};
}

}  // namespace app
