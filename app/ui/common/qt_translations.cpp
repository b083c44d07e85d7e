#include "app/ui/common/qt_translations.h"

#include <QLibraryInfo>
#include <QTranslator>

bool InstalarTraducoesQt(QCoreApplication& application) {
  auto* traducoes = new QTranslator(&application);
  if (!traducoes->load(QStringLiteral("qt_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete traducoes;
    return false;
  }
  return QCoreApplication::installTranslator(traducoes);
}
