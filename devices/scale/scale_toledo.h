#pragma once
// The Toledo driver: it recognises five framings of the answer (Eth, A, B, P03, C) by their
// shape, reads the self-checkout status texts and the status bytes of the continuous output,
// takes the decimal position from each frame itself, uploads a price per kilogram and, as a
// self-checkout scale, takes the tare, zero and display commands.
#include <optional>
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
  // The weight field of one frame and how to read it.
  struct Quadro {
    std::string campo;
    // What a whole-number field is divided by: the frame's own decimal position.
    double divisor;
    // The status value the frame's status bytes give, ahead of its digits.
    std::optional<double> estado;
  };
  // The weight field of the answer, recognising its framing.
  Quadro CampoDoProtocolo(const std::string& aResposta);

  std::string fpProtocolo_ = "Não Definido";
};

}  // namespace devices
