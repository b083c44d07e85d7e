#pragma once
// The closing report's run (imprimir_FechamentoCaixa): the report of the operator's day
// built, then, by the closing model, the call and the day's last movement, the plain
// ticket printed, the audited ticket previewed, or, for a finished working day, the
// audited ticket saved as a PDF in "ArquivosEmail", sent by e-mail with the settings of
// emailConfig.ini and printed. F9 runs it after its closing row (direct), the count form's
// "IMPRESSAO" for the date it shows. The PDF is written whole before the e-mail and stays
// whatever the send does; a failed send is shown and the ticket still prints. The mail
// settings never reach a message or the error log.
#include <string>
#include <utility>

#include "app/core/cash/closing_report.h"
#include "app/core/common/current_operator.h"
#include "app/core/common/error_log.h"
#include "app/core/common/prompter.h"
#include "app/core/common/smtp_mail.h"
#include "app/db/db_connection.h"
#include "util/datetime.h"

namespace app {

// The report's painting (the report layer): both tickets on the receipt roll, 80 mm wide,
// the text within 7-73 mm, each page as long as its text.
class ClosingReportPrinter {
 public:
  virtual ~ClosingReportPrinter() = default;
  // One print job of `ticket` on the default printer, with no dialog.
  virtual void Imprimir(const ClosingReport& report, ClosingTicket ticket) = 0;
  // The audited ticket in a modal preview, from which the operator may print it.
  virtual void Visualizar(const ClosingReport& report) = 0;
  // The audited ticket written to `arquivo` as PDF (RLPDFFilter1).
  virtual void SalvarPdf(const ClosingReport& report, const std::string& arquivo) = 0;
};

class ClosingReportCommand {
 public:
  ClosingReportCommand(db::Connection& connection, const CurrentOperator& operador, Prompter& prompter,
                       ErrorLog& errorLog, std::string shopFolder, ClosingReportPrinter& printer, SmtpMail& ZOViMail1)
      : connection_(connection),
        operador_(operador),
        prompter_(prompter),
        errorLog_(errorLog),
        shopFolder_(std::move(shopFolder)),
        printer_(printer),
        mail_(ZOViMail1) {}

  // The report of the day named `data`: `aImprimirDireto` from F9 (the day it closed),
  // otherwise from the count form. A failure is reported ("Falha na Impressao do Caixa")
  // and nothing is output.
  void imprimir_FechamentoCaixa(bool aImprimirDireto, util::DateTime data);
  // For a day whose last movement is "FINAL EXPEDIENTE": the audited ticket as
  // ArquivosEmail/FECHA<ddmmyy of the report date>.pdf, or, when a report of that day is
  // already there, as FECHA<ddmmyy>-<operator's login>.pdf (never replacing another
  // operator's), sent by e-mail, then printed.
  void enviar_fechamentoEmail(const ClosingReport& report);
  // Sends `aArquivo` to the recipient the operator confirms, with the settings of
  // emailConfig.ini; without that file nothing happens and nothing is said.
  void enviar_arquivoEmail(const std::string& aArquivo, util::DateTime data);

 private:
  db::Connection& connection_;
  const CurrentOperator& operador_;
  Prompter& prompter_;
  ErrorLog& errorLog_;
  std::string shopFolder_;
  ClosingReportPrinter& printer_;
  SmtpMail& mail_;
};

}  // namespace app
