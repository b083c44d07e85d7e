/*
 * Turns an F11 into a weighed item. The key handler applies the settings file to the scale and
 * starts one reading; the weight comes back through the callback bound in the constructor, which
 * shows a notice or inserts the item. Failures in the set-up and in the weight event are caught in
 * their own methods and logged.
 */
#include "app/core/peripherals/sale_scale.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "devices/scale/scale_weight_text.h"
#include "util/files.h"
#include "util/ini_file.h"
#include "util/number_format.h"
#include "util/strings.h"

namespace app {

namespace {

constexpr const char* kSecao = "DadosBalanca";

// The ordinal stored under `key`, refused outside 0..`last` (a value no setting has).
int Ordinal(const util::IniFile& ini, const char* key, int last) {
  const int value = ini.ReadInteger(kSecao, key, 0);
  // Checked before the callers cast to an enum: Balanca=36 throws here, naming the key and the
  // number.
  if (value < 0 || value > last) {
    throw std::runtime_error(std::string(key) + " inválido em DadosBalanca.ini: " + std::to_string(value));
  }
  return value;
}

// What the message panel says for a reading that is no weight (0 or a status value).
std::string AvisoSemPeso(double peso) {
  if (peso == 0) return "Nenhum peso na balança. Coloque o produto e tecle F11 novamente.";
  if (peso == devices::kWeightUnstable) return "Peso instável. Aguarde a balança estabilizar e tecle F11 novamente.";
  if (peso == devices::kWeightNegative) return "Peso negativo na balança. Verifique a tara e tecle F11 novamente.";
  if (peso == devices::kWeightOverload) return "Peso acima da capacidade da balança.";
  if (peso == devices::kWeightReadError) {
    return "A balança não respondeu. Verifique a conexão e a configuração e tecle F11 novamente.";
  }
  // Reached by a value at or below zero that matches none of the codes above; the number itself is
  // shown.
  return "A balança não informou um peso válido (código " + util::DoubleToText(peso) + ").";
}

}  // namespace

SaleScale::SaleScale(SaleScreen& venda, ErrorLog& errorLog, devices::TZOViBAL& balanca, std::string shopFolder)
    : venda_(venda), errorLog_(errorLog), balanca_(balanca), arquivo_(util::JoinPath(shopFolder, kArquivo)) {
  balanca_.SetPorta("COM1");
  // Both lambdas hold `this`, so this object must stay alive and in place while the scale or the
  // sale screen can call them.
  balanca_.SetOnLePeso([this](double peso, const std::string& resposta) { ZOViBAL1LePeso(peso, resposta); });
  venda_.desativar_balanca = [this] { balanca_.Desativar(); };
}

void SaleScale::btnF11Click() {
  if (util::Trim(venda_.entrada.codigo).empty()) return;
  // The old notice goes before the lookup, so it does not outlast an F11 that stops early.
  venda_.ClearScaleNotice();
  if (!venda_.LookUpForWeighing()) return;
  if (!configurar_balanca()) return;
  balanca_.LePeso(kTempoLeitura);
}

bool SaleScale::configurar_balanca() {
  try {
    balanca_.Desativar();
    const util::IniFile ini(arquivo_);
    // The model first: a new driver resets the serial settings.
    balanca_.SetModelo(static_cast<devices::TZOViBALModelo>(Ordinal(ini, "Balanca", devices::balUranoUDC)));
    devices::TZOViDevice& device = balanca_.Device();
    device.SetParity(static_cast<devices::TZOViSerialParity>(Ordinal(ini, "Parity", devices::pSpace)));
    device.SetStop(static_cast<devices::TZOViSerialStop>(Ordinal(ini, "StopBits", devices::s2)));
    device.SetData(ini.ReadInteger(kSecao, "DataBits", 0));
    device.SetBaud(ini.ReadInteger(kSecao, "Baud", 0));
    balanca_.SetPorta(ini.ReadString(kSecao, "Porta"));
    device.SetHandShake(static_cast<devices::TZOViHandShake>(Ordinal(ini, "HandShaking", devices::hsDTR_DSR)));
    // The driver would switch on without a port and wait out every reading for nothing.
    if (balanca_.Porta().empty()) throw std::runtime_error("Porta não definida");
    // Activated last: an exception from any setting above leaves the scale in the inactive state
    // the method began with.
    balanca_.Ativar();
    return true;
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha ao Ativar Balança", e.what());
    return false;
  }
}

void SaleScale::ZOViBAL1LePeso(double peso, const std::string&) {
  try {
    // Status codes share the parameter with real weights, so everything at or below zero goes to
    // the notice and only a positive value, such as 0.75, can reach the insert.
    if (peso <= 0) {
      venda_.ShowScaleNotice(AvisoSemPeso(peso));
      return;
    }
    // Without a price nothing is inserted and no notice appears.
    if (venda_.entrada.valor <= util::Currency()) return;
    venda_.InsertWeighed(peso);
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha na Leitura do Peso", e.what());
  }
}

}  // namespace app
