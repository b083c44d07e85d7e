// One checkout of the load test, as the program runs it but without windows: the login
// through ALIAS.INI of its shop folder (a host there selects a Firebird server), the stock
// a previous run left pending, then, once the start file appears, sales until its time is
// up: items typed by code, F2 paid in cash, "Imprimir Cupom?" answered Yes, the ticket, the
// stock posting and the next sale. The first code is the day's best-seller, the first item
// of every sale; the other items are drawn from all the codes.
//
// Usage: pdv-load-checkout --shop DIR --login L --password P --codes C1,C2,... --items N
//                          --seconds S --start-file PATH [--seed N] [--hang-at-ticket K]
// Standard output: "ready <operator>" once logged in; "hanging <sale>" when it stops for good
// at its K-th ticket (paid, stock not yet posted) to be killed there; at the end "done
// sales=<n> failures=<n> conflicts=<n> waits=<n>", the last two being the engine's counts
// of update conflicts and lock waits on the sale connection. Every finished sale is
// appended to DIR/sales.txt as "<sale> <items> <total>". Exit status 0 when no sale failed.
#include <ibase.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/core/error_log.h"
#include "app/core/login_screen.h"
#include "app/core/nfce_issuer.h"
#include "app/core/sale_finisher.h"
#include "app/core/sale_screen.h"
#include "app/core/shop_connections.h"
#include "app/core/tef_terminal.h"
#include "app/core/tests/fake_chooser.h"
#include "app/core/tests/recording_prompter.h"
#include "testsupport/checkout_load/cash_payment.h"
#include "testsupport/fake_timing.h"
#include "util/files.h"

namespace {

constexpr auto kStartWait = std::chrono::seconds(120);

struct Options {
  std::string shop;
  std::string login;
  std::string password;
  std::vector<std::string> codes;
  int items = 3;
  double seconds = 1;
  std::string startFile;
  unsigned seed = 1;
  int hangAtTicket = 0;
};

std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::istringstream stream(text);
  for (std::string part; std::getline(stream, part, ',');) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  using Setter = std::function<void(const std::string&)>;
  const std::map<std::string, Setter> setters = {
      {"--shop", [&](const std::string& value) { options.shop = value; }},
      {"--login", [&](const std::string& value) { options.login = value; }},
      {"--password", [&](const std::string& value) { options.password = value; }},
      {"--codes", [&](const std::string& value) { options.codes = SplitCommas(value); }},
      {"--items", [&](const std::string& value) { options.items = std::stoi(value); }},
      {"--seconds", [&](const std::string& value) { options.seconds = std::stod(value); }},
      {"--start-file", [&](const std::string& value) { options.startFile = value; }},
      {"--seed", [&](const std::string& value) { options.seed = static_cast<unsigned>(std::stoul(value)); }},
      {"--hang-at-ticket", [&](const std::string& value) { options.hangAtTicket = std::stoi(value); }},
  };
  for (int i = 1; i + 1 < argc; i += 2) {
    const auto setter = setters.find(argv[i]);
    if (setter == setters.end()) throw std::invalid_argument(std::string("unknown option ") + argv[i]);
    setter->second(argv[i + 1]);
  }
  if (options.shop.empty() || options.login.empty() || options.codes.empty() || options.startFile.empty()) {
    throw std::invalid_argument("--shop, --login, --codes and --start-file are required");
  }
  return options;
}

// The ticket of the sale just paid, kept to be checked; at the K-th one the checkout
// stops for good, as a till whose power went in the middle of F2.
class LoadTicketPrinter : public app::TicketPrinter {
 public:
  explicit LoadTicketPrinter(int hangAt) : hangAt_(hangAt) {}
  void Imprimir(const app::TicketData& ticket) override {
    last = ticket;
    if (++printed_ != hangAt_) return;
    std::cout << "hanging " << ticket.cupPedido << std::endl;
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
  }
  app::TicketData last;

 private:
  int hangAt_;
  int printed_ = 0;
};

void WaitForStart(const std::string& startFile) {
  const auto deadline = std::chrono::steady_clock::now() + kStartWait;
  while (!util::FileExists(startFile)) {
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("no start file " + startFile);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The engine's own counts for this attachment: update conflicts met and lock waits.
std::pair<std::int64_t, std::int64_t> ConflictsAndWaits(db::Connection& connection) {
  const db::ResultSet stats = connection.Execute(
      "SELECT r.mon$record_conflicts AS conflicts, r.mon$record_waits AS waits FROM mon$attachments a "
      "JOIN mon$record_stats r ON r.mon$stat_id = a.mon$stat_id WHERE a.mon$attachment_id = CURRENT_CONNECTION");
  return {stats(0, "CONFLICTS").AsInteger(), stats(0, "WAITS").AsInteger()};
}

class Checkout {
 public:
  explicit Checkout(const Options& options)
      : options_(options),
        connections_(options.shop),
        errorLog_(options.shop, prompter_),
        ticket_(options.hangAtTicket) {}

  bool Login() {
    app::LoginScreen login(options_.shop, connections_, prompter_);
    login.FormCreate();
    login.usuario = options_.login;
    login.edtUsuarioExit();
    login.senha = options_.password;
    login.edtSenhaExit();
    if (!login.LoginAceito()) return false;
    operador_ = login.Operador();
    return true;
  }

  // The start of the sale screen: what a previous run left pending, then the first sale.
  void Open() {
    finisher_.PostPendingStock(operador_.ven_id);
    screen_.iniciar_venda();
  }

  // One sale from the first item to the next sale; false (with the reason on standard
  // error) when it did not end as a cashier expects.
  bool Sell(std::mt19937& random) {
    const int sale = screen_.venda.cupId;
    for (int i = 0; i < options_.items; ++i) {
      screen_.entrada.codigo = i == 0 ? options_.codes[0] : options_.codes[random() % options_.codes.size()];
      screen_.edtCod_ProdutoExit();
    }
    const std::size_t items = screen_.itens.RowCount();
    const util::Currency total = screen_.total;
    finisher_.btnF2Click();
    const std::string failure = Failure(sale, items);
    prompter_.errors.clear();
    prompter_.warnings.clear();
    prompter_.questions.clear();
    prompter_.inputs.clear();
    if (!failure.empty()) {
      std::cerr << options_.login << ", sale " << sale << ": " << failure << std::endl;
      if (screen_.venda.cupId == sale) screen_.iniciar_venda();
      return false;
    }
    util::AppendToFile(util::JoinPath(options_.shop, "sales.txt"),
                       std::to_string(sale) + " " + std::to_string(items) + " " + total.ToString(2, '.') + "\n");
    return true;
  }

  int VenId() const { return operador_.ven_id; }
  const RecordingPrompter& Prompter() const { return prompter_; }
  db::Connection& SaleConnection() { return connections_.uniConexao; }

 private:
  // What went wrong with sale `sale`, rung up with `items` items, as F2 left it; empty when
  // nothing did.
  std::string Failure(int sale, std::size_t items) const {
    std::string failure;
    if (sale == 0) {
      failure = "no sale open";
    } else if (items != static_cast<std::size_t>(options_.items)) {
      failure = std::to_string(items) + " items rung up";
    } else if (screen_.venda.cupId == sale) {
      failure = "the sale did not end";
    } else if (ticket_.last.cupPedido != std::to_string(sale) || ticket_.last.itens.size() != items) {
      failure = "no ticket";
    }
    for (const std::string& text : prompter_.errors) failure += "; " + text;
    for (const std::string& text : prompter_.warnings) failure += "; " + text;
    return failure;
  }

  const Options& options_;
  RecordingPrompter prompter_;
  ShopConnections connections_;
  ErrorLog errorLog_;
  FakeChooser chooser_;
  CurrentOperator operador_;
  SaleScreen screen_{connections_.uniConexao, errorLog_, prompter_, chooser_, operador_};
  testsupport::CashPayment payments_{prompter_};
  LoadTicketPrinter ticket_;
  app::NoNfceIssuer nfce_{errorLog_};
  app::NoTefTerminal tef_{prompter_};
  app::SaleFinisher finisher_{screen_,   connections_.uniConexao, errorLog_,
                              prompter_, options_.shop,           {payments_, ticket_, nfce_, tef_}};
};

int Run(const Options& options) {
  // The ticket's fixed wait before printing costs nothing: the figure is the checkout's work.
  testsupport::ScopedFakeTiming timing;
  Checkout checkout(options);
  if (!checkout.Login()) {
    for (const std::string& text : checkout.Prompter().warnings) std::cerr << text << std::endl;
    for (const std::string& text : checkout.Prompter().errors) std::cerr << text << std::endl;
    return 2;
  }
  checkout.Open();
  std::cout << "ready " << checkout.VenId() << std::endl;
  WaitForStart(options.startFile);
  std::mt19937 random(options.seed);
  int sales = 0;
  int failures = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(options.seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (checkout.Sell(random)) {
      ++sales;
    } else {
      ++failures;
    }
  }
  const auto [conflicts, waits] = ConflictsAndWaits(checkout.SaleConnection());
  std::cout << "done sales=" << sales << " failures=" << failures << " conflicts=" << conflicts << " waits=" << waits
            << std::endl;
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int status = 1;
  try {
    status = Run(ParseOptions(argc, argv));
  } catch (const std::exception& e) {
    std::cerr << "pdv-load-checkout: " << e.what() << std::endl;
  }
  fb_shutdown(0, fb_shutrsn_app_stopped);
  return status;
}
