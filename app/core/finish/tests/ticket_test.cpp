// The non-fiscal ticket's content from the demo shop's database: header, buyer, items,
// payment lines and logo.
#include "app/core/finish/ticket.h"

#include <gtest/gtest.h>

#include "app/core/tests/sale_end_fixture.h"
#include "util/files.h"

namespace {

class TicketTest : public SaleEndFixture {
 protected:
  // Finishes the open sale paid in cash and in PIX, without printing; answers its CUP_PEDIDO.
  int FinishedSale() {
    // ReadTicket looks a sale up by CUP_PEDIDO, and F2 replaces the sale on the screen, so the
    // number is taken first.
    const int sale = screen.venda.cupPedido;
    payments.script = [this](app::PaymentScreen& tela) {
      Tick(tela, "DINHEIRO", "10");
      // Read after the cash line was ticked, so the field already holds what is left to pay: for a
      // sale of 48,30, PIX gets 38,30.
      Tick(tela, "PIX", tela.edtTotal_Pagamentos.ToString(2, ','));
      tela.Finalizar1Click();
    };
    prompter.answers = {false};
    finisher.btnF2Click();
    return sale;
  }
};

TEST_F(TicketTest, TheDefaultClientsTicketHasItsItemsAndPaymentsWithoutAnAddress) {
  AddItem(1, "16.2", 2);
  // A fractional quantity: 0.5 x 31.8 = 15.90. The ticket shows quantities with three decimals and
  // money with two, both with a comma.
  AddItem(123, "31.8", 0.5);
  const int sale = FinishedSale();
  const app::TicketData ticket = app::ReadTicket(connection, sale, shop.Path());
  EXPECT_EQ(ticket.razaoSocial, "MERCADINHO BOA VISTA");
  EXPECT_EQ(ticket.telefone, "1133334444");
  EXPECT_EQ(ticket.cupPedido, std::to_string(sale));
  EXPECT_EQ(ticket.dtaEmissao, "31/01/2026 10:30:00");
  EXPECT_EQ(ticket.colNome, "CONSUMIDOR");
  EXPECT_EQ(ticket.endereco, "");
  EXPECT_EQ(ticket.endereco2, "");
  ASSERT_EQ(ticket.itens.size(), 2u);
  EXPECT_EQ(ticket.itens[0].produto, "ARROZ BRANCO TIPO 1 BOA VISTA 1KG");
  EXPECT_EQ(ticket.itens[0].quantidade, "2,000");
  EXPECT_EQ(ticket.itens[0].valor, "16,20");
  EXPECT_EQ(ticket.itens[0].total, "32,40");
  EXPECT_EQ(ticket.itens[1].quantidade, "0,500");
  EXPECT_EQ(ticket.itens[1].total, "15,90");
  EXPECT_EQ(ticket.paymentLines, (std::vector<std::string>{"PGTO: DINHEIRO - R$: 10,00", "PGTO: PIX - R$: 38,30"}));
  EXPECT_EQ(ticket.logo, "");
}

TEST_F(TicketTest, AClientWithAnAddressAndTheGenericProductsOwnDescription) {
  connection.Execute(
      "INSERT INTO produto (pro_id, ncm_id, emb_id, pro_cod_interno, pro_descricao, pro_vlr_venda) "
      "VALUES (950, 1, 1, '950', 'PRODUTO SEM DESCRICAO', 5)");
  connection.Execute("UPDATE enderecos SET end_rua = ?, end_numero = ? WHERE col_id = 6",
                     {"AVENIDA DOS BANDEIRANTES DO NORTE", "12345"});  // 40 characters with ", "
  connection.Execute("UPDATE nfce SET cup_num_painel = 123 WHERE cup_id = ?", {screen.venda.cupId});
  // Set before F2 so that the sale ends with client 6, whose address was changed above.
  screen.codCliente = 6;
  AddItem(950, "5", 1);
  // The item's row exists only after AddItem, and the text must be in place before the ticket is
  // read. It wins over the product's "PRODUTO SEM DESCRICAO".
  connection.Execute("UPDATE item_nfce SET icu_descricao = 'BOLO DE FUBÁ CASEIRO' WHERE pro_id = 950");
  const int sale = FinishedSale();
  const app::TicketData ticket = app::ReadTicket(connection, sale, shop.Path());
  EXPECT_EQ(ticket.colNome, "JOSÉ DA SILVA");
  // The first line is cut at exactly 30 characters, even inside a word: "NO" ends it and "RTE,
  // 12345" goes to the second.
  EXPECT_EQ(ticket.endereco, "AVENIDA DOS BANDEIRANTES DO NO");
  EXPECT_EQ(ticket.endereco2, "RTE, 12345");
  EXPECT_EQ(ticket.cidade, "SÃO PAULO");
  EXPECT_EQ(ticket.fone, "11955554444");
  ASSERT_EQ(ticket.itens.size(), 1u);
  EXPECT_EQ(ticket.itens[0].produto, "BOLO DE FUBÁ CASEIRO");
  EXPECT_EQ(ticket.itens[0].descricao, "BOLO DE FUBÁ CASEIRO");
}

TEST_F(TicketTest, TheLogoComesFromTheCompanyElseFromTheShopFolder) {
  AddItem(1, "16.2", 1);
  const int sale = FinishedSale();
  // The contents are not a real image. ReadTicket answers only a path, so it is enough that the
  // file exists.
  util::WriteFileAtomic(shop.File("logo.bmp"), "BM");
  EXPECT_EQ(app::ReadTicket(connection, sale, shop.Path()).logo, shop.File("logo.bmp"));
  util::WriteFileAtomic(shop.File("empresa.png"), "png");
  connection.Execute("UPDATE configuracao_empresa SET logotipo = ?", {shop.File("empresa.png")});
  EXPECT_EQ(app::ReadTicket(connection, sale, shop.Path()).logo, shop.File("empresa.png"));
  // The company's logo is set but its file does not exist, so the ticket falls back to logo.bmp in
  // the shop's folder.
  connection.Execute("UPDATE configuracao_empresa SET logotipo = ?", {shop.File("sumiu.png")});
  EXPECT_EQ(app::ReadTicket(connection, sale, shop.Path()).logo, shop.File("logo.bmp"));
}

TEST(TicketFields, AddressLinesAndPanelNumber) {
  struct Address {
    const char* rua;
    const char* numero;
    const char* line1;
    const char* line2;
  };
  // Street and number are joined with ", " and split after 30 characters: 23 + 2 + 5 fits exactly,
  // and one more digit moves "6" to the second line. Accented letters count as one character each,
  // though they take two bytes in UTF-8. With both parts empty no lone comma appears.
  const Address addresses[] = {
      {"RUA A", "1", "RUA A, 1", ""},
      {"RUA DAS FLORES AMARELAS", "12345", "RUA DAS FLORES AMARELAS, 12345", ""},  // 30 characters
      {"RUA DAS FLORES AMARELAS", "123456", "RUA DAS FLORES AMARELAS, 12345", "6"},
      {"AVENIDA JOÃO DE ÁVILA E SOUZA DA CONCEIÇÃO", "10", "AVENIDA JOÃO DE ÁVILA E SOUZA ", "DA CONCEIÇÃO, 10"},
      {"", "", "", ""},
  };
  for (const Address& a : addresses) {
    SCOPED_TRACE(a.rua);
    std::string line1, line2;
    app::SplitAddress(a.rua, a.numero, line1, line2);
    EXPECT_EQ(line1, a.line1);
    EXPECT_EQ(line2, a.line2);
  }
  // Of three digits the last two remain, while one digit or four pass unchanged.
  EXPECT_EQ(app::PanelNumber("123"), "23");
  EXPECT_EQ(app::PanelNumber("7"), "7");
  EXPECT_EQ(app::PanelNumber("1234"), "1234");
}

}  // namespace
