#pragma once
// The Toledo driver: it recognises five framings of the answer (Eth, A, B, P03, C) by their
// shape, reads the self-checkout status texts, switches to two decimals when the scale's
// status bit says so, uploads a price per kilogram and, as a self-checkout scale, takes the
// tare, zero and display commands.
#include <string>
#include <string_view>

#include "devices/scale/scale_driver.h"

namespace devices {

class TZOViBALSelfCheckout : public TZOViBALClass {
 public:
  using TZOViBALClass::TZOViBALClass;

  void AtivarTara();
  void DesativarTara();
  void ZerarDispositivo();
  void LigarDisplay();
  void DesligarDisplay();

 private:
  // Sends one letter without discarding input, then traces `rotulo`.
  void Comando(char letra, std::string_view rotulo);
};

class TZOViBALToledo : public TZOViBALSelfCheckout {
 public:
  // Highest price the scale holds, in cents (six digits).
  static constexpr long long kPrecoMaximoCentavos = 999999;

  explicit TZOViBALToledo(TZOViBAL* owner);

  double InterpretarRepostaPeso(const std::string& aResposta) override;
  // Sends STX + the price in six digits of cents + ETX and answers whether the scale took it
  // (a lone ACK). A price below zero or above kPrecoMaximoCentavos is not sent: false, with
  // the reason in the trace.
  bool EnviarPrecoKg(util::Currency precoKg, int timeOutMs) override;

  // The framing of the last answer recognised ("Não Definido" before the first).
  const std::string& Protocolo() const { return fpProtocolo_; }

 protected:
  std::string FechoLeitura() const override;

 private:
  // The weight field of the answer, recognising its framing.
  std::string CampoDoProtocolo(const std::string& aResposta);

  std::string fpProtocolo_ = "Não Definido";
  // 1000 (three decimals) until a status bit asks for 100, then 100 for good.
  int fpDecimais_ = 1000;
};

}  // namespace devices
