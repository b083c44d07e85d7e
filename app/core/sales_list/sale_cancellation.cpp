#include "app/core/sales_list/sale_cancellation.h"

#include "app/core/common/conflict_retry.h"
#include "app/core/finish/stock_posting.h"
#include "app/core/sale/sale_record.h"
#include "app/core/sale/sale_settings.h"

namespace app {

namespace {

constexpr const char* kCancelado = "Cancelado";

}  // namespace

void CancelarVendaLocal(db::Connection& connection, int cupId) {
  EmTransacaoRepetida(connection,
                      [&](db::Transaction& transaction) { GravarStatusVenda(transaction, cupId, kCancelado); });
}

void EstornarVendaCancelada(db::Connection& connection, int cupId) {
  const bool gravarHistorico = !LerConfiguracaoVenda(connection).bloqHistEstoque;
  EmTransacaoRepetida(connection, [&](db::Transaction& transaction) {
    // A sale's number (CUP_PEDIDO) is its key (CUP_ID): its receivables name the one, its items the other.
    transaction.Execute("DELETE FROM receber WHERE cup_pedido = ?", {cupId});
    estornar_estoque(transaction, cupId, "E", gravarHistorico);
    GravarStatusVenda(transaction, cupId, kCancelado);
  });
}

}  // namespace app
