#include "app/core/peripherals/sale_drawer.h"

#include <exception>
#include <optional>

#include "app/core/sale/sale_settings.h"
#include "util/strings.h"

namespace app {

SaleDrawer::SaleDrawer(db::Connection& connection, Prompter& prompter, ErrorLog& errorLog,
                       OperationPermissions& permissoes, devices::TZOViGAV& gaveta, DrawerPrintJob& impressao)
    : connection_(connection),
      prompter_(prompter),
      errorLog_(errorLog),
      permissoes_(permissoes),
      gaveta_(gaveta),
      impressao_(impressao) {
  gaveta_.SetModelo(devices::gavImpressoraComum);
  gaveta_.SetPorta("COM1");
  gaveta_.Device().SetHandShake(devices::hsRTS_CTS);
  gaveta_.Device().SetHardFlow(true);
}

void SaleDrawer::configurar_gaveta() {
  try {
    // The command cannot change while the drawer is active.
    gaveta_.Desativar();
    const SaleSettings settings = LerConfiguracaoVenda(connection_);
    if (util::Trim(settings.portaGaveta).empty()) return;
    gaveta_.SetPorta(settings.portaGaveta);
    gaveta_.SetStrComando(settings.comandoGaveta);
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha Ativar Gaveta", e.what());
  }
}

void SaleDrawer::abrir_gaveta() {
  const std::optional<std::string> motivo = prompter_.Input(kMotivo, kMotivo, "");
  if (!motivo) return;
  if (!permissoes_.liberar_abertura_gaveta(util::UpperCase(*motivo)).liberado) return;
  try {
    const SaleSettings settings = LerConfiguracaoVenda(connection_);
    if (settings.abrirGavetaImpressora) {
      impressao_.Imprimir();
      return;
    }
    if (util::Trim(settings.portaGaveta).empty()) return;
    // The component is active for the opening alone and returns to the inactive state the
    // start left it in, also when the opening fails.
    gaveta_.AbreGaveta();
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha Abrir Gaveta", e.what());
  }
}

}  // namespace app
