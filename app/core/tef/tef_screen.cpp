/*
 * Runs card payments, the CPF reading and the administrative menu over one TEF component and one
 * receipt printer. A payment shows the form, configures and starts the TEF and calls the
 * component; the component's last response then leads either to confirmation, receipts and
 * closing, or to undoing and closing. An Operacao guard sets emOperacao_ for as long as such an
 * operation runs, which refuses a second one and keeps the window open. While the component works
 * it calls back into this object, so the log, the labels and the cancel flag can change in the
 * middle of those calls.
 */
#include "app/core/tef/tef_screen.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "app/core/sale/sale_settings.h"
#include "app/core/tef/tef_settings.h"
#include "devices/printer/pos_printer_settings.h"
#include "util/files.h"
#include "util/strings.h"
#include "util/wait.h"

namespace app {

namespace {

constexpr std::int32_t kTempoCPF = 30000;

// The record of a payment that was not registered.
TefResult NaoRegistrado(TefOutcome outcome) {
  TefResult resultado;
  resultado.outcome = outcome;
  return resultado;
}

}  // namespace

// One operation of the form at a time: a second one, which only a window event could start
// while the first waits, is refused. Each starts with an empty log, so what the form shows
// (an error of this operation above all) is never read against an earlier one's lines.
class TefScreen::Operacao {
 public:
  explicit Operacao(TefScreen& tela) : tela_(tela) {
    // Throwing before the flag is set matters: the refused guard is never fully built, so its
    // destructor does not run and the first operation keeps its flag.
    if (tela_.emOperacao_) throw std::runtime_error("Operação TEF em andamento");
    tela_.emOperacao_ = true;
    tela_.MemMsg.clear();
  }
  ~Operacao() { tela_.emOperacao_ = false; }
  Operacao(const Operacao&) = delete;
  Operacao& operator=(const Operacao&) = delete;

 private:
  TefScreen& tela_;
};

TefScreen::TefScreen(db::Connection& conexao, Prompter& prompter, std::string shopFolder, TZOViTEFAPI& tef,
                     devices::TZOViPosPrinter& printer, TefForms forms)
    : ZOViTEFAPI(tef),
      ZOViPosPrinter(printer),
      conexao_(conexao),
      prompter_(prompter),
      shopFolder_(std::move(shopFolder)),
      forms_(forms) {
  BindEvents();
}

bool TefScreen::TEFAtivo() { return LerConfiguracaoVenda(conexao_).ativarTEF; }

void TefScreen::MostrarForm(Modo modo) {
  MemMsgVisivel = true;
  pnlOperacaoVisivel = modo == Modo::Pagamento;
  pnlValorVisivel = modo == Modo::Pagamento;
  lblMensagemCliente.clear();
  lblMensagemOperador.clear();
  qrCode.clear();
  // Set before the window is shown, so that if Mostrar throws, the payment's FecharForm still
  // hides it.
  mostrado_ = true;
  forms_.janela.Mostrar(*this);
  // An Esc left over from earlier would cancel this operation at its first wait. For the
  // administrative menu this is the only reset, since Iniciar_Operacao_TEF belongs to the payment.
  FCanceladoPeloOperador = false;
  FTransacaoNegada = false;
  Atualizar();
}

void TefScreen::FecharForm() {
  // Read first because FormClose clears mostrado_, and without it there would be no telling
  // whether a window has to be hidden.
  const bool mostrado = mostrado_;
  FormClose();
  if (mostrado) forms_.janela.Esconder();
}

void TefScreen::Atualizar() {
  if (mostrado_) forms_.janela.Atualizar();
  // An Esc waiting in the queue is handled inside this call, so FCanceladoPeloOperador may have
  // changed when it returns.
  util::wait::ProcessEvents();
}

void TefScreen::Iniciar_Config_TEF() {
  const std::string arquivo = TefConfigFile(shopFolder_);
  if (!util::FileExists(arquivo)) return;
  const TefMerchant empresa = ReadTefMerchant(conexao_);
  ApplyTefSettings(ZOViTEFAPI, util::IniFile(arquivo), shopFolder_, empresa);
  devices::ConfigurePosPrinter(ZOViPosPrinter, shopFolder_);
  GravarLog("Inicializar Executado");
}

// The steps share one try: a printer that fails to activate also keeps Inicializar from being
// called. The result is read from the component's own state, not from whether something threw.
bool TefScreen::Iniciar_TEF() {
  try {
    GravarLog("- AtivarTEF");
    Iniciar_Config_TEF();
    // A port made only of blanks counts as no port.
    if (!util::Trim(ZOViPosPrinter.Porta()).empty()) ZOViPosPrinter.Ativar();
    ZOViTEFAPI.Inicializar();
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha - ") + e.what());
  }
  return ZOViTEFAPI.Inicializado();
}

void TefScreen::Iniciar_Operacao_TEF() {
  ZOViTEFAPI.LimparRespostasTEF();
  FCanceladoPeloOperador = false;
  FTransacaoNegada = false;
}

TefResult TefScreen::AdicionarPagamento(const TefPaymentRequest& pagamento) {
  Operacao operacao(*this);
  // The overload that pays reads the order from this member, not from a parameter, so it has to be
  // set before that call.
  aCupPedido = pagamento.aCupPedido;
  pnlOperacao = pagamento.operacao;
  edtVlr_Transacao = pagamento.valor;
  try {
    MostrarForm(Modo::Pagamento);
    if (!Iniciar_TEF()) {
      FecharForm();
      return {};
    }
    Iniciar_Operacao_TEF();
    return AdicionarPagamento(pagamento.indice, pagamento.qtdParcelas, pagamento.valor);
  } catch (...) {
    // The normal outcomes close the form in Finalizar_Venda or Cancelar_Venda; an exception skips
    // both, so the printer and the TEF are shut down here before it goes on.
    FecharForm();
    throw;
  }
}

// Turns the operation and the installments into the component's terms. Indice "3" with 6
// installments is a credit card financed by the shop with parcelas 6; "1" with 6 leaves the
// financing undefined; "3" with 1 is paid at once with parcelas 0. An Indice outside "1" to "4"
// leaves the set of cards empty.
TefResult TefScreen::AdicionarPagamento(const std::string& Indice, int aQtdParc, util::Currency AValor) {
  using Financiamento = TZOViTEFModalidadeFinanciamento;
  TZOViTEFTiposCartao cartoes;
  if (Indice == "1" || Indice == "3" || Indice == "4") cartoes = {TZOViTEFTipoCartao::teftcCredito};
  if (Indice == "2") cartoes = {TZOViTEFTipoCartao::teftcDebito};
  Financiamento financiamento = Financiamento::tefmfAVista;
  if (aQtdParc >= 2) {
    financiamento = Indice == "3"   ? Financiamento::tefmfParceladoEstabelecimento
                    : Indice == "4" ? Financiamento::tefmfParceladoEmissor
                                    : Financiamento::tefmfNaoDefinido;
  }
  // The cap keeps the cast to eight bits from wrapping: 300 installments become 255, not 44.
  const auto parcelas = static_cast<std::uint8_t>(aQtdParc >= 2 ? std::min(aQtdParc, 255) : 0);

  bool aprovada = false;
  try {
    const bool retorno = ZOViTEFAPI.EfetuarPagamento(aCupPedido, AValor, TZOViTEFModalidadePagamento::tefmpCartao,
                                                     cartoes, financiamento, parcelas);
    const TZOViTEFResp& resposta = ZOViTEFAPI.UltimaRespostaTEF();
    aprovada = retorno && resposta.Sucesso && resposta.TransacaoAprovada();
  } catch (const std::exception& e) {
    // A failure after the host approved (its confirmation) leaves the approval standing: it
    // is confirmed below, or undone.
    const TZOViTEFResp& resposta = ZOViTEFAPI.UltimaRespostaTEF();
    aprovada = resposta.Sucesso && resposta.TransacaoAprovada();
    GravarLog(std::string("Falha na transação: ") + e.what());
    if (!aprovada) prompter_.ShowError(std::string("Falha na Transação TEF - ") + e.what());
  }
  if (!aprovada) {
    // Esc only names the reason of a payment that was not approved; an approved one never gets
    // here. Cancelar_Venda leaves FCanceladoPeloOperador as it was, so it can still be read
    // afterwards.
    Cancelar_Venda();
    return NaoRegistrado(FCanceladoPeloOperador ? TefOutcome::Cancelled : TefOutcome::Denied);
  }
  const TZOViTEFResp& resposta = ZOViTEFAPI.UltimaRespostaTEF();
  // The host's total is recorded when it is above zero, because it can differ from the value
  // asked: 50.00 asked and 45.00 returned registers 45.00, while a total of 0 registers 50.00.
  return Finalizar_Venda({TefOutcome::Approved, resposta.ValorTotal > util::Currency() ? resposta.ValorTotal : AValor,
                          resposta.NSU, resposta.Rede, resposta.NFCeSAT.Bandeira, resposta.CodigoAutorizacaoTransacao});
}

bool TefScreen::AguardaConfirmacao(const TZOViTEFResp& resposta) {
  TZOViTEFAPIRespostas& guardadas = ZOViTEFAPI.RespostasTEF();
  // The stored copy is preferred for its confirmation state; a negative index means it is not
  // stored, and the response passed in is judged instead.
  const int indice = guardadas.AcharTransacao(resposta.Rede, resposta.NSU, resposta.Finalizacao);
  const TZOViTEFResp& guardada = indice >= 0 ? guardadas.Items(indice) : resposta;
  return guardada.Confirmar && !guardada.CNFEnviado();
}

TefResult TefScreen::Finalizar_Venda(const TefResult& aprovado) {
  // The confirmation comes first: a payment is registered only once the host holds it as
  // confirmed (with automatic confirmation on, the TEF has sent it already).
  try {
    ZOViTEFAPI.ConfirmarTransacoesPendentes();
    // A call that returns without throwing is not taken as proof. The state is checked again, and
    // this throw joins the path of a failed confirmation, which undoes the transaction.
    if (AguardaConfirmacao(ZOViTEFAPI.UltimaRespostaTEF())) throw std::runtime_error("a transação não foi confirmada");
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha ao Confirmar Transação TEF - ") + e.what());
    Cancelar_Venda();
    return NaoRegistrado(TefOutcome::Denied);
  }
  // The payment stands whatever becomes of its receipts.
  try {
    ImprimirTodosComprovantes();
  } catch (const std::exception& e) {
    ReportarFalhaImpressao(e);
  }
  // Closing comes after printing because FormClose deactivates the printer, and
  // ImprimirComprovante prints nothing on an inactive one.
  FecharForm();
  return aprovado;
}

void TefScreen::Cancelar_Venda() {
  GravarLog("- CancelarVenda");
  FTransacaoNegada = true;
  try {
    // A failure to undo is shown but not passed on, so the form still closes and the caller still
    // gets its unregistered record.
    ZOViTEFAPI.CancelarOuEstornarTransacoesDiretorioTrabalho();
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha ao Desfazer Transação TEF - ") + e.what());
  }
  FecharForm();
}

void TefScreen::ImprimirTodosComprovantes() {
  // Iniciar_Operacao_TEF emptied this list when the payment began, so receipts of earlier payments
  // are not printed again.
  TZOViTEFAPIRespostas& guardadas = ZOViTEFAPI.RespostasTEF();
  for (int i = 0; i < guardadas.Count(); ++i) ImprimirComprovantes(guardadas.Items(i));
}

void TefScreen::ImprimirComprovantes(const TZOViTEFResp& resposta) {
  // The merchant's copy prints without a question; the customer's is offered only when the
  // response brought one.
  if (!resposta.ImagemComprovante2aVia.empty()) ImprimirComprovante(resposta.ImagemComprovante2aVia);
  if (!resposta.ImagemComprovante1aVia.empty() && prompter_.Ask("Impressão de TEF\r\nImprimir Via do Cliente ?"))
    ImprimirComprovante(resposta.ImagemComprovante1aVia);
}

void TefScreen::ImprimirComprovante(const std::vector<std::string>& linhas) {
  if (!ZOViPosPrinter.Ativo()) return;
  std::string texto;
  for (const std::string& linha : linhas) texto += linha + "\r\n";
  ZOViPosPrinter.PrintLiteral("</zera>", texto, "</lf></corte_total>");
}

void TefScreen::ReportarFalhaImpressao(const std::exception& falha) {
  GravarLog(std::string("Falha ao imprimir o comprovante: ") + falha.what());
  prompter_.ShowError(std::string("Falha ao Imprimir Comprovante TEF - ") + falha.what() +
                      "\r\nO pagamento está aprovado: reimprima o comprovante pelo menu administrativo do TEF.");
}

std::string TefScreen::ObterCPF() {
  Operacao operacao(*this);
  // The PIN-pad asks the buyer; the TEF is closed again whatever the answer.
  struct Fechamento {
    TefScreen& tela;
    // Declared after operacao and so destroyed before it: the TEF is shut down while a second
    // operation is still refused.
    ~Fechamento() { tela.FormClose(); }
  } fechamento{*this};
  Iniciar_TEF();
  return ZOViTEFAPI.ObterDadoPinPad(TZOViTEFAPIDadoPinPad::dpCPF, kTempoCPF);
}

void TefScreen::btnTEF_ADMClick() {
  try {
    // Inside the try, so a refusal is reported by the catch below, and the guard is released
    // before that message is shown.
    Operacao operacao(*this);
    MostrarForm(Modo::Administrativo);
    if (!Iniciar_TEF()) return;
    ZOViTEFAPI.EfetuarAdministrativa(TZOViTEFOperacao::tefopAdministrativo);
    const TZOViTEFResp& resposta = ZOViTEFAPI.UltimaRespostaTEF();
    if (!resposta.Sucesso) return;
    // What the administrative function gave to print: a receipt printed again, a report.
    try {
      ImprimirComprovantes(resposta);
    } catch (const std::exception& e) {
      ReportarFalhaImpressao(e);
    }
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha ao Abrir Tela de Configuração do TEF - ") + e.what());
  }
}

void TefScreen::FormKeyEscape() {
  FCanceladoPeloOperador = true;
  // Between operations (the administrative menu done) Esc closes the form.
  if (!emOperacao_ && mostrado_) FecharForm();
}

bool TefScreen::FormCloseQuery() { return !emOperacao_; }

// Each shutdown has its own try, so a printer that fails does not leave the TEF initialised.
// Failures are logged instead of thrown because ObterCPF calls this from a destructor, which an
// exception must not leave.
void TefScreen::FormClose() {
  mostrado_ = false;
  try {
    ZOViPosPrinter.Desativar();
  } catch (const std::exception& e) {
    GravarLog(std::string("Falha ao desativar a impressora: ") + e.what());
  }
  try {
    ZOViTEFAPI.DesInicializar();
  } catch (const std::exception& e) {
    GravarLog(std::string("Falha ao desinicializar o TEF: ") + e.what());
  }
}

}  // namespace app
