// The checkout program: `pdv [--pasta DIR]`. The shop folder (ALIAS.INI, the other INI
// files and VornLogError.log) is DIR, else the folder of the executable. PDV_CUPOM_PDF, when
// set, names the PDF file the non-fiscal ticket is written to instead of the default printer.
#include <ibase.h>

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/checkout.h"
#include "app/core/common/error_log.h"
#include "app/core/start/shop_folder.h"
#include "app/ui/common/message_box_prompter.h"
#include "app/ui/common/qt_timing.h"
#include "app/ui/common/qt_translations.h"
#include "app/ui/sale/frm_principal.h"
#include "app/ui/start/frm_login.h"
#include "devices/ports/port_map.h"
#include "util/errors.h"
#include "util/stop_signals.h"
#include "util/wait.h"

namespace {

// SIGINT, SIGTERM and SIGHUP end the program as its event loop ends, once the work under way
// has ended: a commit is never cut short, as it would be if the Firebird client library took
// them and shut its engine down. A signal before the window's loop or after it ends it at once.
void EndOnSignal(int) {
  if (QCoreApplication* application = QCoreApplication::instance()) {
    QMetaObject::invokeMethod(
        application, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    return;
  }
  std::_Exit(1);
}

int RunCheckout(int argc, char** argv) {
  QApplication application(argc, argv);
  InstalarTraducoesQt(application);
  util::wait::Install(std::make_shared<app::QtTiming>());
  std::string pasta;
  try {
    pasta = PastaDaLoja(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
  // The serial and parallel devices of this machine behind the COMn/LPTn names of the settings.
  devices::LoadPortMap(pasta);
  MessageBoxPrompter prompter;
  ErrorLog errorLog(pasta, prompter);
  app::Checkout checkout(pasta, errorLog, prompter);
  // A machine without a printer (the demo's, say) may have the non-fiscal ticket written as a PDF file.
  if (const char* cupom = std::getenv("PDV_CUPOM_PDF"); cupom != nullptr && *cupom != '\0') {
    checkout.Ticket().SetPdfOutput(cupom);
  }

  TFrm_Principal principal(checkout.Principal());
  // A settings file with a count or size out of its bounds starts nothing.
  std::optional<TFrm_Login> lido;
  try {
    lido.emplace(pasta, checkout.Conexoes(), prompter, errorLog, &principal);
  } catch (const util::ConvertError& e) {
    errorLog.registrar_erro("PDV", "Falha ao Iniciar o PDV", e.what());
    return 1;
  }
  TFrm_Login& login = *lido;

  // The whole screen even where no window manager maximises windows (a bare X server).
  if (const QScreen* screen = QGuiApplication::primaryScreen()) principal.setGeometry(screen->availableGeometry());
  principal.showMaximized();
  if (!principal.FormShow(login)) return 0;
  return application.exec();
}

}  // namespace

int main(int argc, char** argv) {
  util::HandleStopSignals(EndOnSignal);
  const int result = RunCheckout(argc, argv);
  fb_shutdown(0, fb_shutrsn_app_stopped);
  return result;
}
