#pragma once
// What the TEF's dialogs share: a text of the TEF shown with its line breaks, and the row of
// buttons OK, "Cancelar" and "&Retornar".
#include <QHBoxLayout>
#include <QPushButton>
#include <QString>
#include <string>

namespace app {

// The TEF's text with its CR, LF and CR LF line breaks as line breaks of the widget, each line
// folded to one (util::OneLine: no other break, control or direction character), for a label
// that shows it as plain text (PlainLabel).
QString TextoTEF(const std::string& texto);

struct TefButtons {
  QPushButton* ok;
  QPushButton* cancelar;
  QPushButton* retornar;
  QHBoxLayout* layout;  // "&Retornar" on the left, OK (the default button) and "Cancelar" on the right
};
TefButtons CriarBotoesTEF(QWidget* parent);

}  // namespace app
