#include "devices/scale/scale_toledo.h"

#include "devices/ports/device.h"
#include "devices/scale/scale_frame.h"
#include "devices/scale/scale_weight_text.h"
#include "util/strings.h"
#include "util/wait.h"

namespace devices {

namespace {

using namespace scale_frame;

constexpr int kPausaAposPreco = 200;

// The self-checkout status texts made letters, the signs dropped.
std::string TratarRetornoPeso(std::string_view campo) {
  std::string texto = util::Trim(campo);
  if (texto.empty()) return texto;
  texto = util::ReplaceAll(texto, "+III,III", "IIIII");
  texto = util::ReplaceAll(texto, "-III,III", "NNNNN");
  texto = util::ReplaceAll(texto, "+SSS,SSS", "SSSSS");
  texto = util::ReplaceAll(texto, "+", "");
  return util::ReplaceAll(texto, "-", "");
}

}  // namespace

void TZOViBALSelfCheckout::Comando(char letra, std::string_view rotulo) {
  Device().EnviaString(Char(letra));
  GravaLog(Carimbo() + std::string(rotulo));
}

void TZOViBALSelfCheckout::AtivarTara() { Comando('T', " Ativar Tara"); }
void TZOViBALSelfCheckout::DesativarTara() { Comando('T', " Desativar Tara"); }
void TZOViBALSelfCheckout::ZerarDispositivo() { Comando('Z', " Zerar Dispositivo"); }
void TZOViBALSelfCheckout::LigarDisplay() { Comando('L', " LigarDisplay"); }
void TZOViBALSelfCheckout::DesligarDisplay() { Comando('L', " DesligarDisplay"); }

TZOViBALToledo::TZOViBALToledo(TZOViBAL* owner) : TZOViBALSelfCheckout(owner) { SetModeloStr("Toledo"); }

std::string TZOViBALToledo::CampoDoProtocolo(const std::string& aResposta) {
  const long long p = LastPosOf(kStx, aResposta);
  if (util::Copy(aResposta, p + 1, 2) == "02" && util::Copy(aResposta, p + 60, 1) == Char(kEtx)) {
    SetUltimaResposta(UpTo(aResposta, p, kEtx));
    fpProtocolo_ = "Protocolo Eth";
    return util::Trim(util::Copy(aResposta, p + 6, 6));
  }
  if (util::Copy(aResposta, p + 21, 1) == Char(kCr)) {
    fpProtocolo_ = "Protocolo A";
    AjustarDecimais(aResposta, 9, fpDecimais_);
    return util::Trim(util::Copy(aResposta, p + 2, 6));
  }
  if (const long long etx = PosOf(kEtx, aResposta, p + 1); etx > 0) {
    fpProtocolo_ = "Protocolo B";
    return util::Trim(util::Copy(aResposta, p + 1, etx - p - 1));
  }
  const long long stx = PosOf(kStx, aResposta);
  long long cr = PosOf(kCr, aResposta, stx + 1);
  if (cr == 0) cr = static_cast<long long>(aResposta.size()) + 1;
  const bool p03 =
      (util::Copy(aResposta, 1, 1) == Char(kStx) && util::Copy(aResposta, 17, 1) == Char(kCr)) || cr - stx == 16;
  if (p03) {
    fpProtocolo_ = "Protocolo P03";
    const std::string quadro = UpTo(aResposta, stx, kCr);
    AjustarDecimais(quadro, 2, fpDecimais_);
    return util::Copy(quadro, 5, 6);
  }
  if (PosOf(kCr, aResposta, p + 1) > 0) fpProtocolo_ = "Protocolo C";
  return util::ReplaceAll(util::Trim(UpTo(aResposta, p + 1, kCr)), "kg", "");
}

double TZOViBALToledo::InterpretarRepostaPeso(const std::string& aResposta) {
  if (aResposta.empty()) return 0;
  const std::string campo = TratarRetornoPeso(CampoDoProtocolo(aResposta));
  if (const auto peso = StandardWeight(campo, fpDecimais_)) return *peso;
  if (campo.empty()) return 0;
  switch (campo[0]) {
    case 'C': return kWeightToledoC;
    case 'E': return kWeightToledoE;
    default: return StatusFromLetter(campo, 0);
  }
}

std::string TZOViBALToledo::FechoLeitura() const {
  return LinhaResultado(" - Resposta: ", UltimaResposta()) + " - Protocolo: " + fpProtocolo_;
}

bool TZOViBALToledo::EnviarPrecoKg(util::Currency precoKg, int timeOutMs) {
  const long long centavos = precoKg.Round(2).Raw() / (util::Currency::kScale / 100);
  if (centavos < 0 || centavos > kPrecoMaximoCentavos) {
    GravaLog(Carimbo() + " Preço não enviado: " + precoKg.ToString(2, ',') +
             " está fora da faixa da balança (0,00 a 9999,99)");
    return false;
  }
  std::string digitos = std::to_string(centavos);
  digitos.insert(0, 6 - digitos.size(), '0');
  EnviarSolicitacao(Char(kStx) + digitos + Char(kEtx), true, true);
  util::wait::Sleep(util::wait::Millis(kPausaAposPreco));
  std::string resposta;
  try {
    resposta = Device().LeString(timeOutMs);
  } catch (const std::exception&) {
    return false;
  }
  return resposta == Char(kAck);
}

}  // namespace devices
