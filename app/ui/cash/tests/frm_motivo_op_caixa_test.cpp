// The reason box of the cash register, offscreen, on the demo shop's reasons: what each
// mode offers, that it is confirmed only with a reason and a valid amount, and that F8 and
// F9 under every closing model are backed out of it with nothing written.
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

TEST_F(FrmMotivoOpCaixaTest, TheOpeningBoxIsConfirmedOnlyWithAReasonAndAnAmount) {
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

  QTest::mouseClick(form.btnConfirmar, Qt::LeftButton);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(prompter.warnings, Strings{"É Necessário Informar um Motivo!"});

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
  EXPECT_TRUE(form.btnCancelar->isVisible());
  form.cbxFechamento->setCurrentIndex(1);
  QTest::mouseClick(form.btnConfirmar, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(tela.Confirmado());
  EXPECT_EQ(tela.Motivo(), "FINAL EXPEDIENTE");
  EXPECT_TRUE(prompter.warnings.empty());
}

// F8 and F9 with the real reason box over the sale screen.
class ReasonBoxTest : public CashFixture {
 protected:
  using Action = std::function<void(TFrm_Motivo_Op_Caixa&)>;

  ReasonBoxTest() {
    janela.SetWindow(&principal);
    caixa.imprimir_FechamentoCaixa = [this](bool, util::DateTime) { ++reports; };
    espera_.setInterval(10);
    QObject::connect(&espera_, &QTimer::timeout, [this] { OnReasonBox(); });
  }

  void Open() {
    connection.Execute(
        "INSERT INTO mov_caixa (ven_id, mcx_dta_movimento, mcx_descricao, mcx_saldo_atual) "
        "VALUES (1, ?, 'ABERTURA CAIXA', 50)",
        {At(14, 8)});
  }

  // F8 (`abrir`) or F9, doing `act` on the reason box once it is up. A box that `act` leaves
  // open is confirmed with "ABERTURA CAIXA" or "CAIXA FECHADO".
  void Press(bool abrir, Action act) {
    act_ = std::move(act);
    shown_ = false;
    espera_.start();
    abrir ? caixa.btnF8Click() : caixa.btnF9Click();
    espera_.stop();
  }
  void F9(Action act) { Press(false, std::move(act)); }

  Strings Journal() {
    Strings descriptions;
    for (const app::CashMovement& m : app::LerMovimentos(connection, 1, {At(1, 0), At(31, 0)})) {
      descriptions.push_back(m.descricao);
    }
    return descriptions;
  }

  bool Shown() const { return shown_; }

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
    shown_ = true;
    EXPECT_TRUE(box->btnCancelar->isVisible());
    act_(*box);
    if (!box->isVisible()) return;
    if (box->cbxAbertura->isEnabled()) {
      box->cbxAbertura->setEditText("ABERTURA CAIXA");
    } else {
      box->cbxFechamento->setEditText("CAIXA FECHADO");
    }
    QTest::mouseClick(box->btnConfirmar, Qt::LeftButton);
  }

  QTimer espera_;  // looks for the box while F8 or F9 runs
  Action act_;
  bool shown_ = false;
};

// Esc leaves the box as "Cancelar" and the window's close button do: F9 closes nothing,
// with or without the count form before it, and F8 opens nothing.
TEST_F(ReasonBoxTest, EscCancelarOrTheCloseButtonLeaveTheBoxWithNothingWritten) {
  const Action esc = [](TFrm_Motivo_Op_Caixa& box) { QTest::keyClick(&box, Qt::Key_Escape); };
  const Action cancelar = [](TFrm_Motivo_Op_Caixa& box) { QTest::mouseClick(box.btnCancelar, Qt::LeftButton); };
  const Action fechar = [](TFrm_Motivo_Op_Caixa& box) { box.close(); };
  struct Case {
    const char* name;
    const char* modelo;
    bool abrir;  // F8 on an unopened register, else F9 on an open one
    Action act;
  };
  const Case cases[] = {
      {"F9 without the count form, Esc", "MODELO 1", false, esc},
      {"F9 without the count form, Cancelar", "MODELO 1", false, cancelar},
      {"F9 without the count form, the window's close button", "MODELO 1", false, fechar},
      {"F9 after the count, Esc", "MODELO 7", false, esc},
      {"F9 after the count, Cancelar", "MODELO 8", false, cancelar},
      {"F9 after the count, the window's close button", "MODELO 7", false, fechar},
      {"F8, Esc", "MODELO 7", true, esc},
      {"F8, Cancelar", "MODELO 7", true, cancelar},
      {"F8, the window's close button", "MODELO 7", true, fechar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    connection.Execute("DELETE FROM mov_caixa");
    if (!c.abrir) Open();
    Configure(c.modelo);
    prompter.warnings.clear();
    prompter.answer = true;  // "Deseja Fechar o Caixa?"
    Press(c.abrir, c.act);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Journal(), c.abrir ? Strings{} : Strings{"ABERTURA CAIXA"});
    EXPECT_EQ(prompter.warnings, c.abrir ? Strings{"Caixa ainda não foi Iniciado"} : Strings{});
    EXPECT_EQ(reports, 0);
  }
  EXPECT_TRUE(prompter.errors.empty());
}

// Confirmed with a reason, the box closes and opens the register as before.
TEST_F(ReasonBoxTest, ConfirmedWithAReasonTheBoxClosesOrOpensTheRegister) {
  for (const char* modelo : {"MODELO 1", "MODELO 7"}) {
    SCOPED_TRACE(modelo);
    connection.Execute("DELETE FROM mov_caixa");
    Open();
    Configure(modelo);
    reports = 0;
    prompter.answer = true;  // "Deseja Fechar o Caixa?"
    F9([](TFrm_Motivo_Op_Caixa&) {});
    EXPECT_EQ(Journal(), (Strings{"ABERTURA CAIXA", "CAIXA FECHADO"}));
    EXPECT_EQ(reports, 1);
    Press(true, [](TFrm_Motivo_Op_Caixa&) {});
    EXPECT_EQ(Journal(), (Strings{"ABERTURA CAIXA", "CAIXA FECHADO", "ABERTURA CAIXA"}));
  }
  EXPECT_TRUE(prompter.errors.empty());
}

}  // namespace
