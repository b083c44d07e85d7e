/*
 * Asks the operator for one TEF field, with app::TefField holding the text, the rules and the
 * result. Each edit goes to the field, which may rewrite the text; Show then copies the field's
 * state back to the widgets and closes the dialog when there is a result.
 */
#include "app/ui/tef/frm_tef_obtem_campo.h"

#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/ui/common/plain_label.h"
#include "app/ui/tef/tef_widgets.h"

namespace {

const char* const kStyle = R"(
#lTitulo { font-size: 16px; font-weight: bold; }
#edtResposta { font-size: 20px; min-height: 34px; }
)";

// The characters a field of `tipo` takes; none for the values, whose text is rebuilt from
// the digits typed, and for free text.
QString Aceitos(app::TTipoCampo tipo) {
  // Each pattern accepts an empty text, so the operator can clear the field. \p{L} includes
  // accented letters.
  switch (tipo) {
    case app::TTipoCampo::tcoNumeric: return "[0-9]*";
    case app::TTipoCampo::tcoAlfa: return "[\\p{L} ]*";
    case app::TTipoCampo::tcoAlfaNum: return "[\\p{L}0-9 ]*";
    default: return {};
  }
}

}  // namespace

TFrm_TEF_ObtemCampo::TFrm_TEF_ObtemCampo(app::TefField& campo, ErrorLog& errorLog, QWidget* parent)
    : QDialog(parent), campo_(campo), binding_(this, errorLog) {
  setObjectName("Frm_TEF_ObtemCampo");
  setWindowTitle("TEF");
  setStyleSheet(kStyle);
  setMinimumWidth(420);

  // Runs before anything is read from the field, so the widgets below are built from the state it
  // leaves.
  campo_.FormShow();
  lTitulo = app::PlainLabel(this, app::TextoTEF(campo_.lTitulo));
  lTitulo->setObjectName("lTitulo");
  lTitulo->setWordWrap(true);
  edtResposta = new QLineEdit(this);
  edtResposta->setObjectName("edtResposta");
  edtResposta->setReadOnly(campo_.somenteLeitura);
  if (campo_.oculto) edtResposta->setEchoMode(QLineEdit::Password);
  if (campo_.maxLength > 0) edtResposta->setMaxLength(campo_.maxLength);
  if (const QString aceitos = Aceitos(campo_.fTipoCampo); !aceitos.isEmpty())
    edtResposta->setValidator(new QRegularExpressionValidator(QRegularExpression(aceitos), edtResposta));
  const app::TefButtons botoes = app::CriarBotoesTEF(this);
  btOK = botoes.ok;
  btCancelar = botoes.cancelar;
  btRetornar = botoes.retornar;
  btRetornar->setVisible(campo_.btRetornarVisivel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lTitulo);
  layout->addWidget(edtResposta);
  layout->addLayout(botoes.layout);

  // There is nothing to collect before a command, since textEdited has already passed on each
  // change.
  binding_.Sync([] { return true; }, [this] { Show(); });
  // textEdited is not emitted by setText, so the rewriting done in Show does not come back here as
  // another edit.
  binding_.On(edtResposta, &QLineEdit::textEdited,
              [this] { campo_.edtRespostaChange(edtResposta->text().toStdString()); });
  binding_.On(btOK, &QPushButton::clicked, [this] { campo_.btOKClick(); });
  binding_.On(btCancelar, &QPushButton::clicked, [this] { campo_.btCancelarClick(); });
  Show();
}

void TFrm_TEF_ObtemCampo::Show() {
  const QString texto = QString::fromStdString(campo_.edtResposta);
  // An equal text is left alone because setText would move the cursor to the end, disturbing an
  // edit in the middle. After a rewrite the cursor belongs at the end, where the next digit is
  // appended.
  if (edtResposta->text() != texto) {
    edtResposta->setText(texto);
    edtResposta->end(false);
  }
  if (campo_.TakeFocusRequest()) edtResposta->setFocus();
  switch (campo_.Resultado()) {
    case app::TefField::Fim::Aberto: break;
    case app::TefField::Fim::OK: done(QDialog::Accepted); break;
    case app::TefField::Fim::Cancelar: done(QDialog::Rejected); break;
  }
}

void TFrm_TEF_ObtemCampo::reject() {
  // The field records the cancellation first; Show then ends the dialog with Rejected.
  binding_.Run([this] { campo_.btCancelarClick(); });
}
