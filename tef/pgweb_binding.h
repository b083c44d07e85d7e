#pragma once
// The PayGo Web client library as this system drives it. The library is loaded by name on
// first need (tef/pgweb_library.h) and initialised in a working folder; a transaction is opened
// with its parameters, run through the library's loop, whose data requests (menus, typed
// fields, card, PIN, chip steps, bar codes, checkout and QR displays) are answered through the
// callbacks, and its result items are collected; confirmations, the pending transaction the
// host reports and the PIN pad's own services are separate calls. The idle processing the
// library asks for runs on the caller's thread, between transactions.
//
// Every library call runs on the caller's thread, and so do the callbacks and the waits. Card
// numbers, expiry dates and passwords never reach the log or the result items in clear.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tef/pgweb_api.h"
#include "tef/pgweb_idle_timer.h"
#include "tef/pgweb_tipos.h"
#include "tef/tef_parametros.h"

namespace tef {
class PGWebLibrary;
struct PGWebEntryPoints;
}  // namespace tef

class TZOViTEFPGWebAPI {
 public:
  TZOViTEFPGWebAPI();
  ~TZOViTEFPGWebAPI();
  TZOViTEFPGWebAPI(const TZOViTEFPGWebAPI&) = delete;
  TZOViTEFPGWebAPI& operator=(const TZOViTEFPGWebAPI&) = delete;

  // The folder of libPGWebLib.so; empty: the system's search path. Refused once initialised.
  const std::string& PathLib() const { return pathLib_; }
  void SetPathLib(const std::string& value);
  // The library's working folder; empty: the executable's folder + "TEF/PGWeb". Refused once
  // initialised.
  const std::string& DiretorioTrabalho() const { return workingFolder_; }
  void SetDiretorioTrabalho(const std::string& value);
  bool Carregada() const { return library_ != nullptr; }
  bool Inicializada() const { return inicializada_; }
  void SetInicializada(bool value);
  bool EmTransacao() const { return emTransacao_; }
  // The result items of the last transaction ("code=value", the values escaped), plus item 0,
  // the transaction's final return code.
  TZOViTEFParametros& DadosDaTransacao() { return dadosDaTransacao_; }
  const TZOViTEFParametros& DadosDaTransacao() const { return dadosDaTransacao_; }

  // Trimmed and cut to 50, 128, 128 and 100 characters.
  const std::string& SoftwareHouse() const { return softwareHouse_; }
  void SetSoftwareHouse(const std::string& value);
  const std::string& NomeAplicacao() const { return nomeAplicacao_; }
  void SetNomeAplicacao(const std::string& value);
  const std::string& VersaoAplicacao() const { return versaoAplicacao_; }
  void SetVersaoAplicacao(const std::string& value);
  const std::string& NomeEstabelecimento() const { return nomeEstabelecimento_; }
  void SetNomeEstabelecimento(const std::string& value);
  // Digits only; a CNPJ that fails its check raises "SetCNPJEstabelecimento: " + the reason.
  const std::string& CNPJEstabelecimento() const { return cnpjEstabelecimento_; }
  void SetCNPJEstabelecimento(const std::string& value);
  // Digits only, cut to 11.
  const std::string& PontoCaptura() const { return pontoCaptura_; }
  void SetPontoCaptura(const std::string& value);
  // Trimmed.
  const std::string& EnderecoIP() const { return enderecoIP_; }
  void SetEnderecoIP(const std::string& value);
  const std::string& PortaTCP() const { return portaTCP_; }
  void SetPortaTCP(const std::string& value);
  int PortaPinPad = 0;
  // Entries "code=value" added to the next transaction, and answers given in advance to the
  // data requests.
  TZOViTEFParametros& ParametrosAdicionais() { return parametrosAdicionais_; }

  bool SuportaSaque = false;
  bool SuportaDesconto = false;
  bool ImprimeViaClienteReduzida = false;
  bool SuportaViasDiferenciadas = true;
  bool UtilizaSaldoTotalVoucher = false;
  bool RemocaoCartaoPinPad = false;
  bool ExibeMensagemCheckout = true;
  TZOViTEFPGWebAPIExibicaoQRCode ExibicaoQRCode = TZOViTEFPGWebAPIExibicaoQRCode::qreAuto;
  // Without OnAvaliarTransacaoPendente: confirm (true) or undo a pending transaction.
  bool ConfirmarTransacoesPendentesNoHost = true;
  // A card reading the customer cancelled is followed by typing the card.
  bool PerguntarCartaoDigitadoAposCancelarLeitura = false;

  TZOViTEFPGWebAPIExibeMenu OnExibeMenu;          // required
  TZOViTEFPGWebAPIObtemCampo OnObtemCampo;        // required
  TZOViTEFPGWebAPIExibeMensagem OnExibeMensagem;  // required
  TZOViTEFPGWebAPIAguardaPinPad OnAguardaPinPad;  // required
  TZOViTEFPGWebAPIExibeQRCode OnExibeQRCode;
  TZOViTEFPGWebAPIAvaliarTransacaoPendente OnAvaliarTransacaoPendente;
  TZOViTEFPGWebAPIGravarLog OnGravarLog;

  // Binds and initialises the library, then checks its version; nothing when initialised.
  void Inicializar();
  // Unloads the library.
  void DesInicializar();
  // The library's version (operation PWOPER_VERSION), initialising first when needed.
  std::string VersaoLib();
  // The library's value of the item; empty when it has none.
  std::string ObterInfo(PWINFO iINFO);
  // Opens a transaction with the mandatory parameters, then ParametrosAdicionais (emptied
  // afterwards), then ParametrosTransacao. When a parameter fails, the transaction is undone
  // and closed before the error is raised.
  void IniciarTransacao(PWOPER iOPER, const TZOViTEFParametros* ParametrosTransacao = nullptr);
  void AdicionarParametro(PWINFO iINFO, const std::string& AValor);
  // Runs the open transaction to its end; true only when the library approved it. The result
  // items are collected whatever happens, and the transaction is closed.
  bool ExecutarTransacao();
  // Aborts the PIN pad's operation: PWRET_CANCEL when the PIN pad took it.
  PWRET AbortarTransacao();
  void ObterDadosDaTransacao();
  // Confirms or undoes a transaction by its references.
  void FinalizarTransacao(PWCNF Status, const std::string& pszReqNum, const std::string& pszLocRef,
                          const std::string& pszExtRef, const std::string& pszVirtMerch,
                          const std::string& pszAuthSyst);
  // Undoes the open transaction when the library says it awaits confirmation.
  void EstornarTransacaoEmAndamento();
  // Confirms, undoes or hands to OnAvaliarTransacaoPendente the transaction the host reports
  // as pending.
  void TratarTransacaoPendente();
  // "|" separates the lines.
  void ExibirMensagemPinPad(const std::string& MsgPinPad);
  // What the customer typed on the PIN pad; empty when cancelled or timed out.
  std::string ObterDadoPinPad(PWDPIN MensagemPinPad, int MinLen, int MaxLen, int TimeOutSec);
  // The operations the library offers of a type; nothing when it lacks PW_iGetOperationsEx.
  std::vector<PW_OperationsEx> ObterOperacoes(PWOPER TipoOperacao);
  // Empty when the answer passes the field's validation, else the message; the answer comes
  // back reduced to its digits for the validations that work on digits.
  std::string ValidarRespostaCampo(std::string& Resposta, const TZOViTEFPGWebAPIDefinicaoCampo& DefinicaoCampo) const;
  // With Traduzir, bytes outside printable ASCII are shown as "\x" and two hexadecimal digits.
  void GravarLog(const std::string& AString, bool Traduzir = false);

 private:
  // The one error routine: the message is logged and raised. A blank message (a library that
  // explains nothing) is replaced by the return code's name, so no failure passes silently.
  [[noreturn]] void DoException(const std::string& AErrorMsg, PWRET retorno = PWRET_OK);
  void RefuseWhenInitialised();
  const tef::PGWebEntryPoints& Lib();
  void LoadLibrary();
  void UnloadLibrary();
  void CheckVersion();
  // The library's answer to PW_iGetResult without raising: the value when PWRET_OK.
  PWRET ReadResult(PWINFO info, std::string& value);
  // The item's value, logged; empty whatever the library answers instead.
  std::string ReadQuietly(PWINFO info);
  // The library's text about its last failure, else the code's name.
  std::string ResultMessage(PWRET code);
  // The fixed message of a failure every call may meet, else ResultMessage.
  std::string KnownFailure(PWRET code);
  void LogResult(PWRET code);
  void SetEmTransacao(bool value);
  void AdicionarDadosObrigatorios();
  void AddParameter(PWINFO info, const std::string& value, bool hidden);
  void AddEntry(const std::string& entry);
  int Capacidades() const;
  // The transaction's loop; `code` is the final code, or the last one when a step raises.
  void RunLoop(PWRET& code);
  std::string FinalMessage(PWRET code);
  void OnIdle();

  // Data requests.
  PWRET ObterDados(const std::vector<PW_GetData>& records, int count);
  PWRET ObterDado(const PW_GetData& record, int index);
  bool AnswerInAdvance(const PW_GetData& record);
  PWRET ObterDadoMenu(const PW_GetData& record);
  PWRET ObterDadoDigitado(const PW_GetData& record, PWINFO destination);
  PWRET ObterDadoCartao(const PW_GetData& record, int index);
  PWRET ObterDadoCartaoDigitado(const PW_GetData& record);
  PWRET ObterDadoCheckout(const PW_GetData& record, bool qrCode);
  PWRET PerguntarCampo(const TZOViTEFPGWebAPIDefinicaoCampo& field, PWINFO destination, std::string& answer);
  bool AskField(const TZOViTEFPGWebAPIDefinicaoCampo& field, bool secret, std::string& answer, bool& cancelled);
  PWRET OperacaoPinPad(TZOViTEFPGWebAPIOperacaoPinPad operacao, int index);
  PWRET LoopPinPad(TZOViTEFPGWebAPIOperacaoPinPad operacao);
  void ExibirMensagem(const std::string& text, TZOViTEFPGWebAPITerminalMensagem terminal, int milliseconds);
  void ExibirQRCode(const std::string& data);
  bool AguardarPinPad(TZOViTEFPGWebAPIOperacaoPinPad operacao);

  // What a failed check of a typed answer says when the library gave no message of its own.
  static constexpr const char* kDadoInvalido = "Dado inválido";

  std::string pathLib_;
  std::string workingFolder_;
  std::unique_ptr<tef::PGWebLibrary> library_;
  bool inicializada_ = false;
  bool emTransacao_ = false;
  bool usouPinPad_ = false;
  std::string lastQRCode_;
  TZOViTEFParametros dadosDaTransacao_;
  TZOViTEFParametros parametrosAdicionais_;
  std::string softwareHouse_;
  std::string nomeAplicacao_;
  std::string versaoAplicacao_;
  std::string nomeEstabelecimento_;
  std::string cnpjEstabelecimento_;
  std::string pontoCaptura_;
  std::string enderecoIP_;
  std::string portaTCP_;
  tef::PGWebIdleTimer idleTimer_;
};
