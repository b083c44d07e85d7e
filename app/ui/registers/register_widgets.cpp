/*
 * Creates the buttons, edits, grids and search bar that the register forms share, with common
 * names and behaviour, and connects a form's commands to their keys and buttons. Each widget
 * belongs to the parent passed in.
 */
#include "app/ui/registers/register_widgets.h"

#include <QAction>
#include <QHeaderView>

#include "app/ui/common/upper_case_edit.h"

namespace app {

QPushButton* NovoBotao(const char* nome, const QString& texto, QWidget* parent) {
  auto* botao = new QPushButton(texto, parent);
  botao->setObjectName(nome);
  // A click leaves the focus in the field being edited, and Tab passes over the buttons.
  botao->setFocusPolicy(Qt::NoFocus);
  return botao;
}

QLineEdit* NovoCampo(const char* nome, QWidget* parent, std::size_t tamanho) {
  auto* campo = new QLineEdit(parent);
  campo->setObjectName(nome);
  // A size of 0 leaves the edit's default limit in place.
  if (tamanho > 0) campo->setMaxLength(static_cast<int>(tamanho));
  return campo;
}

QTableView* NovaGrade(const char* nome, QAbstractItemModel* modelo, QWidget* parent) {
  auto* grade = new QTableView(parent);
  grade->setObjectName(nome);
  grade->setModel(modelo);
  grade->setSelectionBehavior(QAbstractItemView::SelectRows);
  grade->setSelectionMode(QAbstractItemView::SingleSelection);
  grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grade->verticalHeader()->hide();
  return grade;
}

BarraPesquisa NovaBarraPesquisa(QWidget* parent) {
  // The layout has no parent, so the caller has to add it to its own.
  BarraPesquisa barra{new QComboBox(parent), new QLineEdit(parent), NovoBotao("btnPesquisar", "Pesquisar", parent),
                      new QHBoxLayout};
  barra.cbxIndice->setObjectName("cbxIndice");
  barra.edtCampo->setObjectName("edtCampo");
  ForcarMaiusculas(barra.edtCampo);
  barra.layout->addWidget(barra.cbxIndice);
  barra.layout->addWidget(barra.edtCampo, 1);
  barra.layout->addWidget(barra.btnPesquisar);
  return barra;
}

void LigarComandos(FormBinding& binding, QWidget* form, std::initializer_list<Comando> comandos,
                   Qt::ShortcutContext contexto) {
  for (const Comando& comando : comandos) {
    auto* action = new QAction(comando.texto, form);
    action->setShortcut(comando.tecla);
    action->setShortcutContext(contexto);
    // A shortcut works only once its action has been added to a widget.
    form->addAction(action);
    binding.On(action, &QAction::triggered, comando.executar);
    // Key and button run the same function; a command without a button has only its action.
    if (comando.botao) binding.On(comando.botao, &QPushButton::clicked, comando.executar);
  }
}

}  // namespace app
