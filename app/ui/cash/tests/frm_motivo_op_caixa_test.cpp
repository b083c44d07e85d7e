// The reason box of the cash register, offscreen, on the demo shop's reasons: what each
// mode offers, that it closes only with a reason and a valid amount, and that F9 under a
// model without the count form is backed out of it with nothing written.
#include "app/ui/cash/frm_motivo_op_caixa.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "app/core/cash/cash_register.h"
#include "app/core/cash/tests/cash_fixture.h"
#include "app/core/cash/tests/scripted_cash_forms.h"
#include "app/core/sale/tests/scripted_release.h"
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
  EXPECT_FALSE(form.btnCancelar->isVisible());
}

// F9 on an open register with the real reason box over the sale screen.
class F9ReasonBoxTest : public CashFixture {
 protected:
  using Action = std::function<void(TFrm_Motivo_Op_Caixa&)>;

  F9ReasonBoxTest() {
    janela.SetWindow(&principal);
    caixa.imprimir_FechamentoCaixa = [this](bool, util::DateTime) { ++reports; };
    connection.Execute(
        "INSERT INTO mov_caixa (ven_id, mcx_dta_movimento, mcx_descricao, mcx_saldo_atual) "
        "VALUES (1, ?, 'ABERTURA CAIXA', 50)",
        {At(14, 8)});
    espera_.setInterval(10);
    QObject::connect(&espera_, &QTimer::timeout, [this] { OnReasonBox(); });
  }

  // F9, doing `act` on the reason box once it is up. A box that `act` leaves open is
  // confirmed with "CAIXA FECHADO", the only way out an operator would then have.
  void F9(Action act) {
    act_ = std::move(act);
    cancelarShown_ = false;
    espera_.start();
    caixa.btnF9Click();
    espera_.stop();
  }

  Strings Journal() {
    Strings descriptions;
    for (const app::CashMovement& m : app::LerMovimentos(connection, 1, {At(1, 0), At(31, 0)})) {
      descriptions.push_back(m.descricao);
    }
    return descriptions;
  }

  bool CancelarShown() const { return cancelarShown_; }

  QWidget principal;
  app::DialogParent janela;
  app::QtCashReasonDialog motivo{errorLog, janela};
  ScriptedCount contagem;
  KeptSlips slips;
  ScriptedRelease release;
  app::OperationPermissions permissoes{connection, operador, prompter, errorLog, release};
  app::CashRegister caixa{connection, operador, prompter, errorLog, permissoes, {motivo, contagem, slips}};
  int reports = 0;

 private:
  void OnReasonBox() {
    auto* box = dynamic_cast<TFrm_Motivo_Op_Caixa*>(QApplication::activeModalWidget());
    if (!box) return;
    espera_.stop();
    cancelarShown_ = box->btnCancelar->isVisible();
    act_(*box);
    if (!box->isVisible()) return;
    box->cbxFechamento->setEditText("CAIXA FECHADO");
    QTest::mouseClick(box->btnConfirmar, Qt::LeftButton);
  }

  QTimer espera_;  // looks for the box while F9 runs
  Action act_;
  bool cancelarShown_ = false;
};

TEST_F(F9ReasonBoxTest, WithoutTheCountFormEscOrCancelarEndsF9WithNothingWritten) {
  Configure("MODELO 1");
  struct Case {
    const char* name;
    Action act;
  };
  const Case cases[] = {
      {"Esc", [](TFrm_Motivo_Op_Caixa& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
      {"Cancelar", [](TFrm_Motivo_Op_Caixa& box) { QTest::mouseClick(box.btnCancelar, Qt::LeftButton); }},
      {"the window's close button", [](TFrm_Motivo_Op_Caixa& box) { box.close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    connection.Execute("DELETE FROM mov_caixa WHERE mcx_descricao <> 'ABERTURA CAIXA'");
    reports = 0;
    F9(c.act);
    EXPECT_TRUE(CancelarShown());
    EXPECT_EQ(Journal(), Strings{"ABERTURA CAIXA"});
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(prompter.warnings.empty());
  }

  // Left open, the box is confirmed with a reason: the register closes as before.
  F9([](TFrm_Motivo_Op_Caixa&) {});
  EXPECT_EQ(Journal(), (Strings{"ABERTURA CAIXA", "CAIXA FECHADO"}));
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(F9ReasonBoxTest, AfterTheCountTheBoxAsksForAReasonAsBefore) {
  Configure("MODELO 7");
  prompter.answers = {true};  // "Deseja Fechar o Caixa?"
  F9([](TFrm_Motivo_Op_Caixa& box) { QTest::keyClick(&box, Qt::Key_Escape); });
  EXPECT_FALSE(CancelarShown());
  EXPECT_EQ(prompter.warnings, Strings{"É Necessário Informar um Motivo!"});
  EXPECT_EQ(Journal(), (Strings{"ABERTURA CAIXA", "CAIXA FECHADO"}));
}

}  // namespace
