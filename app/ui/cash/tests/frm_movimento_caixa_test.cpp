// The count form offscreen on the demo shop under "MODELO 7", with a pinned clock and the
// operator's answers scripted: the day's movements, cash counted by ticking it, a line
// changed by a double click or by Enter and another deleted with "APAGAR", the buttons
// pressed from the keyboard.
#include "app/ui/cash/frm_movimento_caixa.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <initializer_list>
#include <optional>
#include <string>

#include "app/core/cash/tests/cash_fixture.h"

namespace {

QStringList Texts(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

class FrmMovimentoCaixaTest : public CashFixture {
 protected:
  FrmMovimentoCaixaTest() {
    SetNow(At(14, 18));
    connection.Execute(
        "INSERT INTO mov_caixa (ven_id, mcx_dta_movimento, mcx_descricao, mcx_vlr_entrada, mcx_saldo_atual) "
        "VALUES (1, ?, 'INICIO DIA', 100, 100)",
        {At(14, 8)});
  }

  // The form shown on its counting tab, cash counted with `counts` (six notes, the coins) and
  // the first declared line chosen, the focus in the list.
  void CountCash(TFrm_Movimento_Caixa& form, std::initializer_list<std::optional<std::string>> counts) {
    form.show();
    QApplication::setActiveWindow(&form);
    form.pgcMovimento->setCurrentIndex(1);
    prompter.inputs = counts;
    form.clbPagamentos->item(0)->setCheckState(Qt::Checked);
    form.lbxPgtos->setFocus();
    form.lbxPgtos->setCurrentRow(0);
  }

  app::CashCount tela{connection, operador, prompter, app::CashSettings{true, "MODELO 7"}};
};

TEST_F(FrmMovimentoCaixaTest, CashIsTickedCountedChangedAndErased) {
  TFrm_Movimento_Caixa form(tela, errorLog);
  form.show();
  QApplication::setActiveWindow(&form);
  EXPECT_EQ(form.windowTitle(), "Movimentos do Caixa");
  EXPECT_EQ(form.edtDta_Reimpressao->date(), QDate(2026, 3, 14));
  ASSERT_EQ(form.dbgMovimento->rowCount(), 1);
  EXPECT_EQ(form.dbgMovimento->item(0, 0)->text(), "14/03/2026 08:00:00");
  EXPECT_EQ(form.dbgMovimento->item(0, 1)->text(), "INICIO DIA");
  EXPECT_EQ(form.dbgMovimento->item(0, 2)->text(), "100,00");
  ASSERT_EQ(form.clbPagamentos->count(), 6);
  EXPECT_EQ(form.clbPagamentos->item(0)->text(), "DINHEIRO");

  form.pgcMovimento->setCurrentIndex(1);
  prompter.inputs = {"3", "0", "1", "3", "0", "2", "1,35"};
  form.clbPagamentos->item(0)->setCheckState(Qt::Checked);
  EXPECT_EQ(form.clbPagamentos->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(form.clbPagamentos->item(0)->foreground().color(), QColor(Qt::red));
  EXPECT_EQ(Texts(form.lbxPgtos), (QStringList{"[2,00]  6,00", "[5,00]  0,00", "[10,00]  10,00", "[20,00]  60,00",
                                               "[50,00]  0,00", "[100,00]  200,00", "[MOEDAS]  1,35"}));

  prompter.answers = {true};
  prompter.inputs = {"4"};
  QApplication::processEvents();  // the list laid out on its tab
  const QRect line = form.lbxPgtos->visualItemRect(form.lbxPgtos->item(3));
  QTest::mouseClick(form.lbxPgtos->viewport(), Qt::LeftButton, {}, line.center());
  QTest::mouseDClick(form.lbxPgtos->viewport(), Qt::LeftButton, {}, line.center());
  EXPECT_EQ(prompter.inputBoxes.back().initial, "3");
  EXPECT_EQ(form.lbxPgtos->item(6)->text(), "[20,00]  80,00");

  prompter.answers = {true};
  form.lbxPgtos->setCurrentRow(0);
  QTest::mouseClick(form.btnExcluir, Qt::LeftButton);
  EXPECT_EQ(prompter.infos, std::vector<std::string>{"Registro Excluído com Sucesso!"});
  EXPECT_EQ(form.lbxPgtos->count(), 6);
  EXPECT_FALSE(Texts(form.lbxPgtos).contains("[2,00]  6,00"));
  EXPECT_EQ(connection.Execute("SELECT COUNT(*) AS n FROM pagamentos_caixa")(0, "N").AsInteger(), 6);
  EXPECT_TRUE(prompter.errors.empty());

  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

// A keyboard-only till reaches the buttons with Tab: Enter on one presses it, as Space does.
TEST_F(FrmMovimentoCaixaTest, EnterOrSpaceOnAFocusedButtonPressesIt) {
  TFrm_Movimento_Caixa form(tela, errorLog);
  form.show();
  QApplication::setActiveWindow(&form);
  form.pgcMovimento->setCurrentIndex(1);
  prompter.inputs = {"12"};
  form.clbPagamentos->item(3)->setCheckState(Qt::Checked);  // PIX, a line to delete
  form.lbxPgtos->setCurrentRow(0);
  struct Case {
    const char* name;
    QPushButton* button;
    Qt::Key key;
    const char* question;
  };
  const Case cases[] = {
      {"Space on IMPRESSAO", form.btnImpressao, Qt::Key_Space, "Deseja Visualizar o Fechamento?"},
      {"Enter on IMPRESSAO", form.btnImpressao, Qt::Key_Return, "Deseja Visualizar o Fechamento?"},
      {"the keypad's Enter on IMPRESSAO", form.btnImpressao, Qt::Key_Enter, "Deseja Visualizar o Fechamento?"},
      {"Enter on APAGAR", form.btnExcluir, Qt::Key_Return, "Deseja Excluir o Registro?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.questions.clear();
    prompter.answer = false;
    c.button->setFocus();
    QTest::keyClick(c.button, c.key);
    EXPECT_EQ(prompter.questions, std::vector<std::string>{c.question});
    EXPECT_TRUE(form.isVisible());
  }
  EXPECT_EQ(form.lbxPgtos->count(), 1);
  EXPECT_TRUE(prompter.errors.empty());
}

// By keys alone: Enter on the chosen line corrects it, as a double click does; a count
// that is no whole number is refused and the line stays as it was.
TEST_F(FrmMovimentoCaixaTest, EnterOnADeclaredLineCorrectsItsCount) {
  TFrm_Movimento_Caixa form(tela, errorLog);
  CountCash(form, {"0", "0", "0", "0", "0", "2", "0"});
  for (int i = 0; i < 5; ++i) QTest::keyClick(form.lbxPgtos, Qt::Key_Down);
  ASSERT_EQ(form.lbxPgtos->currentItem()->text(), "[100,00]  200,00");

  prompter.answer = true;  // "Deseja Editar o Registro?"
  prompter.inputs = {"abc"};
  QTest::keyClick(form.lbxPgtos, Qt::Key_Return);
  EXPECT_EQ(prompter.questions, std::vector<std::string>{"Deseja Editar o Registro?"});
  ASSERT_EQ(prompter.inputBoxes.size(), 8u);
  EXPECT_EQ(prompter.inputBoxes.back().prompt, "QUANTIDADE DE CEDULAS [100,00]");
  EXPECT_EQ(prompter.inputBoxes.back().initial, "2");
  EXPECT_EQ(prompter.errors,
            std::vector<std::string>{"'abc' não é uma quantidade de cédulas: digite um número inteiro, 0 ou mais"});
  EXPECT_EQ(form.lbxPgtos->item(5)->text(), "[100,00]  200,00");

  prompter.inputs = {"3"};
  QTest::keyClick(form.lbxPgtos, Qt::Key_Enter);  // the keypad's
  EXPECT_EQ(form.lbxPgtos->item(6)->text(), "[100,00]  300,00");
  EXPECT_EQ(connection.Execute("SELECT SUM(pgcx_valor) AS total FROM pagamentos_caixa")(0, "TOTAL").AsCurrency(),
            util::Currency::FromInt(300));
  EXPECT_TRUE(form.isVisible());
}

// The corrected line goes to the end of the list and the selection goes with it: a second
// Enter by habit corrects that line again, not the one that took its row.
TEST_F(FrmMovimentoCaixaTest, TheSelectionFollowsTheCorrectedLine) {
  TFrm_Movimento_Caixa form(tela, errorLog);
  CountCash(form, {"1", "0", "0", "0", "0", "2", "0"});
  ASSERT_EQ(form.lbxPgtos->currentItem()->text(), "[2,00]  2,00");

  prompter.answer = true;  // "Deseja Editar o Registro?"
  prompter.inputs = {"4"};
  QTest::keyClick(form.lbxPgtos, Qt::Key_Return);
  ASSERT_EQ(form.lbxPgtos->item(6)->text(), "[2,00]  8,00");
  EXPECT_EQ(form.lbxPgtos->currentRow(), 6);

  prompter.inputs = {"5"};
  QTest::keyClick(form.lbxPgtos, Qt::Key_Return);
  EXPECT_EQ(prompter.inputBoxes.back().prompt, "QUANTIDADE DE CEDULAS [2,00]");
  EXPECT_EQ(prompter.inputBoxes.back().initial, "4");
  EXPECT_EQ(form.lbxPgtos->item(6)->text(), "[2,00]  10,00");
  EXPECT_EQ(form.lbxPgtos->currentRow(), 6);
  EXPECT_EQ(Texts(form.lbxPgtos), (QStringList{"[5,00]  0,00", "[10,00]  0,00", "[20,00]  0,00", "[50,00]  0,00",
                                               "[100,00]  200,00", "[MOEDAS]  0,00", "[2,00]  10,00"}));
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(FrmMovimentoCaixaTest, ARefusedCountLeavesCashUntickedAndItsLinesAsTheyWere) {
  TFrm_Movimento_Caixa form(tela, errorLog);
  form.show();
  form.pgcMovimento->setCurrentIndex(1);
  prompter.inputs = {"0", "0", "0", "0", "0", "90000000000000"};
  form.clbPagamentos->item(0)->setCheckState(Qt::Checked);
  EXPECT_EQ(prompter.errors, std::vector<std::string>{"Valor inválido"});
  EXPECT_EQ(form.clbPagamentos->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(form.lbxPgtos->count(), 0);

  prompter.inputs = {"1.000", "0", "0", "0", "0", "0", "0"};  // counted again, a thousand notes of 2
  form.clbPagamentos->item(0)->setCheckState(Qt::Checked);
  EXPECT_EQ(form.clbPagamentos->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(form.lbxPgtos->item(0)->text(), "[2,00]  2000,00");
  EXPECT_EQ(prompter.errors.size(), 1u);
}

}  // namespace
