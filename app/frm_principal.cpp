/*
 * Builds the main window and keeps the rules for entering and leaving it. The constructor sets up
 * the item grid on an empty result and then applies the shop's column widths. FormShow must run
 * next: it holds the login and hands the operator to the window. The rows of itemModel_ decide
 * whether the window may close, both for Escape and for any other close request.
 */
#include "app/frm_principal.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <exception>

#include "util/files.h"
#include "util/ini_file.h"

namespace {

const char* const kStyle = R"(
#pnlTopo { background: #0b3d66; }
#pnlTopo QLabel { color: white; font-size: 18px; font-weight: bold; }
#dbgItem { font-size: 15px; }
)";

}  // namespace

TFrm_Principal::TFrm_Principal(const std::string& shopFolder, ErrorLog& errorLog, Prompter& prompter,
                               QWidget* parent)
    : QMainWindow(parent), shopFolder_(shopFolder), errorLog_(errorLog), prompter_(prompter) {
  setObjectName("Frm_Principal");
  setWindowTitle("Vorn PDV");
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setStyleSheet(kStyle);

  auto* central = new QWidget(this);
  auto* top = new QWidget(central);
  top->setObjectName("pnlTopo");
  top->setAttribute(Qt::WA_StyledBackground);
  lblUsuario = new QLabel(top);
  lblUsuario->setObjectName("lblUsuario");
  auto* topLayout = new QHBoxLayout(top);
  topLayout->addWidget(new QLabel("VORN PDV", top));
  topLayout->addStretch();
  topLayout->addWidget(lblUsuario);

  // The empty result gives the model its five columns before the widths are set, because the view
  // ignores a width for a column its model lacks.
  itemModel_.SetResult(db::ResultSet({"PRO_COD_INTERNO", "ICU_DESCRICAO", "ICU_QTD_PRODUTO", "ICU_VLR_PRODUTO",
                                      "TOTAL_PRODUTO"}));
  int column = 0;
  for (const char* caption : {"Código", "Produto", "Qtde", "Vlr. Unit.", "Total"}) {
    itemModel_.SetCaption(column++, caption);
  }
  dbgItem = new QTableView(central);
  dbgItem->setObjectName("dbgItem");
  dbgItem->setModel(&itemModel_);
  dbgItem->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgItem->verticalHeader()->hide();
  // These widths stay when the shop has no CONFIGRID.INI; otherwise configurar_grade replaces
  // them.
  for (int i = 0; i < static_cast<int>(kLarguraProjeto.size()); ++i) {
    dbgItem->setColumnWidth(i, kLarguraProjeto[static_cast<std::size_t>(i)]);
  }
  cbxConsultaEstoque = new QCheckBox(central);
  cbxConsultaEstoque->setObjectName("cbxConsultaEstoque");
  cbxConsultaEstoque->hide();

  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(top);
  layout->addWidget(dbgItem, 1);
  setCentralWidget(central);

  auto* popFechar = new QAction("Fechar Tela", this);
  popFechar->setShortcut(QKeySequence(Qt::Key_Escape));
  addAction(popFechar);
  connect(popFechar, &QAction::triggered, this, [this] { popFecharClick(); });
  dbgItem->installEventFilter(this);

  configurar_grade();
}

// Keys in the file count from 1: the second column reads key "2" of GRID. Without that key it gets
// 350, while without the file it keeps 300.
void TFrm_Principal::configurar_grade() {
  const std::string path = util::JoinPath(shopFolder_, "CONFIGRID.INI");
  try {
    if (!util::FileExists(path)) return;
    const util::IniFile ini(path);
    for (int i = 0; i < static_cast<int>(kLarguraPadraoArquivo.size()); ++i) {
      dbgItem->setColumnWidth(i, ini.ReadInteger("GRID", std::to_string(i + 1),
                                                 kLarguraPadraoArquivo[static_cast<std::size_t>(i)]));
    }
  } catch (const std::exception& e) {
    // A bad file is only logged: the window still opens, with the widths set before the failure
    // kept.
    errorLog_.registrar_erro("PDV", "Falha Configurar Grid", e.what());
  }
}

bool TFrm_Principal::FormShow(TFrm_Login& login) {
  if (!efetuar_login(login)) return false;
  // When the login gives no value, the box stays as it was.
  if (login.ConsultaEstoque()) cbxConsultaEstoque->setChecked(*login.ConsultaEstoque());
  return true;
}

bool TFrm_Principal::efetuar_login(TFrm_Login& login) {
  login.exec();
  // Checked before operador_ is assigned, so a login that ends the program leaves the operator
  // unchanged.
  if (login.EncerraPrograma()) return false;
  operador_ = login.Operador();
  lblUsuario->setText(QString::fromStdString("OPERADOR: " + operador_.login));
  return true;
}

void TFrm_Principal::popFecharClick() {
  // With items in the grid Escape does nothing; otherwise close() leads to the question in
  // closeEvent.
  if (itemModel_.rowCount() == 0) close();
}

void TFrm_Principal::closeEvent(QCloseEvent* event) {
  if (itemModel_.rowCount() > 0 || !prompter_.Ask("Fechar Tela do PDV?")) {
    event->ignore();
    return;
  }
  event->accept();
}

bool TFrm_Principal::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Returning true keeps the key from the grid, so Enter only moves the focus on.
      focusNextChild();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}
