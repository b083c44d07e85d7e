// The company configuration form driven from the keyboard, offscreen, on the demo shop, made
// as the sale screen makes it (loaded and editing), with scripted file dialogs.
#include "app/ui/registers/frm_configuracao_empresa.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <memory>
#include <utility>

#include "app/core/registers/tests/demo_shop_test.h"
#include "app/core/registers/tests/scripted_register_dialogs.h"
#include "app/ui/registers/cadastros.h"
#include "scripted_file_chooser.h"
#include "util/files.h"
#include "util/ini_file.h"

namespace {

// The form is made by `cadastros` and owned here. It is declared after everything it was made
// from, so it is destroyed first. `operador` is shared with the form, which is how a changed login
// is seen from the test.
class FrmConfiguracaoEmpresaTest : public DemoShopTest {
 protected:
  FrmConfiguracaoEmpresaTest() {
    form.reset(cadastros.NovaConfiguracao(nullptr));
    // Counts the form's requests to close, which the tests compare with whether a save was
    // accepted.
    form->OnFechar = [this] { ++fechamentos; };
    form->show();
    QApplication::setActiveWindow(form.get());
  }

  // Finds a company field's edit by the struct member it shows. edtEmpresa runs parallel to
  // kCamposEmpresa, so the index of the member is the index of the edit. A member not in the table
  // gives nullptr, which Type would dereference.
  QLineEdit* Field(std::string app::CompanyFields::*membro) const {
    for (std::size_t i = 0; i < app::kCamposEmpresa.size(); ++i)
      if (app::kCamposEmpresa[i].membro == membro) return form->edtEmpresa[i];
    return nullptr;
  }
  // As the typed keys replace the selection, an empty `text` leaves the content as it was and
  // sends only Return.
  static void Type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  }

  CurrentOperator operador{2, "CAIXA2"};
  app::DialogParent janela;
  ScriptedFileChooser arquivos;
  RecordingLauncher launcher;
  app::Cadastros cadastros{connection, prompter, errorLog, shop.Path(), operador, janela, arquivos, launcher};
  std::unique_ptr<TFrm_Configuracao_Empresa> form;
  int fechamentos = 0;
};

TEST_F(FrmConfiguracaoEmpresaTest, OpensEditingAndSavesWhatIsTyped) {
  EXPECT_EQ(form->windowTitle(), "Configurações do Sistema");
  EXPECT_EQ(Field(&app::CompanyFields::razaoSocial)->text(), "MERCADINHO BOA VISTA LTDA");
  // Editing and reading are opposite states: while the pages are enabled, Gravar is too and Editar
  // is not. Saving or cancelling reverses them.
  EXPECT_TRUE(form->pgcConfiguracao->isEnabled());
  EXPECT_TRUE(form->btnGravar->isEnabled());
  EXPECT_FALSE(form->btnEditar->isEnabled());
  EXPECT_TRUE(form->rgbRegime->button(1)->isChecked());
  EXPECT_EQ(form->edtNumeroNFCe->text(), "1");
  EXPECT_FALSE(form->pnlLogin->isHidden());
  EXPECT_EQ(form->edtLogin->text(), "CAIXA2");
  EXPECT_EQ(form->edtSenha->echoMode(), QLineEdit::Password);
  EXPECT_EQ(form->edtSenha_Cert->echoMode(), QLineEdit::Password);

  Type(Field(&app::CompanyFields::razaoSocial), "mercadinho d'agua ltda");
  // Typed with punctuation and stored as digits only: 11.222.333/0001-81 becomes 11222333000181.
  Type(Field(&app::CompanyFields::cnpj), "11.222.333/0001-81");
  Type(Field(&app::CompanyFields::cidade), "belo horizonte");
  Type(Field(&app::CompanyFields::estado), "mg");
  // City and state have to be in place first, because the code is looked up from them. Only Return
  // is sent here, to leave the field.
  Type(form->edtCod_IBGE, "");
  EXPECT_EQ(form->edtCod_IBGE->text(), "3106200");  // looked up when the field is left
  // The button's id is the value stored: button 3 is read back as REGIME_TRIBUTARIO 3.
  form->rgbRegime->button(3)->click();
  Type(form->edtNumeroNFCe, "33");
  Type(form->edtCSC, "CSC-NOVO");
  Type(form->edtLogin, "ana");

  // A real image, small but loadable, since the preview below must show a pixmap.
  QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(shop.File("marca.bmp")));
  // The first request gets the logo file, the second is cancelled.
  arquivos.arquivos = {shop.File("marca.bmp"), std::nullopt};
  form->btnLogo->click();
  EXPECT_EQ(form->edtLogo->text().toStdString(), shop.File("marca.bmp"));
  EXPECT_FALSE(form->imgLogo->pixmap().isNull());  // the preview shows the file chosen
  form->btnCertificado->click();                   // cancelled: the field stays
  EXPECT_EQ(arquivos.pedidos.back().filtro, "Arquivo Certificado (*.pfx *.p12)");

  // Sent to a field and not to the form, to show that the key works while the operator is typing.
  QTest::keyClick(form->edtCSC, Qt::Key_F2);
  EXPECT_EQ(prompter.infos, std::vector<std::string>{"Cadastro Atualizado com Sucesso"});
  EXPECT_TRUE(prompter.warnings.empty());
  // An accepted save also asks to close, once, and leaves the pages disabled.
  EXPECT_EQ(fechamentos, 1);
  EXPECT_FALSE(form->pgcConfiguracao->isEnabled());
  // One save writes to several places: this table, the note number in configuracao_2, the token in
  // NFCe.ini and the operator's login in memory.
  const db::ResultSet row = connection.Execute(
      "SELECT razao_social, cnpj, cidade, estado, codigo_ibge, regime_tributario, logotipo FROM configuracao_empresa");
  EXPECT_EQ(row(0, "RAZAO_SOCIAL").AsString(), "MERCADINHO D'AGUA LTDA");
  EXPECT_EQ(row(0, "CNPJ").AsString(), "11222333000181");
  EXPECT_EQ(row(0, "CODIGO_IBGE").AsString(), "3106200");
  EXPECT_EQ(row(0, "REGIME_TRIBUTARIO").AsInteger(), 3);
  EXPECT_EQ(row(0, "LOGOTIPO").AsString(), shop.File("marca.bmp"));
  EXPECT_EQ(connection.Execute("SELECT nfce_nota FROM configuracao_2").At(0, 0).AsInteger(), 33);
  EXPECT_EQ(util::IniFile(shop.File("NFCe/NFCe.ini")).ReadString("Geral", "Token"), "CSC-NOVO");
  EXPECT_EQ(operador.login, "ANA");
}

TEST_F(FrmConfiguracaoEmpresaTest, EachButtonShowsItsKeyAndCommandWholeOnTheTillsScreen) {
  // The widths checked below mean something only at this screen size, so another size stops the
  // test.
  ASSERT_EQ(QApplication::primaryScreen()->size(), QSize(1366, 768));
  form->showMaximized();
  const std::pair<QPushButton*, QString> buttons[] = {{form->btnGravar, "F2 GRAVAR"},
                                                      {form->btnEditar, "F3 EDITAR"},
                                                      {form->btnCancelar, "F4 CANCELAR"},
                                                      {form->btnFechar, "FECHAR TELA"}};
  for (const auto& [button, text] : buttons) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(button->text(), text);
    // The size hint has room for the whole text, so a button at least that wide does not cut it.
    EXPECT_GE(button->width(), button->sizeHint().width());
  }
}

TEST_F(FrmConfiguracaoEmpresaTest, EscWithAnInvalidDocumentWarnsAndStaysOpen) {
  // One digit short, 13 instead of 14.
  Type(Field(&app::CompanyFields::cnpj), "11.222.333/0001-8");
  QTest::keyClick(Field(&app::CompanyFields::razaoSocial), Qt::Key_Escape);
  EXPECT_EQ(prompter.warnings, std::vector<std::string>{"CNPJ ou CPF Inválido!"});
  // The refused document stops the closing, and the pages stay open for correction.
  EXPECT_EQ(fechamentos, 0);
  EXPECT_TRUE(form->pgcConfiguracao->isEnabled());
  form->btnOpenPathXML->click();
  // The launcher records the folder instead of opening it, and the button works even while the
  // document is invalid.
  EXPECT_EQ(launcher.pastas, std::vector<std::string>{shop.File("NFCe/XML")});

  QTest::keyClick(form.get(), Qt::Key_F4);  // cancel: the stored row, read-only
  // The stored fourteen digits replace the unfinished text that was typed.
  EXPECT_EQ(Field(&app::CompanyFields::cnpj)->text(), "11222333000181");
  EXPECT_FALSE(form->pgcConfiguracao->isEnabled());
  EXPECT_TRUE(form->btnEditar->isEnabled());
  form->btnFechar->click();  // read-only: closes without saving
  EXPECT_EQ(fechamentos, 1);
  // No message of success, so neither the cancel nor the closing saved anything.
  EXPECT_TRUE(prompter.infos.empty());
}

}  // namespace
