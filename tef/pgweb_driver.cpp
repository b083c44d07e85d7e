/*
 * Adapts the generic TEF component to the PayGo Web binding. Callbacks installed at construction
 * carry the binding's questions, messages and waits to the application's handlers, translating the
 * enumerations on the way. The component's settings are copied to the binding during
 * initialisation, so they must be complete by then. Sales, administrative operations and
 * cancellations build a list of "code=value" items and pass through Run, after which the collected
 * results are copied into the last response. Confirmations take their five references from a
 * stored response, from a pending transaction the library reported, or from the last response.
 */
#include "tef/pgweb_driver.h"

#include <utility>

#include "tef/pgweb_codes.h"
#include "tef/tef_api.h"
#include "tef/whole_number.h"
#include "util/strings.h"

namespace {

using Terminal = TZOViTEFPGWebAPITerminalMensagem;
using PinPad = TZOViTEFPGWebAPIOperacaoPinPad;

// A value other than operator or customer, including tmTodas, goes to both screens.
TZOViTEFAPITela TelaDe(Terminal terminal) {
  switch (terminal) {
    case Terminal::tmOperador: return TZOViTEFAPITela::telaOperador;
    case Terminal::tmCliente: return TZOViTEFAPITela::telaCliente;
    default: return TZOViTEFAPITela::telaTodas;
  }
}

// The component distinguishes fewer operations than the binding: card, PIN and chip steps are all
// card reading, and the data requests are all typing. What has no row, such as ppTestKey, becomes
// the general PIN pad operation.
TZOViTEFAPIOperacaoAPI OperacaoDe(PinPad operacao) {
  switch (operacao) {
    case PinPad::ppGetCard:
    case PinPad::ppGetPIN:
    case PinPad::ppGoOnChip:
    case PinPad::ppFinishChip: return TZOViTEFAPIOperacaoAPI::opapiPinPadLerCartao;
    case PinPad::ppGetData:
    case PinPad::ppConfirmData:
    case PinPad::ppGenericCMD:
    case PinPad::ppDataConfirmation:
    case PinPad::ppGetUserData: return TZOViTEFAPIOperacaoAPI::opapiPinPadDigitacao;
    case PinPad::ppRemoveCard: return TZOViTEFAPIOperacaoAPI::opapiRemoveCartao;
    case PinPad::ppLerQRCode: return TZOViTEFAPIOperacaoAPI::opapiLeituraQRCode;
    default: return TZOViTEFAPIOperacaoAPI::opapiPinPad;
  }
}

// Only single types with a counterpart are translated. The rest, PWTYP_AlfaNumEsp among them,
// allow every character, so a password field is not restricted.
TZOViTEFAPITiposEntrada TipoDeEntradaDe(std::uint8_t tipos) {
  switch (tipos) {
    case PWTYP_ReadOnly: return TZOViTEFAPITiposEntrada::tedApenasLeitura;
    case PWTYP_Numerico: return TZOViTEFAPITiposEntrada::tedNumerico;
    case PWTYP_Alfabetico: return TZOViTEFAPITiposEntrada::tedAlfabetico;
    case PWTYP_AlfaNume: return TZOViTEFAPITiposEntrada::tedAlfaNum;
    default: return TZOViTEFAPITiposEntrada::tedTodos;
  }
}

// Includes the binding's two password codes, which FieldOf sets for the manager and technical
// passwords; they let the application recognise those questions.
TZOViTEFAPIValidacaoDado ValidacaoDe(std::uint8_t validacao) {
  switch (validacao) {
    case PWVAL_NaoVazio: return TZOViTEFAPIValidacaoDado::valdNaoVazio;
    case PWVAL_Modulo10: return TZOViTEFAPIValidacaoDado::valdDigMod10;
    case PWVAL_CPF_CNPJ: return TZOViTEFAPIValidacaoDado::valdCPFouCNPJ;
    case PWVAL_MMAA: return TZOViTEFAPIValidacaoDado::valdMesAno;
    case PWVAL_DDMMAA: return TZOViTEFAPIValidacaoDado::valdDiaMesAno;
    case PWVAL_DuplaDigitacao: return TZOViTEFAPIValidacaoDado::valdDuplaDigitacao;
    case kValidacaoSenhaLojista: return TZOViTEFAPIValidacaoDado::valdSenhaLojista;
    case kValidacaoSenhaTecnica: return TZOViTEFAPIValidacaoDado::valdSenhaTecnica;
    default: return TZOViTEFAPIValidacaoDado::valdNenhuma;
  }
}

// Carries over what the component's field can express. The initial value is not copied because it
// reaches the handler through the answer argument; the alert texts stay with the binding, which
// shows them itself.
TZOViTEFAPIDefinicaoCampo CampoDe(const TZOViTEFPGWebAPIDefinicaoCampo& field) {
  TZOViTEFAPIDefinicaoCampo campo;
  campo.TituloPergunta = field.Titulo;
  campo.MascaraDeCaptura = field.MascaraDeCaptura;
  campo.TipoDeEntrada = TipoDeEntradaDe(field.TiposEntradaPermitidos);
  campo.TamanhoMinimo = field.TamanhoMinimo;
  campo.TamanhoMaximo = field.TamanhoMaximo;
  campo.ValorMinimo = field.ValorMinimo;
  campo.ValorMaximo = field.ValorMaximo;
  campo.OcultarDadosDigitados = field.OcultarDadosDigitados;
  campo.ValidacaoDado = ValidacaoDe(field.ValidacaoDado);
  return campo;
}

// Amounts go to the library in cents: "10.50" typed as such becomes "1050".
void DropDecimalPoint(std::string& answer) {
  // The point is removed only if exactly two characters follow the first one. In "10.50" it is at
  // position 2 and 2 + 3 equals the length 5, giving "1050"; "10.5" and "1.234.56" stay unchanged.
  const std::size_t point = answer.find('.');
  if (point != std::string::npos && point + 3 == answer.size()) answer.erase(point, 1);
}

// Any value without a row of its own leaves the choice of display automatic.
TZOViTEFPGWebAPIExibicaoQRCode ExibicaoDe(TZOViTEFAPIExibicaoQRCode exibicao) {
  switch (exibicao) {
    case TZOViTEFAPIExibicaoQRCode::qrapiNaoSuportado: return TZOViTEFPGWebAPIExibicaoQRCode::qreNaoSuportado;
    case TZOViTEFAPIExibicaoQRCode::qrapiExibirPinPad: return TZOViTEFPGWebAPIExibicaoQRCode::qreExibirNoPinPad;
    case TZOViTEFAPIExibicaoQRCode::qrapiExibirAplicacao: return TZOViTEFPGWebAPIExibicaoQRCode::qreExibirNoCheckOut;
    default: return TZOViTEFPGWebAPIExibicaoQRCode::qreAuto;
  }
}

// Adds an information item, as "code=value", to the parameters of a transaction.
void AddInfo(TZOViTEFParametros& parameters, PWINFO info, const std::string& value) {
  parameters.Add(std::to_string(info) + "=" + value);
}

// Currency holds four decimal places as an integer, so 10.50 is 105000 raw and 1050 here. Rounding
// to two places first makes the division exact.
std::string Cents(util::Currency value) { return std::to_string(value.Round(2).Raw() / 100); }

// The PIN pad's prompt and the lengths of each datum it can read.
struct DadoPinPad {
  TZOViTEFAPIDadoPinPad dado;
  PWDPIN mensagem;
  // Fewest and most digits the PIN pad accepts; equal values demand an exact length.
  int minimo;
  int maximo;
};
// Each repeated question has the same lengths as its first version, since both answers must be
// able to match. Area code with telephone takes 10 to 11 digits, the sum of 2 and 8 to 9. A datum
// without a row is refused by ObterDadoPinPad.
constexpr DadoPinPad kDadosPinPad[] = {
    {TZOViTEFAPIDadoPinPad::dpDDD, PWDPIN_DIGITE_O_DDD, 2, 2},
    {TZOViTEFAPIDadoPinPad::dpRedDDD, PWDPIN_REDIGITE_O_DDD, 2, 2},
    {TZOViTEFAPIDadoPinPad::dpFone, PWDPIN_DIGITE_O_TELEFONE, 8, 9},
    {TZOViTEFAPIDadoPinPad::dpRedFone, PWDPIN_REDIGITE_O_TELEFONE, 8, 9},
    {TZOViTEFAPIDadoPinPad::dpDDDeFone, PWDPIN_DIGITE_DDD_TELEFONE, 10, 11},
    {TZOViTEFAPIDadoPinPad::dpRedDDDeFone, PWDPIN_REDIGITE_DDD_TELEFONE, 10, 11},
    {TZOViTEFAPIDadoPinPad::dpCPF, PWDPIN_DIGITE_O_CPF, 11, 11},
    {TZOViTEFAPIDadoPinPad::dpRedCPF, PWDPIN_REDIGITE_O_CPF, 11, 11},
    {TZOViTEFAPIDadoPinPad::dpRG, PWDPIN_DIGITE_O_RG, 5, 11},
    {TZOViTEFAPIDadoPinPad::dpRedRG, PWDPIN_REDIGITE_O_RG, 5, 11},
    {TZOViTEFAPIDadoPinPad::dp4UltDigitos, PWDPIN_DIGITE_OS_4_ULTIMOS_DIGITOS, 4, 4},
    {TZOViTEFAPIDadoPinPad::dpCodSeguranca, PWDPIN_DIGITE_CODIGO_DE_SEGURANCA, 3, 3},
    {TZOViTEFAPIDadoPinPad::dpCNPJ, PWDPIN_DIGITE_O_CNPJ, 14, 14},
    {TZOViTEFAPIDadoPinPad::dpRedCNPJ, PWDPIN_REDIGITE_O_CNPJ, 14, 14},
};

// The value of a stored response's item as the library gave it.
std::string ItemOf(const TZOViTEFResp& response, PWINFO item) {
  // Reads index 0, the same index under which InterpretarDadosDaTransacao stores each item.
  return util::Trim(response.LeInformacao(item, 0).AsBinary());
}

}  // namespace

// The callbacks are in place before any call to the binding, so its first log lines already reach
// the component.
TZOViTEFAPIClassPayGoWeb::TZOViTEFAPIClassPayGoWeb(TZOViTEFAPI& AOwner) : TZOViTEFAPIClass(AOwner), component_(AOwner) {
  BridgeCallbacks();
}

// Connects the binding's events to the component's handlers. The lambdas hold a pointer to this
// object and look each handler up when called, so the application may assign or replace handlers
// later.
void TZOViTEFAPIClassPayGoWeb::BridgeCallbacks() {
  payGo_.OnGravarLog = [this](const std::string& line, bool& tratado) {
    component_.GravarLog(line);
    tratado = true;
  };
  payGo_.OnExibeMensagem = [this](const std::string& message, Terminal terminal, int milliseconds) {
    // Without a handler the message is dropped and the operation continues.
    if (component_.QuandoExibirMensagem) component_.QuandoExibirMensagem(message, TelaDe(terminal), milliseconds);
  };
  payGo_.OnExibeMenu = [this](const std::string& title, const std::vector<std::string>& options, int& chosen,
                              bool& cancelled) {
    // A negative choice is how the application cancels. Without a handler the initial item stands
    // and counts as the choice.
    if (component_.QuandoPerguntarMenu) component_.QuandoPerguntarMenu(title, options, chosen);
    cancelled = chosen < 0;
  };
  payGo_.OnObtemCampo = [this](const TZOViTEFPGWebAPIDefinicaoCampo& field, std::string& answer, bool& validated,
                               bool& cancelled) {
    // Without a handler the answer keeps the initial value and is not marked valid, so the binding
    // still checks it.
    if (component_.QuandoPerguntarCampo) component_.QuandoPerguntarCampo(CampoDe(field), answer, validated, cancelled);
    // Done before returning to the binding, so its limits are compared with cents and not with the
    // amount as typed.
    DropDecimalPoint(answer);
  };
  payGo_.OnAguardaPinPad = [this](PinPad operacao, bool& cancel) {
    // Without a handler the flag stays as the binding set it, and nothing can interrupt the wait
    // from here.
    if (!component_.QuandoEsperarOperacao) return;
    cancel = false;
    component_.QuandoEsperarOperacao(OperacaoDe(operacao), cancel);
  };
  payGo_.OnExibeQRCode = [this](const std::string& data) {
    // Unlike a message, a QR code that nobody can show is reported as an error.
    if (component_.QuandoExibirQRCode)
      component_.QuandoExibirQRCode(data);
    else
      component_.DoException("Evento QuandoExibirQRCode não foi implementado na sua aplicação");
  };
}

// Setting the current value again is accepted at any time. A different one is refused once
// initialised, because the binding received its folder during initialisation.
void TZOViTEFAPIClassPayGoWeb::SetDiretorioTrabalho(const std::string& value) {
  if (value == workingFolder_) return;
  if (Inicializado())
    component_.DoException("TZOViTEFAPIClassPayGoWeb.DiretorioTrabalho não pode ser modificado após TEF Inicializado");
  workingFolder_ = value;
}

// Prepares a new operation: forgets the references and results of the previous one, then has the
// component deal with the transactions still pending.
void TZOViTEFAPIClassPayGoWeb::MarcarInicioOperacao(TZOViTEFAPIMetodo Metodo) {
  TZOViTEFAPIClass::MarcarInicioOperacao(Metodo);
  pending_ = {};
  // An operation that never reaches the library must not find the last one's results.
  payGo_.DadosDaTransacao().Clear();
  component_.ConfirmarTransacoesPendentes();
}

// Moves the binding's results into the component's last response, after the base class has done
// its own part.
void TZOViTEFAPIClassPayGoWeb::InterpretarDadosDaTransacao() {
  TZOViTEFAPIClass::InterpretarDadosDaTransacao();
  TZOViTEFResp& response = component_.UltimaRespostaTEF();
  response.ViaClienteReduzida = component_.DadosAutomacao().ImprimeViaClienteReduzida;
  const TZOViTEFParametros& dados = payGo_.DadosDaTransacao();
  for (int i = 0; i < dados.Count(); ++i) {
    int item = -1;
    // Names that are not whole numbers, or are negative, do not identify an item and are skipped.
    if (tef::ParseWholeNumber(dados.Names(i), item) && item >= 0)
      response.Conteudo().GravaInformacao(item, 0, dados.ValueFromIndex(i));
  }
  // Must follow the loop, because the properties are filled from the items stored there.
  response.ConteudoToProperty();
}

// Hands the component's configuration to the binding. Inicializar calls it before starting the
// library; later changes to the component do not reach the binding by themselves.
void TZOViTEFAPIClassPayGoWeb::CopySettings() {
  // "PGWeb" is appended without a separator, so the component's folder has to end in one. A folder
  // set on this class is used as it is.
  const std::string folder = workingFolder_.empty() ? component_.DiretorioTrabalho() + "PGWeb" : workingFolder_;
  const std::string& server = component_.DadosTerminal().EnderecoServidor;
  // Splits at the first colon: "host:1234" gives "host" and "1234". Without a colon the whole text
  // is the address and the port is empty, which makes the binding use its default port.
  const std::size_t colon = server.find(':');
  payGo_.SetDiretorioTrabalho(folder);
  payGo_.SetEnderecoIP(server.substr(0, colon));
  payGo_.SetPortaTCP(colon == std::string::npos ? std::string() : server.substr(colon + 1));
  const TZOViTEFAPIDadosAutomacao& automacao = component_.DadosAutomacao();
  payGo_.SetNomeAplicacao(automacao.NomeAplicacao());
  payGo_.SetVersaoAplicacao(automacao.VersaoAplicacao());
  payGo_.SetSoftwareHouse(automacao.NomeSoftwareHouse());
  payGo_.SetNomeEstabelecimento(component_.DadosEstabelecimento().RazaoSocial());
  payGo_.SuportaSaque = automacao.SuportaSaque;
  payGo_.SuportaDesconto = automacao.SuportaDesconto;
  payGo_.SuportaViasDiferenciadas = automacao.SuportaViasDiferenciadas;
  payGo_.ImprimeViaClienteReduzida = automacao.ImprimeViaClienteReduzida;
  payGo_.UtilizaSaldoTotalVoucher = automacao.UtilizaSaldoTotalVoucher;
  payGo_.ExibicaoQRCode = ExibicaoDe(component_.ExibicaoQRCode);
  const TZOViTEFTratamentoTransacaoPendente policy = component_.TratamentoTransacaoPendente();
  payGo_.ConfirmarTransacoesPendentesNoHost = policy == TZOViTEFTratamentoTransacaoPendente::tefpenConfirmar;
  // Cleared first so that a handler installed under an earlier policy does not survive a change to
  // another one.
  payGo_.OnAvaliarTransacaoPendente = nullptr;
  if (policy != TZOViTEFTratamentoTransacaoPendente::tefpenPerguntar) return;
  // The application decides, through ResolverTransacaoPendente; the library sends nothing.
  payGo_.OnAvaliarTransacaoPendente = [this](std::uint32_t& status, const std::string& reqNum,
                                             const std::string& locRef, const std::string& extRef,
                                             const std::string& virtMerch, const std::string& authSyst) {
    // Stored before the component is notified, so that the application can call
    // ResolverTransacaoPendente from within that notification.
    pending_ = References{reqNum, locRef, extRef, virtMerch, authSyst};
    component_.ProcessarTransacaoPendente("Transação Pendente.\r\nRede: " + authSyst + "\r\nNSU: " + extRef);
    status = 0;
  };
}

void TZOViTEFAPIClassPayGoWeb::Inicializar() {
  // A second call does nothing, so settings changed since the first one are not copied either.
  if (Inicializado()) return;
  CopySettings();
  payGo_.Inicializar();
  pending_ = {};
  // The base class comes last: if the library fails to start with an exception, this step is not
  // reached.
  TZOViTEFAPIClass::Inicializar();
}

void TZOViTEFAPIClassPayGoWeb::DesInicializar() {
  payGo_.DesInicializar();
  TZOViTEFAPIClass::DesInicializar();
}

// Common end of sales, administrative operations and cancellations. The binding gets a pointer to
// the list, which belongs to the caller and stays alive through both calls.
bool TZOViTEFAPIClassPayGoWeb::Run(PWOPER operation, const TZOViTEFParametros& parameters) {
  payGo_.IniciarTransacao(operation, &parameters);
  return payGo_.ExecutarTransacao();
}

// Turns the arguments of a sale into information items and runs it. Optional arguments that are
// empty or zero add no item.
bool TZOViTEFAPIClassPayGoWeb::EfetuarPagamento(util::Currency ValorPagto, TZOViTEFModalidadePagamento Modalidade,
                                                const TZOViTEFTiposCartao& CartoesAceitos,
                                                TZOViTEFModalidadeFinanciamento Financiamento, std::uint8_t Parcelas,
                                                util::DateTime DataPreDatado) {
  RequireSaleIdentifier();
  // Zero is refused as well as negative amounts. The explicit return keeps the sale from starting
  // even if DoException comes back.
  if (ValorPagto <= util::Currency()) {
    component_.DoException("Valor do Pagamento inválido");
    return false;
  }
  TZOViTEFParametros parameters;
  AddInfo(parameters, PWINFO_FISCALREF, component_.RespostasTEF().IdentificadorTransacao());
  // Two decimal places, matching the amount in cents below: 10.50 is sent as 1050 with exponent 2.
  AddInfo(parameters, PWINFO_CURREXP, "2");
  AddInfo(parameters, PWINFO_TOTAMNT, Cents(ValorPagto));
  AddInfo(parameters, PWINFO_CURRENCY, std::to_string(component_.DadosAutomacao().MoedaISO4217));
  // Each way of paying is one bit of the item. One without a row here adds no item.
  constexpr std::pair<TZOViTEFModalidadePagamento, int> kModalidades[] = {
      {TZOViTEFModalidadePagamento::tefmpCartao, 1},
      {TZOViTEFModalidadePagamento::tefmpDinheiro, 2},
      {TZOViTEFModalidadePagamento::tefmpCheque, 4},
      {TZOViTEFModalidadePagamento::tefmpCarteiraVirtual, 8}};
  for (const auto& [modalidade, bit] : kModalidades)
    if (modalidade == Modalidade) AddInfo(parameters, PWINFO_PAYMNTTYPE, std::to_string(bit));
  constexpr std::pair<TZOViTEFTipoCartao, int> kCartoes[] = {
      {TZOViTEFTipoCartao::teftcCredito, 1}, {TZOViTEFTipoCartao::teftcDebito, 2},
      {TZOViTEFTipoCartao::teftcVoucher, 4}, {TZOViTEFTipoCartao::teftcPrivateLabel, 8},
      {TZOViTEFTipoCartao::teftcFrota, 16},  {TZOViTEFTipoCartao::teftcOutros, 128}};
  // Accepted card types are combined into one number: credit and debit give 1 + 2 = 3. An empty
  // set adds nothing, leaving the card type unrestricted by this call.
  int cardTypes = 0;
  for (const auto& [cartao, bit] : kCartoes)
    if (CartoesAceitos.contains(cartao)) cardTypes += bit;
  if (cardTypes != 0) AddInfo(parameters, PWINFO_CARDTYPE, std::to_string(cardTypes));
  constexpr std::pair<TZOViTEFModalidadeFinanciamento, int> kFinanciamentos[] = {
      {TZOViTEFModalidadeFinanciamento::tefmfAVista, 1},
      {TZOViTEFModalidadeFinanciamento::tefmfParceladoEmissor, 2},
      {TZOViTEFModalidadeFinanciamento::tefmfParceladoEstabelecimento, 4},
      {TZOViTEFModalidadeFinanciamento::tefmfPredatado, 8},
      {TZOViTEFModalidadeFinanciamento::tefmfCreditoEmissor, 16}};
  for (const auto& [financiamento, bit] : kFinanciamentos)
    if (financiamento == Financiamento) AddInfo(parameters, PWINFO_FINTYPE, std::to_string(bit));
  if (Parcelas != 0) AddInfo(parameters, PWINFO_INSTALLMENTS, std::to_string(Parcelas));
  // Two digits each for day, month and year: 5 March 2027 becomes 050327.
  if (!DataPreDatado.IsEmpty()) AddInfo(parameters, PWINFO_INSTALLMDATE, DataPreDatado.Format("ddmmyy"));
  if (!Autorizador.empty()) AddInfo(parameters, PWINFO_AUTHSYST, Autorizador);
  return Run(OperacaoVenda, parameters);
}

// Goes through the text version, so both forms add the same items; the code is turned into decimal
// text and parsed back there.
bool TZOViTEFAPIClassPayGoWeb::EfetuarAdministrativa(TZOViTEFOperacao Operacao) {
  return EfetuarAdministrativa(std::to_string(tef::PwOperFromOperacao(Operacao)));
}

bool TZOViTEFAPIClassPayGoWeb::EfetuarAdministrativa(const std::string& CodOperacaoAdm) {
  // Used unless the text is a whole number from 0 to 255. Empty text, letters or "300" therefore
  // start the configured administrative operation without an error.
  PWOPER operation = OperacaoAdministrativa;
  int code = -1;
  if (tef::ParseWholeNumber(util::Trim(CodOperacaoAdm), code) && code >= 0 && code <= 255)
    operation = static_cast<PWOPER>(code);
  TZOViTEFParametros parameters;
  if (!Autorizador.empty()) AddInfo(parameters, PWINFO_AUTHSYST, Autorizador);
  const std::string& sale = component_.RespostasTEF().IdentificadorTransacao();
  // The sale identifier is optional here, whereas a payment requires one.
  if (!sale.empty()) AddInfo(parameters, PWINFO_FISCALREF, sale);
  return Run(operation, parameters);
}

// Describes the original transaction from the arguments and, if it is still among the stored
// responses, adds the details found there.
bool TZOViTEFAPIClassPayGoWeb::CancelarTransacao(const std::string& NSU, const std::string& CodigoAutorizacaoTransacao,
                                                 util::DateTime DataHoraTransacao, util::Currency Valor,
                                                 const std::string& CodigoFinalizacao, const std::string& Rede) {
  TZOViTEFParametros parameters;
  AddInfo(parameters, PWINFO_TRNORIGNSU, NSU);
  AddInfo(parameters, PWINFO_TRNORIGDATE, DataHoraTransacao.Format("ddmmyy"));
  // In this format nn stands for minutes, as mm is the month: 14:05:09 becomes 140509.
  AddInfo(parameters, PWINFO_TRNORIGTIME, DataHoraTransacao.Format("hhnnss"));
  AddInfo(parameters, PWINFO_TRNORIGAMNT, Cents(Valor));
  // The caller supplies one authorisation code, which is sent under both items.
  AddInfo(parameters, PWINFO_TRNORIGAUTH, CodigoAutorizacaoTransacao);
  AddInfo(parameters, PWINFO_TRNORIGAUTHCODE, CodigoAutorizacaoTransacao);
  if (!Rede.empty() && !CodigoFinalizacao.empty()) {
    TZOViTEFAPIRespostas& store = component_.RespostasTEF();
    const int index = store.AcharTransacao(Rede, NSU, CodigoFinalizacao);
    // A transaction that is not in the store can still be cancelled; the request then carries only
    // what the caller supplied.
    if (index >= 0) {
      const TZOViTEFResp& original = store.Items(index);
      AddInfo(parameters, PWINFO_TRNORIGLOCREF, original.Finalizacao);
      AddInfo(parameters, PWINFO_TRNORIGREQNUM, std::to_string(original.NumeroLoteTransacao));
      // These come from the original sale and are copied only when present, so no empty item is
      // sent.
      for (const PWINFO copied : {PWINFO_CARDTYPE, PWINFO_VIRTMERCH, PWINFO_AUTMERCHID, PWINFO_FINTYPE}) {
        const std::string value = ItemOf(original, copied);
        if (!value.empty()) AddInfo(parameters, copied, value);
      }
    }
  }
  // The network of the original transaction takes precedence over the preset one, and at most one
  // of the two is sent.
  if (!Rede.empty())
    AddInfo(parameters, PWINFO_AUTHSYST, Rede);
  else if (!Autorizador.empty())
    AddInfo(parameters, PWINFO_AUTHSYST, Autorizador);
  return Run(OperacaoCancelamento, parameters);
}

// Sends the final status with the five references that identify a transaction to the library.
void TZOViTEFAPIClassPayGoWeb::Confirm(TZOViTEFStatusTransacao status, const References& references) {
  try {
    payGo_.FinalizarTransacao(tef::PwCnfFromStatus(status), references.reqNum, references.locRef, references.extRef,
                              references.virtMerch, references.authSyst);
  } catch (const EZOViTEFPayGoWeb& error) {
    // PWRET_INVALIDTRN is taken to mean that the transaction was finalised before, so it is logged
    // and the call succeeds; this makes repeating a confirmation harmless to the caller. Every
    // other error is passed on unchanged.
    if (error.Retorno() != PWRET_INVALIDTRN) throw;
    component_.GravarLog("  Transação " + references.reqNum + " já finalizada no host: " + error.what());
  }
}

// Finalises a stored transaction, found by network, NSU and finalisation code, with the status
// given.
void TZOViTEFAPIClassPayGoWeb::FinalizarTransacao(const std::string& Rede, const std::string& NSU,
                                                  const std::string& CodigoFinalizacao,
                                                  TZOViTEFStatusTransacao AStatus) {
  TZOViTEFAPIRespostas& store = component_.RespostasTEF();
  const int index = store.AcharTransacao(Rede, NSU, CodigoFinalizacao);
  if (index < 0) {
    component_.DoException("Transação não encontrada [" + Rede + " " + NSU + " " + CodigoFinalizacao + "]");
    // Needed if DoException returns, since the index is negative and must not reach Items.
    return;
  }
  const TZOViTEFResp& stored = store.Items(index);
  // The order is that of References: request number, local reference, external reference, virtual
  // merchant and network. The first two are held in the response as NumeroLoteTransacao and
  // Finalizacao.
  Confirm(AStatus, References{std::to_string(stored.NumeroLoteTransacao), stored.Finalizacao, stored.NSU,
                              stored.Estabelecimento, stored.Rede});
}

void TZOViTEFAPIClassPayGoWeb::ResolverTransacaoPendente(TZOViTEFStatusTransacao AStatus) {
  // The references serve this resolution only, whatever its outcome.
  References references = std::exchange(pending_, References{});
  // With no pending transaction reported by the library, the last response serves instead, read
  // item by item as the library supplied it. The request number decides in both cases whether
  // there is a transaction at all.
  if (references.reqNum.empty()) {
    const TZOViTEFResp& last = component_.UltimaRespostaTEF();
    references = References{ItemOf(last, PWINFO_REQNUM), ItemOf(last, PWINFO_AUTLOCREF), ItemOf(last, PWINFO_AUTEXTREF),
                            ItemOf(last, PWINFO_VIRTMERCH), ItemOf(last, PWINFO_AUTHSYST)};
  }
  // Neither source gave a request number, so nothing is sent to the library.
  if (references.reqNum.empty()) {
    component_.DoException("Não há transação Pendente");
    return;
  }
  Confirm(AStatus, references);
}

void TZOViTEFAPIClassPayGoWeb::AbortarTransacaoEmAndamento() { payGo_.AbortarTransacao(); }

void TZOViTEFAPIClassPayGoWeb::ExibirMensagemPinPad(const std::string& MsgPinPad) {
  payGo_.ExibirMensagemPinPad(MsgPinPad);
}

// Looks up the prompt and the lengths for the datum and lets the binding ask for it on the PIN
// pad.
std::string TZOViTEFAPIClassPayGoWeb::ObterDadoPinPad(TZOViTEFAPIDadoPinPad TipoDado, std::int32_t TimeOut) {
  for (const DadoPinPad& row : kDadosPinPad) {
    // The time limit is divided as an integer, so 30500 becomes 30 and anything under 1000 becomes
    // 0.
    if (row.dado == TipoDado) return payGo_.ObterDadoPinPad(row.mensagem, row.minimo, row.maximo, TimeOut / 1000);
  }
  // Reached only when no row matched; if DoException returns, the caller gets an empty text.
  component_.DoException("Captura Tipo: " + std::string(tef::EnumName(TipoDado)) +
                         " não suportada por: " + ClassName());
  return {};
}
