// A checkout that issues the NFC-e of one finished sale of a shop and ends: the issue
// tests start it and kill it while it waits for SEFAZ, as a crash after the send would.
// Usage: app_nfce_issue_child SHOP CUP_ID DOCUMENT METHOD AMOUNT
// Prints the outcome's ordinal when it ends on its own.
#include <ibase.h>

#include <cstdio>
#include <exception>
#include <string>

#include "app/core/common/error_log.h"
#include "app/core/nfce/nfce_issuer.h"
#include "app/core/tests/recording_prompter.h"
#include "nfe/danfce/danfce_fortes.h"
#include "util/files.h"

namespace {

int Run(char** argv) {
  const std::string shop = argv[1];
  db::Connection connection;
  db::ConnectionParams params;
  params.database = util::JoinPath(shop, "BD.FDB");
  connection.Open(params);
  const db::ResultSet row =
      connection.Execute("SELECT cup_pedido, cup_tot_desconto, cup_tot_cupom, cup_tot_troco FROM nfce WHERE cup_id = ?",
                         {std::stoi(argv[2])});
  app::NfceSale sale;
  sale.venda.cupId = std::stoi(argv[2]);
  sale.venda.cupPedido = static_cast<int>(row(0, "CUP_PEDIDO").AsInteger());
  sale.venda.totDesconto = row(0, "CUP_TOT_DESCONTO").AsCurrency();
  sale.venda.totCupom = row(0, "CUP_TOT_CUPOM").AsCurrency();
  sale.venda.totTroco = row(0, "CUP_TOT_TROCO").AsCurrency();
  sale.documento = argv[3];
  sale.pagamentos = {{argv[4], util::Currency::Parse(argv[5])}};
  RecordingPrompter prompter;
  ErrorLog errorLog(shop, prompter);
  TZOViNFeDANFCeFortes danfce;
  app::ZOViNfceIssuer issuer(connection, errorLog, shop, danfce);
  const app::NfceResult result = issuer.emitir_NFCe(false, sale);
  std::printf("%d\n", static_cast<int>(result.outcome));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s SHOP CUP_ID DOCUMENT METHOD AMOUNT\n", argv[0]);
    return 2;
  }
  int result = 1;
  try {
    result = Run(argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  }
  fb_shutdown(0, fb_shutrsn_app_stopped);
  return result;
}
