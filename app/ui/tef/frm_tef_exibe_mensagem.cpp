/*
 * Shows one TefMessage until it reports that it is finished. The first showing starts it through
 * FormShow, clicks are passed on to it, and each change it announces through OnChange comes back
 * to Show, which renews the button's text and closes the dialog once Fechado is true.
 */
#include "app/ui/tef/frm_tef_exibe_mensagem.h"

#include <QMouseEvent>
#include <QVBoxLayout>
#include <utility>

#include "app/ui/common/plain_label.h"
#include "app/ui/tef/tef_widgets.h"

namespace {

const char* const kStyle = R"(
#lMensagem { font-size: 18px; font-weight: bold; }
)";

}  // namespace

TFrm_TEF_ExibeMensagem::TFrm_TEF_ExibeMensagem(app::TefMessage& mensagem, ErrorLog& errorLog, QWidget* parent)
    : QDialog(parent), mensagem_(mensagem), binding_(this, errorLog) {
  setObjectName("Frm_TEF_ExibeMensagem");
  setStyleSheet(kStyle);
  setMinimumWidth(380);

  lMensagem = app::PlainLabel(this, app::TextoTEF(mensagem_.lMensagem));
  lMensagem->setObjectName("lMensagem");
  lMensagem->setWordWrap(true);
  lMensagem->setAlignment(Qt::AlignCenter);
  // A press on the label goes to the label first, so the dialog watches it through eventFilter.
  lMensagem->installEventFilter(this);
  btOK = new QPushButton(this);
  btOK->setObjectName("btOK");
  btOK->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lMensagem, 1);
  layout->addWidget(btOK, 0, Qt::AlignCenter);

  binding_.Sync([] { return true; }, [this] { Show(); });
  binding_.On(btOK, &QPushButton::clicked, [this] { mensagem_.btOKClick(); });
  mensagem_.OnChange = [this] { Show(); };
  Show();
}

// The message is held by reference and can outlive the dialog, so the callback that captures this
// must be cleared.
TFrm_TEF_ExibeMensagem::~TFrm_TEF_ExibeMensagem() { mensagem_.OnChange = nullptr; }

void TFrm_TEF_ExibeMensagem::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // exchange returns the old value, false the first time and true afterwards, so showing the
  // dialog again does not run FormShow twice.
  if (std::exchange(started_, true)) return;
  binding_.Run([this] { mensagem_.FormShow(); });
}

void TFrm_TEF_ExibeMensagem::Show() {
  btOK->setText(QString::fromStdString(mensagem_.btOK));
  if (mensagem_.Fechado()) done(QDialog::Accepted);
}

void TFrm_TEF_ExibeMensagem::mousePressEvent(QMouseEvent* event) {
  binding_.Run([this] { mensagem_.Clique(); });
  QDialog::mousePressEvent(event);
}

bool TFrm_TEF_ExibeMensagem::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lMensagem && event->type() == QEvent::MouseButtonPress) binding_.Run([this] { mensagem_.Clique(); });
  return QDialog::eventFilter(watched, event);
}
