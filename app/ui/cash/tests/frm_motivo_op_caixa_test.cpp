// The reason box of the cash register, offscreen, on the demo shop's reasons: what each
// mode offers, and that it closes only with a reason and a valid amount.
#include "app/ui/cash/frm_motivo_op_caixa.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/core/tests/sale_screen_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class FrmMotivoOpCaixaTest : public SaleScreenFixture {
 protected:
  static QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
  }
};

TEST_F(FrmMotivoOpCaixaTest, TheOpeningBoxClosesOnlyWithAReasonAndAnAmount) {
  app::CashReason tela(connection, prompter, app::CashReasonMode::Abertura);
  TFrm_Motivo_Op_Caixa form(tela, errorLog);
  form.show();
  QApplication::setActiveWindow(&form);
  EXPECT_EQ(form.windowTitle(), "Motivo da Operação");
  EXPECT_EQ(Items(form.cbxAbertura), (QStringList{"ABERTURA CAIXA", "INICIO DIA"}));
  EXPECT_EQ(Items(form.cbxFechamento), (QStringList{"CAIXA FECHADO", "FINAL EXPEDIENTE"}));
  EXPECT_TRUE(form.cbxAbertura->currentText().isEmpty());
  EXPECT_TRUE(form.cbxAbertura->isEnabled());
  EXPECT_TRUE(form.edtValor_Inicial->isEnabled());
  EXPECT_FALSE(form.cbxFechamento->isEnabled());
  EXPECT_TRUE(form.cbxAbertura->hasFocus());

  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.close());  // the window's close button
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(prompter.warnings, Strings(2, "É Necessário Informar um Motivo!"));

  QTest::keyClicks(form.cbxAbertura, "troco");  // typed, forced to upper case
  EXPECT_EQ(form.cbxAbertura->currentText(), "TROCO");
  form.edtValor_Inicial->clear();
  QTest::keyClicks(form.edtValor_Inicial, "1a50,25");  // a letter is not taken
  EXPECT_EQ(form.edtValor_Inicial->text(), "150,25");
  QTest::mouseClick(form.btnConfirmar, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(tela.Confirmado());
  EXPECT_EQ(tela.Motivo(), "TROCO");
  EXPECT_EQ(tela.ValorInicial(), util::Currency::Parse("150.25"));
}

TEST_F(FrmMotivoOpCaixaTest, TheClosingBoxTakesTheClosingReasonAlone) {
  app::CashReason tela(connection, prompter, app::CashReasonMode::Fechamento);
  TFrm_Motivo_Op_Caixa form(tela, errorLog);
  form.show();
  QApplication::setActiveWindow(&form);
  EXPECT_FALSE(form.cbxAbertura->isEnabled());
  EXPECT_FALSE(form.edtValor_Inicial->isEnabled());
  EXPECT_TRUE(form.cbxFechamento->isEnabled());
  form.cbxFechamento->setCurrentIndex(1);
  QTest::keyClick(&form, Qt::Key_Escape);  // Esc closes once a reason is there
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(tela.Motivo(), "FINAL EXPEDIENTE");
  EXPECT_TRUE(prompter.warnings.empty());
}

}  // namespace
