#pragma once
// The sales list (TFrm_Lista_Vendas, "LISTA DE VENDAS") without its widgets: the sales
// searched by number or by days (F5), the DANFCe of an NFC-e or the ticket of a sale
// without one printed again (F2), and a sale cancelled (F4): a sale without an authorised
// NFC-e is only marked "Cancelado", while an authorised NFC-e is cancelled at SEFAZ first
// and, once SEFAZ has it cancelled, its receivables go, its stock comes back and the sale
// is "Cancelado", all in one transaction. A sale whose NFC-e may be authorised (its key is
// recorded and SEFAZ's answer is not) is never cancelled here alone.
#include <cstddef>
#include <optional>
#include <string>

#include "app/core/common/prompter.h"
#include "app/core/finish/ticket.h"
#include "app/core/sales_list/sales_list_dialog.h"
#include "app/core/sales_list/sales_query.h"
#include "app/db/db_connection.h"
#include "util/currency.h"

namespace app {

class ZOViNfceIssuer;

class SalesList {
 public:
  // The NF-e component, its settings and the DANFCe are the issuer's (its imprimirDANFCe
  // prints a reprint too); `dialogo` shows the list.
  SalesList(db::Connection& connection, Prompter& prompter, ZOViNfceIssuer& nfce, TicketPrinter& ticket,
            SalesListDialog& dialogo, std::string shopFolder);

  // Ctrl+L on the sale screen: Abrir, then the list shown modally.
  void ListarVendas1Click();
  // The NFC-e settings read into the component, the filters emptied and the ten newest
  // sales listed.
  void Abrir();

  // The filters as typed, and the selected row of qLista (none when the list is empty).
  std::string edtPedido;
  std::string edtIni;
  std::string edtFim;
  std::optional<std::size_t> linha;

  // The listed sales (the columns of PesquisarVendas) and the total of the authorised ones.
  const db::ResultSet& qLista() const { return qLista_; }
  util::Currency edtTotal() const { return total_; }

  // The arrows typed in a filter field: the selected row one up (`passo` -1) or down (1),
  // staying within the list.
  void MoverLinha(int passo);

  void btnPesquisarClick();  // F5: a number or a date that cannot be read is shown; the list stays
  void btnImprimirClick();   // F2
  void btnCancelarClick();   // F4, after "Deseja Cancelar a Venda Selecionada?" (Não by default)

 private:
  // The selected sale as the database holds it now.
  struct Venda {
    int cupId = 0;
    int cupPedido = 0;
    int nota = 0;
    util::DateTime emissao;
    std::string status;
    std::string chave;  // the first 44 characters of CUP_NFCE_CHAVE
    util::Currency totCupom;
    util::Currency totRecebido;
    util::Currency totTroco;
  };
  std::optional<Venda> Selecionada() const;
  Venda LerVenda(int cupId) const;
  // The sales of `filtro`, the first selected, or the sale `manter` while it is listed.
  void Listar(const SalesFilter& filtro, std::optional<int> manter = std::nullopt);

  void reimprimir_DANFCe(const Venda& venda);
  void reimprimir_ticket(const Venda& venda);
  void cancelar_NFCe(const Venda& venda);

  db::Connection& connection_;
  Prompter& prompter_;
  ZOViNfceIssuer& nfce_;
  TicketPrinter& ticket_;
  SalesListDialog& dialogo_;
  std::string shopFolder_;
  SalesFilter filtro_;  // of the list shown, which a cancellation lists again
  db::ResultSet qLista_;
  util::Currency total_;
};

}  // namespace app
