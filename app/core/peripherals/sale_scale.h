#pragma once
// F11 on the sale screen: the serial scale read into the quantity of the product being
// entered. The scale is the component the wiring unit owns ("COM1" until set up), its
// weight event bound here. Every F11 looks a code typed and not looked up yet up first, sets
// the scale up afresh from DadosBalanca.ini in the shop folder and asks it for one weight; a
// weight above zero on a priced product becomes the quantity, to three decimals, and the
// item is inserted. No weight (nothing on the scale, no answer, unstable, negative, over
// capacity) is told in the sale screen's message panel. A failed set-up ends F11: no
// weight is read with settings applied only in part. An inserted item switches the
// scale off (the reading then restores it, so it stays on until the next F11). The reading
// waits through util::wait, so the screen keeps its events meanwhile. Failures go through
// the error routine, screen "PDV".
#include <string>

#include "app/core/common/error_log.h"
#include "app/core/sale/sale_screen.h"
#include "devices/scale/scale.h"

namespace app {

class SaleScale {
 public:
  static constexpr const char* kArquivo = "DadosBalanca.ini";
  static constexpr int kTempoLeitura = 5000;  // ms the scale has to answer

  SaleScale(SaleScreen& venda, ErrorLog& errorLog, devices::TZOViBAL& balanca, std::string shopFolder);

  // F11 ("Balança"): nothing while the code field is empty; otherwise the product looked up
  // when it was not, the set-up, then one reading.
  void btnF11Click();
  // Deactivates the scale, applies DadosBalanca.ini (section [DadosBalanca]: Balanca,
  // Parity, StopBits, DataBits, Baud, Porta, HandShaking, in that order; a missing file or
  // key reads as 0 or empty) and activates it; a scale without a port is refused. False
  // after a failure, which is reported.
  bool configurar_balanca();
  // The scale's weight event.
  void ZOViBAL1LePeso(double peso, const std::string& resposta);

 private:
  SaleScreen& venda_;
  ErrorLog& errorLog_;
  devices::TZOViBAL& balanca_;
  std::string arquivo_;
};

}  // namespace app
