#pragma once
// What the register forms share: named buttons that the keyboard passes over, named edit
// fields sized to their columns, the read-only
// grid of a register's rows, the search bar (criterion, upper-case text, "Pesquisar"), and
// commands that run from a key and from their button as steps of the form's binding.
#include <QAbstractItemModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <initializer_list>

#include "app/ui/common/form_binding.h"

namespace app {

QPushButton* NovoBotao(const char* nome, const QString& texto, QWidget* parent);
// A named edit field that takes at most `tamanho` characters (0: no limit of its own).
QLineEdit* NovoCampo(const char* nome, QWidget* parent, std::size_t tamanho = 0);
// Whole rows selected one at a time, never edited, no row numbers.
QTableView* NovaGrade(const char* nome, QAbstractItemModel* modelo, QWidget* parent);

struct BarraPesquisa {
  QComboBox* cbxIndice;
  QLineEdit* edtCampo;
  QPushButton* btnPesquisar;
  QHBoxLayout* layout;
};
BarraPesquisa NovaBarraPesquisa(QWidget* parent);

struct Comando {
  const char* texto;
  QKeySequence tecla;
  QPushButton* botao;
  std::function<void()> executar;
};
// Each command becomes an action of `form` with its key (in `contexto`) and runs from its
// button too.
void LigarComandos(FormBinding& binding, QWidget* form, std::initializer_list<Comando> comandos,
                   Qt::ShortcutContext contexto = Qt::WindowShortcut);

}  // namespace app
