/*
 * Builds a register form for records of two fields from the description the register supplies,
 * then moves data between widgets and register in both directions. Ler copies the operator's input
 * into the register and Show copies the register's state back; both are handed to the binding,
 * through which the search and edit buttons reach the register. The click handlers pass no
 * arguments, so the register works on what Ler stored in it. The register is held by reference and
 * has to outlive the form.
 */
#include "app/ui/registers/frm_cad_registro.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "app/ui/common/upper_case_edit.h"
#include "app/ui/registers/register_widgets.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TFrm_Cad_Registro::TFrm_Cad_Registro(app::SimpleRegister& cadastro, ErrorLog& errorLog, QWidget* parent)
    : QDialog(parent), cadastro_(cadastro), binding_(this, errorLog) {
  const app::DefinicaoRegistro& definicao = cadastro_.Definicao();
  setObjectName("Frm_Cad_Registro");
  setWindowTitle(definicao.titulo);
  resize(640, 480);

  const app::BarraPesquisa pesquisa = app::NovaBarraPesquisa(this);
  cbxIndice = pesquisa.cbxIndice;
  edtCampo = pesquisa.edtCampo;
  btnPesquisar = pesquisa.btnPesquisar;
  // An editable combo accepts a setCurrentText value that is not among its items; a fixed list
  // would ignore such a value.
  cbxIndice->setEditable(true);
  for (const std::string& item : definicao.itensPesquisa) cbxIndice->addItem(Q(item));

  // Column 0 is the ID, so field i of the definition sits in column i + 1.
  lista_.SetCaption(0, "ID");
  lista_.SetCaption(1, definicao.campos[0].legenda);
  lista_.SetCaption(2, definicao.campos[1].legenda);
  dbgLista = app::NovaGrade("dbgLista", &lista_, this);
  dbgLista->horizontalHeader()->setStretchLastSection(true);

  btnCadastrar = app::NovoBotao("btnCadastrar", "Novo", this);
  btnEditar = app::NovoBotao("btnEditar", "Editar", this);
  btnExcluir = app::NovoBotao("btnExcluir", "Excluir", this);
  btnFechar = app::NovoBotao("btnFechar", "Fechar", this);
  auto* bar = new QVBoxLayout;
  for (QPushButton* button : {btnCadastrar, btnEditar, btnExcluir, btnFechar}) bar->addWidget(button);
  bar->addStretch();

  pnlGravar = new QWidget(this);
  pnlGravar->setObjectName("pnlGravar");
  auto* fields = new QFormLayout;
  for (std::size_t i = 0; i < edtValores.size(); ++i) {
    const app::CampoRegistro& campo = definicao.campos[i];
    // The temporary name string lives until the call returns, and by then NovoCampo has copied it
    // into the object name.
    edtValores[i] = app::NovoCampo((std::string("edt") + campo.coluna).c_str(), pnlGravar, campo.tamanho);
    if (campo.maiusculas) ForcarMaiusculas(edtValores[i]);
    fields->addRow(campo.legenda, edtValores[i]);
  }
  btnGravar = app::NovoBotao("btnGravar", "Gravar", pnlGravar);
  btnCancelar = app::NovoBotao("btnCancelar", "Cancelar", pnlGravar);
  auto* saveButtons = new QVBoxLayout;
  saveButtons->addWidget(btnGravar);
  saveButtons->addWidget(btnCancelar);
  auto* saveLayout = new QHBoxLayout(pnlGravar);
  saveLayout->addLayout(fields, 1);
  saveLayout->addLayout(saveButtons);

  auto* left = new QVBoxLayout;
  left->addLayout(pesquisa.layout);
  left->addWidget(dbgLista, 1);
  left->addWidget(pnlGravar);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(bar);

  binding_.Sync([this] { return Ler(); }, [this] { Show(); });
  binding_.On(btnPesquisar, &QPushButton::clicked, [this] { cadastro_.btnPesquisarClick(); });
  binding_.OnEnterKey(edtCampo, [this] { cadastro_.btnPesquisarClick(); });
  binding_.On(btnCadastrar, &QPushButton::clicked, [this] { cadastro_.btnCadastrarClick(); });
  binding_.On(btnEditar, &QPushButton::clicked, [this] { cadastro_.btnEditarClick(); });
  binding_.On(btnExcluir, &QPushButton::clicked, [this] { cadastro_.btnExcluirClick(); });
  binding_.On(btnGravar, &QPushButton::clicked, [this] { cadastro_.btnGravarClick(); });
  binding_.On(btnCancelar, &QPushButton::clicked, [this] { cadastro_.btnCancelarClick(); });
  // Esc ends the dialog with accept(), as the button does, where QDialog by itself would reject().
  app::LigarComandos(binding_, this, {{"Fechar", QKeySequence(Qt::Key_Escape), btnFechar, [this] { accept(); }}});
  binding_.MoveOnEnter({edtValores[0], edtValores[1]});
  // Show never writes the search bar, so its starting values are set once here and the operator's
  // text survives later refreshes.
  cbxIndice->setCurrentText(Q(cadastro_.cbxIndice));
  edtCampo->setText(Q(cadastro_.edtCampo));
  Show();
}

bool TFrm_Cad_Registro::Ler() {
  cadastro_.cbxIndice = cbxIndice->currentText().toStdString();
  cadastro_.edtCampo = edtCampo->text().toStdString();
  // With no current row in the grid, the register keeps the row it already had.
  if (const QModelIndex atual = dbgLista->currentIndex(); atual.isValid())
    cadastro_.linhaAtual = static_cast<std::size_t>(atual.row());
  // The edits count only while the panel is visible; otherwise the register's own values stand.
  if (cadastro_.pnlGravarVisivel())
    for (std::size_t i = 0; i < edtValores.size(); ++i) cadastro_.valores[i] = edtValores[i]->text().toStdString();
  return true;
}

void TFrm_Cad_Registro::Show() {
  lista_.SetResult(cadastro_.Linhas());
  // The index is made after SetResult because it has to refer to the new rows. Column 0 is enough,
  // since the grid selects whole rows.
  if (cadastro_.linhaAtual) dbgLista->setCurrentIndex(lista_.index(static_cast<int>(*cadastro_.linhaAtual), 0));
  pnlGravar->setVisible(cadastro_.pnlGravarVisivel());
  for (std::size_t i = 0; i < edtValores.size(); ++i) edtValores[i]->setText(Q(cadastro_.valores[i]));
  // Comes after the panel's visibility is set, so the first field is already on screen when it
  // takes the focus.
  if (cadastro_.TakeFocusRequest()) edtValores[0]->setFocus();
}

TFrm_Cad_Embalagem::TFrm_Cad_Embalagem(app::SimpleRegister& cadastro, ErrorLog& errorLog, QWidget* parent)
    : TFrm_Cad_Registro(cadastro, errorLog, parent) {
  setObjectName("Frm_Cad_Embalagem");
  // The base constructor has already created the grid. The connection is direct because binding_
  // is private to the base.
  connect(dbgLista, &QTableView::doubleClicked, this, &QDialog::accept);
}
