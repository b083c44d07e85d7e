#pragma once
// The reason box of the cash register ("Motivo da Operação"): the opening reason with the
// initial amount, or the closing reason; a thin shell over app::CashReason. "Confirmar"
// closes it only with what the presenter requires; Esc, "Cancelar" and the window's close
// button close it unconfirmed.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "app/core/cash/cash_reason.h"
#include "app/core/common/error_log.h"
#include "app/ui/common/form_binding.h"
#include "app/ui/common/modal_dialog.h"

class TFrm_Motivo_Op_Caixa : public QDialog {
 public:
  TFrm_Motivo_Op_Caixa(app::CashReason& tela, ErrorLog& errorLog, QWidget* parent = nullptr);

  QComboBox* cbxAbertura;
  QLineEdit* edtValor_Inicial;
  QComboBox* cbxFechamento;
  QPushButton* btnConfirmar;
  QPushButton* btnCancelar;

 private:
  app::CashReason& tela_;
  app::FormBinding binding_;
  bool fechar_ = false;
};

namespace app {

using QtCashReasonDialog = QtModalDialog<CashReasonDialog, TFrm_Motivo_Op_Caixa, CashReason>;

}  // namespace app
