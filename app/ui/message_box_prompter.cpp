/*
 * Puts errors, warnings and yes/no questions into Qt message boxes over `parent_`; each call
 * returns only once the operator has closed its box.
 */
#include "app/ui/message_box_prompter.h"

#include <QAbstractButton>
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

// The operator's answer buttons in the checkout's language, Yes first and default.
bool MessageBoxPrompter::Ask(const std::string& question) {
  QMessageBox box(QMessageBox::Question, kTitle, QString::fromStdString(question),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
  box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
  box.setDefaultButton(QMessageBox::Yes);
  // Esc or the title bar's close answers No, which Qt takes as the escape button here, so only Sim
  // gives true.
  return box.exec() == QMessageBox::Yes;
}
