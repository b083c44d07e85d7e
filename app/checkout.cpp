/*
 * Builds the parts of the checkout into one object and links those that call each other back. The
 * sale, payment, cash and register parts work over the same connection, conexoes_.uniConexao, and
 * those that need to know who is working share operador_. Calls that cross between parts, such as
 * the cash check before an item, go through function members set in the constructor's body.
 * Principal then gathers what the sale screen works with.
 */
#include "app/checkout.h"

#include <functional>
#include <utility>

#include "app/ui/common/memory_trim.h"
#include "app/ui/finish/danfce_preview.h"

namespace app {

// Members are built in the order the header declares them, whatever the order of this list, so a
// part must be declared after the ones its constructor uses. The parameter shopFolder is moved
// from first, which is why the later parts read shopFolder_.
Checkout::Checkout(std::string shopFolder, ErrorLog& errorLog, Prompter& prompter)
    : shopFolder_(std::move(shopFolder)),
      errorLog_(errorLog),
      prompter_(prompter),
      conexoes_(shopFolder_),
      chooser_(conexoes_.uniConexao, prompter, errorLog, janela_),
      venda_(conexoes_.uniConexao, errorLog, prompter, chooser_, operador_),
      tefForm_(errorLog, janela_, tefJanela_),
      tefMenu_(errorLog, tefJanela_),
      tefCampo_(errorLog, tefJanela_),
      tefMensagem_(errorLog, tefJanela_),
      tef_(conexoes_.uniConexao, prompter, shopFolder_, tefApi_, posPrinter_,
           {tefForm_, tefMenu_, tefCampo_, tefMensagem_}),
      nfce_(conexoes_.uniConexao, errorLog, shopFolder_, danfce_),
      pagamentos_(errorLog, janela_),
      fechamento_(venda_, conexoes_.uniConexao, errorLog, prompter, shopFolder_, {pagamentos_, ticket_, nfce_, tef_}),
      liberacao_(errorLog, janela_),
      permissoes_(conexoes_.uniConexao, operador_, prompter, errorLog, liberacao_),
      consultaItem_(errorLog, janela_),
      comandos_(venda_, conexoes_.uniConexao, errorLog, prompter, permissoes_, consultaItem_, chooser_, operador_),
      motivoCaixa_(errorLog, janela_),
      contagemCaixa_(errorLog, janela_),
      caixa_(conexoes_.uniConexao, operador_, prompter, errorLog, permissoes_,
             {motivoCaixa_, contagemCaixa_, sangria_}),
      listaVendasDialogo_(errorLog, janela_),
      listaVendas_(conexoes_.uniConexao, prompter, nfce_, ticket_, listaVendasDialogo_, shopFolder_),
      cadastros_(conexoes_.uniConexao, prompter, errorLog, shopFolder_, operador_, janela_, arquivos_, launcher_),
      relatorioCaixa_(janela_),
      fechamentoCaixa_(conexoes_.uniConexao, operador_, prompter, errorLog, shopFolder_, relatorioCaixa_, ZOViMail1_),
      comandosGaveta_(conexoes_.uniConexao, prompter, errorLog, permissoes_, gaveta_, gavetaImpressao_),
      comandosBalanca_(venda_, errorLog, balanca_, shopFolder_),
      programas_(shopFolder_),
      suporte_(shopFolder_, prompter, programas_) {
  // venda_ is built before caixa_, so this link waits until both exist. The lambdas here keep
  // `this`, which stays valid because a Checkout can be neither copied nor moved.
  venda_.verificar_caixa_aberto = [this] { return caixa_.AllowsItem(); };
  caixa_.imprimir_FechamentoCaixa = [this](bool aImprimirDireto, util::DateTime data) {
    fechamentoCaixa_.imprimir_FechamentoCaixa(aImprimirDireto, data);
  };
  fechamento_.limpar_memoria = limpar_memoria;
  danfce_.OnPreview = [this](QPrinter& printer, const std::function<void(QPrinter&)>& pintar) {
    ShowDanfcePreview(printer, pintar, janela_);
  };
}

// Designated initializers must follow the order in which Parts declares its fields; a field moved
// there has to move here too.
TFrm_Principal::Parts Checkout::Principal() {
  return {.shopFolder = shopFolder_,
          .errorLog = errorLog_,
          .prompter = prompter_,
          .vendas = conexoes_.uniConexao,
          .operador = operador_,
          .chooser = chooser_,
          .venda = venda_,
          .fechamento = fechamento_,
          .comandos = comandos_,
          .nfce = nfce_,
          .dialogos = janela_,
          .caixa = caixa_,
          .listaVendas = listaVendas_,
          .tef = tef_,
          .cadastros = cadastros_,
          .gaveta = comandosGaveta_,
          .balanca = comandosBalanca_,
          .suporte = suporte_};
}

}  // namespace app
