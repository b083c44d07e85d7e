/*
 * Lets the operator name an item by code or description and shows what the query found. ItemQuery
 * holds all the state and the rules; the form copies its two fields into it, calls it when a field
 * is left, and redraws from it with Show. The query also decides where the focus goes and when the
 * dialog closes, so the handlers here are single calls.
 */
#include "app/ui/sale/frm_consultar_item.h"

#include <QAction>
#include <QFormLayout>
#include <QVBoxLayout>

#include "app/ui/common/plain_label.h"
#include "app/ui/common/select_on_enter.h"
#include "app/ui/common/upper_case_edit.h"

namespace {

// The rules select by object name, so renaming a widget in the constructor silently drops its
// style.
const char* const kStyle = R"(
#Frm_Consultar_Item { background: #0b3d66; }
#Frm_Consultar_Item QLabel { color: white; font-weight: bold; }
#Frm_Consultar_Item QLineEdit { font-size: 18px; min-height: 32px; }
#lblValor { font-size: 30px; color: #ffd84d; }
#lblEstoque { font-size: 20px; }
)";

}  // namespace

TFrm_Consultar_Item::TFrm_Consultar_Item(ItemQuery& query, ErrorLog& errorLog, QWidget* parent)
    : QDialog(parent), query_(query), binding_(this, errorLog) {
  setObjectName("Frm_Consultar_Item");
  // The mode is read here for the title and the height, so it must be set on the query before the
  // form is made.
  const char* const titulo = query_.modoRetirar ? "Retirar Item" : "Consultar Item";
  setWindowTitle(titulo);
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setStyleSheet(kStyle);
  // Naming the item to remove needs only the two fields.
  resize(640, query_.modoRetirar ? 140 : 260);

  edtCod_Produto = new QLineEdit(this);
  edtCod_Produto->setObjectName("edtCod_Produto");
  ForcarMaiusculas(edtCod_Produto);
  SelecionarAoEntrar(edtCod_Produto);
  edtProduto = new QLineEdit(this);
  edtProduto->setObjectName("edtProduto");
  ForcarMaiusculas(edtProduto);
  SelecionarAoEntrar(edtProduto);
  lblValor = app::PlainLabel(this);
  lblValor->setObjectName("lblValor");
  lblEstoque = app::PlainLabel(this);
  lblEstoque->setObjectName("lblEstoque");

  auto* form = new QFormLayout;
  form->addRow("CODIGO", edtCod_Produto);
  form->addRow("DESCRIÇÃO DO PRODUTO", edtProduto);
  auto* layout = new QVBoxLayout(this);
  // The window has no frame, so the title is repeated inside it.
  auto* title = new QLabel(titulo, this);
  layout->addWidget(title);
  layout->addLayout(form);
  layout->addWidget(lblValor);
  layout->addWidget(lblEstoque);

  auto* limpar = new QAction("Limpar", this);
  limpar->setShortcut(QKeySequence(Qt::Key_F12));
  auto* fechar = new QAction("Fechar", this);
  fechar->setShortcut(QKeySequence(Qt::Key_Escape));
  addAction(limpar);
  addAction(fechar);
  // Lists both actions, with their keys, in the right-click menu.
  setContextMenuPolicy(Qt::ActionsContextMenu);

  binding_.Sync(
      [this] {
        query_.codigo = edtCod_Produto->text().toStdString();
        query_.produto = edtProduto->text().toStdString();
        return true;
      },
      [this] { Show(); });
  binding_.OnExit(edtCod_Produto, [this] { query_.edtCod_ProdutoExit(); });
  binding_.OnExit(edtProduto, [this] { query_.edtProdutoExit(); });
  binding_.On(limpar, &QAction::triggered, [this] { query_.Limpar(); });
  binding_.On(fechar, &QAction::triggered, [this] { reject(); });
  // Fills the widgets from the query once, before any handler has run.
  Show();
}

void TFrm_Consultar_Item::Show() {
  edtCod_Produto->setText(QString::fromStdString(query_.codigo));
  edtProduto->setText(QString::fromStdString(query_.produto));
  lblValor->setText(app::OneLineText(query_.lblValor));
  // The price has no use when an item is only being named for removal.
  lblValor->setVisible(!query_.modoRetirar);
  lblEstoque->setText(app::OneLineText(query_.lblEstoque));
  lblEstoque->setVisible(query_.estoqueVisivel);
  // Done after the texts are set, so that what gets selected is the new text.
  switch (query_.TakeFocusRequest()) {
    case EntryField::Codigo: FocarSelecionado(edtCod_Produto); break;
    case EntryField::Produto: FocarSelecionado(edtProduto); break;
    default: break;
  }
  // Closing by the query counts as accepted, whereas Escape rejects, so exec's result tells the
  // two apart.
  if (query_.Fechar()) accept();
}
