/*
 * Turns a configured command line into a running, detached program. The line is split into program
 * and arguments, the program is resolved to an executable path, and only then is it started; a
 * failure at any of these steps becomes an exception with its own message.
 */
#include "app/core/support/program_launcher.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <stdexcept>

#include "util/files.h"

namespace app {

namespace {

// The file test matters because directories usually carry the execute permission too.
bool Executavel(const QString& path) {
  const QFileInfo info(path);
  return info.isFile() && info.isExecutable();
}

}  // namespace

std::string LocalizarPrograma(const std::string& shopFolder, const std::string& programa) {
  if (programa.empty()) return {};
  // A name with a slash never falls back to the PATH: "tools/x" missing from the shop folder gives
  // an empty result.
  if (programa.find('/') != std::string::npos) {
    const std::string path = programa.front() == '/' ? programa : util::JoinPath(shopFolder, programa);
    return Executavel(QString::fromStdString(path)) ? path : std::string();
  }
  const std::string local = util::JoinPath(shopFolder, programa);
  if (Executavel(QString::fromStdString(local))) return local;
  return QStandardPaths::findExecutable(QString::fromStdString(programa)).toStdString();
}

void DetachedLauncher::Iniciar(const std::string& comando) {
  QStringList partes = QProcess::splitCommand(QString::fromStdString(comando));
  // Has to precede takeFirst, which needs a non-empty list; afterwards `partes` holds only the
  // arguments.
  if (partes.isEmpty()) throw std::runtime_error("Nenhum programa configurado");
  const std::string programa = partes.takeFirst().toStdString();
  const std::string caminho = LocalizarPrograma(shopFolder_, programa);
  if (caminho.empty()) throw std::runtime_error("Programa não encontrado: " + programa);
  if (!QProcess::startDetached(QString::fromStdString(caminho), partes, QString::fromStdString(shopFolder_))) {
    throw std::runtime_error("Programa não iniciado: " + caminho);
  }
}

}  // namespace app
