/*
 * Prepares TEF text for plain labels and builds the button row that the TEF dialogs place in their
 * layouts.
 */
#include "app/ui/tef/tef_widgets.h"

#include <QStringList>

#include "util/plain_text.h"
#include "util/strings.h"

namespace app {

QString TextoTEF(const std::string& texto) {
  QStringList linhas;
  // Line breaks are unified and split first, because OneLine on the whole text would fold them
  // away.
  for (const std::string& linha : util::Split(util::ReplaceLineBreaks(texto, "\n"), '\n'))
    linhas << QString::fromStdString(util::OneLine(linha));
  return linhas.join('\n');
}

TefButtons CriarBotoesTEF(QWidget* parent) {
  // The buttons belong to `parent`, but the layout has no owner until the caller adds it to its
  // own.
  TefButtons botoes{new QPushButton("OK", parent), new QPushButton("Cancelar", parent),
                    new QPushButton("&Retornar", parent), new QHBoxLayout};
  botoes.ok->setObjectName("btOK");
  botoes.ok->setDefault(true);
  botoes.cancelar->setObjectName("btCancelar");
  botoes.retornar->setObjectName("btRetornar");
  botoes.layout->addWidget(botoes.retornar);
  botoes.layout->addStretch();
  botoes.layout->addWidget(botoes.ok);
  botoes.layout->addWidget(botoes.cancelar);
  return botoes;
}

}  // namespace app
