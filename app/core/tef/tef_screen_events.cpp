// The TEF form's answers to the TEF component's events: the log memo, the message labels and
// the message dialog, the menu and field dialogs, the wait that lets window events run (Esc),
// the end of an operation, the pending transaction and the QR code.
#include "app/core/tef/tef_field.h"
#include "app/core/tef/tef_menu.h"
#include "app/core/tef/tef_message.h"
#include "app/core/tef/tef_screen.h"
#include "tef/pgweb_driver.h"
#include "util/number_format.h"
#include "util/strings.h"
#include "util/wait.h"

namespace app {

namespace {

// A text from the TEF longer than this is cut before it reaches a label or a dialog.
constexpr std::size_t kMaxTexto = 2048;

std::string Cortado(const std::string& texto) { return util::Utf8Left(texto, kMaxTexto); }

}  // namespace

// Every handler but QuandoFinalizarTransacao captures this, so the screen must stay alive and at
// the same address for as long as the component can raise events.
void TefScreen::BindEvents() {
  TZOViTEFAPI& tef = ZOViTEFAPI;
  tef.QuandoGravarLog = [this](const std::string& linha, bool& tratado) { QuandoGravarLog(linha, tratado); };
  tef.QuandoExibirMensagem = [this](const std::string& mensagem, TZOViTEFAPITela terminal, int milissegundos) {
    QuandoExibirMensagem(mensagem, terminal, milissegundos);
  };
  tef.QuandoPerguntarMenu = [this](const std::string& titulo, const std::vector<std::string>& opcoes, int& item) {
    QuandoPerguntarMenu(titulo, opcoes, item);
  };
  tef.QuandoPerguntarCampo = [this](const TZOViTEFAPIDefinicaoCampo& campo, std::string& resposta, bool& validado,
                                    bool& cancelado) { QuandoPerguntarCampo(campo, resposta, validado, cancelado); };
  tef.QuandoEsperarOperacao = [this](TZOViTEFAPIOperacaoAPI operacao, bool& cancelar) {
    QuandoEsperarOperacao(operacao, cancelar);
  };
  tef.QuandoFinalizarOperacao = [this](const TZOViTEFResp& resposta) { QuandoFinalizarOperacao(resposta); };
  tef.QuandoDetectarTransacaoPendente = [this](const TZOViTEFResp& resposta, const std::string& msgErro) {
    QuandoDetectarTransacaoPendente(resposta, msgErro);
  };
  // Deliberately does nothing: the result is logged and handled when QuandoFinalizarOperacao
  // arrives.
  tef.QuandoFinalizarTransacao = [](const TZOViTEFResp&, TZOViTEFStatusTransacao) {};
  tef.QuandoExibirQRCode = [this](const std::string& dados) { QuandoExibirQRCode(dados); };
}

void TefScreen::QuandoGravarLog(const std::string& linha, bool& tratado) {
  // Goes straight into the memo. GravarLog writes through the component, whose log event this
  // method answers, so calling it here would loop.
  MemMsg.push_back(linha);
  // The component writes its own log file as well.
  tratado = false;
}

// An empty text or a negative time only changes labels and returns at once; a text with a time of
// zero or more opens the dialog, whatever the terminal. A text with -1 for telaTodas fills both
// labels, with 2500 it is a dialog that closes itself after 2.5 s, and with 0 the dialog waits for
// OK.
void TefScreen::QuandoExibirMensagem(const std::string& mensagem, TZOViTEFAPITela terminal, int milissegundos) {
  if (mensagem.empty() || milissegundos < 0) {
    // An empty message blanks the label with a single space.
    const std::string texto = mensagem.empty() ? " " : Cortado(mensagem);
    if (terminal == TZOViTEFAPITela::telaTodas || terminal == TZOViTEFAPITela::telaCliente) lblMensagemCliente = texto;
    if (terminal == TZOViTEFAPITela::telaTodas || terminal == TZOViTEFAPITela::telaOperador)
      lblMensagemOperador = texto;
    Atualizar();
    return;
  }
  TefMessage dialogo(Cortado(mensagem), milissegundos);
  forms_.mensagem.Executar(dialogo);
}

void TefScreen::QuandoPerguntarMenu(const std::string& titulo, const std::vector<std::string>& opcoes, int& item) {
  std::string linha = "QuandoPerguntarMenu: " + titulo;
  for (const std::string& opcao : opcoes) linha += "\r\n" + opcao;
  GravarLog(linha);
  if (opcoes.empty()) {
    // With nothing to choose from no dialog opens, and the TEF gets the same answer as a cancelled
    // menu.
    item = -1;
    return;
  }
  TefMenu menu(Cortado(titulo), opcoes);
  forms_.menu.Executar(menu);
  // The zero-based option after OK, -1 after cancelling and -2 for going back.
  item = menu.ItemSelecionado();
}

void TefScreen::QuandoPerguntarCampo(const TZOViTEFAPIDefinicaoCampo& campo, std::string& resposta, bool& validado,
                                     bool& cancelado) {
  // Only the question is written here; the answer may be hidden input and is left out of this
  // line.
  GravarLog("QuandoPerguntarCampo: " + campo.TituloPergunta);
  TefField dialogo(campo, resposta, prompter_);
  dialogo.lTitulo = Cortado(dialogo.lTitulo);
  forms_.campo.Executar(dialogo);
  // Anything but OK counts as cancelled, including a dialog that ended while still in its open
  // state.
  cancelado = dialogo.Resultado() != TefField::Fim::OK;
  validado = false;
  resposta = dialogo.Resposta();
}

void TefScreen::QuandoEsperarOperacao(TZOViTEFAPIOperacaoAPI operacao, bool& cancelar) {
  GravarLog("QuandoEsperarOperacao: " + std::string(tef::EnumName(operacao)));
  // Esc on the form, typed now or earlier, cancels what the TEF waits for.
  util::wait::ProcessEvents();
  // The flag is only ever raised here, never lowered, so a cancellation the component already
  // holds stands.
  if (FCanceladoPeloOperador) cancelar = true;
}

// Logs the result, shows the reason of a failure, and confirms what nobody else will. An
// administrative response that asks for confirmation, with automatic confirmation off, is
// confirmed here; a "CRT" one waits for Finalizar_Venda.
void TefScreen::QuandoFinalizarOperacao(const TZOViTEFResp& resposta) {
  GravarLog("");
  GravarLog("");
  GravarLog("------ Fim da Operação ------");
  GravarLog(std::string("Sucesso: ") + (resposta.Sucesso ? "SIM" : "NÃO"));
  GravarLog("Resultado: " + resposta.TextoEspecialOperador);
  // Responses without an amount, such as a report, skip the payment details.
  if (resposta.ValorTotal > util::Currency()) {
    GravarLog("");
    GravarLog("- Rede: " + resposta.Rede);
    GravarLog("- NSU: " + resposta.NSU);
    GravarLog("- Parcelas: " + std::to_string(resposta.QtdParcelas) +
              ", parcelado por: " + std::string(tef::EnumName(resposta.ParceladoPor)));
    GravarLog(std::string("- Tipo Cartão: ") + (resposta.Debito ? "Debito" : resposta.Credito ? "Crédito" : ""));
    GravarLog(" - Valor: " + util::FormatMoneyBR(resposta.ValorTotal, 2));
  }
  // The request number is read only when the PayGo Web driver is the active one, since the key is
  // that driver's own.
  if (dynamic_cast<const TZOViTEFAPIClassPayGoWeb*>(&ZOViTEFAPI.TEF()) != nullptr)
    GravarLog("- PWINFO_REQNUM: " + resposta.LeInformacao(PWINFO_REQNUM, 0).AsString());

  if (!resposta.Sucesso) {
    std::string texto = Cortado(resposta.TextoEspecialOperador);
    // For a pending transaction the text also tells what the policy will do with it. Under
    // tefpenPerguntar it is emptied, so no error box comes on top of the question that
    // QuandoDetectarTransacaoPendente asks.
    if (util::UpperCase(texto).find("PENDENTE") != std::string::npos) {
      switch (ZOViTEFAPI.TratamentoTransacaoPendente()) {
        case TZOViTEFTratamentoTransacaoPendente::tefpenConfirmar: texto += "\r\nTransação será CONFIRMADA"; break;
        case TZOViTEFTratamentoTransacaoPendente::tefpenEstornar: texto += "\r\nTransação será ESTORNADA"; break;
        case TZOViTEFTratamentoTransacaoPendente::tefpenPerguntar: texto.clear(); break;
      }
    }
    if (!texto.empty()) prompter_.ShowError(texto);
    // Leaving here keeps a failed operation away from the confirmation below.
    return;
  }
  // Card payments ("CRT") are confirmed by the payment itself.
  if (resposta.Header() != "CRT" && !ZOViTEFAPI.ConfirmarTransacaoAutomaticamente && resposta.Confirmar)
    ZOViTEFAPI.FinalizarTransacao(TZOViTEFStatusTransacao::tefstsSucessoAutomatico);
}

void TefScreen::QuandoDetectarTransacaoPendente(const TZOViTEFResp& resposta, const std::string& msgErro) {
  // The component's own error text wins; the response's operator text fills in when there is none.
  const std::string motivo = msgErro.empty() ? resposta.TextoEspecialOperador : msgErro;
  // The operator has to decide one way or the other: yes confirms, and no resolves the transaction
  // with an error status, so it does not stay pending.
  const bool confirmar = prompter_.Ask("Transação Pendente\r\n" + Cortado(motivo) + "\r\n\r\nConfirmar ?");
  ZOViTEFAPI.ResolverTransacaoPendente(confirmar ? TZOViTEFStatusTransacao::tefstsSucessoManual
                                                 : TZOViTEFStatusTransacao::tefstsErroDiverso);
}

void TefScreen::QuandoExibirQRCode(const std::string& dados) {
  // Each event replaces the previous code, and empty data clears it.
  qrCode = Cortado(dados);
  Atualizar();
}

}  // namespace app
