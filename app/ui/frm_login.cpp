/*
 * Shows the login window, connects to the chosen company's database and checks the operator's name
 * and password. The constructor builds the widgets and then connects to the last company listed;
 * after that the event filter drives the form, turning Enter into a move to the next widget and
 * each loss of focus into the check of the field left. A right password stores the operator, sets
 * loginAceito_ and closes the form. Every close passes through done, which works out from the
 * fields, loginAceito_ and cancelado_ whether the program is to end.
 */
#include "app/ui/frm_login.h"

#include <QAction>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <exception>

#include "app/core/login_check.h"
#include "app/ui/enter_key.h"
#include "app/ui/select_on_enter.h"
#include "app/ui/upper_case_edit.h"
#include "util/strings.h"

namespace {

// The selectors match the object names given in BuildWidgets, so renaming a widget there drops its
// style. The falha rule paints the company red while conectar_banco has that property set to true.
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

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

}  // namespace

TFrm_Login::TFrm_Login(const std::string& shopFolder, ShopConnections& conexoes, Prompter& prompter, QWidget* parent)
    : QDialog(parent), shopFolder_(shopFolder), conexoes_(conexoes), prompter_(prompter) {
  // FormCreate fills the company combo and may disable btnTrocar, so the widgets have to exist
  // first.
  BuildWidgets();
  FormCreate();
}

void TFrm_Login::BuildWidgets() {
  setObjectName("Frm_Login");
  setWindowTitle("Vorn PDV - Login");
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
  edtUsuario->setPlaceholderText("LOGIN");
  edtUsuario->setToolTip("LOGIN");
  ForcarMaiusculas(edtUsuario);
  SelecionarAoEntrar(edtUsuario);
  edtSenha = new QLineEdit(panel);
  edtSenha->setObjectName("edtSenha");
  edtSenha->setPlaceholderText("SENHA");
  edtSenha->setToolTip("SENHA");
  edtSenha->setEchoMode(QLineEdit::Password);
  ForcarMaiusculas(edtSenha);
  SelecionarAoEntrar(edtSenha);
  cbxEmpresa = new QComboBox(panel);
  cbxEmpresa->setObjectName("cbxEmpresa");
  // Disabled until btnTrocarClick enables it; until then the focus chain skips it, and Enter and
  // Tab pass over the company.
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
  for (QPushButton* button : {btnEntrar, btnCancelar, btnTrocar, btnAny}) {
    // Keeps the dialog from pressing a button on Enter, which in this form only moves the focus.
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

  setTabOrder(edtUsuario, edtSenha);
  setTabOrder(edtSenha, btnEntrar);
  setTabOrder(btnEntrar, btnCancelar);
  setTabOrder(btnCancelar, cbxEmpresa);

  auto* trocarEmpresa = new QAction("Trocar Empresa", this);
  trocarEmpresa->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  trocarEmpresa->setShortcutContext(Qt::WindowShortcut);
  addAction(trocarEmpresa);
  // A right click on the form offers the window's actions, so the company change can be reached
  // there as well as by Ctrl+T and the button.
  setContextMenuPolicy(Qt::ActionsContextMenu);

  connect(btnEntrar, &QPushButton::clicked, this, [this] { btnEntrarClick(); });
  connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
  connect(btnTrocar, &QPushButton::clicked, this, [this] { btnTrocarClick(); });
  connect(trocarEmpresa, &QAction::triggered, this, [this] { btnTrocarClick(); });
  connect(btnAny, &QPushButton::clicked, this, [this] { btnAnyClick(); });
  // All of these share one filter: Enter moves on from any of them, buttons included, while the
  // focus checks act only on the two text fields and the company.
  for (QWidget* widget : std::initializer_list<QWidget*>{edtUsuario, edtSenha, cbxEmpresa, btnEntrar, btnCancelar,
                                                          btnTrocar, btnAny}) {
    widget->installEventFilter(this);
  }
}

// varBD_ runs parallel to the combo: entry i is the database of item i, so both are cleared and
// filled together. Without the alias settings nothing is connected and the company change is
// turned off.
void TFrm_Login::FormCreate() {
  alias_ = LerAliasIni(shopFolder_);
  if (!alias_.existe) {
    btnTrocar->setEnabled(false);
    return;
  }
  cbxEmpresa->clear();
  varBD_.clear();
  for (const EmpresaBD& empresa : alias_.empresas) {
    cbxEmpresa->addItem(QString::fromStdString(util::UpperCase(empresa.nome)));
    varBD_.push_back(empresa.banco);
  }
  if (!varBD_.empty()) {
    // The last company is the default: of three, index 2 is selected. Selecting it does not
    // connect by itself, since connections are made here and in cbxEmpresaExit, so the call below
    // is needed.
    cbxEmpresa->setCurrentIndex(static_cast<int>(varBD_.size()) - 1);
    conectar_banco(varBD_.back());
  }
  if (!alias_.bancoImportacao.empty()) conectar_bancoImportacao(alias_.bancoImportacao);
}

// A failed connection marks the company red and makes both text fields read-only, so no login can
// be typed until another attempt succeeds; success undoes both.
void TFrm_Login::conectar_banco(const std::string& varCaminhoBD) {
  try {
    conexoes_.Conectar(alias_, varCaminhoBD);
  } catch (const std::exception&) {
    cbxEmpresa->setProperty("falha", true);
    // A style sheet does not react by itself to a changed dynamic property; polishing the combo
    // again applies the falha rule.
    cbxEmpresa->style()->polish(cbxEmpresa);
    SetFieldsEditable(false);
    prompter_.ShowWarning("Falha ao Conectar Banco de Dados!");
    return;
  }
  // With database1 empty, consultaEstoque_ keeps the value it had before.
  if (!alias_.database1.empty()) consultaEstoque_ = alias_.consultarEstoque;
  cbxEmpresa->setProperty("falha", false);
  cbxEmpresa->style()->polish(cbxEmpresa);
  SetFieldsEditable(true);
}

// Unlike conectar_banco, a failure here only warns: the fields stay as they are and the operator
// can still log in.
void TFrm_Login::conectar_bancoImportacao(const std::string& varCaminhoBD) {
  try {
    conexoes_.ConectarImportacao(alias_, varCaminhoBD);
  } catch (const std::exception&) {
    prompter_.ShowWarning("Falha ao Conectar Banco de Dados de Importação!");
  }
}

void TFrm_Login::SetFieldsEditable(bool editable) {
  edtUsuario->setReadOnly(!editable);
  edtSenha->setReadOnly(!editable);
}

// The exit checks call this while checking_ is set, so the focus going back to the field does not
// start the check of the one it had reached.
void TFrm_Login::WarnAndRefocus(const std::string& text, QLineEdit* field) {
  prompter_.ShowWarning(text);
  FocarSelecionado(field);
}

void TFrm_Login::edtUsuarioExit() {
  const std::string login = Text(edtUsuario);
  // A blank login and ADMIN are not looked up here; the name is passed on to ConferirSenha once a
  // password is entered.
  if (util::Trim(login).empty() || login == "ADMIN") return;
  try {
    if (!LoginExiste(conexoes_.fdcConexao, login)) WarnAndRefocus("Login não Existe!", edtUsuario);
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha ao Acessar Sistema - ") + e.what());
  }
}

// Leaving the field with the right password is enough to log in: the operator is stored and the
// form closes without a click on ENTRAR. An empty password is not checked and leaves loginAceito_
// unchanged.
void TFrm_Login::edtSenhaExit() {
  const std::string senha = Text(edtSenha);
  if (senha.empty()) return;
  try {
    const std::optional<CurrentOperator> accepted = ConferirSenha(conexoes_.fdcConexao, Text(edtUsuario), senha);
    if (!accepted) {
      loginAceito_ = false;
      WarnAndRefocus("Senha Incorreta!", edtSenha);
      return;
    }
    // The operator is stored before btnEntrarClick, which closes the form as soon as loginAceito_
    // is true.
    operador_ = *accepted;
    loginAceito_ = true;
    btnEntrarClick();
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha ao Acessar Sistema - ") + e.what());
  }
}

void TFrm_Login::btnEntrarClick() {
  if (loginAceito_) done(Accepted);
}

void TFrm_Login::btnCancelarClick() {
  // Has to be set before done, which ignores its argument and decides from the flags.
  cancelado_ = true;
  done(Rejected);
}

void TFrm_Login::btnTrocarClick() {
  // The shortcut and the context menu also come here and do not depend on the button, so its
  // disabled state is tested for them.
  if (!btnTrocar->isEnabled()) return;
  if (!cbxEmpresa->isEnabled()) cbxEmpresa->setEnabled(true);
  cbxEmpresa->setFocus();
}

// Reaching the company with either field empty withdraws an earlier acceptance.
void TFrm_Login::cbxEmpresaEnter() {
  if (Text(edtUsuario).empty() || Text(edtSenha).empty()) loginAceito_ = false;
}

// Connects again on each exit, even when the company is unchanged, which allows another try after
// a failure. The index test keeps the lookup inside varBD_.
void TFrm_Login::cbxEmpresaExit() {
  const int index = cbxEmpresa->currentIndex();
  if (cbxEmpresa->currentText().isEmpty() || index < 0 || index >= static_cast<int>(varBD_.size())) return;
  conectar_banco(varBD_[static_cast<std::size_t>(index)]);
}

void TFrm_Login::btnAnyClick() {
  QProcess process;
  process.setProgram("anydesk");
  // Started detached, the program outlives both the local QProcess and this form; only a failure
  // to start is reported.
  if (!process.startDetached()) {
    prompter_.ShowError("Falha ao Carregar Anydesk - " + process.errorString().toStdString());
  }
}

// The caller's code is ignored, so Esc, CANCELAR and an accepted login are judged by the same
// rule. The result mirrors encerraPrograma_: true gives Rejected, false gives Accepted.
void TFrm_Login::done(int) {
  encerraPrograma_ = LoginEncerraPrograma(util::Trim(Text(edtUsuario)).empty(), util::Trim(Text(edtSenha)).empty(),
                                          loginAceito_, cancelado_);
  QDialog::done(encerraPrograma_ ? Rejected : Accepted);
}

void TFrm_Login::showEvent(QShowEvent* event) {
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    // Centres the form in the screen area left free by panels: in 1920 x 1040 at the origin, (959,
    // 519) less the form's own centre (506, 309) puts its corner at (453, 210).
    move(area.center() - rect().center());
  }
  QDialog::showEvent(event);
}

bool TFrm_Login::eventFilter(QObject* watched, QEvent* event) {
  if (IsEnterKey(event)) {
    // Moving the focus sends FocusOut to the widget left, so Enter runs the same exit check as Tab
    // or a click elsewhere.
    focusNextChild();
    return true;
  }
  // checking_ blocks nested checks, as a check may show a message or move the focus itself.
  if (event->type() == QEvent::FocusOut && !checking_) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Switching to another window or opening a popup, such as the combo's list, does not count as
    // leaving the field.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      checking_ = true;
      if (watched == edtUsuario) edtUsuarioExit();
      if (watched == edtSenha) edtSenhaExit();
      if (watched == cbxEmpresa) cbxEmpresaExit();
      checking_ = false;
    }
  } else if (event->type() == QEvent::FocusIn && watched == cbxEmpresa) {
    cbxEmpresaEnter();
  }
  return QDialog::eventFilter(watched, event);
}
