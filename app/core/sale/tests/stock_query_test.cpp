// The stock question of the sale screen against the stand-in stock server: running,
// stopped, and never asked when the stock query is off.
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/core/sale/product_search.h"
#include "app/core/tests/sale_screen_fixture.h"
#include "app/core/tests/stock_server_process.h"
#include "util/files.h"

namespace {

// A loopback listener that only counts the connections made to it.
class SilentListener {
 public:
  // The port stays 0 in the zeroed address, which makes the system choose a free one. getsockname
  // has to come after bind, since that is when the chosen port is known.
  SilentListener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      throw std::runtime_error("listener");
    }
    port_ = ntohs(address.sin_port);
    // Without O_NONBLOCK the accept loop in Connections would wait forever once no connection is
    // pending.
    fcntl(fd_, F_SETFL, O_NONBLOCK);
  }
  ~SilentListener() { close(fd_); }
  int Port() const { return port_; }
  // The system completes connections into the listen queue by itself, so an attempt made earlier
  // is still found here. Each one is accepted, counted and closed, so a second call counts just
  // the new ones.
  int Connections() {
    int count = 0;
    for (int client; (client = accept(fd_, nullptr, nullptr)) >= 0; ++count) close(client);
    return count;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

class StockQueryTest : public SaleScreenFixture {
 protected:
  // The stock file gives product 908 exactly 3 and product 1 just under 3, so selling 3 of each
  // falls on the two sides of the limit.
  StockQueryTest() {
    util::WriteFileAtomic(shop.File("estoque.ini"), "[Estoque]\n908=3\n1=2.9999\n");
    screen.iniciar_venda();
  }

  // Changes the stored settings while the screen is open; the next sale already follows them.
  void Settings(bool aviso, bool bloqueia) {
    connection.Execute("UPDATE configuracao_2 SET nfce_aviso_estoque = ?, nfce_bloq_semestoque = ?",
                       {aviso ? "T" : "F", bloqueia ? "T" : "F"});
  }
  // Fills the entry with the product of internal code `code` and quantity `quantity`, and inserts it.
  void Sell(const char* code, double quantity) {
    const db::ResultSet rows = ProductSearch(connection, true).Search("INTERNO", code);
    screen.preencher_produto(ProductRow::FromSearch(rows, 0));
    // The quantity is set after the product is filled in, so it is the one that incluir_item
    // compares with the stock.
    screen.entrada.quantidade = quantity;
    screen.incluir_item();
  }
  std::size_t ItemCount() {
    return static_cast<std::size_t>(
        connection.Execute("SELECT COUNT(*) AS n FROM item_nfce WHERE cup_id = ?", {screen.venda.cupId})(0, "N")
            .AsInteger());
  }
};

TEST_F(StockQueryTest, TheServersAnswerDecidesWithTheSettings) {
  StockServerProcess server(shop.File("estoque.ini"));
  screen.servidorEstoque = {true, "127.0.0.1", server.port};
  EXPECT_EQ(screen.Consultar_EstoqueServer("1"), util::Currency::Parse("2.9999"));

  Settings(false, true);
  Sell("908", 3);  // stock 3, quantity 3
  EXPECT_EQ(ItemCount(), 1u);
  EXPECT_FALSE(screen.pnlMsgUsuarioVisivel);

  Sell("1", 3);  // stock 2.9999: refused
  EXPECT_EQ(ItemCount(), 1u);
  EXPECT_EQ(prompter.errors, std::vector<std::string>{"PRODUTO SEM ESTOQUE! DISPONIVEL APENAS [2,9999]"});
  EXPECT_TRUE(screen.pnlMsgUsuarioVisivel);
  // The panel rounds the stock to two decimals and shows 3,00, while the comparison uses 2.9999
  // and refuses a quantity of 3.
  EXPECT_EQ(screen.lblmsgUsuario, "1 PRODUTO SEM ESTOQUE! DISPONIVEL APENAS [3,00]");
  EXPECT_EQ(screen.entrada.codigo, "1");  // the entry stays for the operator to correct
  EXPECT_DOUBLE_EQ(screen.entrada.quantidade, 3);

  Settings(true, false);  // warn only
  // Cleared so that the check below sees the warning of this sale, not the panel left by the
  // refusal.
  screen.pnlMsgUsuarioVisivel = false;
  Sell("1", 3);
  EXPECT_EQ(ItemCount(), 2u);
  EXPECT_TRUE(screen.pnlMsgUsuarioVisivel);
  EXPECT_EQ(prompter.errors.size(), 1u);
}

TEST_F(StockQueryTest, AStoppedServerAnswersZeroAndIsReported) {
  // The server process ends with the lambda, which leaves a port number where a server has just
  // stopped.
  const int port = [this] {
    StockServerProcess gone(shop.File("estoque.ini"));
    return gone.port;
  }();
  screen.servidorEstoque = {true, "127.0.0.1", port};
  EXPECT_EQ(screen.Consultar_EstoqueServer("908"), util::Currency());
  EXPECT_NE(ErrorLogText().find("Erro Usuario [Falha Consultar Estoque Server] - Erro Sistema [Servidor de estoque"),
            std::string::npos);

  Settings(false, true);  // with blocking on nothing can be sold
  Sell("908", 1);
  EXPECT_EQ(ItemCount(), 0u);
  // The direct query reports one failure, the query inside Sell another, and the refusal is the
  // third. The failed query counts as a stock of 0, so even a quantity of 1 is blocked.
  ASSERT_EQ(prompter.errors.size(), 3u);
  EXPECT_EQ(prompter.errors[2], "PRODUTO SEM ESTOQUE! DISPONIVEL APENAS [0]");
}

// Warning and blocking are both on and 5 is more than the 3 in stock, so the sale passes solely
// because the query is off. The listener would have recorded any attempt to connect.
TEST_F(StockQueryTest, TheServerIsNeverAskedWhenTheQueryIsOff) {
  SilentListener listener;
  screen.servidorEstoque = {false, "127.0.0.1", listener.Port()};
  Settings(true, true);
  Sell("908", 5);
  EXPECT_EQ(screen.Consultar_EstoqueServer("908"), util::Currency());
  EXPECT_EQ(ItemCount(), 1u);
  EXPECT_EQ(listener.Connections(), 0);
  EXPECT_TRUE(prompter.errors.empty());
}

}  // namespace
