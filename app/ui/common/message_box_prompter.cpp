#include "app/ui/common/message_box_prompter.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QMessageBox>

namespace {

const QString kTitle = QStringLiteral("Vorn PDV");

// A question box with the given answer buttons in the checkout's language, Yes first and
// default; answers the button that closed it (Esc: Cancelar when there is one, else Não).
QMessageBox::StandardButton Question(QWidget* parent, const std::string& question,
                                     QMessageBox::StandardButtons buttons) {
  QMessageBox box(QMessageBox::Question, kTitle, QString::fromStdString(question), buttons, parent);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
  box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
  if (QAbstractButton* cancelar = box.button(QMessageBox::Cancel)) cancelar->setText(QStringLiteral("Cancelar"));
  box.setDefaultButton(QMessageBox::Yes);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void MessageBoxPrompter::ShowError(const std::string& text) {
  QMessageBox::critical(parent_, kTitle, QString::fromStdString(text), QMessageBox::Ok);
}

void MessageBoxPrompter::ShowWarning(const std::string& text) {
  QMessageBox::warning(parent_, kTitle, QString::fromStdString(text), QMessageBox::Ok);
}

void MessageBoxPrompter::ShowInfo(const std::string& text) {
  QMessageBox::information(parent_, kTitle, QString::fromStdString(text), QMessageBox::Ok);
}

bool MessageBoxPrompter::Ask(const std::string& question) {
  return Question(parent_, question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<bool> MessageBoxPrompter::AskOrCancel(const std::string& question) {
  const QMessageBox::StandardButton answer =
      Question(parent_, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Cancel) return std::nullopt;
  return answer == QMessageBox::Yes;
}

std::optional<std::string> MessageBoxPrompter::Input(const std::string& title, const std::string& prompt,
                                                     const std::string& initial) {
  QInputDialog dialog(parent_);
  dialog.setWindowTitle(QString::fromStdString(title));
  dialog.setLabelText(QString::fromStdString(prompt));
  dialog.setTextValue(QString::fromStdString(initial));
  dialog.setOkButtonText(QStringLiteral("OK"));
  dialog.setCancelButtonText(QStringLiteral("Cancelar"));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdString();
}
