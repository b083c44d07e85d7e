#include "app/core/cash/closing_report_command.h"

#include <cctype>
#include <chrono>
#include <exception>
#include <filesystem>
#include <optional>

#include "app/core/cash/cash_settings.h"
#include "app/core/cash/email_config.h"
#include "util/files.h"
#include "util/plain_text.h"
#include "util/wait.h"

namespace app {

namespace {

// The pause before the settings are read, as the mail component has always had.
constexpr std::chrono::milliseconds kPausaAntesDoEnvio{500};

// Writes the audited ticket beside `arquivo` and puts it in its place once whole, so a
// failure never leaves a cut file nor takes an earlier one away.
void SalvarInteiro(ClosingReportPrinter& printer, const ClosingReport& report, const std::string& arquivo) {
  const std::string parcial = arquivo + ".parcial";
  try {
    printer.SalvarPdf(report, parcial);
    std::filesystem::rename(parcial, arquivo);
  } catch (...) {
    std::error_code ignorado;
    std::filesystem::remove(parcial, ignorado);
    throw;
  }
}

// The operator's login as a part of a file name: accents folded, and every character but
// ASCII letters, digits, "-" and "_" written as "_".
std::string NomeDeArquivo(const std::string& login) {
  std::string nome = util::RemoverAcentos(login);
  for (char& c : nome) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
  }
  return nome;
}

// The report's PDF in `pasta`, named by the day it reports, so the next day's never
// replaces it: "FECHA<ddmmyy>.pdf", the name a shop knows, for the first report of the day;
// once that file exists, "FECHA<ddmmyy>-<login>.pdf", so an operator's report never
// replaces another operator's (an operator's later report replaces only that file).
std::string ArquivoFechamento(const std::string& pasta, const ClosingReport& report) {
  const std::string dia = "FECHA" + report.vDataParam.Format("ddmmyy");
  const std::string primeiro = util::JoinPath(pasta, dia + ".pdf");
  if (!util::FileExists(primeiro)) return primeiro;
  return util::JoinPath(pasta, dia + "-" + NomeDeArquivo(report.operador) + ".pdf");
}

}  // namespace

void ClosingReportCommand::imprimir_FechamentoCaixa(bool aImprimirDireto, util::DateTime data) {
  try {
    const ClosingReport report = MontarFechamento(connection_, operador_, data, LerConfiguracaoCaixa(connection_));
    switch (SaidaFechamento(report.modelo, aImprimirDireto, report.UltimoMovimento())) {
      case ClosingOutput::ImprimirSimples: printer_.Imprimir(report, ClosingTicket::Simples); break;
      case ClosingOutput::VisualizarAuditado: printer_.Visualizar(report); break;
      case ClosingOutput::EnviarEmail: enviar_fechamentoEmail(report); break;
      case ClosingOutput::Nada: break;
    }
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha na Impressao do Caixa", e.what());
  }
}

void ClosingReportCommand::enviar_fechamentoEmail(const ClosingReport& report) {
  try {
    const CashMovement* ultimo = report.UltimoMovimento();
    if (!ultimo || ultimo->descricao != kFinalExpediente) return;
    const std::string pasta = util::JoinPath(shopFolder_, "ArquivosEmail");
    util::ForceDirectories(pasta);
    const std::string arquivo = ArquivoFechamento(pasta, report);
    SalvarInteiro(printer_, report, arquivo);
    enviar_arquivoEmail(arquivo, report.vDataParam);
    printer_.Imprimir(report, ClosingTicket::Auditado);
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha Enviar por Email", e.what());
  }
}

void ClosingReportCommand::enviar_arquivoEmail(const std::string& aArquivo, util::DateTime data) {
  const std::string ini = util::JoinPath(shopFolder_, kEmailConfig);
  if (aArquivo.empty() || !util::FileExists(ini)) return;
  try {
    util::wait::Sleep(kPausaAntesDoEnvio);
    const EmailConfig config = LerEmailConfig(ini);
    SmtpSettings& settings = mail_.Settings();
    settings.sender = config.EmailRemetente;
    settings.senderName = config.EmailNome;
    settings.host = config.Servidor;
    settings.user = config.Usuario;
    settings.password = config.Senha;
    settings.port = config.Porta;
    settings.ssl = config.SSL;
    settings.tls = config.TSL;
    settings.html = config.UsarHTML;
    mail_.Clear();
    mail_.SetSubject("FECHAMENTO [" + data.Format("dd/mm/yy") + "]");
    mail_.SetAltBody(config.MensagemFixa);
    mail_.AddAttachmentFile(aArquivo);
    const std::optional<std::string> resposta = prompter_.Input("EMAIL DE ENVIO", "EMAIL DE ENVIO", config.EmailPadrao);
    try {
      mail_.AddAddress(resposta ? *resposta : config.EmailPadrao, "");
      mail_.Send();
    } catch (const std::exception& e) {
      prompter_.ShowError(std::string("Falha no Metodo \"SEND\"! ") + e.what());
      return;
    }
    prompter_.ShowInfo("Email Enviado com Sucesso!");
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha Enviar por Email", e.what());
  }
}

}  // namespace app
