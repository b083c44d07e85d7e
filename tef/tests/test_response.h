#pragma once
// A response class for tests, mapping a few items the way a driver would: 0 the result code
// (approved when "0"), 37 the amount, 49 the local time stamp, 53 the network, 67 the
// confirmation flag ("1"), 68 the finalisation, 69 the NSU, 70 the authorisation code and
// 84 the escaped customer receipt; every other line goes to ProcessarTipoInterno.
#include <string>

#include "tef/tef_resp.h"

class TTestResponse : public TZOViTEFResp {
 public:
  void ConteudoToProperty() override;
};
