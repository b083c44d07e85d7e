#include "app/core/peripherals/sale_drawer.h"

#include <exception>
#include <optional>

#include "util/strings.h"

namespace app {

DrawerSettings LerConfiguracaoGaveta(db::Connection& connection) {
  const db::ResultSet rows = connection.Execute(
      "SELECT FIRST 1 nfce_porta_impressora, nfce_modelo_impressora, nfce_abrir_gaveta FROM configuracao_2 "
      "ORDER BY cfg2_id");
  DrawerSettings settings;
  if (rows.Empty()) return settings;
  settings.porta = rows(0, "NFCE_PORTA_IMPRESSORA").AsString();
  settings.comando = rows(0, "NFCE_MODELO_IMPRESSORA").AsString();
  settings.abrirPelaImpressora = rows(0, "NFCE_ABRIR_GAVETA").AsFlag();
  return settings;
}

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
    if (gaveta_.Ativo()) gaveta_.Desativar();
    const DrawerSettings settings = LerConfiguracaoGaveta(connection_);
    if (util::Trim(settings.porta).empty()) return;
    gaveta_.SetPorta(settings.porta);
    gaveta_.SetStrComando(settings.comando);
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha Ativar Gaveta", e.what());
  }
}

void SaleDrawer::abrir_gaveta() {
  const std::optional<std::string> motivo = prompter_.Input(kMotivo, kMotivo, "");
  if (!motivo) return;
  if (!permissoes_.liberar_abertura_gaveta(util::UpperCase(*motivo)).liberado) return;
  try {
    const DrawerSettings settings = LerConfiguracaoGaveta(connection_);
    if (settings.abrirPelaImpressora) {
      impressao_.Imprimir();
      return;
    }
    if (util::Trim(settings.porta).empty()) return;
    try {
      if (!gaveta_.Ativo()) gaveta_.Ativar();
      gaveta_.AbreGaveta();
    } catch (const std::exception&) {
      gaveta_.Desativar();
      throw;
    }
    gaveta_.Desativar();
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha Abrir Gaveta", e.what());
  }
}

}  // namespace app
