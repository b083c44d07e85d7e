#pragma once
// The TEF's field dialog ("TEF"): a thin shell over app::TefField. The answer field takes
// the characters of the field's kind (digits, letters or both), hides them for a password,
// and shows a value's digits as it is typed; OK checks the length, Cancelar or Esc cancels.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/core/common/error_log.h"
#include "app/core/tef/tef_dialogs.h"
#include "app/core/tef/tef_field.h"
#include "app/ui/common/form_binding.h"
#include "app/ui/common/modal_dialog.h"

class TFrm_TEF_ObtemCampo : public QDialog {
 public:
  TFrm_TEF_ObtemCampo(app::TefField& campo, ErrorLog& errorLog, QWidget* parent = nullptr);

  QLabel* lTitulo;
  QLineEdit* edtResposta;
  QPushButton* btOK;
  QPushButton* btCancelar;
  QPushButton* btRetornar;

  void reject() override;  // Esc and the window's close: Cancelar

 private:
  void Show();

  app::TefField& campo_;
  app::FormBinding binding_;
};

namespace app {

using QtTefFieldDialog = QtModalDialog<TefFieldDialog, TFrm_TEF_ObtemCampo, TefField>;

}  // namespace app
