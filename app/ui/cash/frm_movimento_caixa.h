#pragma once
// The count form of the closing ("Movimentos do Caixa"): the movements of the count day and
// the declarations per payment method; a thin shell over app::CashCount. Ticking a method
// of the check list declares it (ticked ones in red), a double click or Enter on a declared
// line changes it (the line, moved to the end, stays selected), "APAGAR REGISTRO" deletes
// it, "IMPRESSAO" shows the closing report of the date chosen (Enter on a focused button
// presses it, as Space does), "ESC" and Esc close the form. Both lists are as wide as their
// widest line.
#include <QDateEdit>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "app/core/cash/cash_count.h"
#include "app/core/common/error_log.h"
#include "app/ui/common/form_binding.h"
#include "app/ui/common/modal_dialog.h"

class TFrm_Movimento_Caixa : public QDialog {
 public:
  TFrm_Movimento_Caixa(app::CashCount& tela, ErrorLog& errorLog, QWidget* parent = nullptr);

  QTabWidget* pgcMovimento;
  QDateEdit* edtDta_Reimpressao;
  QPushButton* btnAtualizar;
  QTableWidget* dbgMovimento;
  QListWidget* clbPagamentos;
  QListWidget* lbxPgtos;
  QPushButton* btnImpressao;
  QPushButton* btnExcluir;
  QPushButton* btnFechar;

 private:
  void Show();
  std::optional<std::size_t> LinhaSelecionada() const;

  app::CashCount& tela_;
  app::FormBinding binding_;
};

namespace app {

using QtCashCountDialog = QtModalDialog<CashCountDialog, TFrm_Movimento_Caixa, CashCount>;

}  // namespace app
