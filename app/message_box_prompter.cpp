/*
 * Shows errors, warnings and yes/no questions in modal Qt boxes under one title. Each call blocks
 * until its box is closed, and Ask takes anything but Yes as a no.
 */
#include "app/message_box_prompter.h"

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

bool MessageBoxPrompter::Ask(const std::string& question) {
  return QMessageBox::question(parent_, kTitle, QString::fromStdString(question),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
