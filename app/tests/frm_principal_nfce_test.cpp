// The sale screen on the demo shop, offscreen, issuing NFC-e to the stand-in SEFAZ: a bar
// code, the buyer's CPF after the first item, F2 through the payments screen to an
// authorised NFC-e with its DANFCe on the roll as every receipt of the checkout is, and the
// next sale the same way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "app/checkout.h"
#include "app/core/tests/demo_shop_fixture.h"
#include "app/core/tests/open_register.h"
#include "app/core/tests/recording_prompter.h"
#include "app/ui/finish/frm_cad_pagamentos_pdv.h"
#include "app/ui/sale/frm_principal.h"
#include "app/ui/tests/on_the_roll.h"
#include "nfe/danfce/danfce_fortes.h"
#include "nfe/nota_fiscal.h"
#include "util/files.h"

namespace {

class FrmPrincipalNfceTest : public ::testing::Test {
 protected:
  FrmPrincipalNfceTest() {
    connection.Open(shop.Database());
    checkout.NFCe().ZOViNFeDANFCeFortes1().SetPathPDF(shop.File("pdf"));
    checkout.NFCe().imprimirDANFCe = [](NotaFiscal& nota) { nota.ImprimirPDF(); };
    form.Operador() = {1, "CAIXA1"};
    OpenRegister(connection, 1);
    form.iniciar_venda();
    form.show();
    QApplication::setActiveWindow(&form);
    form.edtCod_Produto->setFocus();
  }

  // A bar code and Enter, the CPF given when asked, then F2 paying in cash.
  void SellWithCpf(const char* barCode, const char* cash) {
    prompter.answers = {true, true};  // "CPF/CNPJ na NOTA?", then "Imprimir Cupom?"
    prompter.inputs = {"529.982.247-25", cash};
    QTest::keyClicks(form.edtCod_Produto, barCode);
    QTest::keyClick(form.edtCod_Produto, Qt::Key_Return);
    QTimer::singleShot(0, [] {
      auto* payments = dynamic_cast<TFrm_Cad_Pagamentos_PDV*>(QApplication::activeModalWidget());
      ASSERT_NE(payments, nullptr);
      QApplication::setActiveWindow(payments);
      payments->clbPagamentos->item(0)->setCheckState(Qt::Checked);  // DINHEIRO
      QTest::keyClick(payments, Qt::Key_F2);
    });
    QTest::keyClick(&form, Qt::Key_F2);
    QApplication::setActiveWindow(&form);
  }

  db::ResultSet Sale(const QString& cupId) {
    return connection.Execute("SELECT cup_status, cup_nota, cup_nfce_chave FROM nfce WHERE cup_id = ?",
                              {cupId.toStdString()});
  }

  demo_test::DemoShopCopy shop;
  demo_test::DemoSefaz sefaz{shop.Path()};
  RecordingPrompter prompter;
  ErrorLog errorLog{shop.Path(), prompter};
  app::Checkout checkout{shop.Path(), errorLog, prompter};
  db::Connection& connection = checkout.Conexoes().uniConexao;
  TFrm_Principal form{checkout.Principal()};
};

TEST_F(FrmPrincipalNfceTest, FromTheBarCodeToAnAuthorisedNfceAndTheNextSale) {
  const QString first = form.lblIDVenda->text();
  SellWithCpf("7891007000017", "20,00");
  ASSERT_TRUE(prompter.errors.empty()) << prompter.errors[0];
  EXPECT_EQ(prompter.questions, (std::vector<std::string>{"CPF/CNPJ na NOTA?", "Imprimir Cupom?"}));
  const db::ResultSet sale = Sale(first);
  EXPECT_EQ(sale(0, "CUP_STATUS").AsString(), "Autorizado");
  EXPECT_EQ(sale(0, "CUP_NOTA").AsInteger(), 1);
  const std::string danfce = shop.File("pdf/" + sale(0, "CUP_NFCE_CHAVE").AsString() + "-nfe.pdf");
  ASSERT_TRUE(util::FileExists(danfce));
  EXPECT_TRUE(pdftest::OnTheRoll(danfce)) << "2 mm of head and foot, the text within 7-73 mm";
  EXPECT_EQ(form.memHistorico->toPlainText(), "NFCe Gerada - 1");

  const QString second = form.lblIDVenda->text();
  EXPECT_GT(second.toInt(), first.toInt());
  EXPECT_EQ(form.ItemModel().rowCount(), 0);
  EXPECT_TRUE(form.lblDocumento->text().isEmpty());
  EXPECT_EQ(form.focusWidget(), form.edtCod_Produto);

  prompter.questions.clear();
  SellWithCpf("7891007000024", "20,00");
  ASSERT_TRUE(prompter.errors.empty()) << prompter.errors[0];
  EXPECT_EQ(Sale(second)(0, "CUP_STATUS").AsString(), "Autorizado");
  EXPECT_EQ(Sale(second)(0, "CUP_NOTA").AsInteger(), 2);
  EXPECT_EQ(form.memHistorico->toPlainText(), "NFCe Gerada - 1\nNFCe Gerada - 2");
  EXPECT_GT(form.lblIDVenda->text().toInt(), second.toInt());
}

}  // namespace
