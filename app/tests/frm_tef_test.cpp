// The TEF form as the checkout wires it, offscreen, over the stand-in PayGo Web library and
// the demo shop's database: a card paid from the sale screen through the payments screen and
// the TEF's dialogs, Esc on the TEF form while the PIN pad waits (no other window taking
// input meanwhile), Esc on a message, and the sale screen's TEF button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/checkout.h"
#include "app/core/tef/tests/tef_shop.h"
#include "app/core/tests/open_register.h"
#include "app/core/tests/recording_prompter.h"
#include "app/ui/common/qt_timing.h"
#include "app/ui/finish/frm_cad_pagamentos_pdv.h"
#include "testsupport/firebird_db.h"
#include "util/number_format.h"
#include "util/wait.h"

namespace {

using LedgerStatus = pgwebsim::LedgerEntry::Status;

class FrmTefTest : public ::testing::Test {
 protected:
  // The TEF switch is turned on and the register opened before the sale starts, and the library is
  // prepared before any test runs an operation.
  FrmTefTest() {
    checkout.Conexoes().uniConexao.Open(database.Params());
    checkout.Conexoes().uniConexao.Execute("UPDATE configuracao_2 SET nfce_ativar_tef = 'T'");
    OpenRegister(checkout.Conexoes().uniConexao, 1);
    shop.Prepare(checkout.TEF().ZOViTEFAPI);
    form.Operador() = {1, "CAIXA1"};
    form.iniciar_venda();
    form.show();
    QApplication::setActiveWindow(&form);
    // The modal window on top, if any, is handed to the test's script as it comes up.
    QObject::connect(&answerer, &QTimer::timeout, [this] {
      // Modal dialogs block the test body in nested event loops, so this 10 ms poll is what
      // answers them. The same dialog can be handed over on several ticks, and null arrives when
      // no visible modal is up.
      QWidget* top = QApplication::activeModalWidget();
      if (onTop) onTop(top != nullptr && top->isVisible() ? top : nullptr);
    });
    answerer.start(10);
  }

  TFrm_TEF* Tef() { return checkout.TefForm().Form(); }

  template <class Form>
  static Form* As(QWidget* widget) {
    // A null widget or one of another class gives null, so scripts can chain these casts without
    // checking for a missing modal first.
    return dynamic_cast<Form*>(widget);
  }

  // The shop folder and database come first because the error log, the checkout and the
  // constructor's connection are built on them; the form comes after the checkout that supplies
  // its dependencies.
  app::testing::TefShop shop;
  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript()}};
  RecordingPrompter prompter;
  ErrorLog errorLog{shop.Path(), prompter};
  app::Checkout checkout{shop.Path(), errorLog, prompter};
  TFrm_Principal form{checkout.Principal()};
  QTimer answerer;
  std::function<void(QWidget*)> onTop;
};

TEST_F(FrmTefTest, ACardIsPaidFromTheSaleScreenThroughTheTefDialogs) {
  shop.WriteScenario(
      "[operation 33]\nconfirm=1\nrequests=rede, saque, card\n"
      "[request rede]\ntype=menu\nidentifier=PWINFO_AUTHSYST\nprompt=ESCOLHA A REDE\nshortcuts=1\n"
      "options=CIELO|REDE|GETNET\nvalues=CIELO|REDE|GETNET\n"
      "[request saque]\ntype=typed\nidentifier=PWINFO_CASHBACKAMT\nprompt=VALOR DO SAQUE\nmask=R$ @.@@@,@@\n"
      "entryTypes=1\n"
      "[request card]\ntype=card\nevents=DISPLAY:INSIRA O CARTAO; OK\n");
  QTest::keyClicks(form.edtCod_Produto, "7891007000017");
  QTest::keyClick(form.edtCod_Produto, Qt::Key_Return);
  const std::string total = util::FormatMoneyBR(form.Venda().total, 2);
  // The whole total is entered as the amount, so a single card settles the sale.
  prompter.inputs = {total};

  bool ticked = false;
  bool paid = false;
  std::string menuTitle;
  std::string fieldText;
  onTop = [&](QWidget* top) {
    if (auto* payments = As<TFrm_Cad_Pagamentos_PDV>(top)) {
      if (paid) {
        QTest::keyClick(payments, Qt::Key_Escape);
      } else if (!ticked) {
        // Set before the click is queued, since another tick may find the payments screen still on
        // top and would tick the box twice.
        ticked = true;
        // The card runs inside the tick, with the TEF's dialogs over it.
        QTimer::singleShot(0, payments, [payments, &paid] {
          // The check state change returns only after the card has run, so paid turns true
          // afterwards and a later tick closes the screen with Esc. Queuing it lets the current
          // tick finish, leaving the timer free to answer the dialogs that open meanwhile.
          payments->clbPagamentos->findItems("DEBITO", Qt::MatchExactly)[0]->setCheckState(Qt::Checked);
          paid = true;
        });
      }
    } else if (auto* menu = As<TFrm_TEF_ExibeMenu>(top)) {
      menuTitle = menu->pTitulo->text().toStdString();
      // The scenario enables shortcuts, so key 2 picks the second option, REDE, which the approved
      // card must then carry.
      QTest::keyClick(menu->lbOpcoes, Qt::Key_2);
    } else if (auto* field = As<TFrm_TEF_ObtemCampo>(top)) {
      // The mask fills from the right with two decimals: typing 500 shows R$ 5,00, while the
      // library receives the bare digits 500, as the call log confirms below.
      QTest::keyClicks(field->edtResposta, "500");
      fieldText = field->edtResposta->text().toStdString();
      QTest::keyClick(field->edtResposta, Qt::Key_Return);
    }
  };
  // Blocks until the payments screen closes, so the script above plays out entirely within this
  // key press.
  QTest::keyClick(&form, Qt::Key_F2);

  EXPECT_EQ(menuTitle, "ESCOLHA A REDE");
  EXPECT_EQ(fieldText, "R$ 5,00");
  ASSERT_EQ(form.Venda().approvedCards.size(), 1u);
  const app::PaymentEntry& card = form.Venda().approvedCards[0];
  ASSERT_TRUE(card.card.has_value());
  EXPECT_EQ(card.card->rede, "REDE");
  EXPECT_EQ(card.card->nsu, "000001");
  EXPECT_EQ(card.descPagamento, "DEBITO");
  EXPECT_FALSE(card.receivables.empty()) << "its receivables written at once";
  ASSERT_EQ(shop.Ledger().size(), 1u);
  EXPECT_EQ(shop.Ledger()[0].status, LedgerStatus::kConfirmed);
  EXPECT_TRUE(shop.CallLog().find("PW_iAddParam(PWINFO_CASHBACKAMT, 500)") != std::string::npos);
  EXPECT_NE(shop.Printed().find("VIA ESTABELECIMENTO"), std::string::npos);
  ASSERT_NE(Tef(), nullptr);
  EXPECT_FALSE(Tef()->isVisible());
  EXPECT_TRUE(form.Venda().issuesNfce) << "a card that paid the sale asks for an NFC-e";
}

TEST_F(FrmTefTest, EscOnTheTefFormCancelsThePinPadAndNoOtherWindowTakesInput) {
  // The checkout's own timing: the waits let window events run.
  const std::shared_ptr<util::wait::Timing> previous = util::wait::Install(std::make_shared<app::QtTiming>());
  // The PIN pad asks for the card for seconds (busy answers, each a pause that lets window
  // events run), so the Esc meets it however loaded the machine is.
  shop.WriteScenario(
      "[operation 33]\nrequests=card\n"
      "[request card]\ntype=card\nevents=DISPLAY:INSIRA O CARTAO; NOTHING*20; OK\n");
  bool typedOnTheSale = false;
  bool escaped = false;
  std::string message;
  onTop = [&](QWidget* top) {
    if (auto* dialog = As<TFrm_TEF_ExibeMensagem>(top)) {
      message = dialog->lMensagem->text().toStdString();
      QTest::keyClick(dialog, Qt::Key_Escape);
      return;
    }
    // Holds back until the TEF form shows the card prompt, so the Esc lands during the PIN pad
    // wait, and acts only once.
    if (escaped || Tef() == nullptr || Tef()->lblMensagemCliente->text() != "INSIRA O CARTAO") return;
    EXPECT_EQ(top, Tef()) << "the TEF form takes the input of every window";
    // A key typed at the sale screen's window goes nowhere.
    form.edtCod_Produto->setFocus();
    // Sent to the window handle so that Qt applies its modal blocking; a key sent straight to the
    // edit widget would bypass that check and prove nothing.
    QTest::keyClick(form.windowHandle(), Qt::Key_9);
    typedOnTheSale = !form.edtCod_Produto->text().isEmpty();
    EXPECT_FALSE(Tef()->close()) << "not while the operation runs";
    QTest::keyClick(Tef(), Qt::Key_Escape);
    escaped = true;
  };
  // Returns only when the operation is over and the cancellation message has been dismissed by the
  // script.
  const app::TefResult result =
      checkout.TEF().AdicionarPagamento({"77", "DEBITO", "2", 1, util::Currency::Parse("10")});
  // The timing is process-wide, so the earlier one goes back before the checks and later tests do
  // not inherit this one.
  util::wait::Install(previous);

  EXPECT_TRUE(escaped);
  EXPECT_FALSE(typedOnTheSale);
  EXPECT_EQ(message, "OPERACAO CANCELADA");
  EXPECT_EQ(result.outcome, app::TefOutcome::Cancelled);
  EXPECT_NE(shop.CallLog().find("PW_iPPAbort()"), std::string::npos);
  // Cancelling at the PIN pad leaves no transaction in the ledger, so there is nothing to confirm
  // or undo.
  EXPECT_TRUE(shop.Ledger().empty());
  EXPECT_FALSE(Tef()->isVisible());
}

TEST_F(FrmTefTest, EscOnAMessageClosesItAndThePaymentGoesOn) {
  shop.WriteScenario(
      "[operation 33]\nrequests=rede\n"
      "[request rede]\ntype=menu\nidentifier=PWINFO_AUTHSYST\nprompt=REDE\noptions=CIELO|REDE\nvalues=CIELO|REDE\n"
      "previousMessage=ESCOLHA A REDE NO MENU\n");
  std::string message;
  onTop = [&](QWidget* top) {
    if (auto* dialog = As<TFrm_TEF_ExibeMensagem>(top)) {
      message = dialog->lMensagem->text().toStdString();
      // Esc here dismisses just the message; the operation carries on to the menu, unlike Esc on
      // the TEF form during a PIN pad wait.
      QTest::keyClick(dialog, Qt::Key_Escape);
    } else if (auto* menu = As<TFrm_TEF_ExibeMenu>(top)) {
      // Return without moving the selection accepts the first option, hence CIELO in the result.
      QTest::keyClick(menu->lbOpcoes, Qt::Key_Return);
    }
  };
  const app::TefResult result =
      checkout.TEF().AdicionarPagamento({"78", "CREDITO", "1", 1, util::Currency::Parse("10")});
  EXPECT_EQ(message, "ESCOLHA A REDE NO MENU");
  EXPECT_TRUE(result.Approved());
  EXPECT_EQ(result.rede, "CIELO");
}

TEST_F(FrmTefTest, TheTefButtonFollowsTheSwitchAndOpensTheAdministrativeMenu) {
  // Off comes first so that the loop ends with the switch on and the button visible for the click
  // further down.
  for (const bool on : {false, true}) {
    checkout.Conexoes().uniConexao.Execute("UPDATE configuracao_2 SET nfce_ativar_tef = ?", {on ? "T" : "F"});
    // Changing the table does not touch the button by itself; this call applies the stored value
    // to it.
    form.MostrarBotaoTEF();
    EXPECT_EQ(form.btnTEF_ADM->isVisible(), on);
  }
  shop.WriteScenario(
      "[operation 32]\nrequests=funcao\n"
      "[request funcao]\ntype=menu\nidentifier=PWINFO_OPERATION\nprompt=ADMINISTRATIVO\n"
      "options=REIMPRESSAO|TESTE DE COMUNICACAO\nvalues=16|20\n");
  onTop = [&](QWidget* top) {
    // Backs out of the menu without choosing a function, which is enough to end the operation and
    // leave its log on screen.
    if (auto* menu = As<TFrm_TEF_ExibeMenu>(top)) QTest::mouseClick(menu->btRetornar, Qt::LeftButton);
  };
  QTest::mouseClick(form.btnTEF_ADM, Qt::LeftButton);
  ASSERT_NE(Tef(), nullptr);
  EXPECT_TRUE(Tef()->isVisible()) << "the log stays for the operator to read";
  EXPECT_TRUE(Tef()->MemMsg->isVisible());
  EXPECT_FALSE(Tef()->pnlValor->isVisible());
  EXPECT_FALSE(Tef()->pnlOperacao->isVisible());
  EXPECT_NE(Tef()->MemMsg->toPlainText().indexOf("QuandoPerguntarMenu: ADMINISTRATIVO"), -1);
  // An empty function makes the poll do nothing, so the Esc below is the only input the TEF form
  // gets.
  onTop = nullptr;
  // With no operation running, Esc closes the form instead of cancelling anything.
  QTest::keyClick(Tef(), Qt::Key_Escape);
  EXPECT_FALSE(Tef()->isVisible());
  EXPECT_TRUE(QTest::qWaitForWindowActive(&form)) << "the sale screen has the keyboard again";
  EXPECT_FALSE(checkout.TEF().ZOViTEFAPI.Inicializado());
}

}  // namespace
