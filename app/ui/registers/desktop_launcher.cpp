/*
 * Opens a folder through Qt's desktop services as a local file URL, and throws std::runtime_error
 * when Qt reports failure.
 */
#include "app/ui/registers/desktop_launcher.h"

#include <QDesktopServices>
#include <QUrl>
#include <stdexcept>

namespace app {

void DesktopLauncher::AbrirPasta(const std::string& pasta) {
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(pasta))))
    throw std::runtime_error("Não foi possível abrir a pasta " + pasta + " no gerenciador de arquivos");
}

}  // namespace app
