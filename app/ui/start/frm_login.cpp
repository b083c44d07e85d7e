/*
 * Builds the login window in code and ties it to the presenter in login_, which keeps the state
 * and takes the decisions. LerCampos copies the fields into login_, the handlers set up in Bind
 * call it, and Mostrar copies its state back to the widgets, along with requests to move the focus
 * or close. The constructor depends on its order: widgets, bindings, FormCreate, company list,
 * then the first Mostrar. Closing runs through done, where login_ settles the dialog's result.
 */
#include "app/ui/start/frm_login.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "app/core/start/login_check.h"
#include "app/ui/common/select_on_enter.h"
#include "app/ui/common/upper_case_edit.h"

namespace {

// The selectors match the object names set in BuildWidgets, so renaming a widget there drops its
// rule without an error. The falha rule matches a dynamic property that Mostrar sets on the
// company list.
const char* const kStyle = R"(
#Frm_Login { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #0b3d66, stop:1 #1b7a8c); }
#pnlMarca QLabel { color: white; }
#lblMarca { font-size: 44px; font-weight: bold; }
#lblSubtitulo { font-size: 18px; }
#pnlAcesso { background: white; border-radius: 14px; }
#pnlAcesso QLabel { color: #0b3d66; font-weight: bold; }
#pnlAcesso QLineEdit, #pnlAcesso QComboBox { min-height: 34px; font-size: 16px; padding: 0 8px;
  border: 1px solid #9db4c8; border-radius: 6px; }
#btnEntrar { background: #1b8c4a; color: white; font-weight: bold; min-height: 38px; border-radius: 6px; }
#btnCancelar { background: #b3362d; color: white; font-weight: bold; min-height: 38px; border-radius: 6px; }
#cbxEmpresa[falha="true"] { background: #e04b3f; color: white; }
)";

}  // namespace

TFrm_Login::TFrm_Login(const std::string& shopFolder, ShopConnections& conexoes, Prompter& prompter, ErrorLog& errorLog,
                       QWidget* parent)
    : QDialog(parent), login_(shopFolder, conexoes, prompter, errorLog), prompter_(prompter), binding_(this, errorLog) {
  // The widget pointers have no initial value, so Bind and Mostrar may run only after this call
  // has set them.
  BuildWidgets();
  Bind();
  login_.FormCreate();
  for (const std::string& empresa : login_.empresas) cbxEmpresa->addItem(QString::fromStdString(empresa));
  // Adding the first item to an empty combo box selects index 0 by itself, so the presenter's
  // choice is set once the items are in. With three companies and login_.empresa at 2, the third
  // entry ends up selected.
  cbxEmpresa->setCurrentIndex(login_.empresa);
  Mostrar();
}

void TFrm_Login::BuildWidgets() {
  setObjectName("Frm_Login");
  setWindowTitle("Vorn PDV - Login");
  // Without a frame there is no title bar to drag or close by, which leaves placing the window to
  // showEvent.
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setFixedSize(1014, 619);
  setStyleSheet(kStyle);

  auto* brand = new QWidget(this);
  brand->setObjectName("pnlMarca");
  auto* brandLayout = new QVBoxLayout(brand);
  auto* title = new QLabel("VORN PDV", brand);
  title->setObjectName("lblMarca");
  auto* subtitle = new QLabel("Frente de Caixa", brand);
  subtitle->setObjectName("lblSubtitulo");
  brandLayout->addStretch();
  brandLayout->addWidget(title);
  brandLayout->addWidget(subtitle);
  brandLayout->addStretch();

  auto* panel = new QWidget(this);
  panel->setObjectName("pnlAcesso");
  panel->setAttribute(Qt::WA_StyledBackground);
  panel->setFixedWidth(380);
  edtUsuario = new QLineEdit(panel);
  edtUsuario->setObjectName("edtUsuario");
  edtUsuario->setMaxLength(kTamanhoLogin);
  edtUsuario->setPlaceholderText("LOGIN");
  edtUsuario->setToolTip("LOGIN");
  ForcarMaiusculas(edtUsuario);
  SelecionarAoEntrar(edtUsuario);
  edtSenha = new QLineEdit(panel);
  edtSenha->setObjectName("edtSenha");
  edtSenha->setMaxLength(kTamanhoSenha);
  edtSenha->setPlaceholderText("SENHA");
  edtSenha->setToolTip("SENHA");
  edtSenha->setEchoMode(QLineEdit::Password);
  ForcarMaiusculas(edtSenha);
  SelecionarAoEntrar(edtSenha);
  cbxEmpresa = new QComboBox(panel);
  cbxEmpresa->setObjectName("cbxEmpresa");
  cbxEmpresa->setEnabled(false);
  btnEntrar = new QPushButton("ENTRAR", panel);
  btnEntrar->setObjectName("btnEntrar");
  btnCancelar = new QPushButton("CANCELAR", panel);
  btnCancelar->setObjectName("btnCancelar");
  btnTrocar = new QPushButton(panel);
  btnTrocar->setObjectName("btnTrocar");
  btnTrocar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  btnTrocar->setToolTip("Trocar Empresa");
  btnAny = new QPushButton(panel);
  btnAny->setObjectName("btnAny");
  btnAny->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
  btnAny->setToolTip("HELP");
  btnAny->setStatusTip("ANYDESK");
  // Push buttons in a QDialog are auto-default, so Return in an edit would press one of them.
  // Turning that off leaves Return to the binding's MoveOnEnter.
  for (QPushButton* button : {btnEntrar, btnCancelar, btnTrocar, btnAny}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }

  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(32, 32, 32, 32);
  panelLayout->setSpacing(10);
  auto* heading = new QLabel("Acesso ao Sistema", panel);
  heading->setStyleSheet("font-size: 22px;");
  panelLayout->addWidget(heading);
  panelLayout->addSpacing(12);
  panelLayout->addWidget(new QLabel("Login", panel));
  panelLayout->addWidget(edtUsuario);
  panelLayout->addWidget(new QLabel("Senha", panel));
  panelLayout->addWidget(edtSenha);
  panelLayout->addWidget(new QLabel("Empresa", panel));
  auto* companyRow = new QHBoxLayout();
  companyRow->addWidget(cbxEmpresa, 1);
  companyRow->addWidget(btnTrocar);
  panelLayout->addLayout(companyRow);
  panelLayout->addSpacing(16);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(btnEntrar);
  buttons->addWidget(btnCancelar);
  panelLayout->addLayout(buttons);
  panelLayout->addStretch();
  auto* helpRow = new QHBoxLayout();
  helpRow->addStretch();
  helpRow->addWidget(btnAny);
  panelLayout->addLayout(helpRow);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(60, 60, 60, 60);
  layout->addWidget(brand, 1);
  layout->addWidget(panel);

  // Each call puts its second widget right after its first, so the calls must stay in chain order.
  // Tab goes from the password straight to ENTRAR, and reaches the company list after CANCELAR
  // although it is drawn above the buttons.
  setTabOrder(edtUsuario, edtSenha);
  setTabOrder(edtSenha, btnEntrar);
  setTabOrder(btnEntrar, btnCancelar);
  setTabOrder(btnCancelar, cbxEmpresa);

  trocarEmpresa_ = new QAction("Trocar Empresa", this);
  trocarEmpresa_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  trocarEmpresa_->setShortcutContext(Qt::WindowShortcut);
  // An action's shortcut works only once the action belongs to a widget. Adding it to the form
  // also puts it in the right-click menu, which ActionsContextMenu fills from the form's own
  // actions.
  addAction(trocarEmpresa_);
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TFrm_Login::Bind() {
  // The handlers below pass no field contents to login_; they rely on LerCampos for its input and
  // on Mostrar to show what changed.
  binding_.Sync([this] { return LerCampos(); }, [this] { Mostrar(); });
  binding_.OnExit(edtUsuario, [this] { login_.edtUsuarioExit(); });
  binding_.OnExit(edtSenha, [this] { login_.edtSenhaExit(); });
  binding_.OnEntry(cbxEmpresa, [this] { login_.cbxEmpresaEnter(); });
  binding_.OnExit(cbxEmpresa, [this] { login_.cbxEmpresaExit(); });
  binding_.MoveOnEnter({btnEntrar, btnCancelar, btnTrocar, btnAny});
  binding_.On(btnEntrar, &QPushButton::clicked, [this] { login_.btnEntrarClick(); });
  binding_.On(btnCancelar, &QPushButton::clicked, [this] { login_.btnCancelarClick(); });
  binding_.On(btnTrocar, &QPushButton::clicked, [this] { login_.btnTrocarClick(); });
  binding_.On(trocarEmpresa_, &QAction::triggered, [this] { login_.btnTrocarClick(); });
  binding_.On(btnAny, &QPushButton::clicked, [this] { btnAnyClick(); });
}

// Copies without checking, so it has no failure to report and returns true. With no company
// listed, currentIndex is -1 and login_.empresa becomes -1 too.
bool TFrm_Login::LerCampos() {
  login_.usuario = edtUsuario->text().toStdString();
  login_.senha = edtSenha->text().toStdString();
  login_.empresa = cbxEmpresa->currentIndex();
  return true;
}

void TFrm_Login::Mostrar() {
  cbxEmpresa->setEnabled(login_.empresaHabilitada);
  cbxEmpresa->setProperty("falha", login_.falhaConexao);
  // Qt does not reapply style sheet rules when a dynamic property changes. Polishing again makes
  // the falha colours appear or go away.
  cbxEmpresa->style()->polish(cbxEmpresa);
  edtUsuario->setReadOnly(!login_.camposEditaveis);
  edtSenha->setReadOnly(!login_.camposEditaveis);
  btnTrocar->setEnabled(login_.trocarHabilitado);
  // The focus moves after the enabled states are set, because setFocus does nothing on a disabled
  // combo box.
  switch (login_.TakeFocusRequest()) {
    case app::LoginField::Usuario: FocarSelecionado(edtUsuario); break;
    case app::LoginField::Senha: FocarSelecionado(edtSenha); break;
    case app::LoginField::Empresa: cbxEmpresa->setFocus(); break;
    case app::LoginField::None: break;
  }
  // Closing comes last, when the widgets are up to date. The Accepted passed here has no effect on
  // the result, since done works it out from login_.
  if (login_.TakeCloseRequest()) done(Accepted);
}

void TFrm_Login::btnAnyClick() {
  QProcess process;
  process.setProgram("anydesk");
  // A detached process does not depend on this local QProcess, so it keeps running after the
  // function returns and after the program ends.
  if (!process.startDetached()) {
    prompter_.ShowError("Falha ao Carregar Anydesk - " + process.errorString().toStdString());
  }
}

// The argument is dropped: QDialog's reject and Mostrar both arrive here, and EncerraPrograma
// alone picks the result. The fields are read first so that FormClose works on their final
// contents.
void TFrm_Login::done(int) {
  LerCampos();
  login_.FormClose();
  QDialog::done(login_.EncerraPrograma() ? Rejected : Accepted);
}

void TFrm_Login::showEvent(QShowEvent* event) {
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    // Subtracting the form's own centre turns the screen's centre into a top-left corner. For a
    // work area of 1920 by 1040 at (0, 0), (959, 519) minus (506, 309) places the form at (453,
    // 210).
    move(area.center() - rect().center());
  }
  QDialog::showEvent(event);
}
