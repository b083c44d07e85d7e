/*
 * Loads a translator and passes it to the application only on success; a failed load frees it.
 */
#include "app/ui/common/qt_translations.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

bool InstalarTraducoesQt(QCoreApplication& application) {
  auto traducoes = std::make_unique<QTranslator>();
  if (!traducoes->load(QStringLiteral("qt_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
  // Loaded, the translations belong to the application.
  traducoes->setParent(&application);
  // release() gives up only the pointer; the parent set above deletes the translator.
  return QCoreApplication::installTranslator(traducoes.release());
}
