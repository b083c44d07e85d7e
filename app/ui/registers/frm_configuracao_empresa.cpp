/*
 * Lays out the company's data and the system settings on two pages and ties them to the
 * configuration object that the form owns. Ler moves the widgets' contents into that object and
 * Show writes its state back, including which controls are enabled. Commands from keys, buttons
 * and the host go through the binding, to which both functions are given. The host calls FormShow
 * to load the configuration, and learns through OnFechar that the form wants to close.
 */
#include "app/ui/registers/frm_configuracao_empresa.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/ui/common/upper_case_edit.h"
#include "app/ui/registers/register_widgets.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QPushButton* NewButton(const char* name, const char* text, const char* hint, QWidget* parent) {
  QPushButton* button = app::NovoBotao(name, text, parent);
  button->setToolTip(hint);
  return button;
}

// The row has no parent layout yet; the form layout that receives it takes ownership. The edit and
// the button stay children of the page.
QHBoxLayout* WithButton(QLineEdit* edit, QPushButton* button) {
  auto* row = new QHBoxLayout;
  row->addWidget(edit, 1);
  row->addWidget(button);
  return row;
}

// The CNPJ is typed with its punctuation: "11.222.333/0001-81".
constexpr std::size_t kTamanhoCnpjDigitado = 18;

}  // namespace

TFrm_Configuracao_Empresa::TFrm_Configuracao_Empresa(std::unique_ptr<app::CompanyConfiguration> configuracao,
                                                     app::FileChooser& arquivos, ErrorLog& errorLog, QWidget* parent)
    : QWidget(parent), configuracao_(std::move(configuracao)), arquivos_(arquivos), binding_(this, errorLog) {
  setObjectName("Frm_Configuracao_Empresa");
  setWindowTitle("Configurações do Sistema");
  pgcConfiguracao = new QTabWidget(this);
  pgcConfiguracao->setObjectName("pgcConfiguracao");
  pgcConfiguracao->addTab(BuildCompanyPage(), "DADOS DA EMPRESA");
  pgcConfiguracao->addTab(BuildSettingsPage(), "CONFIGURAÇÃO ADICIONAL");

  btnGravar = NewButton("btnGravar", "F2 GRAVAR", "GRAVAR", this);
  btnEditar = NewButton("btnEditar", "F3 EDITAR", "EDITAR", this);
  btnCancelar = NewButton("btnCancelar", "F4 CANCELAR", "CANCELAR ", this);
  btnFechar = NewButton("btnFechar", "FECHAR TELA", "FECHAR TELA", this);
  auto* bar = new QVBoxLayout;
  for (QPushButton* button : {btnGravar, btnEditar, btnCancelar, btnFechar}) bar->addWidget(button);
  bar->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(pgcConfiguracao, 1);
  layout->addLayout(bar);
  // Comes last because it connects widgets that the two page builders and the bar create; their
  // pointers have no value before that.
  Bind();
}

QWidget* TFrm_Configuracao_Empresa::BuildCompanyPage() {
  auto* page = new QWidget(this);
  auto* form = new QFormLayout(page);
  for (std::size_t i = 0; i < edtEmpresa.size(); ++i) {
    const app::CampoEmpresa& campo = app::kCamposEmpresa[i];
    // Fields are recognised by the member they point to, not by position, so kCamposEmpresa can be
    // reordered. The CNPJ gets 18 characters, 14 digits plus 4 punctuation marks, instead of the
    // table's size.
    const bool cnpj = campo.membro == &app::CompanyFields::cnpj;
    edtEmpresa[i] =
        app::NovoCampo((std::string("edt") + campo.coluna).c_str(), page, cnpj ? kTamanhoCnpjDigitado : campo.tamanho);
    ForcarMaiusculas(edtEmpresa[i]);
    form->addRow(campo.legenda, edtEmpresa[i]);
    // Bind attaches an exit handler to this edit, so the table has to keep an entry for
    // codigoIbge; without one the pointer would stay unset.
    if (campo.membro == &app::CompanyFields::codigoIbge) edtCod_IBGE = edtEmpresa[i];
  }
  return page;
}

QWidget* TFrm_Configuracao_Empresa::BuildSettingsPage() {
  auto* page = new QWidget(this);
  auto* regime = new QGroupBox("Código Regime Tributário", page);
  rgbRegime = new QButtonGroup(regime);
  auto* regimeLayout = new QVBoxLayout(regime);
  const char* const opcoes[] = {"1 - Simples Nacional", "2 - Simples - Excesso de Receita", "3 - Regime Normal"};
  // The button ids are 1 to 3, matching the captions, so a checked id can be stored directly as
  // the tax regime. Id 0 is left out, and Ler relies on that.
  for (int i = 0; i < 3; ++i) {
    auto* option = new QRadioButton(opcoes[i], regime);
    option->setObjectName(QString("rbRegime%1").arg(i + 1));
    rgbRegime->addButton(option, i + 1);
    regimeLayout->addWidget(option);
  }

  edtNumeroNFCe = app::NovoCampo("edtNumeroNFCe", page, 9);
  // The pattern also matches an empty text, so the field can be cleared; letters and signs are
  // refused as they are typed.
  edtNumeroNFCe->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), edtNumeroNFCe));
  edtLogo = app::NovoCampo("edtLogo", page, app::kTamanhoLogotipo);
  btnLogo = NewButton("btnLogo", "...", "Fotos BMP (*.bmp)", page);
  imgLogo = new QLabel(page);
  imgLogo->setObjectName("imgLogo");
  imgLogo->setFixedSize(160, 120);
  imgLogo->setAlignment(Qt::AlignCenter);
  edtCertificado = app::NovoCampo("edtCertificado", page, 260);
  btnCertificado = NewButton("btnCertificado", "...", "Arquivo Certificado (*.pfx *.p12)", page);
  edtSenha_Cert = app::NovoCampo("edtSenha_Cert", page, 100);
  // Only the display is masked: text() still returns the characters typed, which is what Ler
  // copies.
  edtSenha_Cert->setEchoMode(QLineEdit::Password);
  edtCSC = app::NovoCampo("edtCSC", page, 100);
  edtIDToken = app::NovoCampo("edtIDToken", page, 20);
  edtSerieNFCe = app::NovoCampo("edtSerieNFCe", page, 3);
  edtSerieNFCe->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), edtSerieNFCe));
  btnOpenPathXML = NewButton("btnOpenPathXML", "ABRIR PASTA DO XML", "ABRIR PASTA DO XML", page);

  pnlLogin = new QGroupBox(page);
  pnlLogin->setObjectName("pnlLogin");
  // The operator fields are children of the panel, so hiding it in Show hides them together with
  // their labels.
  edtLogin = app::NovoCampo("edtLogin", pnlLogin, app::kTamanhoLogin);
  ForcarMaiusculas(edtLogin);
  edtSenha = app::NovoCampo("edtSenha", pnlLogin, app::kTamanhoSenha);
  edtSenha->setEchoMode(QLineEdit::Password);
  auto* login = new QFormLayout(pnlLogin);
  login->addRow("USUÁRIO", edtLogin);
  login->addRow("SENHA", edtSenha);

  auto* form = new QFormLayout;
  form->addRow("Numero NFCe", edtNumeroNFCe);
  form->addRow("Logotipo", WithButton(edtLogo, btnLogo));
  form->addRow("", imgLogo);
  form->addRow("Certificado", WithButton(edtCertificado, btnCertificado));
  form->addRow("Senha Certificado", edtSenha_Cert);
  form->addRow("CSC / Token", edtCSC);
  form->addRow("ID Token", edtIDToken);
  form->addRow("Serie NFCe", edtSerieNFCe);
  form->addRow("", btnOpenPathXML);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(regime);
  layout->addLayout(form);
  layout->addWidget(pnlLogin);
  layout->addStretch();
  return page;
}

void TFrm_Configuracao_Empresa::Bind() {
  binding_.Sync([this] { return Ler(); }, [this] { Show(); });
  // The handlers below keep a reference to this object. It stays valid because the form owns the
  // configuration as long as the binding exists.
  app::CompanyConfiguration& c = *configuracao_;
  // Turns a member function into a callable without arguments. The result holds the address of the
  // configuration, not of this local lambda, so it can outlive Bind.
  const auto comando = [&c](void (app::CompanyConfiguration::*handler)()) -> std::function<void()> {
    return std::bind_front(handler, &c);
  };
  // The form's keys act wherever the focus is in its window, also after F4 disabled every
  // field: the sale screen turns its own keys off while the form is shown in it.
  app::LigarComandos(
      binding_, this,
      {{"Gravar", QKeySequence(Qt::Key_F2), btnGravar, comando(&app::CompanyConfiguration::btnGravarClick)},
       {"Editar", QKeySequence(Qt::Key_F3), btnEditar, comando(&app::CompanyConfiguration::btnEditarClick)},
       {"Cancelar", QKeySequence(Qt::Key_F4), btnCancelar, comando(&app::CompanyConfiguration::btnCancelarClick)},
       {"Sair", QKeySequence(Qt::Key_Escape), btnFechar, comando(&app::CompanyConfiguration::btnFecharClick)}});
  // LigarComandos added its actions to the form, so a right click lists the same four commands.
  setContextMenuPolicy(Qt::ActionsContextMenu);
  binding_.OnExit(edtCod_IBGE, [&c] { c.edtCod_IBGEExit(); });
  binding_.On(btnOpenPathXML, &QPushButton::clicked, [&c] { c.btnOpenPathXMLClick(); });
  // The chosen path goes into the configuration, not into the edit; Show then puts it on screen
  // and refreshes the preview.
  binding_.On(btnLogo, &QPushButton::clicked, [this, &c] { Escolher("Logotipo", "Fotos BMP (*.bmp)", c.edtLogo); });
  binding_.On(btnCertificado, &QPushButton::clicked,
              [this, &c] { Escolher("Certificado", "Arquivo Certificado (*.pfx *.p12)", c.edtCertificado); });
  for (QLineEdit* campo : edtEmpresa) binding_.MoveOnEnter({campo});
  for (QLineEdit* campo :
       {edtNumeroNFCe, edtLogo, edtCertificado, edtSenha_Cert, edtCSC, edtIDToken, edtSerieNFCe, edtLogin, edtSenha})
    binding_.MoveOnEnter({campo});
}

void TFrm_Configuracao_Empresa::Escolher(const char* titulo, const char* filtro, std::string& campo) {
  // `campo` refers to the configuration's own string: its present value is handed to the chooser,
  // and it is overwritten only when a file comes back.
  if (const std::optional<std::string> arquivo = arquivos_.Abrir(this, titulo, filtro, campo)) campo = *arquivo;
}

// The constructor does not load the configuration, so the host has to call this before the form is
// of use.
void TFrm_Configuracao_Empresa::FormShow() {
  binding_.Run([this] { configuracao_->carregar_configuracao(); });
}

void TFrm_Configuracao_Empresa::btnEditarClick() {
  binding_.Run([this] { configuracao_->btnEditarClick(); });
}

bool TFrm_Configuracao_Empresa::Ler() {
  app::CompanyConfiguration& c = *configuracao_;
  // edtEmpresa has as many entries as kCamposEmpresa, so one index pairs each edit with the member
  // its table entry points to.
  for (std::size_t i = 0; i < edtEmpresa.size(); ++i)
    c.empresa.*app::kCamposEmpresa[i].membro = edtEmpresa[i]->text().toStdString();
  // checkedId() is -1 when no option is marked. The stored regime is then kept, so a value that
  // has no button is not replaced by -1.
  if (rgbRegime->checkedId() > 0) c.empresa.regimeTributario = rgbRegime->checkedId();
  c.edtNumeroNFCe = edtNumeroNFCe->text().toStdString();
  c.edtLogo = edtLogo->text().toStdString();
  c.edtCertificado = edtCertificado->text().toStdString();
  c.edtSenha_Cert = edtSenha_Cert->text().toStdString();
  c.edtCSC = edtCSC->text().toStdString();
  c.edtIDToken = edtIDToken->text().toStdString();
  c.edtSerieNFCe = edtSerieNFCe->text().toStdString();
  c.edtLogin = edtLogin->text().toStdString();
  c.edtSenha = edtSenha->text().toStdString();
  return true;
}

// The preview shows the logo's file, read again only when the file named changed.
void TFrm_Configuracao_Empresa::edtLogoAfterDialog() {
  // The name is recorded before the file is loaded, so a file that cannot be read is tried once
  // and not at each Show. A failed load clears the preview. A readable logo keeps its proportions:
  // 800 x 400 becomes 160 x 80 inside the 160 x 120 label.
  logoMostrado_ = edtLogo->text();
  const QPixmap logo(logoMostrado_);
  imgLogo->setPixmap(logo.isNull() ? QPixmap() : logo.scaled(imgLogo->size(), Qt::KeepAspectRatio));
}

void TFrm_Configuracao_Empresa::Show() {
  const app::CompanyConfiguration& c = *configuracao_;
  for (std::size_t i = 0; i < edtEmpresa.size(); ++i)
    edtEmpresa[i]->setText(Q(c.empresa.*app::kCamposEmpresa[i].membro));
  // For a regime outside 1 to 3 there is no button, and the marked one has to be cleared. An
  // exclusive group does not let its checked button be unchecked, so exclusivity is lifted for
  // that one step.
  if (QAbstractButton* regime = rgbRegime->button(c.empresa.regimeTributario)) {
    regime->setChecked(true);
  } else if (QAbstractButton* marcado = rgbRegime->checkedButton()) {
    rgbRegime->setExclusive(false);
    marcado->setChecked(false);
    rgbRegime->setExclusive(true);
  }
  edtNumeroNFCe->setText(Q(c.edtNumeroNFCe));
  edtLogo->setText(Q(c.edtLogo));
  // Compares with the edit's text, not the configuration's, because the edit may have cut the path
  // to its maximum length; edtLogoAfterDialog records that same text. An empty path equals the
  // initial logoMostrado_, so nothing is loaded for it.
  if (logoMostrado_ != edtLogo->text()) edtLogoAfterDialog();
  edtCertificado->setText(Q(c.edtCertificado));
  edtSenha_Cert->setText(Q(c.edtSenha_Cert));
  edtCSC->setText(Q(c.edtCSC));
  edtIDToken->setText(Q(c.edtIDToken));
  edtSerieNFCe->setText(Q(c.edtSerieNFCe));
  pnlLogin->setVisible(c.pnlLoginVisivel);
  edtLogin->setText(Q(c.edtLogin));
  edtSenha->setText(Q(c.edtSenha));
  // Save and edit are enabled in turn, never together. The button bar lies outside the tab widget,
  // so it stays usable while the pages are disabled.
  pgcConfiguracao->setEnabled(c.Editando());
  btnGravar->setEnabled(c.Editando());
  btnEditar->setEnabled(!c.Editando());
  // Has to stay last: the host takes the form away in OnFechar, so no widget should be touched
  // after it. The request is taken even when no host callback is set.
  if (configuracao_->TakeCloseRequest() && OnFechar) OnFechar();
}
