#pragma once
// The checkout's one wiring unit: it owns the shop connections, the current operator, the
// sale screen's presenters with the dialogs their rules open, the TEF form with the TEF
// component, the receipt printer and the TEF's dialogs, the NFC-e issuer with the DANFCe
// report it prints and previews, the ticket printer, the sale finisher, the cash register,
// the sales list, the cash drawer and the scale with their commands and the support and
// update commands, and hands them to the forms, which hold references. main.cpp builds
// one; tests build one on a shop folder of their own.
#include <string>

#include "app/core/cash/cash_register.h"
#include "app/core/cash/closing_report_command.h"
#include "app/core/common/current_operator.h"
#include "app/core/common/error_log.h"
#include "app/core/common/prompter.h"
#include "app/core/common/smtp_mail.h"
#include "app/core/finish/sale_finisher.h"
#include "app/core/nfce/nfce_issuer.h"
#include "app/core/peripherals/sale_drawer.h"
#include "app/core/peripherals/sale_scale.h"
#include "app/core/sale/guarded_sale_commands.h"
#include "app/core/sale/operation_permissions.h"
#include "app/core/sale/sale_screen.h"
#include "app/core/sales_list/sales_list.h"
#include "app/core/start/shop_connections.h"
#include "app/core/support/program_launcher.h"
#include "app/core/support/support_commands.h"
#include "app/core/tef/tef_screen.h"
#include "app/ui/cash/closing_report_printer.h"
#include "app/ui/cash/frm_motivo_op_caixa.h"
#include "app/ui/cash/frm_movimento_caixa.h"
#include "app/ui/cash/withdrawal_slip_printer.h"
#include "app/ui/common/dialog_parent.h"
#include "app/ui/finish/frm_cad_pagamentos_pdv.h"
#include "app/ui/finish/ticket_printer.h"
#include "app/ui/registers/cadastros.h"
#include "app/ui/registers/desktop_launcher.h"
#include "app/ui/registers/file_chooser.h"
#include "app/ui/sale/drawer_print_job.h"
#include "app/ui/sale/frm_busca_rapida_produto.h"
#include "app/ui/sale/frm_consultar_item.h"
#include "app/ui/sale/frm_liberar.h"
#include "app/ui/sale/frm_principal.h"
#include "app/ui/sales_list/frm_lista_vendas.h"
#include "app/ui/tef/frm_tef.h"
#include "app/ui/tef/frm_tef_exibe_mensagem.h"
#include "app/ui/tef/frm_tef_exibe_menu.h"
#include "app/ui/tef/frm_tef_obtem_campo.h"
#include "devices/drawer/drawer.h"
#include "devices/printer/pos_printer.h"
#include "devices/scale/scale.h"
#include "nfe/danfce/danfce_fortes.h"

namespace app {

class Checkout {
 public:
  // The connections open at login; until then every part works on closed ones.
  Checkout(std::string shopFolder, ErrorLog& errorLog, Prompter& prompter);
  Checkout(const Checkout&) = delete;
  Checkout& operator=(const Checkout&) = delete;

  // What the sale screen works with.
  TFrm_Principal::Parts Principal();

  ShopConnections& Conexoes() { return conexoes_; }
  ZOViNfceIssuer& NFCe() { return nfce_; }
  TZOViNFeDANFCeFortes& DANFCe() { return danfce_; }
  QtTicketPrinter& Ticket() { return ticket_; }
  CashRegister& Caixa() { return caixa_; }
  QtWithdrawalSlipPrinter& Sangria() { return sangria_; }
  // The TEF form: card payments, the buyer's CPF on the PIN-pad, the administrative menu.
  TefScreen& TEF() { return tef_; }
  QtTefWindow& TefForm() { return tefForm_; }
  // The scale, and the drawer's blank print job (rlrGaveta: a PDF in its place for tests).
  devices::TZOViBAL& Balanca() { return balanca_; }
  QtDrawerPrintJob& GavetaImpressao() { return gavetaImpressao_; }

 private:
  std::string shopFolder_;
  ErrorLog& errorLog_;
  Prompter& prompter_;
  ShopConnections conexoes_;
  CurrentOperator operador_;
  DialogParent janela_;
  QuickSearchChooser chooser_;
  SaleScreen venda_;
  // The TEF form with what it owns: the TEF component, the receipt printer, its dialogs.
  TZOViTEFAPI tefApi_;
  devices::TZOViPosPrinter posPrinter_;
  DialogParent tefJanela_;
  QtTefWindow tefForm_;
  QtTefMenuDialog tefMenu_;
  QtTefFieldDialog tefCampo_;
  QtTefMessageDialog tefMensagem_;
  TefScreen tef_;
  TZOViNFeDANFCeFortes danfce_;
  ZOViNfceIssuer nfce_;
  QtPaymentDialog pagamentos_;
  QtTicketPrinter ticket_;
  SaleFinisher fechamento_;
  QtReleaseDialog liberacao_;
  OperationPermissions permissoes_;
  QtItemQueryDialog consultaItem_;
  GuardedSaleCommands comandos_;

  // The cash register: the reason box, the count form, the withdrawal slip and the sale
  // screen's cash commands, whose check runs before each item.
  QtCashReasonDialog motivoCaixa_;
  QtCashCountDialog contagemCaixa_;
  QtWithdrawalSlipPrinter sangria_;
  CashRegister caixa_;

  // The sales list of Ctrl+L, over the NFC-e issuer and the ticket printer.
  QtSalesListDialog listaVendasDialogo_;
  SalesList listaVendas_;

  // The registers and the company configuration.
  QtFileChooser arquivos_;
  DesktopLauncher launcher_;
  Cadastros cadastros_;

  // The closing report that F9 and the count form's IMPRESSAO run: its painting, the sale
  // screen's mail component (ZOViMail1) and the run itself.
  QtClosingReportPrinter relatorioCaixa_;
  SmtpMail ZOViMail1_;
  ClosingReportCommand fechamentoCaixa_;

  // The sale screen's drawer (Ctrl+G, with the blank job of a drawer the printer's driver
  // opens) and scale (F11), and the top bar's remote-support and update commands.
  devices::TZOViGAV gaveta_;
  devices::TZOViBAL balanca_;
  QtDrawerPrintJob gavetaImpressao_;
  SaleDrawer comandosGaveta_;
  SaleScale comandosBalanca_;
  DetachedLauncher programas_;
  SupportCommands suporte_;
};

}  // namespace app
