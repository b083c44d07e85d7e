/*
 * Pending events run inside the call, so slots may run before the caller resumes.
 */
#include "app/ui/common/memory_trim.h"

#include <malloc.h>

#include <QCoreApplication>

void limpar_memoria() {
  malloc_trim(0);
  QCoreApplication::processEvents();
}
