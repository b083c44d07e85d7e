#pragma once
// Qt's own dialogs and buttons (the print preview, the print dialog, the standard buttons)
// in Brazilian Portuguese, the checkout's language whatever the machine's locale: Qt's
// translations as Debian's qt6-translations-l10n installs them.
#include <QCoreApplication>

// Installs Qt's pt_BR translations into `application`, which keeps them; false when they
// are not installed (the dialogs then stay in English).
bool InstalarTraducoesQt(QCoreApplication& application);
