/*
 * Asks for a file to read or write with Qt's own dialogs, and passes both answers through one
 * helper that turns a cancel into nullopt.
 */
#include "app/ui/registers/file_chooser.h"

#include <QFileDialog>

namespace app {

namespace {

// Qt answers a cancelled dialog with an empty string, which callers must not take for a path.
std::optional<std::string> Escolhido(const QString& arquivo) {
  if (arquivo.isEmpty()) return std::nullopt;
  return arquivo.toStdString();
}

}  // namespace

std::optional<std::string> QtFileChooser::Abrir(QWidget* parent, const std::string& titulo, const std::string& filtro,
                                                const std::string& inicial) {
  return Escolhido(QFileDialog::getOpenFileName(parent, QString::fromStdString(titulo), QString::fromStdString(inicial),
                                                QString::fromStdString(filtro)));
}

std::optional<std::string> QtFileChooser::Salvar(QWidget* parent, const std::string& titulo, const std::string& filtro,
                                                 const std::string& inicial) {
  // Qt itself asks before an existing file is chosen, as DontConfirmOverwrite isn't passed.
  return Escolhido(QFileDialog::getSaveFileName(parent, QString::fromStdString(titulo), QString::fromStdString(inicial),
                                                QString::fromStdString(filtro)));
}

}  // namespace app
