/*
 * Looks the default printer up anew on each call, so a changed default applies to the next job,
 * and gives the caller sole ownership.
 */
#include "app/ui/common/default_printer.h"

#include <QPrinterInfo>
#include <stdexcept>

namespace app {

std::unique_ptr<QPrinter> ImpressoraPadrao(const QString& documento) {
  const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
  if (padrao.isNull()) throw std::runtime_error("Nenhuma impressora padrão instalada");
  auto printer = std::make_unique<QPrinter>(padrao, QPrinter::HighResolution);
  printer->setDocName(documento);
  return printer;
}

}  // namespace app
