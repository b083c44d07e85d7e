// The lists where the operator tells payment methods apart, offscreen on a till's screen,
// with two methods whose 40-character names differ only at their end: each item shows
// whole, its declared amount included, with no sideways scroll bar, and the form still fits
// the screen.
#include "app/ui/common/whole_items.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QScrollBar>
#include <functional>
#include <memory>

#include "app/core/tests/sale_end_fixture.h"
#include "app/ui/cash/frm_movimento_caixa.h"
#include "app/ui/finish/frm_cad_pagamentos_pdv.h"

namespace {

// Whether every item of `list` is within the part of the list one sees: the width its
// drawing needs and its text's width, against the width of it the viewport shows. Names the
// first item cut.
::testing::AssertionResult ShowsEveryItemWhole(const QListWidget& list) {
  if (list.horizontalScrollBar()->isVisible()) return ::testing::AssertionFailure() << "it scrolls sideways";
  const QFontMetrics metrics(list.font());
  for (int row = 0; row < list.count(); ++row) {
    const QListWidgetItem* item = list.item(row);
    const int needed =
        std::max(list.sizeHintForIndex(list.model()->index(row, 0)).width(), metrics.horizontalAdvance(item->text()));
    const int shown = list.visualItemRect(item).intersected(list.viewport()->rect()).width();
    if (shown < needed) {
      return ::testing::AssertionFailure() << "\"" << item->text().toStdString() << "\" shows " << shown << " of the "
                                           << needed << " pixels it needs";
    }
  }
  return ::testing::AssertionSuccess();
}

class WholeItemsTest : public SaleEndFixture {
 protected:
  WholeItemsTest() {
    for (const auto& [id, name] : {std::pair{7, kConvenioA}, std::pair{8, kConvenioB}}) {
      connection.Execute(
          "INSERT INTO pagamentos (pag_id, pag_descricao, pag_cta_receber, pag_ativo) VALUES (?, ?, 'T', 'T')",
          {id, name});
    }
    AddItem(1, "16.2", 2);
  }

  static constexpr const char* kConvenioA = "CARTAO ALIMENTACAO CONVENIO EMPRESA 0001";
  static constexpr const char* kConvenioB = "CARTAO ALIMENTACAO CONVENIO EMPRESA 0002";

  app::PaymentScreen pagamentos{screen, finisher.Buyer(), connection, prompter, tef};
  app::CashCount contagem{connection, operador, prompter, app::CashSettings{true, "MODELO 7"}};
};

TEST_F(WholeItemsTest, AMethodsLongNameAndItsDeclaredAmountShowWholeOnATillsScreen) {
  ASSERT_EQ(std::string(kConvenioA).size(), 40u);
  ASSERT_EQ(std::string(kConvenioB).size(), 40u);
  ASSERT_EQ(QApplication::primaryScreen()->size(), QSize(1366, 768));
  pagamentos.Load(app::ReadPaymentMethods(connection), screen.approvedCards);
  TFrm_Cad_Pagamentos_PDV payments(pagamentos, errorLog);
  TFrm_Movimento_Caixa count(contagem, errorLog);
  count.pgcMovimento->setCurrentIndex(1);
  prompter.inputs = {"1234,56"};
  count.clbPagamentos->item(count.clbPagamentos->count() - 1)->setCheckState(Qt::Checked);

  struct Case {
    const char* name;
    QDialog& form;
    QListWidget& list;
    const char* lastItem;
  };
  const Case cases[] = {
      {"the payments screen's methods", payments, *payments.clbPagamentos, kConvenioB},
      {"the count form's methods", count, *count.clbPagamentos, kConvenioB},
      {"the count form's declared lines", count, *count.lbxPgtos, "CARTAO ALIMENTACAO CONVENIO EMPRESA 0002  1234,56"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.form.show();
    QApplication::processEvents();
    ASSERT_GT(c.list.count(), 0);
    EXPECT_EQ(c.list.item(c.list.count() - 1)->text().toStdString(), c.lastItem);
    EXPECT_TRUE(ShowsEveryItemWhole(c.list));
    EXPECT_TRUE(QApplication::primaryScreen()->availableGeometry().contains(c.form.frameGeometry()))
        << c.form.frameGeometry().width() << " x " << c.form.frameGeometry().height();
    c.form.hide();
  }
  EXPECT_TRUE(prompter.errors.empty());
}

}  // namespace
