#include "app/ui/common/message_box_prompter.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QMessageBox>

namespace {
const QString kTitle = QStringLiteral("Vorn PDV");
}

void MessageBoxPrompter::ShowError(const std::string& text) {
  QMessageBox::critical(parent_, kTitle, QString::fromStdString(text), QMessageBox::Ok);
}

void MessageBoxPrompter::ShowWarning(const std::string& text) {
  QMessageBox::warning(parent_, kTitle, QString::fromStdString(text), QMessageBox::Ok);
}

void MessageBoxPrompter::ShowInfo(const std::string& text) {
  QMessageBox::information(parent_, kTitle, QString::fromStdString(text), QMessageBox::Ok);
}

bool MessageBoxPrompter::Ask(const std::string& question) { return AskWithDefault(question, true); }

bool MessageBoxPrompter::AskDefaultNo(const std::string& question) { return AskWithDefault(question, false); }

// The operator's answer buttons in the checkout's language, Yes first; Enter answers the
// default one.
bool MessageBoxPrompter::AskWithDefault(const std::string& question, bool defaultYes) {
  QMessageBox box(QMessageBox::Question, kTitle, QString::fromStdString(question), QMessageBox::Yes | QMessageBox::No,
                  parent_);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
  box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
  box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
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
