/*
 * Presents a product register as two tabs, a searchable list and an editing page, while the
 * product being edited and the current tab are kept in `cadastro_`. The constructor builds both
 * tabs, binds the commands and then runs FormShow() through `binding_`. Ler() copies the widgets
 * into the register and Show() copies the register into the widgets; Bind() gives both to
 * `binding_` as a pair, so the command handlers work on the register and not on widgets. Both ask
 * Aba() whether the page's fields take part, so a field added to the page needs a line in each.
 */
#include "app/ui/registers/frm_cad_rapido_produto.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <functional>

#include "app/ui/common/grid_columns.h"
#include "app/ui/common/plain_label.h"
#include "app/ui/common/upper_case_edit.h"
#include "app/ui/registers/register_widgets.h"
#include "util/number_format.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QLineEdit* edit) { return edit->text().toStdString(); }

// A value or percentage typed the pt-BR way.
QLineEdit* NewNumberEdit(const char* name, QWidget* parent) {
  // 18 matches the longest text the pattern below lets through: a sign, 12 digits or dots, a comma
  // and 4 decimals (1 + 12 + 1 + 4).
  QLineEdit* edit = app::NovoCampo(name, parent, 18);
  edit->setAlignment(Qt::AlignRight);
  // Limits the characters, not the grouping: "1.234,5678" passes, a fifth decimal can't be typed,
  // but "1.2.3" and an empty field pass too. The text goes to the register as it stands.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9.]{0,12}(,[0-9]{0,4})?"), edit));
  return edit;
}

// Fills `combo` with the rows of `lista` (key, text), standing on `id` (nothing when absent).
void Preencher(QComboBox* combo, const db::ResultSet& lista, const char* chave, const char* texto, int id) {
  combo->clear();
  for (std::size_t i = 0; i < lista.RowCount(); ++i)
    combo->addItem(Q(lista(i, texto).AsString()), static_cast<int>(lista(i, chave).AsInteger()));
  // findData() gives -1 for a key that has no row, and index -1 leaves the combo blank. With keys
  // 3 and 7, id 7 stands on the second row and id 0 on none.
  combo->setCurrentIndex(combo->findData(id));
}

// The list's grid: the product's internal code, description and sale value.
constexpr app::GridColumn kColunasLista[] = {{"ID do Produto", "PRO_COD_INTERNO", app::kAsStored},
                                             {"Descrição do Produto", "PRO_DESCRICAO", app::kAsStored},
                                             {"Valor Venda", "PRO_VLR_VENDA", 2}};

// A blank combo reads as 0, so a row whose key is 0 could not be told from no choice.
int Escolhido(const QComboBox* combo) { return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt(); }

}  // namespace

TFrm_Cad_Rapido_Produto::TFrm_Cad_Rapido_Produto(app::ProductRegister& cadastro, ErrorLog& errorLog, QWidget* parent)
    : QDialog(parent), cadastro_(cadastro), binding_(this, errorLog) {
  setObjectName("Frm_Cad_Rapido_Produto");
  setWindowTitle("CADASTRO DE PRODUTOS");
  resize(820, 600);
  pgcProduto = new QTabWidget(this);
  pgcProduto->setObjectName("pgcProduto");
  tbsLista = BuildList();
  tbsCadastro = BuildPage();
  pgcProduto->addTab(tbsLista, "LISTA DE PRODUTOS");
  pgcProduto->addTab(tbsCadastro, "CADASTRO DO PRODUTO");
  (new QVBoxLayout(this))->addWidget(pgcProduto);
  // Bind() uses the widget pointers, so it must follow BuildList() and BuildPage(); it also gives
  // `binding_` the Ler() and Show() pair before the first command runs through it.
  Bind();
  binding_.Run([this] { cadastro_.FormShow(); });
}

QWidget* TFrm_Cad_Rapido_Produto::BuildList() {
  auto* tab = new QWidget(this);
  tab->setObjectName("tbsLista");
  const app::BarraPesquisa pesquisa = app::NovaBarraPesquisa(tab);
  cbxIndice = pesquisa.cbxIndice;
  edtCampo = pesquisa.edtCampo;
  btnPesquisar = pesquisa.btnPesquisar;
  cbxIndice->addItems({"CODIGO", "BARRAS", "DESCRICAO"});
  cbxIndice->setCurrentIndex(app::kPesquisaDescricao);

  // The same column table picks the fields in Show(), so a column added to `kColunasLista` reaches
  // both the grid and its data.
  app::SetGridColumns(lista_, kColunasLista);
  dbgLista = app::NovaGrade("dbgLista", &lista_, tab);
  // Every column as wide as its content, whatever list a search brings.
  dbgLista->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Every other row shaded (the second, the fourth...) unless selected.
  dbgLista->setAlternatingRowColors(true);
  QPalette palette = dbgLista->palette();
  palette.setColor(QPalette::AlternateBase, QColor::fromRgb(kCorLinhaAlternada));
  dbgLista->setPalette(palette);

  btnRelatorios = app::NovoBotao("btnRelatorios", "F5 Relatórios", tab);
  btnExcluir = app::NovoBotao("btnExcluir", "F4 Excluir", tab);
  btnCadastrar = app::NovoBotao("btnCadastrar", "F2 Novo", tab);
  btnEditar = app::NovoBotao("btnEditar", "F3 Editar", tab);
  btnFechar = app::NovoBotao("btnFechar", "ESC Fechar", tab);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {btnRelatorios, btnExcluir, btnCadastrar, btnEditar}) buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(btnFechar);

  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(pesquisa.layout);
  layout->addWidget(dbgLista, 1);
  layout->addLayout(buttons);
  return tab;
}

QWidget* TFrm_Cad_Rapido_Produto::BuildPage() {
  auto* tab = new QWidget(this);
  tab->setObjectName("tbsCadastro");
  edtCodigo = app::NovoCampo("edtCodigo", tab);
  // The internal code is for display: Show() fills it and Ler() does not copy it back.
  edtCodigo->setReadOnly(true);
  edtCodigo->setFocusPolicy(Qt::NoFocus);
  // Whatever is typed or scanned stays as it came: a code too long or with letters is refused
  // on saving, saying why, never cut or filtered into another product's code.
  edtCodBarras = app::NovoCampo("edtCodBarras", tab);
  edtDescricao = app::NovoCampo("edtDescricao", tab, app::kTamanhoDescricao);
  ForcarMaiusculas(edtDescricao);
  cbxNCM = new QComboBox(tab);
  cbxNCM->setObjectName("cbxNCM");
  btnNCM = app::NovoBotao("btnNCM", "...", tab);
  edtEmbalagem = app::NovoCampo("edtEmbalagem", tab, 9);
  // Nine digits keep the key within an int (at most 2147483647), so the toInt() calls here and in
  // Ler() can't overflow; an empty field gives 0.
  edtEmbalagem->setValidator(new QIntValidator(0, 999999999, edtEmbalagem));
  cbxEmbalagem = new QComboBox(tab);
  cbxEmbalagem->setObjectName("cbxEmbalagem");
  btnEmbalagem = app::NovoBotao("btnEmbalagem", "...", tab);
  lblDataCadastro = app::PlainLabel(tab);
  lblDataCadastro->setObjectName("lblDataCadastro");
  auto* ncm = new QHBoxLayout;
  ncm->addWidget(cbxNCM, 1);
  ncm->addWidget(btnNCM);
  auto* embalagem = new QHBoxLayout;
  embalagem->addWidget(edtEmbalagem);
  embalagem->addWidget(cbxEmbalagem, 1);
  embalagem->addWidget(btnEmbalagem);
  // The package is typed by its key or chosen by its description: each shows the other.
  connect(edtEmbalagem, &QLineEdit::textEdited, this,
          [this](const QString& text) { cbxEmbalagem->setCurrentIndex(cbxEmbalagem->findData(text.toInt())); });
  // textEdited and activated fire for the operator's input, not for setText() or
  // setCurrentIndex(), so neither handler sets off the other and Show() sets off neither. A typed
  // key without a row, say 99, blanks the combo, while Ler() still takes 99 because it reads the
  // edit.
  connect(cbxEmbalagem, &QComboBox::activated, this,
          [this] { edtEmbalagem->setText(QString::number(Escolhido(cbxEmbalagem))); });

  auto* valores = new QGroupBox("Valores", tab);
  edtCompra = NewNumberEdit("edtCompra", valores);
  edtVenda = NewNumberEdit("edtVenda", valores);
  edtCusto = NewNumberEdit("edtCusto", valores);
  auto* valoresLayout = new QFormLayout(valores);
  valoresLayout->addRow("Compra", edtCompra);
  valoresLayout->addRow("Venda", edtVenda);
  valoresLayout->addRow("Custo ", edtCusto);
  cbxInativoVenda = new QCheckBox("INATIVO VENDA", tab);
  cbxInativoVenda->setObjectName("cbxInativoVenda");

  auto* impostos = new QWidget(tab);
  impostos->setObjectName("tbsImpostos");
  edtCST = app::NovoCampo("edtCST", impostos, app::kTamanhoCstCsosn);
  edtICMS = NewNumberEdit("edtICMS", impostos);
  edtIPI = NewNumberEdit("edtIPI", impostos);
  edtPIS = NewNumberEdit("edtPIS", impostos);
  edtCofins = NewNumberEdit("edtCofins", impostos);
  edtCSTPIS = app::NovoCampo("edtCSTPIS", impostos, app::kTamanhoCstPis);
  edtCSTCofins = app::NovoCampo("edtCSTCofins", impostos, app::kTamanhoCstCofins);
  edtIBPT = NewNumberEdit("edtIBPT", impostos);
  edtCEST = app::NovoCampo("edtCEST", impostos, app::kTamanhoCest);
  cbxNormal = new QCheckBox("Normal", impostos);
  cbxNormal->setObjectName("cbxNormal");
  cbxSubstituido = new QCheckBox("Substituido", impostos);
  cbxSubstituido->setObjectName("cbxSubstituido");
  const auto pair = [](QWidget* a, QWidget* b) {
    auto* row = new QHBoxLayout;
    row->addWidget(a);
    row->addWidget(b);
    return row;
  };
  auto* impostosLayout = new QFormLayout(impostos);
  impostosLayout->addRow("CST", edtCST);
  impostosLayout->addRow("% ICMS", edtICMS);
  impostosLayout->addRow("% IPI", edtIPI);
  impostosLayout->addRow("% PIS/Cofins", pair(edtPIS, edtCofins));
  impostosLayout->addRow("CST PIS/Cofins", pair(edtCSTPIS, edtCSTCofins));
  impostosLayout->addRow("% IBPT", edtIBPT);
  impostosLayout->addRow("CEST", edtCEST);
  impostosLayout->addRow(pair(cbxNormal, cbxSubstituido));
  auto* abas = new QTabWidget(tab);
  abas->addTab(impostos, "IMPOSTOS");

  auto* form = new QFormLayout;
  form->addRow("Código", edtCodigo);
  form->addRow("Código de Barras", edtCodBarras);
  form->addRow("Descrição", edtDescricao);
  form->addRow("NCM", ncm);
  form->addRow("Embalagem", embalagem);
  form->addRow("Data do Cadastro:", lblDataCadastro);
  auto* left = new QVBoxLayout;
  left->addLayout(form);
  left->addWidget(valores);
  left->addWidget(cbxInativoVenda);
  left->addStretch();
  auto* fields = new QHBoxLayout;
  fields->addLayout(left, 1);
  fields->addWidget(abas, 1);

  btnGravar = app::NovoBotao("btnGravar", "F6 Gravar", tab);
  btnCancelar = app::NovoBotao("btnCancelar", "F7 Cancelar", tab);
  btnFechar2 = app::NovoBotao("btnFechar2", "ESC Fechar", tab);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnGravar);
  buttons->addWidget(btnCancelar);
  buttons->addStretch();
  buttons->addWidget(btnFechar2);
  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(fields, 1);
  layout->addLayout(buttons);
  setTabOrder(edtCodBarras, edtDescricao);
  return tab;
}

void TFrm_Cad_Rapido_Produto::Bind() {
  binding_.Sync([this] { return Ler(); }, [this] { Show(); });
  // Ties a register handler to `cadastro_` by address, so `cadastro_` must stay in place for as
  // long as a command can still be triggered.
  const auto comando = [this](void (app::ProductRegister::*handler)()) -> std::function<void()> {
    return std::bind_front(handler, &cadastro_);
  };
  app::LigarComandos(
      binding_, this,
      {{"Novo", QKeySequence(Qt::Key_F2), btnCadastrar, comando(&app::ProductRegister::btnCadastrarClick)},
       {"Editar", QKeySequence(Qt::Key_F3), btnEditar, comando(&app::ProductRegister::btnEditarClick)},
       {"Excluir", QKeySequence(Qt::Key_F4), btnExcluir, comando(&app::ProductRegister::btnExcluirClick)},
       {"Relatorios", QKeySequence(Qt::Key_F5), btnRelatorios, comando(&app::ProductRegister::btnRelatoriosClick)},
       {"Gravar", QKeySequence(Qt::Key_F6), btnGravar, comando(&app::ProductRegister::btnGravarClick)},
       {"Cancelar", QKeySequence(Qt::Key_F7), btnCancelar, comando(&app::ProductRegister::btnCancelarClick)},
       {"Fechar", QKeySequence(Qt::Key_Escape), btnFechar, [this] { accept(); }}});
  setContextMenuPolicy(Qt::ActionsContextMenu);
  binding_.On(btnFechar2, &QPushButton::clicked, [this] { accept(); });
  binding_.On(btnPesquisar, &QPushButton::clicked, [this] { cadastro_.btnPesquisarClick(); });
  binding_.OnEnterKey(edtCampo, [this] { cadastro_.btnPesquisarClick(); });
  // The double click makes its row current before this signal, and Ler() turns the current row
  // into `linhaAtual`.
  binding_.On(dbgLista, &QTableView::doubleClicked, [this] { cadastro_.btnEditarClick(); });
  binding_.On(btnNCM, &QPushButton::clicked, [this] { cadastro_.btnNCMClick(); });
  binding_.On(btnEmbalagem, &QPushButton::clicked, [this] { cadastro_.btnEmbalagemClick(); });
  // The order of the fields matters: down the left column, then through the tax tab. The read-only
  // code and the "..." buttons are left out.
  binding_.MoveOnEnter({edtCodBarras, edtDescricao,    cbxNCM,  edtEmbalagem, cbxEmbalagem, edtCompra,     edtVenda,
                        edtCusto,     cbxInativoVenda, edtCST,  edtICMS,      edtIPI,       edtPIS,        edtCofins,
                        edtCSTPIS,    edtCSTCofins,    edtIBPT, edtCEST,      cbxNormal,    cbxSubstituido});
}

// Both returns give true, so reading the form never refuses anything; values and percentages go
// over as typed text.
bool TFrm_Cad_Rapido_Produto::Ler() {
  cadastro_.cbxIndice = cbxIndice->currentIndex();
  cadastro_.edtCampo = S(edtCampo);
  // Without a current row, `linhaAtual` keeps its earlier value instead of being cleared.
  if (const QModelIndex atual = dbgLista->currentIndex(); atual.isValid())
    cadastro_.linhaAtual = static_cast<std::size_t>(atual.row());
  // On the list tab Show() returns before it fills the page, so those widgets may still hold an
  // earlier product; copying them would overwrite `pagina` with it.
  if (cadastro_.Aba() != app::ProductTab::Cadastro) return true;
  app::ProductPage& p = cadastro_.pagina;
  p.codBarras = S(edtCodBarras);
  p.descricao = S(edtDescricao);
  p.ncmId = Escolhido(cbxNCM);
  p.embId = edtEmbalagem->text().toInt();
  p.vlrCompra = S(edtCompra);
  p.vlrVenda = S(edtVenda);
  p.vlrCusto = S(edtCusto);
  p.inativoVenda = cbxInativoVenda->isChecked();
  p.cstCsosn = S(edtCST);
  p.perIcms = S(edtICMS);
  p.perIpi = S(edtIPI);
  p.perPis = S(edtPIS);
  p.perCofins = S(edtCofins);
  p.cstPis = S(edtCSTPIS);
  p.cstCofins = S(edtCSTCofins);
  p.perIbpt = S(edtIBPT);
  p.cest = S(edtCEST);
  p.tipoNormal = cbxNormal->isChecked();
  p.tipoSubstituido = cbxSubstituido->isChecked();
  return true;
}

void TFrm_Cad_Rapido_Produto::Show() {
  const bool lista = cadastro_.Aba() == app::ProductTab::Lista;
  // Only the tab the register stands on is enabled, so a click on the other tab can't leave the
  // page halfway through an edit; changing tabs goes through the register.
  pgcProduto->setTabEnabled(0, lista);
  pgcProduto->setTabEnabled(1, !lista);
  pgcProduto->setCurrentIndex(lista ? 0 : 1);
  edtCampo->setText(Q(cadastro_.edtCampo));
  const db::ResultSet& produtos = cadastro_.Dados().tblProduto;
  const std::vector<std::string> colunas = app::GridColumnNames(kColunasLista);
  lista_.SetResult(produtos.Select(colunas));
  // Comes after SetResult() because the index has to be taken from the rows now loaded.
  if (cadastro_.linhaAtual) {
    const QModelIndex atual = lista_.index(static_cast<int>(*cadastro_.linhaAtual), 0);
    dbgLista->setCurrentIndex(atual);
    dbgLista->scrollTo(atual);
  }
  if (lista) {
    // A search typed in `edtCampo` keeps the focus there, ready for another one; otherwise the
    // grid takes it, so the arrow keys move through the products.
    if (!edtCampo->hasFocus()) dbgLista->setFocus();
    return;
  }
  const app::ProductPage& p = cadastro_.pagina;
  edtCodigo->setText(Q(p.codInterno));
  edtCodBarras->setText(Q(p.codBarras));
  edtDescricao->setText(Q(p.descricao));
  // Both combos are refilled on each pass, so a row that has since come into either table appears
  // and can be selected. An `ncmId` without a row leaves this combo blank, and the next Ler()
  // reads that as 0.
  Preencher(cbxNCM, cadastro_.Dados().tblNCM, "NCM_ID", "NCM_CODIGO", p.ncmId);
  // Key 0 shows as an empty field, which Ler() reads back as 0; key 12 shows as 12, with the combo
  // on its row.
  edtEmbalagem->setText(p.embId > 0 ? QString::number(p.embId) : QString());
  Preencher(cbxEmbalagem, cadastro_.Dados().tblEmbalagem, "EMB_ID", "EMB_DESCRICAO", p.embId);
  lblDataCadastro->setText(Q(util::FormatDateBR(p.dtaCadastro)));
  edtCompra->setText(Q(p.vlrCompra));
  edtVenda->setText(Q(p.vlrVenda));
  edtCusto->setText(Q(p.vlrCusto));
  cbxInativoVenda->setChecked(p.inativoVenda);
  edtCST->setText(Q(p.cstCsosn));
  edtICMS->setText(Q(p.perIcms));
  edtIPI->setText(Q(p.perIpi));
  edtPIS->setText(Q(p.perPis));
  edtCofins->setText(Q(p.perCofins));
  edtCSTPIS->setText(Q(p.cstPis));
  edtCSTCofins->setText(Q(p.cstCofins));
  edtIBPT->setText(Q(p.perIbpt));
  edtCEST->setText(Q(p.cest));
  cbxNormal->setChecked(p.tipoNormal);
  cbxSubstituido->setChecked(p.tipoSubstituido);
  // Done last, when the page is already the visible tab and can take the focus. Without a request
  // the focus stays where the operator left it.
  if (cadastro_.TakeFocusRequest()) edtCodBarras->setFocus();
}
