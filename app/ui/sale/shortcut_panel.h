#pragma once
// The sale screen's shortcut panel pnlAtalhos (70 pixels high, hidden at start; F1 shows
// or hides it): a row of buttons for the function keys and the help row pnlHelp, never
// wider than the screen, so showing it leaves the sale screen's layout as it was. Each
// button triggers the screen's menu action of its key, so it runs what the key runs and is
// disabled with it.
#include <QAction>
#include <QWidget>
#include <functional>
#include <string>

namespace app {

// Fills `pnlAtalhos`; `acao` gives the screen's action of a menu text. Returns pnlHelp.
QWidget* MontarAtalhos(QWidget* pnlAtalhos, const std::function<QAction*(const std::string&)>& acao);

}  // namespace app
