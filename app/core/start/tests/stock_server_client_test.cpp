/*
 * Runs the stock client against a real server process on the loopback address, so connection,
 * protocol and time limits are exercised together. Each test starts its server with options that
 * pick one behaviour, reads back the port and compares the quantity or the exception the client
 * gives. The servers share nothing, as each gets its own process and port.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/core/start/stock_server_client.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

namespace {

struct StockServer {
  // Must stay declared before `port`: members are initialised in declaration order, and `port` is
  // read from this process's first output line.
  testsupport::ChildProcess process;
  int port;
  // Port 0 lets the system choose a free port. The real number starts at the seventh character of
  // the line; a shorter line or one without digits there throws and fails the test.
  explicit StockServer(std::vector<std::string> extra)
      : process([&] {
          std::vector<std::string> argv{STOCK_SERVER_PATH, "--porta", "0"};
          argv.insert(argv.end(), extra.begin(), extra.end());
          return argv;
        }()),
        port(std::stoi(process.ReadLine().substr(6))) {}
};

}  // namespace

TEST(StockServerClient, AnswersTheQuantityOfEachProduct) {
  testsupport::TempDir dir;
  util::WriteFileAtomic(dir.File("estoque.ini"), "[Estoque]\n10=3\n11=2.9999\n12=-1.5\n");
  StockServer server({"--estoque", dir.File("estoque.ini")});
  const TVornBOTMethodsClient client("127.0.0.1", server.port);
  EXPECT_EQ(client.retornar_QuantidadeEstoque("10"), util::Currency::Parse("3"));
  EXPECT_EQ(client.retornar_QuantidadeEstoque("11"), util::Currency::Parse("2.9999"));
  EXPECT_EQ(client.retornar_QuantidadeEstoque("12"), util::Currency::Parse("-1.5"));
  // A product absent from the file counts as zero, not as an error.
  EXPECT_EQ(client.retornar_QuantidadeEstoque("99"), util::Currency());
}

TEST(StockServerClient, ReportsServerErrorsUnreachableServersAndTimeouts) {
  StockServer failing({"--falhar", "banco fora do ar"});
  try {
    TVornBOTMethodsClient("127.0.0.1", failing.port).retornar_QuantidadeEstoque("1");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Servidor de estoque: banco fora do ar");
  }

  StockServer slow({"--atraso", "2000"});
  EXPECT_THROW(
      TVornBOTMethodsClient("127.0.0.1", slow.port, std::chrono::milliseconds(200)).retornar_QuantidadeEstoque("1"),
      std::runtime_error);

  // The number is copied out before `gone` is destroyed, so the client dials a port whose server
  // object has ended.
  const int closedPort = [] {
    StockServer gone({});
    return gone.port;
  }();
  EXPECT_THROW(TVornBOTMethodsClient("127.0.0.1", closedPort).retornar_QuantidadeEstoque("1"), std::runtime_error);
  EXPECT_THROW(TVornBOTMethodsClient("").retornar_QuantidadeEstoque("1"), std::runtime_error);
}

TEST(StockServerClient, EveryCallIsBoundedInTimeAndSize) {
  using std::chrono::milliseconds;
  struct Case {
    const char* name;
    std::vector<std::string> options;
    const char* message;
  };
  // A byte every 150 ms never leaves the link silent for the 300 ms time-out; the answer
  // would take about two seconds.
  const Case cases[] = {
      {"trickling", {"--gotejar", "150"}, "Servidor de estoque: tempo esgotado aguardando a resposta"},
      {"flooding", {"--inundar", "8000000"}, "Servidor de estoque: resposta grande demais"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StockServer server(c.options);
    const TVornBOTMethodsClient client("127.0.0.1", server.port, milliseconds(300));
    const auto start = std::chrono::steady_clock::now();
    try {
      client.retornar_QuantidadeEstoque("1");
      // Unlike FAIL, this does not return, so the time check below and the next case still run.
      ADD_FAILURE() << "answered";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    // The limit lies between the 300 ms time-out and the two seconds of the trickle, so a time-out
    // restarted by every byte would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(1000));
  }
}

TEST(StockServerClient, AServerErrorTextIsCutBeforeItIsShown) {
  StockServer failing({"--falhar", "banco fora do ar " + std::string(5000, 'x')});
  try {
    TVornBOTMethodsClient("127.0.0.1", failing.port).retornar_QuantidadeEstoque("1");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    // The limit counts the server's text without the client's prefix: "banco fora do ar " takes 17
    // characters, and the x's fill the rest.
    EXPECT_EQ(message,
              "Servidor de estoque: banco fora do ar " + std::string(TVornBOTMethodsClient::kMaxErrorText - 17, 'x'));
  }
}
