/*
 * Runs the card operations of the component through a replaceable driver and keeps their responses
 * in a store tied to a working folder. An operation goes through RunOperation, which marks its
 * start and end in the driver, while a finalisation goes to the driver first and then marks the
 * stored response. Transactions left unconfirmed are found again at the start or on request, and
 * are settled by the configured policy. The store and the last response depend on the driver and
 * on the settings, so both are rebuilt when one of these changes.
 */
#include "tef/tef_api_comum.h"

#include "tef/tef_api_comum_class.h"
#include "tef/tef_errors.h"
#include "util/files.h"
#include "util/number_format.h"
#include "util/strings.h"

namespace {

// A log line longer than this (a runaway text from a library) is cut.
constexpr std::size_t kMaxLogText = 16384;

}  // namespace

// The driver comes first because RecreateResponses asks it for the response class.
TZOViTEFAPIComum::TZOViTEFAPIComum() : driver_(std::make_unique<TZOViTEFAPIComumClass>(*this)) { RecreateResponses(); }

// Defined here, where the driver class is complete, as deleting it through a unique_ptr requires.
TZOViTEFAPIComum::~TZOViTEFAPIComum() = default;

std::string TZOViTEFAPIComum::DiretorioTrabalho() const {
  return workingFolder_.empty() ? util::ExecutableFolder() + "tef/" : workingFolder_;
}

void TZOViTEFAPIComum::SetDiretorioTrabalho(const std::string& value) {
  // The store receives its folder and its two switches only when it is built, so changing one of
  // them takes a new store. The two policies further down are read when they are needed and
  // require no rebuild.
  if (ChangeSetting(workingFolder_, util::IncludeTrailingSlash(util::Trim(value)), "DiretorioTrabalho"))
    RecreateResponses();
}

void TZOViTEFAPIComum::SetGravarRespostas(bool value) {
  if (ChangeSetting(saveResponses_, value, "GravarRespostas")) RecreateResponses();
}

void TZOViTEFAPIComum::SetLimparRespostasQuandoNovoIdentificador(bool value) {
  if (ChangeSetting(clearPerSale_, value, "LimparRespostasQuandoNovoIdentificador")) RecreateResponses();
}

void TZOViTEFAPIComum::SetTratamentoTransacaoPendente(TZOViTEFTratamentoTransacaoPendente value) {
  ChangeSetting(pendingPolicy_, value, "TratamentoTransacaoPendente");
}

void TZOViTEFAPIComum::SetTratamentoTransacaoInicializacao(TZOViTEFTratamentoTransacaoInicializacao value) {
  ChangeSetting(startPolicy_, value, "TratamentoTransacaoInicalizacao");
}

// DoException throws here, so a caller that invokes this first changes nothing once the driver is
// started.
void TZOViTEFAPIComum::RefuseWhenStarted(const std::string& setting) {
  if (Inicializado()) DoException(setting + " não pode ser modificado após TEF Inicializado");
}

bool TZOViTEFAPIComum::Inicializado() const { return driver_->Inicializado(); }

void TZOViTEFAPIComum::SetInicializado(bool value) {
  if (value)
    Inicializar();
  else
    DesInicializar();
}

bool TZOViTEFAPIComum::EmTransacao() const {
  return driver_->OperacaoEmAndamento() != TZOViTEFAPIMetodo::tefmtdNenhuma;
}

// Destroys the former driver. The store still has the old response class afterwards, so
// RecreateResponses has to follow.
void TZOViTEFAPIComum::ReplaceDriver(std::unique_ptr<TZOViTEFAPIComumClass> driver) { driver_ = std::move(driver); }

// Starts again with an empty list and a blank last response; references to the former ones are
// invalid after this call.
void TZOViTEFAPIComum::RecreateResponses() {
  const TZOViTEFRespClass responseClass = driver_->TEFRespClass();
  store_ = std::make_unique<TZOViTEFAPIRespostas>(responseClass, DiretorioTrabalho(), saveResponses_, clearPerSale_);
  lastResponse_ = responseClass();
}

void TZOViTEFAPIComum::RequireEvent(bool assigned, const std::string& event) {
  if (!assigned) DoException("Evento " + event + " não foi implementado na sua aplicação");
}

// The pending-transaction event is demanded only under the policy that asks the application; the
// other two settle without it.
void TZOViTEFAPIComum::CheckRequiredEvents() {
  RequireEvent(static_cast<bool>(QuandoFinalizarOperacao), "QuandoFinalizarOperacao");
  if (pendingPolicy_ == TZOViTEFTratamentoTransacaoPendente::tefpenPerguntar)
    RequireEvent(static_cast<bool>(QuandoDetectarTransacaoPendente), "QuandoDetectarTransacaoPendente");
}

// Checks the events before it starts the driver, and starts the driver before it looks at stored
// transactions, because settling them needs the driver.
void TZOViTEFAPIComum::Inicializar() {
  GravarLog("Inicializar");
  CheckRequiredEvents();
  // A bare file name is placed beside the executable, so the log does not depend on the current
  // directory.
  if (!logFile_.empty() && util::ExtractFilePath(logFile_).empty()) logFile_ = util::ExecutableFolder() + logFile_;
  driver_->Inicializar();
  RecreateResponses();
  // This policy loads the folder by itself, hence the return before the load below.
  if (startPolicy_ == TZOViTEFTratamentoTransacaoInicializacao::tefopiCancelarOuEstornar) {
    CancelarOuEstornarTransacoesDiretorioTrabalho();
    return;
  }
  store_->CarregarRespostasDoDiretorioTrabalho();
  if (startPolicy_ == TZOViTEFTratamentoTransacaoInicializacao::tefopiProcessarPendentes)
    VerificarTransacoesPendentes();
}

void TZOViTEFAPIComum::DesInicializar() {
  GravarLog("DesInicializar");
  RecreateResponses();
  driver_->DesInicializar();
}

// A blank message raises nothing and the caller goes on, so a call meant to stop the flow needs a
// text.
void TZOViTEFAPIComum::DoException(const std::string& AErrorMsg) {
  if (util::Trim(AErrorMsg).empty()) return;
  GravarLog("EZOViTEFAPIErro: " + AErrorMsg);
  throw EZOViTEFAPIErro(AErrorMsg);
}

// Wraps an operation between the driver's start and end marks. The start is inside the try, so
// that a failure there also ends the operation; EmTransacao reads its answer from that state. The
// sale identifier is set beforehand, so that the store has it when the operation's response
// arrives.
bool TZOViTEFAPIComum::RunOperation(TZOViTEFAPIMetodo kind, const std::string& logLine,
                                    const std::string* saleIdentifier, const std::function<bool()>& operation) {
  GravarLog(logLine);
  if (saleIdentifier) store_->SetIdentificadorTransacao(*saleIdentifier);
  bool result = false;
  try {
    driver_->MarcarInicioOperacao(kind);
    result = operation();
  } catch (...) {
    driver_->MarcarFimOperacao();
    throw;
  }
  driver_->MarcarFimOperacao();
  return result;
}

bool TZOViTEFAPIComum::EfetuarAdministrativa(TZOViTEFOperacao Operacao, const std::string& IdentificadorTransacao) {
  return RunOperation(
      TZOViTEFAPIMetodo::tefmtdAdministrativa,
      "EfetuarAdministrativa( " + std::string(tef::EnumName(Operacao)) + ", " + IdentificadorTransacao + " )",
      &IdentificadorTransacao, [&] { return driver_->EfetuarAdministrativa(Operacao); });
}

bool TZOViTEFAPIComum::EfetuarAdministrativa(const std::string& Operacao, const std::string& IdentificadorTransacao) {
  return RunOperation(TZOViTEFAPIMetodo::tefmtdAdministrativa,
                      "EfetuarAdministrativa( " + Operacao + ", " + IdentificadorTransacao + " )",
                      &IdentificadorTransacao, [&] { return driver_->EfetuarAdministrativa(Operacao); });
}

bool TZOViTEFAPIComum::EfetuarPagamento(const std::string& IdentificadorTransacao, util::Currency ValorPagto,
                                        TZOViTEFModalidadePagamento Modalidade,
                                        const TZOViTEFTiposCartao& CartoesAceitos,
                                        TZOViTEFModalidadeFinanciamento Financiamento, std::uint8_t Parcelas,
                                        util::DateTime DataPreDatado) {
  std::string logLine = "EfetuarPagamento( " + IdentificadorTransacao + ", " + util::FormatMoneyBR(ValorPagto) + ", " +
                        std::string(tef::EnumName(Modalidade)) + ", " + std::string(tef::EnumName(Financiamento)) +
                        ", " + tef::CardTypesText(CartoesAceitos);
  // No instalments and an empty date are left out of the log line, but the driver still receives
  // both.
  if (Parcelas != 0) logLine += ", " + std::to_string(Parcelas);
  if (!DataPreDatado.IsEmpty()) logLine += ", " + util::FormatDateBR(DataPreDatado);
  logLine += " )";
  return RunOperation(TZOViTEFAPIMetodo::tefmtdPagamento, logLine, &IdentificadorTransacao, [&] {
    return driver_->EfetuarPagamento(ValorPagto, Modalidade, CartoesAceitos, Financiamento, Parcelas, DataPreDatado);
  });
}

bool TZOViTEFAPIComum::CancelarTransacao(const std::string& NSU, const std::string& CodigoAutorizacaoTransacao,
                                         util::DateTime DataHoraTransacao, util::Currency Valor,
                                         const std::string& CodigoFinalizacao, const std::string& Rede) {
  const std::string logLine = "CancelarTransacao( " + NSU + ", " + CodigoAutorizacaoTransacao + ", " +
                              util::FormatDateTimeBR(DataHoraTransacao) + ", " + util::FormatMoneyBR(Valor) + ", " +
                              CodigoFinalizacao + ", " + Rede + " )";
  // No sale identifier is passed, so the store keeps the one it has.
  return RunOperation(TZOViTEFAPIMetodo::tefmtdCancelamento, logLine, nullptr, [&] {
    return driver_->CancelarTransacao(NSU, CodigoAutorizacaoTransacao, DataHoraTransacao, Valor, CodigoFinalizacao,
                                      Rede);
  });
}

void TZOViTEFAPIComum::FinalizarTransacao(const std::string& Rede, const std::string& NSU,
                                          const std::string& CodigoFinalizacao, TZOViTEFStatusTransacao AStatus) {
  GravarLog("    FinalizarTransacao( " + Rede + ", " + NSU + ", " + CodigoFinalizacao + ", " +
            std::string(tef::EnumName(AStatus)) + " )");
  // The driver is told first: if it throws, the stored response stays unmarked and is still found
  // as pending later.
  driver_->FinalizarTransacao(Rede, NSU, CodigoFinalizacao, AStatus);
  MarkFinalised(TransactionKey{Rede, NSU, CodigoFinalizacao}, AStatus);
}

// A transaction that is not in the store is passed over without an event. Otherwise the response
// is updated first, so the application's handler receives it in its final state.
void TZOViTEFAPIComum::MarkFinalised(const TransactionKey& key, TZOViTEFStatusTransacao status) {
  const int index = store_->AcharTransacao(key.rede, key.nsu, key.finalizacao);
  if (index < 0) return;
  TZOViTEFResp& stored = store_->Items(index);
  store_->AtualizarTransacaoComTerceiraPerna(stored);
  if (QuandoFinalizarTransacao) {
    GravarLog("      QuandoFinalizarTransacao");
    QuandoFinalizarTransacao(stored, status);
  }
}

void TZOViTEFAPIComum::FinalizarTransacao(TZOViTEFStatusTransacao AStatus) {
  GravarLog("  FinalizarTransacao( " + std::string(tef::EnumName(AStatus)) + " )");
  // Copies: the last response may be replaced while the transaction is finalised.
  const std::string rede = lastResponse_->Rede;
  const std::string nsu = lastResponse_->NSU;
  const std::string finalizacao = lastResponse_->Finalizacao;
  FinalizarTransacao(rede, nsu, finalizacao, AStatus);
}

// Applies the configured policy to the response in lastResponse_. When the application is asked,
// nothing is settled here: it has to call ResolverTransacaoPendente, from within the handler if
// the stored response is to be marked too, because the key under review is cleared after the
// handler returns.
void TZOViTEFAPIComum::ProcessarTransacaoPendente(const std::string& MsgErro) {
  GravarLog("ProcessarTransacaoPendente( " + MsgErro + " )");
  switch (pendingPolicy_) {
    case TZOViTEFTratamentoTransacaoPendente::tefpenPerguntar:
      if (QuandoDetectarTransacaoPendente) {
        GravarLog("  QuandoDetectarTransacaoPendente");
        QuandoDetectarTransacaoPendente(*lastResponse_, MsgErro);
      }
      break;
    case TZOViTEFTratamentoTransacaoPendente::tefpenEstornar:
      ResolverTransacaoPendente(TZOViTEFStatusTransacao::tefstsErroDiverso);
      break;
    case TZOViTEFTratamentoTransacaoPendente::tefpenConfirmar:
      ResolverTransacaoPendente(TZOViTEFStatusTransacao::tefstsSucessoAutomatico);
      break;
  }
}

void TZOViTEFAPIComum::ResolverTransacaoPendente(TZOViTEFStatusTransacao Status) {
  GravarLog("ResolverOperacaoPendente( " + std::string(tef::EnumName(Status)) + " )");
  driver_->ResolverTransacaoPendente(Status);
  // Only the stored transaction under review is marked: a pending transaction the host reports
  // during another operation is not the last response, nor necessarily any stored one. The
  // stored response itself is marked, with its file, and the application hears how it was
  // settled, as for any other finalisation: an undone payment is not one to record.
  if (!underReview_) return;
  // The last response is a copy of the stored one, so it is marked separately from the one
  // MarkFinalised looks up.
  lastResponse_->SetCNFEnviado(true);
  MarkFinalised(*underReview_, Status);
}

// Offers the shortened line to the application first; the file gets it only when the handler did
// not report it as written and a log file is set.
void TZOViTEFAPIComum::GravarLog(const std::string& AString) {
  const std::string text = util::Utf8Left(AString, kMaxLogText);
  bool tratado = false;
  if (QuandoGravarLog) QuandoGravarLog(text, tratado);
  if (tratado || logFile_.empty()) return;
  try {
    util::AppendToFile(logFile_, util::Now().Format("dd/mm/yy hh:nn:ss:zzz") + " - " + text + "\r\n");
  } catch (const std::exception&) {
    // A log that cannot be written never stops a card operation.
  }
}

void TZOViTEFAPIComum::AbortarTransacaoEmAndamento() {
  GravarLog("AbortarTransacaoEmAndamento");
  driver_->AbortarTransacaoEmAndamento();
}

void TZOViTEFAPIComum::LimparRespostasTEF() {
  GravarLog("LimparRespostasTEF");
  store_->LimparRespostasTEF();
}

void TZOViTEFAPIComum::CarregarRespostasDoDiretorioTrabalho() {
  GravarLog("CarregarRespostasDoDiretorioTrabalho");
  store_->CarregarRespostasDoDiretorioTrabalho();
}

// Takes up the stored responses that need a confirmation and have not had one sent, and hands them
// one at a time to ProcessarTransacaoPendente.
void TZOViTEFAPIComum::VerificarTransacoesPendentes() {
  GravarLog("VerificarTransacoesPendentes");
  const int count = store_->Count();
  // The first limit leaves out responses added while the review runs; the second ends the loop if
  // the handler shortens the list. With three at the start and the list emptied during the first,
  // the loop stops at index 1.
  for (int i = 0; i < count && i < store_->Count(); ++i) {
    // Works on a copy, so the data shown to the application outlives a change of the store.
    lastResponse_->Assign(store_->Items(i));
    if (!lastResponse_->Confirmar || lastResponse_->CNFEnviado()) continue;
    underReview_ = TransactionKey{lastResponse_->Rede, lastResponse_->NSU, lastResponse_->Finalizacao};
    // The destructor clears the key at the end of each turn, also when the handler throws, so that
    // a later ResolverTransacaoPendente outside a review marks no stored response by mistake.
    const struct EndOfReview {
      std::optional<TransactionKey>& key;
      ~EndOfReview() { key.reset(); }
    } endOfReview{underReview_};
    ProcessarTransacaoPendente("Transação Pendente.\r\nRede: " + lastResponse_->Rede +
                               "\r\nNSU: " + lastResponse_->NSU);
  }
}

void TZOViTEFAPIComum::ConfirmarTransacoesPendentes() {
  GravarLog("ConfirmarTransacoesPendentes");
  FinalizarTransacoesPendentes(TZOViTEFStatusTransacao::tefstsSucessoAutomatico);
}

void TZOViTEFAPIComum::EstornarTransacoesPendentes() {
  GravarLog("EstornarTransacoesPendentes");
  FinalizarTransacoesPendentes(TZOViTEFStatusTransacao::tefstsErroDiverso);
}

// Settles the unconfirmed responses without consulting the policy or the pending-transaction
// handler. The count is read again on each turn, since QuandoFinalizarTransacao runs inside the
// loop and may change the store.
void TZOViTEFAPIComum::FinalizarTransacoesPendentes(TZOViTEFStatusTransacao Status) {
  GravarLog("FinalizarTransacoes( " + std::string(tef::EnumName(Status)) + " )");
  for (int i = 0; i < store_->Count(); ++i) {
    const TZOViTEFResp& stored = store_->Items(i);
    if (!stored.Confirmar || stored.CNFEnviado()) continue;
    // Copied because the finalisation updates this response and hands it to the application while
    // the texts are still in use.
    const std::string rede = stored.Rede;
    const std::string nsu = stored.NSU;
    const std::string finalizacao = stored.Finalizacao;
    FinalizarTransacao(rede, nsu, finalizacao, Status);
  }
}

// Loads the same folder into two lists: the component's store, which finalisations and
// cancellations work on, and a local one that is walked here. Changes the operations make to the
// store therefore do not disturb the walk. The local list is built with the saving and clearing
// switches off.
void TZOViTEFAPIComum::CancelarOuEstornarTransacoesDiretorioTrabalho() {
  GravarLog("CancelarOuEstornarTransacoesDiretorioTrabalho( " + DiretorioTrabalho() + " )");
  store_->CarregarRespostasDoDiretorioTrabalho();
  TZOViTEFAPIRespostas folder(driver_->TEFRespClass(), DiretorioTrabalho(), false, false);
  folder.CarregarRespostasDoDiretorioTrabalho();
  // The first pass settles every unconfirmed transaction and drops the confirmed ones that are
  // no payment; the second cancels the confirmed payments.
  for (int pass = 1; pass <= 2 && folder.Count() > 0; ++pass) {
    int index = 0;
    // The index moves on only past a record that is kept. After a removal the next record takes
    // the same place: once record 0 of three is deleted, the former record 1 is examined at index
    // 0.
    while (index < folder.Count()) {
      const TZOViTEFResp& response = folder.Items(index);
      const bool confirmedPayment = response.CNFEnviado() && response.Header() == "CRT";
      if (pass == 1 && confirmedPayment) {
        ++index;
        continue;
      }
      if (!SettleFolderResponse(response)) {
        ++index;  // a payment whose cancellation was declined keeps its record
        continue;
      }
      // Copied before the deletion below, which ends the life of the response it comes from.
      const std::string file = response.ArqBackup();
      // The two lists may hold the record at different positions, so the store's entry is found by
      // its backup file and not by the index.
      for (int i = 0; i < store_->Count(); ++i)
        if (store_->Items(i).ArqBackup() == file) {
          store_->ApagarRespostaTEF(i);
          break;
        }
      folder.ApagarRespostaTEF(index);
    }
  }
}

// Returns whether the record can be dropped. An unconfirmed payment is undone and another
// unconfirmed operation is confirmed, both with the result true; a confirmed payment is cancelled,
// and the answer is that of the cancellation. The response belongs to the caller's local list, so
// its texts stay valid while the store is updated.
bool TZOViTEFAPIComum::SettleFolderResponse(const TZOViTEFResp& response) {
  const bool payment = response.Header() == "CRT";
  if (response.CNFEnviado()) {
    if (!payment) return true;
    return CancelarTransacao(response.NSU, response.CodigoAutorizacaoTransacao, response.DataHoraTransacaoLocal,
                             response.ValorTotal, response.Finalizacao, response.Rede);
  }
  // A response that needs no confirmation and had none sent has nothing to settle, so no call is
  // made and its record is dropped.
  if (response.Confirmar)
    FinalizarTransacao(
        response.Rede, response.NSU, response.Finalizacao,
        payment ? TZOViTEFStatusTransacao::tefstsErroDiverso : TZOViTEFStatusTransacao::tefstsSucessoManual);
  return true;
}
