#pragma once
// Ctrl+G on the sale screen: the cash drawer opened on the operator's command, after the
// reason for it, a supervisor's release and its audit row. The drawer is the component the
// wiring unit owns, set up as the screen designs it (a drawer on a receipt printer, opened
// by a command string sent to the printer's port; "COM1" with RTS/CTS and hardware flow);
// at start its port and command come from the configuration row. A shop whose printer
// driver kicks the drawer at every job (NFCE_ABRIR_GAVETA) gets one blank print job
// instead. The sale road never opens the drawer. Failures go through the error routine,
// screen "PDV".
#include <string>

#include "app/core/common/error_log.h"
#include "app/core/common/prompter.h"
#include "app/core/sale/operation_permissions.h"
#include "app/db/db_connection.h"
#include "devices/drawer/drawer.h"

namespace app {

// The empty report rlrGaveta: one blank job (85 x 10 mm) on the default printer.
class DrawerPrintJob {
 public:
  virtual ~DrawerPrintJob() = default;
  virtual void Imprimir() = 0;
};

class SaleDrawer {
 public:
  static constexpr const char* kMotivo = "Motivo da Abertura";

  // Sets `gaveta` up as the sale screen designs it.
  SaleDrawer(db::Connection& connection, Prompter& prompter, ErrorLog& errorLog, OperationPermissions& permissoes,
             devices::TZOViGAV& gaveta, DrawerPrintJob& impressao);

  // The start sequence, after the login: the drawer's port and command from the
  // configuration row when it names a port; otherwise the design settings stay.
  void configurar_gaveta();
  // Ctrl+G ("Abrir Gaveta").
  void AbrirGaveta1Click() { abrir_gaveta(); }
  // Asks the reason (upper-cased; Cancel ends the command and writes nothing), asks a
  // supervisor's release, which writes the audit row, then opens the drawer the way the
  // configuration row says. Without a print job or a port nothing opens, after the audit
  // row. The drawer is active only for the opening.
  void abrir_gaveta();

 private:
  db::Connection& connection_;
  Prompter& prompter_;
  ErrorLog& errorLog_;
  OperationPermissions& permissoes_;
  devices::TZOViGAV& gaveta_;
  DrawerPrintJob& impressao_;
};

}  // namespace app
