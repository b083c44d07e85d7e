#pragma once
// The sale screen's fixture (the demo shop, which controls its register, plus the sale
// fixture) with the clock pinned on a day of March 2026, for the cash register's tests.
#include <memory>

#include "app/core/tests/sale_screen_fixture.h"
#include "util/currency.h"
#include "util/datetime.h"

class CashFixture : public SaleScreenFixture {
 protected:
  CashFixture() { SetNow(At(14, 10)); }
  ~CashFixture() override { util::SetClock(nullptr); }

  // The cash settings of the configuration row: the closing model and whether the register
  // is controlled.
  void Configure(const char* modelo, const char* controlar = "T") {
    connection.Execute("UPDATE configuracao_2 SET nfce_controlar_caixa = ?, cfg2_modelo_fech_caixa = ?",
                       {controlar, modelo});
  }

  static void SetNow(util::DateTime agora) { util::SetClock(std::make_shared<util::FixedClock>(agora)); }
  static util::DateTime At(int day, int hour, int minute = 0, int second = 0, int millisecond = 0) {
    return util::DateTime::Encode(2026, 3, day, hour, minute, second, millisecond);
  }
  static util::Currency Money(const char* text) { return util::Currency::Parse(text); }
};
