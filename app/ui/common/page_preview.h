#pragma once
// Qt's print preview that prints the page it shows. The print dialog behind its print
// button gives the printer it chose (a queue, or "print to file") that printer's default
// paper, often a Letter page: every painting, the preview's and the print's, goes back to the
// page of `printer` (a roll's width and a ticket's length), as a direct print has it.
// Printed also from the keyboard (ImprimirPeloTeclado); shown modally over `parent`, titled
// `title` when one is given.
#include <QPrinter>
#include <QString>
#include <QWidget>
#include <functional>

namespace app {

void ShowPagePreview(QPrinter& printer, QWidget* parent, const std::function<void(QPrinter&)>& pintar,
                     const QString& title = QString());

}  // namespace app
