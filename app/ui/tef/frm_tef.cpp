/*
 * Displays the state of a TefScreen and hands the window's Esc and close events back to it. Show
 * copies texts, visibility and value from the presenter to the widgets, and nothing is read back
 * from them. QtTefWindow creates the form on the first Mostrar, refreshes it on Atualizar and
 * hides it on Esconder, keeping the same object between operations. Show with a capital refreshes
 * the contents, whereas show is Qt's own and makes the window visible.
 */
#include "app/ui/tef/frm_tef.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <exception>

#include "app/ui/common/plain_label.h"
#include "app/ui/tef/tef_widgets.h"
#include "imaging/qr_code.h"
#include "util/number_format.h"

namespace {

const char* const kStyle = R"(
#Frm_TEF { background: #f4f6f8; }
#lblMensagemCliente { font-size: 22px; font-weight: bold; color: #0b3d66; }
#lblMensagemOperador { font-size: 14px; }
#pnlOperacao { background: #0b3d66; color: white; font-size: 18px; font-weight: bold; padding: 6px; }
#edtVlr_Transacao { font-size: 20px; font-weight: bold; }
)";

// The form's height, unless its contents need more.
constexpr int kAltura = 250;
// Pixels per module of the QR code shown.
constexpr int kModulo = 4;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TFrm_TEF::TFrm_TEF(app::TefScreen& tela, ErrorLog& errorLog, QWidget* parent)
    : QDialog(parent), tela_(tela), binding_(this, errorLog) {
  setObjectName("Frm_TEF");
  setWindowTitle("TEF");
  setStyleSheet(kStyle);
  setWindowModality(Qt::ApplicationModal);
  setMinimumWidth(520);

  pnlOperacao = app::PlainLabel(this);
  pnlOperacao->setObjectName("pnlOperacao");
  pnlValor = new QWidget(this);
  edtVlr_Transacao = new QLineEdit(pnlValor);
  edtVlr_Transacao->setObjectName("edtVlr_Transacao");
  edtVlr_Transacao->setReadOnly(true);
  // The value, like the log below, is for reading only, so it is kept out of the keyboard focus.
  edtVlr_Transacao->setFocusPolicy(Qt::NoFocus);
  edtVlr_Transacao->setAlignment(Qt::AlignRight);
  auto* valueLayout = new QFormLayout(pnlValor);
  valueLayout->addRow("VALOR", edtVlr_Transacao);

  pnlMensagem = new QWidget(this);
  lblMensagemCliente = app::PlainLabel(pnlMensagem);
  lblMensagemCliente->setObjectName("lblMensagemCliente");
  lblMensagemCliente->setWordWrap(true);
  lblMensagemCliente->setAlignment(Qt::AlignCenter);
  lblMensagemOperador = app::PlainLabel(pnlMensagem);
  lblMensagemOperador->setObjectName("lblMensagemOperador");
  lblMensagemOperador->setWordWrap(true);
  lblMensagemOperador->hide();
  imgQRCode = app::PlainLabel(pnlMensagem);
  imgQRCode->setObjectName("imgQRCode");
  imgQRCode->setAlignment(Qt::AlignCenter);
  imgQRCode->hide();
  auto* messageLayout = new QVBoxLayout(pnlMensagem);
  messageLayout->addWidget(lblMensagemCliente, 1);
  messageLayout->addWidget(imgQRCode);
  messageLayout->addWidget(lblMensagemOperador);

  MemMsg = new QPlainTextEdit(this);
  MemMsg->setObjectName("MemMsg");
  MemMsg->setReadOnly(true);
  MemMsg->setFocusPolicy(Qt::NoFocus);
  MemMsg->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pnlOperacao);
  layout->addWidget(pnlValor);
  layout->addWidget(pnlMensagem, 1);
  layout->addWidget(MemMsg, 1);
  // The form has no input to collect, so the reading half just reports success.
  binding_.Sync([] { return true; }, [this] { Show(); });
}

void TFrm_TEF::Show() {
  const app::TefScreen& tela = tela_;
  // The log only grows during an operation; a new one starts it again.
  if (tela.MemMsg.size() < linhasLog_) {
    MemMsg->clear();
    linhasLog_ = 0;
  }
  // Appends just the lines not yet shown, so a refresh does not rebuild the log. With 3 lines
  // shown and 5 held, indexes 3 and 4 are added and linhasLog_ ends at 5.
  for (; linhasLog_ < tela.MemMsg.size(); ++linhasLog_) MemMsg->appendPlainText(Q(tela.MemMsg[linhasLog_]));
  MemMsg->setVisible(tela.MemMsgVisivel);
  lblMensagemCliente->setText(app::TextoTEF(tela.lblMensagemCliente));
  lblMensagemOperador->setText(app::TextoTEF(tela.lblMensagemOperador));
  pnlOperacao->setText(app::OneLineText(tela.pnlOperacao));
  pnlOperacao->setVisible(tela.pnlOperacaoVisivel);
  edtVlr_Transacao->setText(Q("R$ " + util::FormatMoneyBR(tela.edtVlr_Transacao, 2)));
  pnlValor->setVisible(tela.pnlValorVisivel);
  // Runs after the texts and panels are set, because hidden widgets do not count in the size hint.
  // A hint of 180 gives a height of 250, a hint of 320 gives 320; the width stays as it is.
  resize(width(), std::max(kAltura, minimumSizeHint().height()));
  ShowQRCode();
}

void TFrm_TEF::ShowQRCode() {
  // Show runs on every refresh, so an unchanged code is not drawn again. Both strings start empty
  // at first, which leaves the label hidden as the constructor set it.
  if (tela_.qrCode == qrCode_) return;
  // Stored before drawing, so a code that cannot be drawn is not tried again at each refresh.
  qrCode_ = tela_.qrCode;
  imgQRCode->setVisible(!qrCode_.empty());
  if (qrCode_.empty()) {
    imgQRCode->clear();
    return;
  }
  try {
    const imaging::Bitmap codigo = imaging::DesenharQRCode(qrCode_, imaging::QrEncoding::kAuto);
    QPixmap imagem(codigo.Width() * kModulo, codigo.Height() * kModulo);
    // A new pixmap has undefined contents and the loop paints only the black modules, so the white
    // ones come from this fill.
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    // Each bitmap pixel becomes a square of kModulo by kModulo: a 29 by 29 bitmap gives a picture
    // of 116 by 116, and pixel (2, 1) fills the square starting at (8, 4).
    for (int y = 0; y < codigo.Height(); ++y)
      for (int x = 0; x < codigo.Width(); ++x)
        if (codigo.Pixel(x, y) == imaging::kBlack)
          pintor.fillRect(x * kModulo, y * kModulo, kModulo, kModulo, Qt::black);
    imgQRCode->setPixmap(imagem);
  } catch (const std::exception&) {
    // A code no symbol can hold is shown as its text, for the operator to type elsewhere.
    imgQRCode->setText(app::OneLineText(qrCode_));
  }
}

// QDialog::reject is deliberately not called, since it would hide the form at once. Esc just tells
// the presenter, which decides what follows.
void TFrm_TEF::reject() {
  binding_.Run([this] { tela_.FormKeyEscape(); });
}

// When the presenter refuses, the event is ignored and FormClose does not run. An accepted close
// merely hides the form, as it is not set to delete itself, so QtTefWindow can show it again.
void TFrm_TEF::closeEvent(QCloseEvent* event) {
  if (!tela_.FormCloseQuery()) {
    event->ignore();
    return;
  }
  binding_.Run([this] { tela_.FormClose(); });
  event->accept();
}

namespace app {

void QtTefWindow::Mostrar(TefScreen& tela) {
  // The form keeps a reference to the screen given on this first call and later calls do not
  // replace it, so the same TefScreen must be passed each time and must outlive the form.
  if (!form_) {
    form_ = std::make_unique<TFrm_TEF>(tela, errorLog_);
    dialogos_.SetWindow(form_.get());
  }
  // Refreshed before it becomes visible, so the texts of the previous operation do not appear.
  form_->Show();
  form_->show();
  form_->raise();
  form_->activateWindow();
}

void QtTefWindow::Atualizar() {
  if (form_) form_->Show();
}

void QtTefWindow::Esconder() {
  if (!form_) return;
  // The form is application-modal, so it has to be hidden first; otherwise activeModalWidget could
  // return the form itself.
  form_->hide();
  // The keyboard goes back to the dialog the form was over, else to the program's window
  // (a bare X server, with no window manager, would leave it nowhere).
  QWidget* proxima = QApplication::activeModalWidget();
  if (proxima == nullptr) proxima = janela_.Window();
  if (proxima != nullptr && proxima->isVisible()) proxima->activateWindow();
}

}  // namespace app
