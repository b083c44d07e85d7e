#pragma once
// The withdrawal slip (TFrm_Impressao_Sangria): the paper the operator and the supervisor
// sign for money taken out of the drawer, every value already in the text it prints. Its
// painting belongs to the report layer: 85 x 320 mm, 2 mm margins, Arial 13 pixels.
#include <string>

#include "app/core/common/current_operator.h"
#include "util/currency.h"
#include "util/datetime.h"

namespace app {

struct WithdrawalSlip {
  std::string rllHorario;      // the date and time of printing, "dd/mm/yyyy hh:nn:ss"
  std::string rllSolicitante;  // the requesting operator's login
  std::string rllAutorizado;   // the authorising supervisor's login
  std::string rllValor;        // "R$ 30,00"
  std::string rlmObs;          // the reason
};

WithdrawalSlip MontarSlipSangria(util::DateTime quando, const CurrentOperator& operador,
                                 const CurrentOperator& autorizador, util::Currency valor, const std::string& motivo);

class WithdrawalSlipPrinter {
 public:
  virtual ~WithdrawalSlipPrinter() = default;
  // One print job of the slip; throws when it cannot print.
  virtual void Imprimir(const WithdrawalSlip& slip) = 0;
};

}  // namespace app
