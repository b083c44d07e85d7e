/*
 * Builds the main sale window and carries values between its widgets and SaleScreen, whose state
 * is the source for what is shown. The constructor creates the widgets, binds them to the
 * presenters and draws the sale; FormShow then runs the login and the start sequence. An event
 * bound to a command has LerCampos copy the typed text into the sale, runs the command, and has
 * MostrarVenda redraw the window from the result. MostrarVenda also carries out the focus and
 * close requests the sale left behind. While the company configuration is open it replaces the
 * sale panels, and the window's shortcuts are off.
 */
#include "app/ui/sale/frm_principal.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>
#include <exception>

#include "app/core/common/shop_logo.h"
#include "app/core/finish/unfinished_sales.h"
#include "app/core/sale/item_query.h"
#include "app/ui/common/filling_column.h"
#include "app/ui/common/grid_columns.h"
#include "app/ui/common/plain_label.h"
#include "app/ui/common/select_on_enter.h"
#include "app/ui/common/upper_case_edit.h"
#include "app/ui/sale/frm_consultar_item.h"
#include "app/ui/sale/shortcut_panel.h"
#include "util/files.h"
#include "util/ini_file.h"
#include "util/number_format.h"
#include "util/strings.h"

namespace {

// The # selectors match the object names set below, so renaming a widget there silently drops its
// style. The message label's rule names both panel and label because it must outrank "#pnlEntrada
// QLabel", which would otherwise give it the blue text.
const char* const kStyle = R"(
#pnlTopo { background: #0b3d66; }
#pnlTopo QLabel { color: white; font-size: 18px; font-weight: bold; }
#dbgItem { font-size: 15px; }
#pnlEntrada { background: #e9eef3; }
#pnlEntrada QLabel { color: #0b3d66; font-weight: bold; }
#pnlEntrada QLineEdit { font-size: 20px; min-height: 36px; padding: 0 6px; }
#pnlEntrada QLineEdit[readOnly="true"] { background: #f4f6f8; }
#edtTotal { font-size: 34px; font-weight: bold; color: #0b3d66; min-height: 56px; }
#edtProduto[promocao="true"] { color: #c0201a; font-weight: bold; }
#pnlMsgUsuario { background: #ffe1de; border: 1px solid #c0201a; }
#pnlEntrada QLabel#lblmsgUsuario { color: #c0201a; font-size: 18px; font-weight: bold; }
#pnlPromo { background: #fff6cc; }
#pnlAtalhos { background: #0b3d66; }
#pnlAtalhos QLabel { color: white; }
)";

// The item grid, of the item query's rows.
const app::GridColumn kGrid[] = {
    {"ID", "PRO_COD_INTERNO", app::kAsStored},
    {"PRODUTO", "PRO_DESCRICAO", app::kAsStored},
    {"QTD", "ICU_QTD_PRODUTO", 3},
    {"VALOR", "ICU_VLR_PRODUTO", 2},
    {"TOTAL", "TOTAL_PRODUTO", 2},
    {"% Desconto", "ICU_PER_DESCONTO", 2},
    {"Vlr Desconto", "ICU_VLR_DESCONTO", 2},
};
// Positions in kGrid, counted from 0: 1 is PRODUTO, 5 and 6 are the two discount columns.
// Reordering kGrid means changing these and the width arrays of the header too.
constexpr int kColunaProduto = 1;
constexpr int kColunasDesconto[] = {5, 6};

// Picks the columns by name in kGrid's order, so that the positions used for widths and hiding do
// not depend on the order of the query's own columns.
db::ResultSet GridRows(const db::ResultSet& items) { return items.Select(app::GridColumnNames(kGrid)); }

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Text the parser throws on counts as 0, so that a half-typed number cannot raise an exception in
// the middle of LerCampos.
double ReadNumber(const QLineEdit* edit) {
  try {
    return util::ParseNumberBR(edit->text().trimmed().toStdString());
  } catch (const std::exception&) {
    return 0;
  }
}

// The object name is what the style sheet's # selectors find the field by.
QLineEdit* NewField(const char* name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  return field;
}

}  // namespace

// Parts holds references, so the presenters must outlive this window. The order of the body
// matters: the widget pointers have no value until it sets them, and Bind, configurar_grade and
// MostrarVenda use them. binding_ and suporte_ are initialised above because the support buttons
// are connected while the top bar is still being built.
TFrm_Principal::TFrm_Principal(const Parts& parts, QWidget* parent)
    : QMainWindow(parent),
      shopFolder_(parts.shopFolder),
      errorLog_(parts.errorLog),
      prompter_(parts.prompter),
      vendas_(parts.vendas),
      operador_(parts.operador),
      chooser_(parts.chooser),
      venda_(parts.venda),
      fechamento_(parts.fechamento),
      comandos_(parts.comandos),
      nfce_(parts.nfce),
      caixa_(parts.caixa),
      tef_(parts.tef),
      binding_(this, parts.errorLog),
      listaVendas_(parts.listaVendas),
      cadastros_(parts.cadastros),
      gaveta_(parts.gaveta),
      balanca_(parts.balanca),
      suporte_(parts.suporte) {
  parts.dialogos.SetWindow(this);
  setObjectName("Frm_Principal");
  setWindowTitle("Vorn PDV");
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setStyleSheet(kStyle);

  auto* central = new QWidget(this);
  auto* top = new QWidget(central);
  top->setObjectName("pnlTopo");
  top->setAttribute(Qt::WA_StyledBackground);
  lblUsuario = app::PlainLabel(top);
  lblUsuario->setObjectName("lblUsuario");
  lblIDVenda = app::PlainLabel(top);
  lblIDVenda->setObjectName("lblIDVenda");
  auto* topLayout = new QHBoxLayout(top);
  topLayout->addWidget(new QLabel("VORN PDV", top));
  topLayout->addSpacing(40);
  topLayout->addWidget(new QLabel("VENDA Nº", top));
  topLayout->addWidget(lblIDVenda);
  topLayout->addStretch();
  btnTEF_ADM = new QPushButton("TEF", top);
  btnTEF_ADM->setObjectName("btnTEF_ADM");
  btnTEF_ADM->setToolTip("Menu Administrativo do TEF");
  // Without a focus policy the button takes the keyboard neither by click nor by Tab, so typing
  // stays in the entry field. The other top bar buttons do the same.
  btnTEF_ADM->setFocusPolicy(Qt::NoFocus);
  // Stays hidden until carregar_logo, after the login, has MostrarBotaoTEF decide.
  btnTEF_ADM->hide();
  topLayout->addWidget(btnTEF_ADM);
  imgLogo = new QLabel(top);
  imgLogo->setObjectName("imgLogo");
  imgLogo->hide();
  topLayout->addWidget(imgLogo);
  topLayout->addWidget(lblUsuario);
  btnConfiguracao = new QPushButton("CONFIGURAÇÕES", top);
  btnConfiguracao->setObjectName("btnConfiguracao");
  btnConfiguracao->setFocusPolicy(Qt::NoFocus);
  topLayout->addWidget(btnConfiguracao);
  MontarBotoesSuporte(top, topLayout);

  // The model gets a result before the view is sized: a table header ignores a width given for a
  // column it does not have yet.
  itemModel_.SetResult(GridRows({}));
  app::SetGridColumns(itemModel_, kGrid);
  dbgItem = new QTableView(central);
  dbgItem->setObjectName("dbgItem");
  dbgItem->setModel(&itemModel_);
  dbgItem->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgItem->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab skips the grid; from the keyboard the row is chosen with Up and Down in the code field.
  dbgItem->setFocusPolicy(Qt::ClickFocus);
  dbgItem->verticalHeader()->hide();
  // Five widths for seven columns: the two discount columns keep Qt's default width.
  // configurar_grade may replace these five at the end of the constructor.
  for (int i = 0; i < static_cast<int>(kLarguraProjeto.size()); ++i) {
    dbgItem->setColumnWidth(i, kLarguraProjeto[static_cast<std::size_t>(i)]);
  }
  // The product's width is its least: on a wide screen it takes the room the others leave.
  app::FillWithColumn(*dbgItem, kColunaProduto);
  // Hidden from the start; MostrarVenda then shows or hides them at each redraw by
  // colunasDescontoVisiveis.
  for (int column : kColunasDesconto) dbgItem->setColumnHidden(column, true);
  memHistorico = new QPlainTextEdit(central);
  memHistorico->setObjectName("memHistorico");
  memHistorico->setReadOnly(true);
  memHistorico->setFocusPolicy(Qt::NoFocus);
  memHistorico->setMaximumHeight(90);
  // Hidden and placed in no layout, this box serves as a stored setting: FormShow sets it from the
  // login, its toggled signal copies it to the sale, and btnF5Click reads it for the item query.
  cbxConsultaEstoque = new QCheckBox(central);
  cbxConsultaEstoque->setObjectName("cbxConsultaEstoque");
  cbxConsultaEstoque->hide();

  auto* entry = new QWidget(central);
  entry->setObjectName("pnlEntrada");
  entry->setAttribute(Qt::WA_StyledBackground);
  entry->setFixedWidth(460);
  BuildEntryPanel(entry);

  pnlAtalhos = new QWidget(central);
  pnlAtalhos->setObjectName("pnlAtalhos");
  pnlAtalhos->setAttribute(Qt::WA_StyledBackground);
  pnlAtalhos->hide();

  // pnlCentral: the item grid and the entry panel, or the configuration form in their place.
  pnlCentral = new QWidget(central);
  pnlCentral->setObjectName("pnlCentral");
  pnlItemGrid = new QWidget(pnlCentral);
  pnlItemGrid->setObjectName("pnlItemGrid");
  auto* left = new QVBoxLayout(pnlItemGrid);
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(dbgItem, 1);
  left->addWidget(memHistorico);
  // The entry panel stands to the right of the grid. The pointer is kept so that the configuration
  // can hide it together with pnlItemGrid.
  pnlLeft = entry;
  auto* middle = new QHBoxLayout(pnlCentral);
  middle->setContentsMargins(0, 0, 0, 0);
  middle->addWidget(pnlItemGrid, 1);
  middle->addWidget(entry);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(top);
  layout->addWidget(pnlCentral, 1);
  layout->addWidget(pnlAtalhos);
  setCentralWidget(central);

  // Must come before MontarAtalhos: BuildMenu, called from Bind, fills acoes_, where the panel
  // looks up its actions by text.
  Bind();
  // A text with no action in acoes_ gives a null pointer, so the texts in BuildMenu and those the
  // panel asks for have to match exactly.
  pnlHelp = app::MontarAtalhos(pnlAtalhos, [this](const std::string& texto) {
    const auto found = acoes_.find(texto);
    return found == acoes_.end() ? nullptr : found->second;
  });
  // Needs the grid and its columns in place, since it overrides the widths set above.
  configurar_grade();
  MostrarVenda();
}

// Creates the widgets of the entry panel and lays them out. Most are parented to the panel or to
// one of its sub-panels, so Qt deletes them with it; it has to run once, before Bind.
void TFrm_Principal::BuildEntryPanel(QWidget* entry) {
  edtCod_Produto = NewField("edtCod_Produto", entry);
  ForcarMaiusculas(edtCod_Produto);
  edtProduto = NewField("edtProduto", entry);
  ForcarMaiusculas(edtProduto);
  // The pattern below accepts "-2,5" and "0.125", with either decimal sign and at most four
  // decimals, and also an empty field; "1e3" is stopped at the "e".
  edtQtd_Produto = NewField("edtQtd_Produto", entry);
  edtQtd_Produto->setAlignment(Qt::AlignRight);
  // Only a number can be typed: anything else would be read as no quantity, that is 1.
  edtQtd_Produto->setValidator(
      new QRegularExpressionValidator(QRegularExpression("-?[0-9]{0,9}([.,][0-9]{0,4})?"), edtQtd_Produto));
  // The pattern below limits the characters, not the grouping: "1.2.3" can be typed. Whether a
  // price is accepted is decided by SetTypedPrice, called from LerCampos. A minus sign cannot be
  // typed.
  edtVlr_Produto = NewField("edtVlr_Produto", entry);
  edtVlr_Produto->setAlignment(Qt::AlignRight);
  // The price typed for "DIVERSOS": digits, "." and one decimal ",", like the "1.234,56" shown.
  edtVlr_Produto->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9.]{0,15}(,[0-9]{0,4})?"), edtVlr_Produto));
  edtTotal = NewField("edtTotal", entry);
  edtTotal->setAlignment(Qt::AlignRight);
  edtTotal->setReadOnly(true);
  edtTotal->setFocusPolicy(Qt::NoFocus);

  pnlDesconto = new QWidget(entry);
  pnlDesconto->setObjectName("pnlDesconto");
  edtTotal_Desconto = NewField("edtTotal_Desconto", pnlDesconto);
  edtTotal_Desconto->setReadOnly(true);
  edtTotal_Desconto->setFocusPolicy(Qt::NoFocus);
  auto* discountLayout = new QHBoxLayout(pnlDesconto);
  discountLayout->addWidget(new QLabel("TOTAL DO DESCONTO : ", pnlDesconto));
  discountLayout->addWidget(edtTotal_Desconto);

  pnlCliente = new QWidget(entry);
  pnlCliente->setObjectName("pnlCliente");
  btnCod_Cliente = new QPushButton("ID", pnlCliente);
  btnCod_Cliente->setObjectName("btnCod_Cliente");
  btnCod_Cliente->setFocusPolicy(Qt::NoFocus);
  lblCod_Cliente = app::PlainLabel(pnlCliente);
  lblCod_Cliente->setObjectName("lblCod_Cliente");
  lblCliente = app::PlainLabel(pnlCliente, "CONSUMIDOR");
  lblCliente->setObjectName("lblCliente");
  auto* clientLayout = new QHBoxLayout(pnlCliente);
  clientLayout->addWidget(btnCod_Cliente);
  clientLayout->addWidget(lblCod_Cliente);
  clientLayout->addWidget(lblCliente, 1);

  lblDocumento = app::PlainLabel(entry);
  lblDocumento->setObjectName("lblDocumento");
  lblNFCe = app::PlainLabel(entry);
  lblNFCe->setObjectName("lblNFCe");
  // Starts hidden; MostrarVenda keeps its text current without changing whether it is visible.
  lblNFCe->hide();

  pnlMsgUsuario = new QWidget(entry);
  pnlMsgUsuario->setObjectName("pnlMsgUsuario");
  pnlMsgUsuario->setAttribute(Qt::WA_StyledBackground);
  lblmsgUsuario = app::PlainLabel(pnlMsgUsuario);
  lblmsgUsuario->setObjectName("lblmsgUsuario");
  lblmsgUsuario->setWordWrap(true);
  (new QHBoxLayout(pnlMsgUsuario))->addWidget(lblmsgUsuario);

  pnlPromo = new QWidget(entry);
  pnlPromo->setObjectName("pnlPromo");
  pnlPromo->setAttribute(Qt::WA_StyledBackground);
  lblProduto = app::PlainLabel(pnlPromo);
  lblProduto->setObjectName("lblProduto");
  dbgPromocao = new QTableView(pnlPromo);
  dbgPromocao->setObjectName("dbgPromocao");
  dbgPromocao->setModel(&promoModel_);
  dbgPromocao->setFocusPolicy(Qt::NoFocus);
  dbgPromocao->verticalHeader()->hide();
  dbgPromocao->setMaximumHeight(120);
  // Captions and decimals go by position, so the sale's promocoes must bring the quantity in
  // column 0 and the price in column 1.
  promoModel_.SetCaption(0, "QTD");
  promoModel_.SetCaption(1, "VALOR");
  promoModel_.SetDecimals(1, 2);
  auto* promoLayout = new QVBoxLayout(pnlPromo);
  promoLayout->addWidget(lblProduto);
  promoLayout->addWidget(dbgPromocao);

  auto* form = new QFormLayout;
  form->setRowWrapPolicy(QFormLayout::WrapAllRows);
  form->addRow("CODIGO", edtCod_Produto);
  form->addRow("DESCRIÇÃO DO PRODUTO", edtProduto);
  form->addRow("QUANTIDADE", edtQtd_Produto);
  form->addRow("VALOR", edtVlr_Produto);
  form->addRow("TOTAL COMPRA", edtTotal);
  auto* layout = new QVBoxLayout(entry);
  layout->addLayout(form);
  layout->addWidget(pnlDesconto);
  layout->addWidget(pnlCliente);
  layout->addWidget(lblDocumento);
  layout->addWidget(lblNFCe);
  layout->addWidget(pnlMsgUsuario);
  layout->addWidget(pnlPromo);
  layout->addStretch();

  // Each call links one pair, so the calls must follow the order of the chain: code, description,
  // quantity, price.
  setTabOrder(edtCod_Produto, edtProduto);
  setTabOrder(edtProduto, edtQtd_Produto);
  setTabOrder(edtQtd_Produto, edtVlr_Produto);
  // Installed here, before Bind adds its own watching of the same fields; the order Bind relies on
  // comes from these two calls being made in this sequence.
  for (QLineEdit* field : {edtCod_Produto, edtProduto, edtQtd_Produto, edtVlr_Produto}) SelecionarAoEntrar(field);
}

void TFrm_Principal::Bind() {
  // The selection of a field entered comes after the screen's own handling of the focus,
  // which may rewrite the field (the price field unlocked for "DIVERSOS"): the binding
  // watches the fields after the selection does, and filters installed last run first.
  binding_.Sync([this] { return LerCampos(); }, [this] { MostrarVenda(); });
  // By the time an exit handler runs, LerCampos has already put the field's text in
  // venda_.entrada, so the handlers take no arguments.
  binding_.OnExit(edtCod_Produto, [this] { venda_.edtCod_ProdutoExit(); });
  binding_.OnExit(edtProduto, [this] { venda_.edtProdutoExit(); });
  binding_.OnExit(edtQtd_Produto, [this] { venda_.edtQtd_ProdutoExit(); });
  // Only the price field needs an entry handler as well, because whether it can be edited depends
  // on the product.
  binding_.OnEntry(edtVlr_Produto, [this] { venda_.edtVlr_ProdutoEnter(); });
  binding_.OnExit(edtVlr_Produto, [this] { venda_.edtVlr_ProdutoExit(); });
  binding_.MoveOnEnter({dbgItem});
  // The item that F10 discounts and F4 names is chosen from the code field, without a mouse.
  binding_.OnKey(edtCod_Produto, Qt::Key_Up, [this] { venda_.MoverItemSelecionado(-1); });
  // After the move, MostrarVenda makes the sale's selected item the grid's current row, and
  // LerCampos reads that row back before the next command, which keeps grid and sale on the same
  // item.
  binding_.OnKey(edtCod_Produto, Qt::Key_Down, [this] { venda_.MoverItemSelecionado(1); });
  // The box is the setting; the sale rules read it through SaleScreen.
  binding_.On(cbxConsultaEstoque, &QCheckBox::toggled,
              [this] { venda_.servidorEstoque.consultaEstoque = cbxConsultaEstoque->isChecked(); });
  binding_.On(btnTEF_ADM, &QPushButton::clicked, [this] { btnTEF_ADMClick(); });
  binding_.On(btnConfiguracao, &QPushButton::clicked, [this] { btnConfiguracaoClick(); });
  BuildMenu();
}

// Turns a table of commands into window actions. Each text doubles as the key in acoes_, so two
// entries with the same text would leave only the later one reachable from the shortcut panel,
// though both shortcuts would exist.
void TFrm_Principal::BuildMenu() {
  // An entry that names no failure text falls back to the binding's general one.
  struct MenuItem {
    const char* text;
    QKeySequence key;
    std::function<void()> command;
    const char* failureText = app::FormBinding::kFalhaInesperada;
  };
  const MenuItem items[] = {
      {"Help", QKeySequence(Qt::Key_F1), [this] { btnF1Click(); }},
      {"Fechar Venda", QKeySequence(Qt::Key_F2), [this] { fechamento_.btnF2Click(); }, "Falha F2 Fechar Venda"},
      {"Retirar Item", QKeySequence(Qt::Key_F4), [this] { comandos_.btnF4Click(); }, "Falha F4 Retirar Item"},
      {"Consultar Item", QKeySequence(Qt::Key_F5), [this] { btnF5Click(); }, "Falha F5 Consultar Item"},
      {"Sangria", QKeySequence(Qt::Key_F6), [this] { caixa_.btnF6Click(); }},
      {"Suprimento", QKeySequence(Qt::Key_F7), [this] { caixa_.btnF7Click(); }},
      {"Abrir Caixa", QKeySequence(Qt::Key_F8), [this] { caixa_.btnF8Click(); }},
      {"Fechar Caixa", QKeySequence(Qt::Key_F9), [this] { caixa_.btnF9Click(); }},
      {"Desconto no Item", QKeySequence(Qt::Key_F10), [this] { comandos_.DescontonoItem1Click(); },
       "Falha Adicionar Desconto no Item"},
      {"Balança", QKeySequence(Qt::Key_F11), [this] { balanca_.btnF11Click(); }},
      {"Cancelar Venda", QKeySequence(Qt::Key_F12), [this] { venda_.btnF12Click(); }},
      {"Desconto no Total", QKeySequence(Qt::CTRL | Qt::Key_F10), [this] { comandos_.DescontonoTotal1Click(); },
       "Falha Adicionar Desconto no Total"},
      {"Listar Vendas", QKeySequence(Qt::CTRL | Qt::Key_L), [this] { listaVendas_.ListarVendas1Click(); },
       "Falha ao Listar Vendas"},
      {"Abrir Gaveta", QKeySequence(Qt::CTRL | Qt::Key_G), [this] { gaveta_.AbrirGaveta1Click(); }},
      {"Devolução", QKeySequence(Qt::CTRL | Qt::Key_D), [this] { venda_.Devoluo1Click(); }},
      {"Cadastro Produto", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P), [this] { CadastroProduto1Click(); },
       "Falha Cadastro Produto"},
  };
  for (const MenuItem& item : items) {
    auto* action = new QAction(item.text, this);
    action->setShortcut(item.key);
    // Going through the binding gives a shortcut the same field reading and redraw as a field
    // event: a quantity still being typed reaches the sale before F2 or F10 acts on it.
    binding_.On(action, &QAction::triggered, item.command, item.failureText);
    acoes_[item.text] = action;
    // Adding the action to the window makes its shortcut work and puts it among actions(), the
    // list that the context menu shows and btnConfiguracaoClick switches off.
    addAction(action);
  }
  auto* impressao = new QAction("Impressao Caixa", this);
  impressao->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  impressao->setEnabled(false);
  addAction(impressao);

  // Esc asks the sale rather than closing the window directly. This action is not in acoes_, so
  // the shortcut panel cannot look it up.
  auto* popFechar = new QAction("Fechar Tela", this);
  popFechar->setShortcut(QKeySequence(Qt::Key_Escape));
  addAction(popFechar);
  binding_.On(popFechar, &QAction::triggered, [this] { venda_.popFecharClick(); });
  // A right click lists the window's actions in the order they were added.
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

// Without the file the widths from the constructor stay. With it, the five columns are set again,
// and a key it lacks takes kLarguraPadraoArquivo, not the constructor's width: the product column
// then gets 350 instead of 300.
void TFrm_Principal::configurar_grade() {
  const std::string path = util::JoinPath(shopFolder_, "CONFIGRID.INI");
  try {
    if (!util::FileExists(path)) return;
    const util::IniFile ini(path);
    // The file counts columns from 1: grid column 0 reads key "1", the product column reads key
    // "2". If a read throws, the columns already done keep their new width and the rest their old
    // one.
    for (int i = 0; i < static_cast<int>(kLarguraPadraoArquivo.size()); ++i) {
      dbgItem->setColumnWidth(
          i, ini.ReadInteger("GRID", std::to_string(i + 1), kLarguraPadraoArquivo[static_cast<std::size_t>(i)]));
    }
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha Configurar Grid", e.what());
  }
}

// Everything after the login depends on it: the stock server comes from the login's alias, the
// recovery steps use its operator, and the sale connection may open only then. When the login ends
// the program, nothing below runs and the caller gets false.
bool TFrm_Principal::FormShow(TFrm_Login& login) {
  if (!efetuar_login(login)) return false;
  const app::LoginScreen& acesso = login.Presenter();
  // With no value from the login the box keeps its state. Setting it to the state it already has
  // emits no toggled signal, so the sale's copy changes only when the box does.
  if (acesso.ConsultaEstoque()) cbxConsultaEstoque->setChecked(*acesso.ConsultaEstoque());
  venda_.servidorEstoque.host = acesso.Alias().hostEstoque;
  venda_.servidorEstoque.port = acesso.Alias().portaEstoque;
  // NFC-e sent before the program stopped without their answer recorded are settled first
  // (an authorised one posts its sale's stock); the operator's paid sales the stop left
  // without their NFC-e or ticket are named, with the choice of issuing the NFC-e now;
  // then the other paid sales post their stock.
  binding_.Run([this] { nfce_.ResolverPendentes(); });
  app::UnfinishedSales pagas(vendas_, errorLog_, prompter_, nfce_, shopFolder_);
  binding_.Run([&] { pagas.Oferecer(operador_, venda_.memHistorico); });
  // Uses the operator that efetuar_login has just stored.
  fechamento_.PostPendingStock(operador_.ven_id);
  gaveta_.configurar_gaveta();
  carregar_logo();
  // Comes last, so that the first sale starts only once the earlier sales, the drawer and the top
  // bar have been dealt with.
  iniciar_venda();
  // The login dialog had the keyboard; give it back to the sale screen so the operator
  // can type the first code at once.
  activateWindow();
  return true;
}

// The result of exec() is not used; the login's presenter says whether the program ends. operador_
// is a reference, so the assignment updates the one operator shared with whoever else holds it.
bool TFrm_Principal::efetuar_login(TFrm_Login& login) {
  login.exec();
  if (login.Presenter().EncerraPrograma()) return false;
  operador_ = login.Presenter().Operador();
  MostrarOperador();
  return true;
}

void TFrm_Principal::MostrarOperador() { lblUsuario->setText(app::OneLineText("OPERADOR: " + operador_.login)); }

// Copies the widgets into the sale, the opposite way to MostrarVenda. When it returns false for a
// refused price, the code, description, quantity and row have already been stored.
bool TFrm_Principal::LerCampos() {
  EntryFields& entrada = venda_.entrada;
  entrada.codigo = edtCod_Produto->text().toStdString();
  entrada.produto = edtProduto->text().toStdString();
  // The field shows the quantity rounded to its decimals: only a text the cashier typed is
  // read back, any other stays the value the sale holds.
  if (edtQtd_Produto->isModified()) entrada.quantidade = ReadNumber(edtQtd_Produto);
  // An empty grid has no valid current index; the sale's row is then left alone.
  if (const QModelIndex atual = dbgItem->currentIndex(); atual.isValid()) {
    venda_.linhaItem = static_cast<std::size_t>(atual.row());
  }
  // The price is read only while the field is editable. Otherwise the field merely shows the value
  // rounded to two decimals, and reading it back would lose the exact one.
  return !entrada.valorEditavel || venda_.SetTypedPrice(edtVlr_Produto->text().toStdString());
}

// Redraws the whole window from the sale, so a command has only to change SaleScreen's state. The
// focus and close requests come last, when the widgets already hold their final contents.
void TFrm_Principal::MostrarVenda() {
  // The const reference keeps the redraw from changing the sale; only the two Take calls at the
  // end go through venda_.
  const SaleScreen& venda = venda_;
  const EntryFields& entrada = venda.entrada;
  lblIDVenda->setText(venda.venda.IsOpen() ? QString::number(venda.venda.cupId) : QString());
  edtCod_Produto->setText(Q(entrada.codigo));
  edtProduto->setText(Q(entrada.produto));
  edtProduto->setProperty("promocao", venda.produtoDestacado);
  // Setting a property does not restyle a widget by itself: the promocao selector is evaluated
  // again only when the style is removed and reapplied.
  edtProduto->style()->unpolish(edtProduto);
  edtProduto->style()->polish(edtProduto);
  // setText also clears the field's modified flag, which LerCampos relies on. With three decimals
  // a quantity of 1.2346 shows as "1,235", and the sale keeps 1.2346 unless the cashier types in
  // the field.
  edtQtd_Produto->setText(Q(util::FormatFixed(entrada.quantidade, entrada.qtdDecimais, ',')));
  edtVlr_Produto->setText(Q(util::FormatMoneyBR(entrada.valor, 2)));
  // The same flag decides in LerCampos whether the text is read, so a field that can be typed in
  // is always one that is read.
  edtVlr_Produto->setReadOnly(!entrada.valorEditavel);
  edtTotal->setText(Q("R$ " + util::FormatMoneyBR(venda.total, 2)));
  edtTotal_Desconto->setText(Q(util::FormatMoneyBR(venda.totalDesconto, 2)));
  pnlDesconto->setVisible(venda.pnlDescontoVisivel);
  lblCod_Cliente->setText(venda.codCliente ? QString::number(*venda.codCliente) : QString());
  lblCliente->setText(app::OneLineText(venda.nomeCliente));
  pnlCliente->setVisible(venda.pnlClienteVisivel);
  lblDocumento->setText(app::OneLineText(venda.lblDocumento));
  lblNFCe->setText(venda.issuesNfce ? "SIM" : "NAO");
  lblmsgUsuario->setText(app::OneLineText(venda.lblmsgUsuario));
  pnlMsgUsuario->setVisible(venda.pnlMsgUsuarioVisivel);
  lblProduto->setText(app::OneLineText(entrada.lblProduto));
  QStringList historico;
  for (const std::string& linha : venda.memHistorico) historico << Q(linha);
  const QString textoHistorico = historico.join('\n');
  // Rewriting the text would throw away the cashier's scroll position at each redraw, so it
  // happens only when the history changed; the cursor then goes to the end to show the newest
  // line.
  if (memHistorico->toPlainText() != textoHistorico) {
    memHistorico->setPlainText(textoHistorico);
    memHistorico->moveCursor(QTextCursor::End);
  }
  promoModel_.SetResult(venda.promocoes);
  pnlPromo->setVisible(venda.pnlPromoVisivel);

  // The rows are replaced first and the current row is set afterwards, because its index must
  // belong to the new rows.
  itemModel_.SetResult(GridRows(venda.itens));
  for (int column : kColunasDesconto) dbgItem->setColumnHidden(column, !venda.colunasDescontoVisiveis);
  // With no selected item the grid's current row is not touched. Column 0 is used for the index as
  // it is never one of the hidden columns.
  if (const std::optional<std::size_t> linha = venda.ItemSelecionado()) {
    const QModelIndex atual = itemModel_.index(static_cast<int>(*linha), 0);
    dbgItem->setCurrentIndex(atual);
    dbgItem->scrollTo(atual);
  }

  // Done after the texts are set, so that the selection covers what the field finally shows. None
  // leaves the focus where the cashier has it.
  switch (venda_.TakeFocusRequest()) {
    case EntryField::Codigo: FocarSelecionado(edtCod_Produto); break;
    case EntryField::Produto: FocarSelecionado(edtProduto); break;
    case EntryField::Quantidade: FocarSelecionado(edtQtd_Produto); break;
    case EntryField::Valor: FocarSelecionado(edtVlr_Produto); break;
    case EntryField::None: break;
  }
  // A request, not yet the end: close() goes through closeEvent, where the sale can still refuse.
  if (venda_.TakeCloseRequest()) close();
}

// Runs through the binding so that the new sale is drawn at once; the two queries below call the
// sale directly and redraw nothing.
void TFrm_Principal::iniciar_venda() {
  binding_.Run([this] { venda_.iniciar_venda(); });
}

bool TFrm_Principal::verificar_ItemDevolucao() { return venda_.verificar_ItemDevolucao(); }

util::Currency TFrm_Principal::Consultar_EstoqueServer(const std::string& aProID) {
  return venda_.Consultar_EstoqueServer(aProID);
}

// query is declared before the dialog built on it, so it is destroyed after it. The stock lookup
// goes through the sale's own server query, and the focus returns to the code field however the
// dialog ended.
void TFrm_Principal::btnF5Click() {
  ItemQuery query(vendas_, prompter_, chooser_,
                  [this](const std::string& proId) { return venda_.Consultar_EstoqueServer(proId); });
  query.estoqueVisivel = cbxConsultaEstoque->isChecked();
  TFrm_Consultar_Item dialog(query, errorLog_, this);
  dialog.exec();
  edtCod_Produto->setFocus();
}

void TFrm_Principal::btnTEF_ADMClick() {
  tef_.btnTEF_ADMClick();
  edtCod_Produto->setFocus();
}

void TFrm_Principal::MostrarBotaoTEF() {
  try {
    btnTEF_ADM->setVisible(tef_.TEFAtivo());
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha ao Ocultar Campos", e.what());
  }
}

// The single gate for closing the window: the sale's own close request, the update button and the
// system's close all arrive here, and FormClose returning false keeps the window open.
void TFrm_Principal::closeEvent(QCloseEvent* event) {
  if (venda_.FormClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

// The registers and the company configuration.

void TFrm_Principal::CadastroProduto1Click() {
  cadastros_.CadastroProduto1Click();
  edtCod_Produto->setFocus();
}

void TFrm_Principal::btnConfiguracaoClick() {
  // The top bar button is not one of the disabled actions and stays clickable, so a second click
  // must not create another form over the pointer to the first.
  if (configuracao_) return;
  // The form has keys of its own (F2, F3, F4, Esc): the screen's are off while it is shown.
  for (QAction* action : actions()) {
    // Only the actions switched off here are remembered. "Impressao Caixa" is already disabled,
    // and recording it would have FecharConfiguracao enable it.
    if (!action->isEnabled()) continue;
    action->setEnabled(false);
    acoesDesligadas_.push_back(action);
  }
  pnlItemGrid->hide();
  pnlLeft->hide();
  // The form is a child of pnlCentral, and configuracao_ is a plain pointer to it that
  // FecharConfiguracao clears.
  configuracao_ = cadastros_.NovaConfiguracao(pnlCentral);
  configuracao_->OnFechar = [this] { FecharConfiguracao(); };
  pnlCentral->layout()->addWidget(configuracao_);
  configuracao_->show();
  // front() needs edtEmpresa to hold at least one field.
  configuracao_->edtEmpresa.front()->setFocus();
}

// FormClose: the sale panels back, the logo read again from the form's file and the
// operator's login shown as the form left it (the logged operator stays the current one).
void TFrm_Principal::FecharConfiguracao() {
  // Copied before the form is given up, since the path is needed after configuracao_ is null.
  const std::string logo = util::Trim(configuracao_->Configuracao().edtLogo);
  configuracao_->hide();
  // This runs from the form's own OnFechar callback. Deleting the form here would destroy it, and
  // the callback, while they are still executing; deleteLater waits for the event loop.
  configuracao_->deleteLater();
  configuracao_ = nullptr;
  pnlItemGrid->show();
  pnlLeft->show();
  for (QAction* action : acoesDesligadas_) action->setEnabled(true);
  acoesDesligadas_.clear();
  // An empty path leaves the present logo as it is, whereas recarregar_logo would clear it.
  if (!logo.empty()) recarregar_logo(logo);
  MostrarOperador();
  edtCod_Produto->setFocus();
}

// A missing or unreadable file gives a null pixmap: the old logo is cleared and the label hidden.
// Otherwise the image is scaled to 48 pixels high in proportion, so 200 by 100 becomes 96 by 48.
void TFrm_Principal::recarregar_logo(const std::string& arquivo) {
  const QPixmap logo(QString::fromStdString(arquivo));
  imgLogo->setPixmap(logo.isNull() ? QPixmap() : logo.scaledToHeight(48, Qt::SmoothTransformation));
  imgLogo->setVisible(!logo.isNull());
}

// The logo, the shortcut panel and the top bar's support and update buttons.

void TFrm_Principal::MontarBotoesSuporte(QWidget* top, QHBoxLayout* layout) {
  // Each call appends its button to the top bar, so the order of the calls is the order on screen.
  const auto botao = [&](const char* nome, const char* texto, const char* dica) {
    auto* button = new QPushButton(texto, top);
    button->setObjectName(nome);
    button->setToolTip(dica);
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(button);
    return button;
  };
  btnAny = botao("btnAny", "AnyDesk", "ANYDESK");
  btnAmmyy = botao("btnAmmyy", "Ammyy", "AMMYY");
  btnAtualizar = botao("btnAtualizar", "Atualizar", "ATUALIZAR SISTEMA");
  binding_.On(btnAny, &QPushButton::clicked, [this] { suporte_.btnAnyClick(); });
  binding_.On(btnAmmyy, &QPushButton::clicked, [this] { suporte_.btnAmmyyClick(); });
  binding_.On(btnAtualizar, &QPushButton::clicked, [this] {
    suporte_.btnAtualizarClick();
    // The update command runs first and may ask to quit; close() still passes through closeEvent,
    // so the sale can keep the window open.
    if (suporte_.TakeQuitRequest()) close();
  });
}

void TFrm_Principal::carregar_logo() {
  try {
    recarregar_logo(LogoDaEmpresa(vendas_, shopFolder_));
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha ao Ocultar Campos", e.what());
  }
  // Outside the try block, so that a failure with the logo does not keep the TEF button from being
  // decided.
  MostrarBotaoTEF();
}

void TFrm_Principal::btnF1Click() {
  // isHidden tells the panel's own state, while isVisible would also be false whenever a parent is
  // not shown.
  pnlAtalhos->setHidden(!pnlAtalhos->isHidden());
  pnlHelp->show();
}
