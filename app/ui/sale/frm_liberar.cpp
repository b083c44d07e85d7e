/*
 * Builds the supervisor release dialog and ties its widgets to the SupervisorRelease it is given,
 * which decides what is accepted, refused or closed. Field exits, button presses and Esc run
 * through binding_ to a handler of that object. The typed texts travel to it through the first
 * function given to Sync, and its title, refusal marks, focus and close requests come back through
 * Show. The dialog holds only a reference, so the object must outlive it.
 */
#include "app/ui/sale/frm_liberar.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "app/core/start/login_check.h"
#include "app/ui/common/plain_label.h"
#include "app/ui/common/select_on_enter.h"
#include "app/ui/common/upper_case_edit.h"

namespace {

const char* const kStyle = R"(
#pnlSuperior { background: #0b3d66; color: white; font-size: 18px; font-weight: bold; padding: 8px; }
QLabel[recusado="true"] { background: #e04b3f; color: white; }
QLineEdit { min-height: 28px; font-size: 15px; }
)";

// Changing a dynamic property does not by itself make Qt reapply a style sheet, so the label is
// unpolished and polished again. Without that the [recusado="true"] rule would not appear or go
// away when the flag changes.
void MarcarRecusa(QLabel* label, bool recusado) {
  label->setProperty("recusado", recusado);
  label->style()->unpolish(label);
  label->style()->polish(label);
}

}  // namespace

TFrm_Liberar::TFrm_Liberar(app::SupervisorRelease& tela, ErrorLog& errorLog, QWidget* parent)
    : QDialog(parent), tela_(tela), binding_(this, errorLog) {
  setObjectName("Frm_Liberar");
  setWindowTitle("Liberação para Operação");
  setFixedSize(400, 240);
  setStyleSheet(kStyle);

  pnlSuperior = app::PlainLabel(this);
  pnlSuperior->setObjectName("pnlSuperior");
  pnlSuperior->setAlignment(Qt::AlignCenter);
  lblLogin = new QLabel("Login", this);
  lblLogin->setObjectName("lblLogin");
  edtUsuario = new QLineEdit(this);
  edtUsuario->setObjectName("edtUsuario");
  edtUsuario->setMaxLength(kTamanhoLogin);
  ForcarMaiusculas(edtUsuario);
  SelecionarAoEntrar(edtUsuario);
  lblSenha = new QLabel("Senha", this);
  lblSenha->setObjectName("lblSenha");
  edtSenha = new QLineEdit(this);
  edtSenha->setObjectName("edtSenha");
  edtSenha->setMaxLength(kTamanhoSenha);
  edtSenha->setEchoMode(QLineEdit::Password);
  ForcarMaiusculas(edtSenha);
  SelecionarAoEntrar(edtSenha);
  btnEntrar = new QPushButton("Entrar", this);
  btnEntrar->setObjectName("btnEntrar");
  btnCancelar = new QPushButton("Cancelar", this);
  btnCancelar->setObjectName("btnCancelar");
  // Push buttons in a QDialog are auto-default, so Enter in a field would otherwise click one of
  // them.
  for (QPushButton* button : {btnEntrar, btnCancelar}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  // A click on Cancelar cancels at once, without first leaving a field (and its checks).
  btnCancelar->setFocusPolicy(Qt::TabFocus);

  auto* fields = new QFormLayout;
  fields->addRow(lblLogin, edtUsuario);
  fields->addRow(lblSenha, edtSenha);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnEntrar);
  buttons->addWidget(btnCancelar);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pnlSuperior);
  layout->addLayout(fields);
  layout->addStretch();
  layout->addLayout(buttons);
  setTabOrder(edtUsuario, edtSenha);
  setTabOrder(edtSenha, btnEntrar);
  setTabOrder(btnEntrar, btnCancelar);

  binding_.Sync(
      [this] {
        tela_.usuario = edtUsuario->text().toStdString();
        tela_.senha = edtSenha->text().toStdString();
        return true;
      },
      [this] { Show(); });
  binding_.OnExit(edtUsuario, [this] { tela_.edtUsuarioExit(); });
  binding_.OnExit(edtSenha, [this] { tela_.edtSenhaExit(); });
  // A keyboard-only till reaches both buttons with Tab: Enter (or Space) on a button is
  // its click, and Esc is Cancelar, so the dialog never waits for a mouse.
  binding_.OnPress(btnEntrar, [this] { tela_.btnEntrarClick(); });
  binding_.OnPress(btnCancelar, [this] { tela_.btnCancelarClick(); });
  // The shortcut takes Esc before QDialog's own key handling, so the key runs btnCancelarClick
  // instead of calling reject().
  auto* cancelar = new QAction("Cancelar", this);
  cancelar->setShortcut(QKeySequence(Qt::Key_Escape));
  addAction(cancelar);
  binding_.On(cancelar, &QAction::triggered, [this] { tela_.btnCancelarClick(); });
}

void TFrm_Liberar::Show() {
  pnlSuperior->setText(app::OneLineText(tela_.titulo));
  MarcarRecusa(lblLogin, tela_.loginRecusado);
  MarcarRecusa(lblSenha, tela_.senhaRecusada);
  switch (tela_.TakeFocusRequest()) {
    case app::ReleaseField::Usuario: FocarSelecionado(edtUsuario); break;
    case app::ReleaseField::Senha: FocarSelecionado(edtSenha); break;
    case app::ReleaseField::None: break;
  }
  // done() does not pass through reject(), so FormClose is not asked here. An accepted login ends
  // with Accepted, any other close request with Rejected.
  if (tela_.TakeCloseRequest()) done(tela_.LoginAceito() ? Accepted : Rejected);
}

// When FormClose answers false nothing happens: the dialog stays visible, and QDialog then ignores
// the window's close event.
void TFrm_Liberar::reject() {
  if (tela_.FormClose()) QDialog::reject();
}

// The setup runs on showing, not in the constructor, and the focus is set after it so that typing
// starts in the login field.
void TFrm_Liberar::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  binding_.Run([this] { tela_.configurar_tela(); });
  edtUsuario->setFocus();
}
