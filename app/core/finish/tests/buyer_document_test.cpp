// The buyer's CPF or CNPJ asked after the first item of a sale on the demo shop: the
// answers and what they decide, and when the question is not asked at all.
#include "app/core/finish/buyer_document.h"

#include <gtest/gtest.h>

#include "app/core/tests/sale_end_fixture.h"
#include "util/files.h"

namespace {

// Every test here starts with the NFC-e settings file in place, because without it the question is
// not put, as WhenTheQuestionIsNotAsked shows by removing it.
class BuyerDocumentTest : public SaleEndFixture {
 protected:
  BuyerDocumentTest() { WriteNfceSettings(); }
  // Sells product 1 through the code field, as the operator does.
  void SellOne() {
    screen.entrada.codigo = "1";
    // The exit handler sells the code it finds in the field, so it must come after the assignment.
    screen.edtCod_ProdutoExit();
  }
};

// Giving up means different things by moment: an empty or cancelled first box still decides an
// NFC-e without buyer, while giving up after a rejected document, as in "11222333000182" then "",
// decides no NFC-e.
TEST_F(BuyerDocumentTest, TheAnswersAndWhatTheyDecide) {
  using Answers = std::vector<std::optional<std::string>>;
  struct Case {
    const char* name;
    bool yes;
    // Answers to the input boxes in order: nullopt cancels a box, "" confirms it empty.
    Answers typed;
    const char* document;
    bool nfce;
    // A rejected answer titles the next box: 11 digits bring "CPF", 14 bring "CNPJ", and another
    // length leaves the title as it was, so "52998224726" then "111" shows "CPF" twice.
    std::vector<std::string> boxes;  // titles of the boxes shown
  };
  const Case cases[] = {
      {"no", false, {}, "", false, {}},
      {"yes, empty", true, {""}, "", true, {"CPF/CNPJ"}},
      {"yes, cancelled", true, {std::nullopt}, "", true, {"CPF/CNPJ"}},
      {"a valid CPF", true, {"529.982.247-25"}, "52998224725", true, {"CPF/CNPJ"}},
      {"a valid CNPJ", true, {"11.222.333/0001-81"}, "11222333000181", true, {"CPF/CNPJ"}},
      {"a wrong CPF, then 0", true, {"52998224726", "0"}, "", false, {"CPF/CNPJ", "CPF"}},
      {"a wrong CPF, then a valid one",
       true,
       {"52998224726", "529.982.247-25"},
       "52998224725",
       true,
       {"CPF/CNPJ", "CPF"}},
      {"a wrong CNPJ, then empty", true, {"11222333000182", ""}, "", false, {"CPF/CNPJ", "CNPJ"}},
      {"a wrong CPF, twice, then cancelled",
       true,
       {"52998224726", "111", std::nullopt},
       "",
       false,
       {"CPF/CNPJ", "CPF", "CPF"}},
      {"neither length, then cancelled", true, {"123", std::nullopt}, "", false, {"CPF/CNPJ", "CPF/CNPJ"}},
      {"neither length, then a valid CNPJ",
       true,
       {"123", "11222333000181"},
       "11222333000181",
       true,
       {"CPF/CNPJ", "CPF/CNPJ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one screen; an item, document or NFC-e decision left from the case before
    // would suppress the question.
    screen.iniciar_venda();
    prompter.questions.clear();
    prompter.inputBoxes.clear();
    prompter.answers = {c.yes};
    prompter.inputs.assign(c.typed.begin(), c.typed.end());
    SellOne();
    EXPECT_EQ(prompter.questions, std::vector<std::string>{"CPF/CNPJ na NOTA?"});
    std::vector<std::string> boxes;
    for (const auto& box : prompter.inputBoxes) boxes.push_back(box.title);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(screen.lblDocumento, c.document);
    EXPECT_EQ(screen.issuesNfce, c.nfce);
    // A leftover answer would mean that fewer boxes were shown than the case scripts.
    EXPECT_TRUE(prompter.inputs.empty());
  }
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(BuyerDocumentTest, AWrongDocumentIsOfferedAgainForCorrection) {
  prompter.inputs = {"52998224726", "52998224725"};
  SellOne();
  ASSERT_EQ(prompter.inputBoxes.size(), 2u);
  EXPECT_EQ(prompter.inputBoxes[1].prompt, "CPF");
  // The rejected text is the second box's starting value, so the operator corrects a digit instead
  // of typing all again.
  EXPECT_EQ(prompter.inputBoxes[1].initial, "52998224726");
}

TEST_F(BuyerDocumentTest, WhenTheQuestionIsNotAsked) {
  struct Case {
    const char* name;
    // Runs after the first items are sold and just before the item under test.
    std::function<void()> arrange;
    int itemsFirst;
  };
  const Case cases[] = {
      {"second item", [] {}, 1},
      {"a document already given", [this] { screen.lblDocumento = "52998224725"; }, 0},
      {"an NFC-e already decided", [this] { screen.issuesNfce = true; }, 0},
      {"no NFC-e settings file", [this] { std::remove(shop.File("NFCe/NFCe.ini").c_str()); }, 0},
      {"only the NFC-e is printed", [this] { SetConfig("pdv_imprimir_so_nfce", "T"); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen.iniciar_venda();
    // Answering No leaves the sale without document or NFC-e, so in the "second item" case only
    // the item count can silence the question.
    prompter.answers = {false};  // the first item's question, where it comes
    for (int i = 0; i < c.itemsFirst; ++i) SellOne();
    prompter.questions.clear();
    c.arrange();
    SellOne();
    EXPECT_TRUE(prompter.questions.empty());
  }
}

TEST_F(BuyerDocumentTest, WithTefTheCpfComesFromThePinPad) {
  SetConfig("nfce_ativar_tef", "T");
  tef.cpf = "52998224725";
  SellOne();
  EXPECT_TRUE(prompter.inputBoxes.empty());
  EXPECT_EQ(screen.lblDocumento, "52998224725");
  EXPECT_TRUE(screen.issuesNfce);

  screen.iniciar_venda();
  // An empty CPF is a valid answer, unlike the exception further down.
  tef.cpf.clear();  // the buyer gave up on the PIN-pad: an NFC-e without buyer
  SellOne();
  EXPECT_EQ(screen.lblDocumento, "");
  EXPECT_TRUE(screen.issuesNfce);

  app::NoTefTerminal semTef(prompter);
  app::SaleFinisher withoutTef(screen, connection, errorLog, prompter, shop.Path(), {payments, tickets, nfce, semTef});
  screen.iniciar_venda();
  SellOne();
  // ObterCPF throws here, and the handler shows its own heading and the exception's text on two
  // lines.
  ASSERT_EQ(prompter.errors.size(), 1u);
  EXPECT_EQ(prompter.errors[0], "Falha ao Perguntar sobre TIpo de Documento\r\nTEF não disponível nesta versão do PDV");
  // A PIN-pad that cannot be read decides nothing, whereas a buyer who gave up still gets an
  // NFC-e.
  EXPECT_FALSE(screen.issuesNfce);
  EXPECT_EQ(screen.itens.RowCount(), 1u);  // the item stays sold
}

}  // namespace
