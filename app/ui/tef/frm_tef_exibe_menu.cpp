/*
 * Shows a TEF menu as a list with buttons and turns the operator's gestures into calls on
 * app::TefMenu, which holds the answer. Clicks, an activated row, digit keys and reject() go
 * through binding_. Its Sync callbacks copy the list's current row into the menu and let Fim close
 * the dialog once the menu has a result.
 */
#include "app/ui/tef/frm_tef_exibe_menu.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "app/ui/common/plain_label.h"
#include "app/ui/tef/tef_widgets.h"

namespace {

const char* const kStyle = R"(
#pTitulo { background: #0b3d66; color: white; font-size: 16px; font-weight: bold; padding: 6px; }
#lbOpcoes { font-size: 16px; }
)";

}  // namespace

TFrm_TEF_ExibeMenu::TFrm_TEF_ExibeMenu(app::TefMenu& menu, ErrorLog& errorLog, QWidget* parent)
    : QDialog(parent), menu_(menu), binding_(this, errorLog) {
  setObjectName("Frm_TEF_ExibeMenu");
  setWindowTitle("OPÇÕES TEF");
  setStyleSheet(kStyle);
  resize(420, 320);

  pTitulo = app::PlainLabel(this, app::TextoTEF(menu_.pTitulo));
  pTitulo->setObjectName("pTitulo");
  pTitulo->setWordWrap(true);
  lbOpcoes = new QListWidget(this);
  lbOpcoes->setObjectName("lbOpcoes");
  for (const std::string& opcao : menu_.lbOpcoes) lbOpcoes->addItem(QString::fromStdString(opcao));
  if (menu_.itemIndex >= 0) lbOpcoes->setCurrentRow(menu_.itemIndex);
  // The focused list receives key presses before the dialog does, so digits have to be caught by a
  // filter on the list itself.
  lbOpcoes->installEventFilter(this);
  const app::TefButtons botoes = app::CriarBotoesTEF(this);
  btOK = botoes.ok;
  btCancelar = botoes.cancelar;
  btRetornar = botoes.retornar;

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pTitulo);
  layout->addWidget(lbOpcoes, 1);
  layout->addLayout(botoes.layout);

  binding_.Sync(
      [this] {
        menu_.itemIndex = lbOpcoes->currentRow();
        return true;
      },
      [this] { Fim(); });
  binding_.On(btOK, &QPushButton::clicked, [this] { menu_.btOKClick(); });
  binding_.On(btCancelar, &QPushButton::clicked, [this] { menu_.btCancelarClick(); });
  binding_.On(btRetornar, &QPushButton::clicked, [this] { menu_.btRetornarClick(); });
  binding_.On(lbOpcoes, &QListWidget::itemActivated, [this] { menu_.btOKClick(); });
  lbOpcoes->setFocus();
}

void TFrm_TEF_ExibeMenu::Fim() {
  // OK alone gives Accepted. Cancelling and going back both end as Rejected, so the caller has to
  // ask the menu which of the two it was.
  switch (menu_.Resultado()) {
    case app::TefMenu::Fim::Aberto: break;
    case app::TefMenu::Fim::OK: done(QDialog::Accepted); break;
    default: done(QDialog::Rejected); break;
  }
}

void TFrm_TEF_ExibeMenu::reject() {
  binding_.Run([this] { menu_.btCancelarClick(); });
}

bool TFrm_TEF_ExibeMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lbOpcoes && event->type() == QEvent::KeyPress && menu_.FUsaTeclasDeAtalho) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    if (text.size() == 1 && text[0].isDigit()) {
      const char tecla = text[0].toLatin1();
      binding_.Run([this, tecla] {
        // The row must follow the menu's choice, because Sync reads the row back into itemIndex.
        if (menu_.lbOpcoesKeyPress(tecla)) lbOpcoes->setCurrentRow(menu_.itemIndex);
      });
      // A digit is consumed even when it matches no option, which keeps it from the list's own
      // type-ahead search.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
