/*
 * Carries out the end of a TEF operation and supplies the default behaviour a concrete driver
 * overrides. ProcessarFimDeOperacao fills the component's last response through
 * InterpretarDadosDaTransacao, stores it when approved, may confirm it and then hands it to the
 * application. An approval that cannot be stored goes through UndoUnrecordedApproval first. The
 * operations themselves answer false here or raise an error through the component.
 */
#include "tef/tef_api_comum_class.h"

#include <exception>

#include "tef/tef_api_comum.h"
#include "util/strings.h"

namespace {

constexpr int kInternalItem = 899;
constexpr std::int16_t kHeaderItem = 100;

// Anything but a payment or a cancellation, including no operation in progress, gets "ADM".
std::string HeaderOf(TZOViTEFAPIMetodo kind) {
  switch (kind) {
    case TZOViTEFAPIMetodo::tefmtdPagamento: return "CRT";
    case TZOViTEFAPIMetodo::tefmtdCancelamento: return "CNC";
    default: return "ADM";
  }
}

}  // namespace

// A driver that does not override this reports each operation as failed, so ProcessarFimDeOperacao
// stores and confirms nothing.
void TZOViTEFAPIComumClass::InterpretarDadosDaTransacao() {
  TZOViTEFResp& response = fpZOViTEFAPI.UltimaRespostaTEF();
  response.Clear();
  response.TextoEspecialOperador = fpZOViTEFAPI.ClassName() + ".InterpretarDadosDaTransacao não implementado.";
  response.Sucesso = false;
}

void TZOViTEFAPIComumClass::ProcessarFimDeOperacao() {
  InterpretarDadosDaTransacao();
  TZOViTEFResp& response = fpZOViTEFAPI.UltimaRespostaTEF();
  // Depends on the operation still being marked as in progress: after MarcarFimOperacao a payment
  // would be labelled "ADM" instead of "CRT".
  const std::string header = HeaderOf(operacaoEmAndamento_);
  response.SetHeader(header);
  response.Conteudo().GravaInformacao(kInternalItem, kHeaderItem, header);
  if (!response.ArqBackup().empty()) response.Conteudo().GravarArquivo(response.ArqBackup());

  // The application hears of the operation even when storing or confirming fails, since the
  // response it gets says what happened to the transaction; the failure is raised afterwards.
  std::exception_ptr failure;
  if (response.Sucesso) {
    TZOViTEFAPIRespostas& store = fpZOViTEFAPI.RespostasTEF();
    // AdicionarRespostaTEF also returns an index for a duplicate, so only the count tells a new
    // response apart. With 2 stored, a repeated transaction leaves 2 and is not confirmed again.
    const int before = store.Count();
    bool stored = false;
    try {
      store.AdicionarRespostaTEF(response);
      stored = store.Count() > before;
    } catch (const std::exception& error) {
      failure = std::current_exception();
      UndoUnrecordedApproval(response, error.what());
    }
    if (stored && fpZOViTEFAPI.ConfirmarTransacaoAutomaticamente && response.Confirmar) {
      try {
        fpZOViTEFAPI.FinalizarTransacao(TZOViTEFStatusTransacao::tefstsSucessoAutomatico);
      } catch (...) {
        failure = std::current_exception();
      }
    }
  }
  if (fpZOViTEFAPI.QuandoFinalizarOperacao) {
    fpZOViTEFAPI.GravarLog("  QuandoFinalizarOperacao");
    fpZOViTEFAPI.QuandoFinalizarOperacao(response);
  }
  if (failure) std::rethrow_exception(failure);
}

void TZOViTEFAPIComumClass::UndoUnrecordedApproval(TZOViTEFResp& response, const std::string& failure) {
  // Without a pending confirmation there is nothing to undo: the response stays approved, and the
  // caller still raises the storage failure.
  if (!response.Confirmar) return;
  fpZOViTEFAPI.GravarLog("  Resposta não gravada, transação desfeita: " + failure);
  try {
    fpZOViTEFAPI.FinalizarTransacao(response.Rede, response.NSU, response.Finalizacao,
                                    TZOViTEFStatusTransacao::tefstsErroDiverso);
  } catch (const std::exception& error) {
    fpZOViTEFAPI.GravarLog(std::string("  ") + error.what());
  }
  // The store adds its copy before writing the file, so a failed write leaves the entry in memory;
  // it is removed here.
  TZOViTEFAPIRespostas& store = fpZOViTEFAPI.RespostasTEF();
  const int index = store.AcharTransacao(response.Rede, response.NSU, response.Finalizacao);
  if (index >= 0) store.ApagarRespostaTEF(index);
  // Changed before the caller runs QuandoFinalizarOperacao, so the application receives a refused
  // operation with the reason.
  response.Sucesso = false;
  response.TextoEspecialOperador = "Transação desfeita: " + failure;
}

// An exception from Autenticar leaves the driver uninitialised.
void TZOViTEFAPIComumClass::Inicializar() {
  Autenticar();
  inicializado_ = true;
}

bool TZOViTEFAPIComumClass::EfetuarPagamento(util::Currency, TZOViTEFModalidadePagamento, const TZOViTEFTiposCartao&,
                                             TZOViTEFModalidadeFinanciamento, std::uint8_t, util::DateTime) {
  return false;
}

bool TZOViTEFAPIComumClass::EfetuarAdministrativa(TZOViTEFOperacao) { return false; }

bool TZOViTEFAPIComumClass::EfetuarAdministrativa(const std::string&) { return false; }

bool TZOViTEFAPIComumClass::CancelarTransacao(const std::string&, const std::string&, util::DateTime, util::Currency,
                                              const std::string&, const std::string&) {
  return false;
}

void TZOViTEFAPIComumClass::FinalizarTransacao(const std::string&, const std::string&, const std::string&,
                                               TZOViTEFStatusTransacao) {
  ReportNotImplemented("FecharOperacao");
}

void TZOViTEFAPIComumClass::ResolverTransacaoPendente(TZOViTEFStatusTransacao) {
  ReportNotImplemented("ResolverOperacaoPendente");
}

void TZOViTEFAPIComumClass::AbortarTransacaoEmAndamento() { ReportNotImplemented("AbortarTransacaoEmAndamento"); }

void TZOViTEFAPIComumClass::ReportNotImplemented(const std::string& method) {
  fpZOViTEFAPI.DoException("Método: " + method + " \r\nnão implementado para o TEF: " + ClassName());
}

// An identifier of blanks alone counts as missing.
void TZOViTEFAPIComumClass::RequireSaleIdentifier() {
  if (util::Trim(fpZOViTEFAPI.RespostasTEF().IdentificadorTransacao()).empty())
    fpZOViTEFAPI.DoException("IdentificadorVenda não pode ser vazio");
}
