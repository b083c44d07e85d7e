#pragma once
// The TEF form ("TEF", TFrm_TEF) without its widgets: it configures the TEF component and the
// receipt printer from the shop's settings files, runs a card payment for the payments
// screen, reads the buyer's CPF on the PIN-pad, prints the card receipts, runs the TEF's
// administrative menu, and answers the component's events (messages, menus, fields, waits,
// pending transactions) with the form's labels and the three TEF dialogs.
//
// A card payment ends in one record (TefResult) decided by the transaction alone: approved
// at the host, and then confirmed, it is registered whatever the operator pressed on the
// way; confirmed or undone, never left behind. A receipt that fails to print is reported
// and never undoes the payment: the TEF's administrative menu prints it again. While an
// operation runs the form takes the input of every window, and Esc on it cancels the
// operation at the next wait.
#include <exception>
#include <string>
#include <vector>

#include "app/core/common/prompter.h"
#include "app/core/finish/tef_terminal.h"
#include "app/core/tef/tef_dialogs.h"
#include "app/db/db_connection.h"
#include "devices/printer/pos_printer.h"
#include "tef/tef_api.h"
#include "util/currency.h"

namespace app {

class TefScreen : public TefTerminal {
 public:
  // The TEF component and the receipt printer belong to the checkout; `conexao` gives the
  // company row and the TEF switch.
  TefScreen(db::Connection& conexao, Prompter& prompter, std::string shopFolder, TZOViTEFAPI& tef,
            devices::TZOViPosPrinter& printer, TefForms forms);

  // The payments screen's card payment: the form shows the method and the value, the TEF
  // starts, and the payment runs (debit "2", credit "1", "3" financed by the shop, "4" by the
  // card's issuer). The form closes at the end, whatever the outcome.
  TefResult AdicionarPagamento(const TefPaymentRequest& pagamento) override;
  // The buyer's CPF typed on the PIN-pad (30 s), the form not shown; empty when the buyer gave
  // up or the time ran out. Throws when the PIN-pad cannot be read.
  std::string ObterCPF() override;

  // The sale screen's TEF button (btnTEF_ADM): the form shown with its log, the TEF started
  // and its administrative menu run; the receipts of what it did are printed. The form stays
  // until the operator closes it. Failures are reported ("Falha ao Abrir Tela de
  // Configuração do TEF - ").
  void btnTEF_ADMClick();
  // Whether the sale screen shows btnTEF_ADM: the configuration turns TEF on.
  bool TEFAtivo();

  // The form's operations.
  // Reads TEF/TEF_CONFIG.ini and PosPrinter.ini into the component and the printer; without
  // TEF_CONFIG.ini nothing is configured.
  void Iniciar_Config_TEF();
  // Configures and starts the TEF (the printer activated when it has a port); a failure is
  // shown ("Falha - " and the cause). True when the TEF is initialised.
  bool Iniciar_TEF();
  // Forgets the responses of earlier operations and the flags.
  void Iniciar_Operacao_TEF();
  // One card payment of `AValor` by operation `Indice` in `aQtdParc` installments.
  TefResult AdicionarPagamento(const std::string& Indice, int aQtdParc, util::Currency AValor);
  // Every stored response's receipts: the merchant's copy, then the customer's when the
  // operator wants it. Throws when the printer fails.
  void ImprimirTodosComprovantes();

  // The form's events.
  void FormKeyEscape();   // Esc
  bool FormCloseQuery();  // the window's close: refused while an operation runs
  void FormClose();       // closing deactivates the printer and the TEF

  // What the form shows.
  std::vector<std::string> MemMsg;  // the log of the operation running or last run
  std::string lblMensagemCliente;
  std::string lblMensagemOperador;
  std::string pnlOperacao;  // the payment method
  util::Currency edtVlr_Transacao;
  // The QR code a payment asks the buyer to read (LocalQRCode 3 or 4); empty when none.
  std::string qrCode;
  bool MemMsgVisivel = false;
  bool pnlOperacaoVisivel = false;
  bool pnlValorVisivel = false;

  std::string aCupPedido;
  bool FCanceladoPeloOperador = false;
  bool FTransacaoNegada = false;
  bool EmOperacao() const { return emOperacao_; }

  TZOViTEFAPI& ZOViTEFAPI;
  devices::TZOViPosPrinter& ZOViPosPrinter;

 private:
  enum class Modo { Pagamento, Administrativo };
  class Operacao;

  void MostrarForm(Modo modo);
  void FecharForm();
  void Atualizar();  // shows the labels and lets pending window events run
  void GravarLog(const std::string& linha) { ZOViTEFAPI.GravarLog(linha); }
  // Approved: confirmed at the host, receipts printed, form closed.
  TefResult Finalizar_Venda(const TefResult& aprovado);
  // Not approved: the working folder's transactions undone, form closed.
  void Cancelar_Venda();
  // The receipts of one response: the merchant's copy, then the customer's when wanted.
  void ImprimirComprovantes(const TZOViTEFResp& resposta);
  // Prints one receipt when the printer is active, exactly as written.
  void ImprimirComprovante(const std::vector<std::string>& linhas);
  void ReportarFalhaImpressao(const std::exception& falha);
  // Whether the transaction of `resposta` still awaits its confirmation.
  bool AguardaConfirmacao(const TZOViTEFResp& resposta);

  // The TEF component's events.
  void BindEvents();
  void QuandoGravarLog(const std::string& linha, bool& tratado);
  void QuandoExibirMensagem(const std::string& mensagem, TZOViTEFAPITela terminal, int milissegundos);
  void QuandoPerguntarMenu(const std::string& titulo, const std::vector<std::string>& opcoes, int& item);
  void QuandoPerguntarCampo(const TZOViTEFAPIDefinicaoCampo& campo, std::string& resposta, bool& validado,
                            bool& cancelado);
  void QuandoEsperarOperacao(TZOViTEFAPIOperacaoAPI operacao, bool& cancelar);
  void QuandoFinalizarOperacao(const TZOViTEFResp& resposta);
  void QuandoDetectarTransacaoPendente(const TZOViTEFResp& resposta, const std::string& msgErro);
  void QuandoExibirQRCode(const std::string& dados);

  db::Connection& conexao_;
  Prompter& prompter_;
  std::string shopFolder_;
  TefForms forms_;
  bool mostrado_ = false;
  bool emOperacao_ = false;
};

}  // namespace app
