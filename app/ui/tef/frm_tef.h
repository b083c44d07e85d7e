#pragma once
// The TEF form ("TEF"): a thin shell over app::TefScreen, shown while the TEF works. It shows
// the log, the messages for the customer and the operator, the payment's method and value
// and a QR code to read. While it is shown no other window of the program takes input; Esc
// cancels the operation at its next wait (and closes the form between operations), and the
// window's close is refused while an operation runs. QtTefWindow makes it on first use and
// keeps it for the program's life; the TEF's dialogs open over it.
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>

#include "app/core/common/error_log.h"
#include "app/core/tef/tef_dialogs.h"
#include "app/core/tef/tef_screen.h"
#include "app/ui/common/dialog_parent.h"
#include "app/ui/common/form_binding.h"

class TFrm_TEF : public QDialog {
 public:
  TFrm_TEF(app::TefScreen& tela, ErrorLog& errorLog, QWidget* parent = nullptr);

  QPlainTextEdit* MemMsg;
  QWidget* pnlMensagem;
  QLabel* lblMensagemCliente;
  QLabel* lblMensagemOperador;
  QLabel* pnlOperacao;
  QWidget* pnlValor;
  QLineEdit* edtVlr_Transacao;
  QLabel* imgQRCode;

  // Shows the presenter's state.
  void Show();
  void reject() override;  // Esc

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowQRCode();

  app::TefScreen& tela_;
  app::FormBinding binding_;
  std::size_t linhasLog_ = 0;  // the log lines shown so far
  std::string qrCode_;         // the QR code shown
};

namespace app {

class QtTefWindow : public TefWindow {
 public:
  // `janela` is the program's window, which takes the keyboard back when the form goes;
  // `dialogos` is where the TEF's dialogs open: the form, once made.
  QtTefWindow(ErrorLog& errorLog, const DialogParent& janela, DialogParent& dialogos)
      : errorLog_(errorLog), janela_(janela), dialogos_(dialogos) {}

  void Mostrar(TefScreen& tela) override;
  void Atualizar() override;
  void Esconder() override;
  // The form, once shown the first time.
  TFrm_TEF* Form() const { return form_.get(); }

 private:
  ErrorLog& errorLog_;
  const DialogParent& janela_;
  DialogParent& dialogos_;
  std::unique_ptr<TFrm_TEF> form_;
};

}  // namespace app
