#pragma once
// The TEF's message dialog: a thin shell over app::TefMessage. Its button counts the seconds
// down ("OK (5)") and the dialog closes itself at the end; a click on the button, the message
// or the dialog stops the countdown.
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "app/core/common/error_log.h"
#include "app/core/tef/tef_dialogs.h"
#include "app/core/tef/tef_message.h"
#include "app/ui/common/form_binding.h"
#include "app/ui/common/modal_dialog.h"

class TFrm_TEF_ExibeMensagem : public QDialog {
 public:
  TFrm_TEF_ExibeMensagem(app::TefMessage& mensagem, ErrorLog& errorLog, QWidget* parent = nullptr);
  ~TFrm_TEF_ExibeMensagem() override;

  QLabel* lMensagem;
  QPushButton* btOK;

 protected:
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show();

  app::TefMessage& mensagem_;
  app::FormBinding binding_;
  bool started_ = false;
};

namespace app {

using QtTefMessageDialog = QtModalDialog<TefMessageDialog, TFrm_TEF_ExibeMensagem, TefMessage>;

}  // namespace app
