// The transaction of the PayGo Web binding: opening it with its parameters, the library's loop,
// the collection of the result items, undoing it, and the pending transaction the host reports.
#include <algorithm>
#include <exception>
#include <limits>

#include "tef/informacao.h"
#include "tef/pgweb_binding.h"
#include "tef/pgweb_codes.h"
#include "tef/pgweb_library.h"
#include "tef/pgweb_secrets.h"
#include "tef/whole_number.h"
#include "util/cp1252.h"
#include "util/strings.h"
#include "util/wait.h"

namespace {

// The wait between two calls of PW_iExecTransac when the library answers PWRET_NOTHING, so that
// the loop does not spin.
constexpr util::wait::Millis kBusyPause{300};
constexpr const char* kIdentificacaoBinding = "ZOViTEFPGWebAPI 1.0.1";

// The information items collected after a transaction: every named one from PWINFO_OPERATION
// to PWINFO_UNIQUEID, except the PIN pad's own information.
#define TEF_PGWEB_INFO_CODE(name, number) PWINFO(number),
// Built from the same list that names the items, so an item added to that list is considered here
// without a further change; Collected then filters it by its number.
constexpr PWINFO kNamedItems[] = {PGWEB_PWINFO_LIST(TEF_PGWEB_INFO_CODE)};
#undef TEF_PGWEB_INFO_CODE

bool Collected(PWINFO info) { return info >= PWINFO_OPERATION && info <= PWINFO_UNIQUEID && info != PWINFO_PPINFO; }

}  // namespace

// Each setting adds its own power of two to a base of 4, so the sum works as a set of flags:
// withdrawal and card removal alone give 4 + 1 + 64 = 69. A term added twice would turn into
// another flag.
int TZOViTEFPGWebAPI::Capacidades() const {
  int capabilities = 4;
  if (SuportaSaque) capabilities += 1;
  if (SuportaDesconto) capabilities += 2;
  if (SuportaViasDiferenciadas) capabilities += 8;
  if (ImprimeViaClienteReduzida) capabilities += 16;
  if (UtilizaSaldoTotalVoucher) capabilities += 32;
  if (RemocaoCartaoPinPad) capabilities += 64;
  if (ExibeMensagemCheckout) capabilities += 128;
  if (ExibicaoQRCode != TZOViTEFPGWebAPIExibicaoQRCode::qreNaoSuportado) capabilities += 256;
  return capabilities;
}

// Opening drops the previous transaction's items; closing keeps the ones just collected, so the
// owner can still read them until the next transaction opens.
void TZOViTEFPGWebAPI::SetEmTransacao(bool value) {
  emTransacao_ = value;
  if (value) {
    dadosDaTransacao_.Clear();
    usouPinPad_ = false;
    return;
  }
  if (idleTimer_.Due()) idleTimer_.Rearm(ReadQuietly(PWINFO_IDLEPROCTIME));
  // The empty text clears both screens at the end of the transaction.
  ExibirMensagem("", TZOViTEFPGWebAPITerminalMensagem::tmTodas, -1);
}

// Opens the transaction in the library and sends its parameters in a fixed order: the mandatory
// ones, the additional ones, then the caller's. A refusal by PW_iNewTransac raises before the
// state changes, so another start remains possible.
void TZOViTEFPGWebAPI::IniciarTransacao(PWOPER iOPER, const TZOViTEFParametros* ParametrosTransacao) {
  if (emTransacao_) DoException("Já foi iniciada uma Transação");
  GravarLog("PW_iNewTransac( " + tef::PwOperName(iOPER) + " )");
  const PWRET code = Lib().PW_iNewTransac(iOPER);
  LogResult(code);
  if (code != PWRET_OK) DoException(KnownFailure(code), code);
  // Set before the parameters are sent, because EstornarTransacaoEmAndamento does nothing unless a
  // transaction is marked as open, and the handler below relies on it.
  SetEmTransacao(true);
  // The additional parameters belong to this transaction whatever becomes of it: a bad entry
  // never reaches the next one.
  TZOViTEFParametros adicionais;
  std::swap(adicionais, parametrosAdicionais_);
  try {
    AdicionarDadosObrigatorios();
    for (int i = 0; i < adicionais.Count(); ++i) AddEntry(adicionais.Strings(i));
    if (ParametrosTransacao != nullptr)
      for (int i = 0; i < ParametrosTransacao->Count(); ++i) AddEntry(ParametrosTransacao->Strings(i));
  } catch (const std::exception& error) {
    // The message and return code of the first failure are kept for the exception raised at the
    // end; a failure of the undo is only logged and does not replace them.
    const std::string message = error.what();
    const auto* fromLibrary = dynamic_cast<const EZOViTEFPayGoWeb*>(&error);
    const PWRET retorno = fromLibrary != nullptr ? fromLibrary->Retorno() : PWRET_OK;
    try {
      EstornarTransacaoEmAndamento();
    } catch (const std::exception& undo) {
      GravarLog("  " + std::string(undo.what()));
    }
    // The transaction is over: the next one may start.
    ObterDadosDaTransacao();
    // Must come before DoException, which leaves the method: with the mark still set, the next
    // IniciarTransacao would be refused.
    SetEmTransacao(false);
    DoException(message, retorno);
  }
}

// Splits at the first equals sign, so "12=a=b" gives code 12 and the value "a=b". An entry without
// the sign, or whose code is not a whole number within the range of PWINFO, is skipped without an
// error.
void TZOViTEFPGWebAPI::AddEntry(const std::string& entry) {
  const std::size_t equals = entry.find('=');
  int code = -1;
  if (equals == std::string::npos || !tef::ParseWholeNumber(std::string_view(entry).substr(0, equals), code) ||
      code < 0 || code > std::numeric_limits<PWINFO>::max())
    return;
  AddParameter(static_cast<PWINFO>(code), entry.substr(equals + 1), false);
}

void TZOViTEFPGWebAPI::AdicionarDadosObrigatorios() {
  GravarLog("TZOViTEFPGWebAPI.AdicionarDadosObrigatorios");
  AdicionarParametro(PWINFO_AUTNAME, nomeAplicacao_);
  AdicionarParametro(PWINFO_AUTVER, versaoAplicacao_);
  AdicionarParametro(PWINFO_AUTDEV, softwareHouse_);
  AdicionarParametro(PWINFO_AUTCAP, std::to_string(Capacidades()));
  AdicionarParametro(PWINFO_MERCHADDDATA4, kIdentificacaoBinding);
  // The automatic and the unsupported settings send no preference; Capacidades tells those two
  // apart through its 256 flag.
  if (ExibicaoQRCode == TZOViTEFPGWebAPIExibicaoQRCode::qreExibirNoCheckOut)
    AdicionarParametro(PWINFO_DSPQRPREF, "2");
  else if (ExibicaoQRCode == TZOViTEFPGWebAPIExibicaoQRCode::qreExibirNoPinPad)
    AdicionarParametro(PWINFO_DSPQRPREF, "1");
}

// Runs the opened transaction to its end and returns true only for PWRET_OK. A failure of the loop
// becomes a message for the operator, and the undo, the collection of the items and the closing
// follow in that order, since the undo needs the transaction still open.
bool TZOViTEFPGWebAPI::ExecutarTransacao() {
  GravarLog("TZOViTEFPGWebAPI.ExecutarTransacao");
  lastQRCode_.clear();
  usouPinPad_ = false;
  // An exception before RunLoop takes over the code, as from reading the process message, thus
  // counts as a cancellation and not as an approval.
  PWRET code = PWRET_CANCEL;
  std::exception_ptr escaped;
  try {
    std::string message;
    try {
      const std::string processMessage = ObterInfo(PWINFO_PROCESSMSG);
      if (!util::Trim(processMessage).empty())
        ExibirMensagem(processMessage, TZOViTEFPGWebAPITerminalMensagem::tmCliente, -1);
      // The code is passed by reference so that its last value survives an exception thrown inside
      // the loop.
      RunLoop(code);
      message = FinalMessage(code);
    } catch (const std::exception& error) {
      message = error.what();
    }
    // A QR code still on show is withdrawn before the final message. A failing handler is only
    // logged, so it cannot keep the undo below from running.
    if (!lastQRCode_.empty()) {
      lastQRCode_.clear();
      try {
        ExibirQRCode("");
      } catch (const std::exception& error) {
        GravarLog("  " + std::string(error.what()));
      }
    }
    // A transaction that did not end in an approval is undone when the library says it awaits
    // confirmation, whether or not the library explained the end.
    const bool explained = !util::Trim(message).empty();
    if (explained || code != PWRET_OK) {
      // FinalMessage gives no text for PWRET_OK, so a message together with that code comes from
      // an exception; the code is changed so that the result cannot pass for an approval.
      if (code == PWRET_OK) code = PWRET_INVCALL;
      if (explained) ExibirMensagem(message, TZOViTEFPGWebAPITerminalMensagem::tmOperador, 5000);
      const std::string pinPadMessage = ReadQuietly(PWINFO_CNCPPMSG);
      if (!util::Trim(pinPadMessage).empty()) {
        GravarLog("xPW_iPPDisplay( " + pinPadMessage + " )");
        LogResult(Lib().PW_iPPDisplay(util::Utf8ToCp1252(pinPadMessage).c_str()));
      }
      EstornarTransacaoEmAndamento();
    }
  } catch (...) {
    // Held back until the items are collected and the transaction is closed, then thrown again.
    escaped = std::current_exception();
  }
  ObterDadosDaTransacao();
  // Written after the collection, which clears the list; the response takes its approval from this
  // item.
  dadosDaTransacao_.SetValueInfo(PWINFO_RET, std::to_string(code));
  try {
    SetEmTransacao(false);
  } catch (...) {
    // The earlier exception is the one reported when closing fails too.
    if (!escaped) escaped = std::current_exception();
  }
  if (escaped) std::rethrow_exception(escaped);
  // Handled once the transaction is closed, from the items collected above. Settling the pending
  // one does not change the result: this transaction still returns false.
  if (code == PWRET_FROMHOSTPENDTRN) TratarTransacaoPendente();
  return code == PWRET_OK;
}

// Repeats PW_iExecTransac until it gives a final code. PWRET_MOREDATA has the requested data
// obtained and goes round again, PWRET_NOTHING waits, and a failure to obtain the data ends the
// loop with that code.
void TZOViTEFPGWebAPI::RunLoop(PWRET& code) {
  std::vector<PW_GetData> records(PGWEB_GETDATA_COUNT);
  code = PWRET_OK;
  for (;;) {
    // Set again for each call, since the library overwrites the capacity with the number of
    // records it filled.
    std::int16_t count = PGWEB_GETDATA_COUNT;
    GravarLog("PW_iExecTransac()");
    code = Lib().PW_iExecTransac(records.data(), &count);
    GravarLog("  " + tef::PwRetName(code) + ", NumParams: " + std::to_string(count));
    if (code == PWRET_MOREDATA) {
      // Keeps the count within the buffer whatever the library reported: -1 becomes 0.
      code = ObterDados(records, std::clamp<int>(count, 0, PGWEB_GETDATA_COUNT));
      if (code != PWRET_OK) return;
    } else if (code == PWRET_NOTHING) {
      util::wait::Sleep(kBusyPause);
    } else {
      return;
    }
  }
}

// An empty text means there is nothing to explain. The library's cancellation text may be blank as
// well, which is why ExecutarTransacao tests the code besides the message.
std::string TZOViTEFPGWebAPI::FinalMessage(PWRET code) {
  switch (code) {
    case PWRET_OK: return {};
    case PWRET_NOMANDATORY: return "Parâmetros obrigatórios não informados";
    case PWRET_CANCEL: return ObterInfo(PWINFO_CNCDSPMSG);
    default: return KnownFailure(code);
  }
}

// Replaces the list with what the library holds now; without a loaded library it stays empty.
// Items that cannot be read are left out, and a value is masked and then escaped before it reaches
// the log or the list.
void TZOViTEFPGWebAPI::ObterDadosDaTransacao() {
  GravarLog("TZOViTEFPGWebAPI.ObterDadosDaTransacao");
  dadosDaTransacao_.Clear();
  if (!library_) return;
  std::string idleTime;
  bool idleTimeGiven = false;
  for (const PWINFO info : kNamedItems) {
    std::string value;
    if (!Collected(info) || ReadResult(info, value) != PWRET_OK) continue;
    const std::string kept = tef::EscapeBinary(tef::PGWebShownValue(info, value));
    GravarLog("  " + tef::PwInfoName(info) + "=" + kept);
    dadosDaTransacao_.Add(std::to_string(info) + "=" + kept);
    if (info == PWINFO_IDLEPROCTIME) {
      // The timer gets the value as read, not its escaped form. The flag tells an empty value from
      // an item that was not given, which leaves the timer as it is.
      idleTime = value;
      idleTimeGiven = true;
    }
  }
  if (idleTimeGiven) idleTimer_.Rearm(idleTime);
}

// Sends the reversal only while a transaction is open and the library reports with "1" that it
// awaits confirmation; otherwise it returns quietly, so callers need not test first. The five
// references that identify the transaction are read from the library before the reversal is sent.
void TZOViTEFPGWebAPI::EstornarTransacaoEmAndamento() {
  GravarLog("TZOViTEFPGWebAPI.EstornarTransacaoEmAndamento");
  if (!emTransacao_ || util::Trim(ObterInfo(PWINFO_CNFREQ)) != "1") return;
  const auto reference = [this](PWINFO info) { return util::Trim(ObterInfo(info)); };
  const std::string reqNum = reference(PWINFO_REQNUM);
  const std::string locRef = reference(PWINFO_AUTLOCREF);
  const std::string extRef = reference(PWINFO_AUTEXTREF);
  const std::string virtMerch = reference(PWINFO_VIRTMERCH);
  const std::string authSyst = reference(PWINFO_AUTHSYST);
  FinalizarTransacao(PWCNF_REV_ABORT, reqNum, locRef, extRef, virtMerch, authSyst);
}

// Settles the pending transaction the host reported, not the one that has just ended, so its
// references come from the PND items.
void TZOViTEFPGWebAPI::TratarTransacaoPendente() {
  GravarLog("TZOViTEFPGWebAPI.TratarTransacaoPendente");
  const auto reference = [this](PWINFO info) {
    const std::string collected = dadosDaTransacao_.ValueInfo(info);
    // Collected values were stored escaped and are turned back here, so that the host's references
    // go out as they came. The library is asked only for those missing from the list.
    return util::Trim(collected.empty() ? ObterInfo(info) : TZOViInformacao(collected).AsBinary());
  };
  const std::string authSyst = reference(PWINFO_PNDAUTHSYST);
  const std::string virtMerch = reference(PWINFO_PNDVIRTMERCH);
  const std::string reqNum = reference(PWINFO_PNDREQNUM);
  const std::string locRef = reference(PWINFO_PNDAUTLOCREF);
  const std::string extRef = reference(PWINFO_PNDAUTEXTREF);
  std::uint32_t status = PWCNF_CNF_MANU_AUT;
  if (OnAvaliarTransacaoPendente)
    OnAvaliarTransacaoPendente(status, reqNum, locRef, extRef, virtMerch, authSyst);
  else if (!ConfirmarTransacoesPendentesNoHost)
    status = PWCNF_REV_MANU_AUT;
  if (status != 0) FinalizarTransacao(status, reqNum, locRef, extRef, virtMerch, authSyst);
}
