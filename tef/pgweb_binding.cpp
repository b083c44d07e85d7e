/*
 * Drives the PGWebLib client library: it loads and initialises it, passes parameters, reads
 * results, and turns return codes into log lines and exceptions. Inicializar loads the library,
 * calls PW_iInit and then runs a version transaction to check what was loaded. Most other calls
 * reach the library through Lib(), which loads it on first need, and failures leave through
 * DoException. Text goes in as CP1252 and comes back as UTF-8. The methods share library_,
 * inicializada_ and emTransacao_, which DesInicializar resets together.
 */
#include "tef/pgweb_binding.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "dfe/base/validador.h"
#include "tef/informacao.h"
#include "tef/pgweb_codes.h"
#include "tef/pgweb_library.h"
#include "tef/pgweb_secrets.h"
#include "util/cp1252.h"
#include "util/files.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace {

constexpr const char* kVersaoMinima = "0004.0000.0082.0003";
// Smallest buffer given to PW_iPPGetUserData: 50 characters and a NUL. A longer maximum enlarges
// it, so 100 characters get 101 bytes.
constexpr std::size_t kShortBuffer = 51;

// Whether `version` is below `minimum`, comparing the numbers between the "." one by one; a
// missing or non-numeric part counts as 0.
bool VersionBelow(const std::string& version, const std::string& minimum) {
  // Against "0004.0000.0082.0003", the version "4.0.100" is not below, since 100 exceeds 82, while
  // "4.0.82" is below, since its missing fourth part counts as 0 against 3. An empty version is
  // below too.
  const std::vector<std::string> have = util::Split(version, '.');
  const std::vector<std::string> need = util::Split(minimum, '.');
  const auto part = [](const std::vector<std::string>& parts, std::size_t i) {
    if (i >= parts.size()) return 0LL;
    const std::string digits = util::Trim(parts[i]);
    // The limit of nine digits keeps std::stoll from throwing on overflow; a longer part counts as
    // 0.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0LL;
    return std::stoll(digits);
  };
  for (std::size_t i = 0; i < std::max(have.size(), need.size()); ++i) {
    if (part(have, i) != part(need, i)) return part(have, i) < part(need, i);
  }
  return false;
}

// The text a fixed-size buffer of the library holds, never read beyond the buffer.
std::string BufferText(const char* buffer, std::size_t size) {
  // strnlen stops at size when the library filled the buffer without a NUL.
  return util::Cp1252ToUtf8(std::string_view(buffer, strnlen(buffer, size)));
}

// Taking the array by reference lets N be deduced from the field itself. A text that fills the
// whole field loses its last character to the NUL.
template <std::size_t N>
void Terminate(char (&text)[N]) {
  text[N - 1] = '\0';
}

}  // namespace

// The callback holds this, so the object has to stay at its address; the deleted copy operations
// keep it there.
TZOViTEFPGWebAPI::TZOViTEFPGWebAPI() : idleTimer_([this] { OnIdle(); }) {}

TZOViTEFPGWebAPI::~TZOViTEFPGWebAPI() {
  // The timer stops before the library goes, because its callback calls into library_.
  idleTimer_.Stop();
  library_.reset();
}

void TZOViTEFPGWebAPI::RefuseWhenInitialised() {
  if (inicializada_) DoException("Biblioteca PGWebLib já foi inicializada");
}

void TZOViTEFPGWebAPI::SetPathLib(const std::string& value) {
  // An unchanged value returns before the guard, so repeating the current path is accepted even
  // when initialised. SetDiretorioTrabalho follows the same rule.
  if (value == pathLib_) return;
  GravarLog("TZOViTEFPGWebAPI.SetPathLib( " + value + " )");
  RefuseWhenInitialised();
  pathLib_ = value;
}

void TZOViTEFPGWebAPI::SetDiretorioTrabalho(const std::string& value) {
  if (value == workingFolder_) return;
  GravarLog("TZOViTEFPGWebAPI.SetDiretorioTrabalho( " + value + " )");
  RefuseWhenInitialised();
  workingFolder_ = value;
}

void TZOViTEFPGWebAPI::SetInicializada(bool value) {
  if (value == inicializada_) return;
  GravarLog(std::string("TZOViTEFPGWebAPI.SetInicializada( ") + (value ? "True" : "False") + " )");
  if (value)
    Inicializar();
  else
    DesInicializar();
}

void TZOViTEFPGWebAPI::SetSoftwareHouse(const std::string& value) {
  // Trimming comes before cutting, so leading blanks do not use up the 50 characters. The three
  // setters below work the same way.
  softwareHouse_ = util::Utf8Left(util::Trim(value), 50);
}
void TZOViTEFPGWebAPI::SetNomeAplicacao(const std::string& value) {
  nomeAplicacao_ = util::Utf8Left(util::Trim(value), 128);
}
void TZOViTEFPGWebAPI::SetVersaoAplicacao(const std::string& value) {
  versaoAplicacao_ = util::Utf8Left(util::Trim(value), 128);
}
void TZOViTEFPGWebAPI::SetNomeEstabelecimento(const std::string& value) {
  nomeEstabelecimento_ = util::Utf8Left(util::Trim(value), 100);
}

// A value without digits clears the field unchecked. A number that fails the check raises before
// the assignment, so the former CNPJ stays.
void TZOViTEFPGWebAPI::SetCNPJEstabelecimento(const std::string& value) {
  const std::string digits = util::SomenteDigitos(value);
  if (!digits.empty()) {
    const std::string reason = dfe::MensagemValidacaoCNPJ(digits);
    if (!reason.empty()) DoException("SetCNPJEstabelecimento: " + reason);
  }
  cnpjEstabelecimento_ = digits;
}

void TZOViTEFPGWebAPI::SetPontoCaptura(const std::string& value) {
  pontoCaptura_ = util::SomenteDigitos(value).substr(0, 11);
}
void TZOViTEFPGWebAPI::SetEnderecoIP(const std::string& value) { enderecoIP_ = util::Trim(value); }
void TZOViTEFPGWebAPI::SetPortaTCP(const std::string& value) { portaTCP_ = util::Trim(value); }

void TZOViTEFPGWebAPI::GravarLog(const std::string& AString, bool Traduzir) {
  if (!OnGravarLog) return;
  // The handler's signature asks for this flag; its value is not used afterwards.
  bool tratado = false;
  OnGravarLog(Traduzir ? tef::EscapeBinary(AString) : AString, tratado);
}

// The return code travels with the exception so that callers can branch on it, as CheckVersion
// does for PWRET_NOTINST. Errors that do not stem from a library code carry the default PWRET_OK.
void TZOViTEFPGWebAPI::DoException(const std::string& AErrorMsg, PWRET retorno) {
  const std::string message = util::Trim(AErrorMsg).empty() ? tef::PwRetName(retorno) : AErrorMsg;
  GravarLog("EZOViTEFPayGoWeb: " + message);
  throw EZOViTEFPayGoWeb(message, retorno);
}

void TZOViTEFPGWebAPI::LogResult(PWRET code) { GravarLog("  " + tef::PwRetName(code)); }

// The four fixed texts need no further library call; other codes cost a PW_iGetResult through
// ResultMessage.
std::string TZOViTEFPGWebAPI::KnownFailure(PWRET code) {
  switch (code) {
    case PWRET_NOTINST: return "É necessário efetuar uma transação de Instalação";
    case PWRET_DLLNOTINIT: return "Biblioteca PGWebLib não foi inicializada";
    case PWRET_TRNNOTINIT: return "Não foi iniciada uma Transação";
    case PWRET_PPCOMERR: return "Falha na comunicação com o PIN-pad.";
    default: return ResultMessage(code);
  }
}

std::string TZOViTEFPGWebAPI::ResultMessage(PWRET code) {
  // ObterInfo would not do here: it raises on failure, and its error would replace the one being
  // explained.
  const std::string message = ReadQuietly(PWINFO_RESULTMSG);
  return util::Trim(message).empty() ? tef::PwRetName(code) : message;
}

std::string TZOViTEFPGWebAPI::ReadQuietly(PWINFO info) {
  if (!library_) return {};
  GravarLog("PW_iGetResult( " + tef::PwInfoName(info) + " )");
  std::string value;
  const PWRET read = ReadResult(info, value);
  LogResult(read);
  return value;
}

// Does nothing when already loaded. If the constructor throws, library_ stays empty, so the next
// call tries again.
void TZOViTEFPGWebAPI::LoadLibrary() {
  if (library_) return;
  GravarLog("TZOViTEFPGWebAPI.LoadDLLFunctions");
  try {
    library_ = std::make_unique<tef::PGWebLibrary>(tef::PGWebLibraryFile(pathLib_),
                                                   [this](const std::string& line) { GravarLog(line); });
  } catch (const std::runtime_error& error) {
    DoException(error.what());
  }
}

void TZOViTEFPGWebAPI::UnloadLibrary() { library_.reset(); }

// Loads but does not initialise: a call made before Inicializar still reaches the library, and its
// return code decides what follows. The reference must not be kept past DesInicializar, which
// destroys library_.
const tef::PGWebEntryPoints& TZOViTEFPGWebAPI::Lib() {
  LoadLibrary();
  return library_->Entries();
}

PWRET TZOViTEFPGWebAPI::ReadResult(PWINFO info, std::string& value) {
  if (!library_) return PWRET_DLLNOTINIT;
  std::vector<char> buffer(PGWEB_RESULT_BUFFER_SIZE, '\0');
  const PWRET code = library_->Entries().PW_iGetResult(info, buffer.data(), static_cast<uint32_t>(buffer.size()));
  // The value is emptied on every code but PWRET_OK, so a caller never goes on with an old text.
  value = code == PWRET_OK ? BufferText(buffer.data(), buffer.size()) : std::string();
  return code;
}

void TZOViTEFPGWebAPI::Inicializar() {
  if (inicializada_) return;
  GravarLog("TZOViTEFPGWebAPI.Inicializar");
  // The required callbacks are checked before anything is loaded, so a missing one shows up here
  // and not in the middle of a transaction.
  const std::pair<bool, const char*> required[] = {{static_cast<bool>(OnObtemCampo), "OnObtemCampo"},
                                                   {static_cast<bool>(OnExibeMenu), "OnExibeMenu"},
                                                   {static_cast<bool>(OnExibeMensagem), "OnExibeMensagem"},
                                                   {static_cast<bool>(OnAguardaPinPad), "OnAguardaPinPad"}};
  for (const auto& [assigned, name] : required) {
    if (!assigned) DoException(std::string("Evento ") + name + " não atribuido");
  }
  // The checkout cannot show a QR code without its handler, so the display moves to the PIN pad.
  // The public setting itself changes and stays changed.
  if (!OnExibeQRCode && ExibicaoQRCode == TZOViTEFPGWebAPIExibicaoQRCode::qreExibirNoCheckOut)
    ExibicaoQRCode = TZOViTEFPGWebAPIExibicaoQRCode::qreExibirNoPinPad;
  // The default is stored, so DiretorioTrabalho() returns the folder really used from here on.
  if (workingFolder_.empty()) workingFolder_ = util::ExecutableFolder() + "TEF/PGWeb";
  try {
    util::ForceDirectories(workingFolder_);
  } catch (const std::runtime_error& error) {
    // The library answers PWRET_WRITERR for a folder it cannot use.
    GravarLog("  " + std::string(error.what()));
  }
  LoadLibrary();
  GravarLog("PW_iInit( " + workingFolder_ + " )");
  const PWRET code = Lib().PW_iInit(util::Utf8ToCp1252(workingFolder_).c_str());
  LogResult(code);
  if (code == PWRET_WRITERR) DoException("Falha de gravação no diretório " + workingFolder_, code);
  // PWRET_INVCALL is accepted like PWRET_OK, and the object goes on as initialised.
  if (code != PWRET_OK && code != PWRET_INVCALL) DoException(KnownFailure(code), code);
  // This must be set before CheckVersion: VersaoLib calls Inicializar while the flag is false, and
  // the two would call each other without end.
  inicializada_ = true;
  emTransacao_ = false;
  CheckVersion();
}

// A library that is not installed yet cannot tell its version: it stays initialised so the
// installation can run, and is checked at its next initialisation. Any other failure, and a
// version below the minimum, de-initialise it, so a retry checks again.
void TZOViTEFPGWebAPI::CheckVersion() {
  std::string version;
  try {
    version = VersaoLib();
  } catch (const EZOViTEFPayGoWeb& error) {
    if (error.Retorno() == PWRET_NOTINST) {
      GravarLog("  Versão não verificada: " + std::string(error.what()));
      return;
    }
    DesInicializar();
    // The bare throw passes on the original exception with its return code.
    throw;
  }
  if (!VersionBelow(version, kVersaoMinima)) return;
  // This has to come before DoException, which does not return.
  DesInicializar();
  DoException("Biblioteca " + tef::PGWebLibraryFile(pathLib_) + " tem versão " + version + ", inferior a " +
              kVersaoMinima);
}

// The timer stops first so that no idle call meets an unloaded library. With nothing loaded, this
// only resets the state.
void TZOViTEFPGWebAPI::DesInicializar() {
  GravarLog("TZOViTEFPGWebAPI.DesInicializar");
  idleTimer_.Stop();
  UnloadLibrary();
  inicializada_ = false;
  emTransacao_ = false;
}

// The version arrives as the result message of a complete transaction, so afterwards
// dadosDaTransacao_ holds the items of that transaction and not those of an earlier one.
std::string TZOViTEFPGWebAPI::VersaoLib() {
  if (!inicializada_) Inicializar();
  IniciarTransacao(PWOPER_VERSION);
  ExecutarTransacao();
  return TZOViInformacao(dadosDaTransacao_.ValueInfo(PWINFO_RESULTMSG)).AsBinary();
}

std::string TZOViTEFPGWebAPI::ObterInfo(PWINFO iINFO) {
  LoadLibrary();
  GravarLog("PW_iGetResult( " + tef::PwInfoName(iINFO) + " )");
  std::string value;
  const PWRET code = ReadResult(iINFO, value);
  LogResult(code);
  switch (code) {
    // The log gets the form PGWebShownValue allows, with unprintable bytes escaped; the caller
    // gets the value itself.
    case PWRET_OK: GravarLog("  " + tef::PGWebShownValue(iINFO, value), true); return value;
    case PWRET_NODATA: return {};
    // DoException is [[noreturn]], so the cases from here on do not fall into the next one.
    case PWRET_BUFOVFLW: DoException("O valor da informação solicitada não cabe no Buffer alocado", code);
    case PWRET_NOTINST:
    case PWRET_TRNNOTINIT:
    case PWRET_DLLNOTINIT: DoException(KnownFailure(code), code);
    // The code's name is used directly, so a failed PW_iGetResult is not explained by calling
    // PW_iGetResult again.
    default: DoException(tef::PwRetName(code), code);
  }
}

void TZOViTEFPGWebAPI::AdicionarParametro(PWINFO iINFO, const std::string& AValor) {
  AddParameter(iINFO, AValor, false);
}

void TZOViTEFPGWebAPI::AddParameter(PWINFO info, const std::string& value, bool hidden) {
  // Both the log line and the invalid-value error use this shown form, never the value itself.
  const std::string shown = tef::PGWebShownValue(info, value, hidden);
  GravarLog("PW_iAddParam( " + tef::PwInfoName(info) + ", " + shown + " )");
  const PWRET code = Lib().PW_iAddParam(info, util::Utf8ToCp1252(value).c_str());
  LogResult(code);
  if (code == PWRET_OK) return;
  if (code == PWRET_INVPARAM) DoException("Valor " + shown + " Inválido para parâmetro " + tef::PwInfoName(info), code);
  DoException(KnownFailure(code), code);
}

PWRET TZOViTEFPGWebAPI::AbortarTransacao() {
  GravarLog("PW_iPPAbort");
  const PWRET code = Lib().PW_iPPAbort();
  LogResult(code);
  if (code != PWRET_OK) DoException(KnownFailure(code), code);
  // Success is reported as PWRET_CANCEL, which a caller can hand on as the outcome of the step it
  // aborted.
  return PWRET_CANCEL;
}

void TZOViTEFPGWebAPI::FinalizarTransacao(PWCNF Status, const std::string& pszReqNum, const std::string& pszLocRef,
                                          const std::string& pszExtRef, const std::string& pszVirtMerch,
                                          const std::string& pszAuthSyst) {
  GravarLog("PW_iConfirmation( " + tef::PwCnfName(Status) + ", " + pszReqNum + ", " + pszLocRef + ", " + pszExtRef +
            ", " + pszVirtMerch + ", " + pszAuthSyst + " ) ");
  // The converted strings are temporaries that live until the call ends. Keeping their c_str()
  // pointers in variables beforehand would leave them dangling.
  const PWRET code =
      Lib().PW_iConfirmation(Status, util::Utf8ToCp1252(pszReqNum).c_str(), util::Utf8ToCp1252(pszLocRef).c_str(),
                             util::Utf8ToCp1252(pszExtRef).c_str(), util::Utf8ToCp1252(pszVirtMerch).c_str(),
                             util::Utf8ToCp1252(pszAuthSyst).c_str());
  LogResult(code);
  if (code == PWRET_OK) return;
  if (code == PWRET_INVALIDTRN)
    DoException("A transação informada para confirmação não existe ou já foi confirmada anteriormente", code);
  DoException(KnownFailure(code), code);
}

void TZOViTEFPGWebAPI::ExibirMensagemPinPad(const std::string& MsgPinPad) {
  // "APROVADO|RETIRE O CARTAO" becomes two lines divided by a carriage return.
  const std::string text = util::ReplaceAll(MsgPinPad, "|", "\r");
  GravarLog("PW_iPPDisplay( " + text + " )");
  const PWRET code = Lib().PW_iPPDisplay(util::Utf8ToCp1252(text).c_str());
  LogResult(code);
  if (code != PWRET_OK) DoException(KnownFailure(code), code);
}

std::string TZOViTEFPGWebAPI::ObterDadoPinPad(PWDPIN MensagemPinPad, int MinLen, int MaxLen, int TimeOutSec) {
  // The library takes 8-bit lengths and a 16-bit timeout, and a plain cast would wrap: 300 would
  // become 44 instead of 255, and 40000 seconds would become -25536 instead of 32767. The maximum
  // is settled first because it bounds the minimum, so 10 and 4 give 4 and 4.
  const int maxLen = std::clamp(MaxLen, 0, static_cast<int>(std::numeric_limits<std::uint8_t>::max()));
  const int minLen = std::clamp(MinLen, 0, maxLen);
  const int seconds = std::clamp(TimeOutSec, 0, static_cast<int>(std::numeric_limits<std::int16_t>::max()));
  GravarLog("PW_iPPGetUserData( " + tef::PwDpinName(MensagemPinPad) + ", " + std::to_string(minLen) + ", " +
            std::to_string(maxLen) + ", " + std::to_string(seconds) + " )");
  // Room for the longest answer and its terminating NUL.
  std::vector<char> buffer(std::max(kShortBuffer, static_cast<std::size_t>(maxLen) + 1), '\0');
  const PWRET code =
      Lib().PW_iPPGetUserData(MensagemPinPad, static_cast<std::uint8_t>(minLen), static_cast<std::uint8_t>(maxLen),
                              static_cast<std::int16_t>(seconds), buffer.data());
  LogResult(code);
  switch (code) {
    case PWRET_OK: return BufferText(buffer.data(), buffer.size());
    // Cancelling and timing out are ordinary outcomes here, and the caller cannot tell them from
    // an empty answer.
    case PWRET_CANCEL:
    case PWRET_TIMEOUT:
    case PWRET_PPS_CANCEL:
    case PWRET_PPS_TIMEOUT:
    case PWRET_PPS_CANCEL2:
    case PWRET_PPS_TIMEOUT2: return {};
    case PWRET_INVCALL: DoException("Não é possível capturar dados em um PIN-pad não ABECS", code);
    default: DoException(KnownFailure(code), code);
  }
}

std::vector<PW_OperationsEx> TZOViTEFPGWebAPI::ObterOperacoes(PWOPER TipoOperacao) {
  const auto getOperations = Lib().PW_iGetOperationsEx;
  // The entry point is optional, so its absence gives an empty list and no error.
  if (getOperations == nullptr) return {};
  GravarLog("xPW_iGetOperationsEx");
  std::vector<PW_OperationsEx> operations(PGWEB_OPERATIONS_COUNT);
  // Goes in as the capacity of the vector and comes back as the number of operations.
  std::int16_t count = PGWEB_OPERATIONS_COUNT;
  const PWRET code =
      getOperations(TipoOperacao, operations.data(), static_cast<std::int16_t>(sizeof(PW_OperationsEx)), &count);
  LogResult(code);
  if (code != PWRET_OK) DoException(KnownFailure(code), code);
  // A negative count becomes 0; cast unclamped to std::size_t, it would ask for an enormous
  // vector. A count above the capacity is cut, so no invented entries are added.
  operations.resize(static_cast<std::size_t>(std::clamp<int>(count, 0, PGWEB_OPERATIONS_COUNT)));
  for (PW_OperationsEx& operation : operations) {
    Terminate(operation.szOperName);
    Terminate(operation.szAuthSyst);
    Terminate(operation.szValue);
  }
  return operations;
}

// The library's idle work never interleaves with a transaction's calls: a moment that falls
// inside a transaction is taken when the transaction closes.
void TZOViTEFPGWebAPI::OnIdle() {
  if (!inicializada_ || !library_ || emTransacao_) return;
  try {
    GravarLog("PW_iIdleProc");
    // library_ is used directly, not through Lib(), so an idle moment never loads the library. A
    // failure code is only logged, since no caller is waiting for it.
    LogResult(library_->Entries().PW_iIdleProc());
  } catch (const std::exception&) {
    // A failing log handler never disturbs the code whose wait ran the idle call.
  }
}
