#include "app/ui/common/message_box_prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("Vorn PDV");

// What a window manager's title bar takes besides the title: the window's icon and its
// buttons, with their margins.
constexpr int kTitleBarRoom = 160;

// The width at which a title bar shows `title` whole, in the bold face window managers use.
int TitleBarWidth(const QString& title) {
  QFont font = QApplication::font();
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(title) + kTitleBarRoom;
}

// A box of the checkout with `text` and the given buttons, its answers in the checkout's
// language (Yes first); Enter answers `defaultButton`. The text is plain text whatever it
// holds: a message carrying a server's words (a web page in a SOAP Fault) shows them as
// written, never as rich text. Answers the button that closed it (Esc: Cancelar when there is
// one, else Não, or OK).
QMessageBox::StandardButton Box(QWidget* parent, QMessageBox::Icon icon, const std::string& text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, kTitle, QString::fromStdString(text), buttons, parent);
  box.setTextFormat(Qt::PlainText);
  if (QAbstractButton* sim = box.button(QMessageBox::Yes)) sim->setText(QStringLiteral("&Sim"));
  if (QAbstractButton* nao = box.button(QMessageBox::No)) nao->setText(QStringLiteral("&Não"));
  if (QAbstractButton* cancelar = box.button(QMessageBox::Cancel)) cancelar->setText(QStringLiteral("Cancelar"));
  box.setDefaultButton(defaultButton);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void MessageBoxPrompter::ShowError(const std::string& text) {
  Box(parent_, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBoxPrompter::ShowWarning(const std::string& text) {
  Box(parent_, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBoxPrompter::ShowInfo(const std::string& text) {
  Box(parent_, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool MessageBoxPrompter::Ask(const std::string& question) {
  return Box(parent_, QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
         QMessageBox::Yes;
}

bool MessageBoxPrompter::AskDefaultNo(const std::string& question) {
  return Box(parent_, QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
         QMessageBox::Yes;
}

std::optional<bool> MessageBoxPrompter::AskOrCancel(const std::string& question) {
  const QMessageBox::StandardButton answer =
      Box(parent_, QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
          QMessageBox::Yes);
  if (answer == QMessageBox::Cancel) return std::nullopt;
  return answer == QMessageBox::Yes;
}

std::optional<std::string> MessageBoxPrompter::Input(const std::string& title, const std::string& prompt,
                                                     const std::string& initial) {
  QInputDialog dialog(parent_);
  dialog.setWindowTitle(QString::fromStdString(title));
  dialog.setLabelText(QString::fromStdString(prompt));
  if (QLabel* label = dialog.findChild<QLabel*>()) label->setTextFormat(Qt::PlainText);
  dialog.setTextValue(QString::fromStdString(initial));
  dialog.setOkButtonText(QStringLiteral("OK"));
  dialog.setCancelButtonText(QStringLiteral("Cancelar"));
  // The box is as narrow as its field, and the window manager would cut its title ("Valor …
  // mento"). Its layout sets its own minimum, so the width is given as its size.
  const QSize size = dialog.sizeHint();
  dialog.resize(std::max(size.width(), TitleBarWidth(dialog.windowTitle())), size.height());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdString();
}
