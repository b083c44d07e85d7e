// One checkout of the load test, as the program runs it but without windows: the login
// through ALIAS.INI of its shop folder (a host there selects a Firebird server), the NFC-e
// a previous run sent without recording SEFAZ's answer settled by a query of its key and
// the stock it left pending posted, then, once the start file appears, sales until its time
// is up and the stop file is there (a checkout told where to hang sells until it hangs):
// items typed by code, "CPF/CNPJ na NOTA?" answered Yes with the buyer's CPF after the
// first, F2 paid in cash, "Imprimir Cupom?" answered Yes, the NFC-e issued against SEFAZ
// (the shop folder's NFCe/NFCe.ini and address table), its DANFCe, the stock posting and
// the next sale. The first code is the day's best-seller, the first item of every sale; the
// other items are drawn from all the codes.
//
// Usage: pdv-load-checkout --shop DIR --login L --password P --codes C1,C2,... --items N
//                          --seconds S --start-file PATH [--stop-file PATH] [--seed N]
//                          [--hang-after-send K | --hang-at-danfce K | --hang-at-failure K]
// Standard output: "ready <operator>" once ready to sell; "hanging <sale>" when it stops for
// good at its K-th NFC-e, to be killed there: right after SEFAZ's answer came back (not yet
// recorded), or at the DANFCe (recorded, the stock not yet posted); or at its K-th sale that
// failed, once the failure is reported (before it opens another sale); at the end "done
// sales=<n> failures=<n> conflicts=<n> stock_conflicts=<n> number_conflicts=<n> waits=<n>",
// the engine's counts for the sale connection: update conflicts, those on the products'
// stock and on the shop's NFC-e number among them, and lock waits. Every finished sale is
// appended to DIR/sales.txt as "<sale> <items> <total> <NFC-e number> <access key>". Exit
// status 0 when no sale failed.
#include <ibase.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/core/common/error_log.h"
#include "app/core/finish/sale_finisher.h"
#include "app/core/finish/tef_terminal.h"
#include "app/core/nfce/nfce_issuer.h"
#include "app/core/sale/sale_screen.h"
#include "app/core/start/login_screen.h"
#include "app/core/start/shop_connections.h"
#include "app/core/tests/fake_chooser.h"
#include "app/core/tests/recording_prompter.h"
#include "nfe/danfce/danfce_fortes.h"
#include "nfe/nfe_component.h"
#include "nfe/nota_fiscal.h"
#include "testsupport/checkout_load/cash_payment.h"
#include "util/files.h"

namespace {

constexpr auto kStartWait = std::chrono::seconds(120);
constexpr const char* kCpf = "52998224725";  // the buyer's

struct Options {
  std::string shop;
  std::string login;
  std::string password;
  std::vector<std::string> codes;
  int items = 3;
  double seconds = 1;
  std::string startFile;
  std::string stopFile;  // empty: the time alone ends the selling
  unsigned seed = 1;
  int hangAfterSend = 0;
  int hangAtDanfce = 0;
  int hangAtFailure = 0;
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
      {"--stop-file", [&](const std::string& value) { options.stopFile = value; }},
      {"--seed", [&](const std::string& value) { options.seed = static_cast<unsigned>(std::stoul(value)); }},
      {"--hang-after-send", [&](const std::string& value) { options.hangAfterSend = std::stoi(value); }},
      {"--hang-at-danfce", [&](const std::string& value) { options.hangAtDanfce = std::stoi(value); }},
      {"--hang-at-failure", [&](const std::string& value) { options.hangAtFailure = std::stoi(value); }},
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

// Stops the checkout for good, as a till whose power went there.
[[noreturn]] void Hang(int sale) {
  std::cout << "hanging " << sale << std::endl;
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

// A sale marked for an NFC-e prints its DANFCe, never the non-fiscal ticket.
class NoTicket : public app::TicketPrinter {
 public:
  void Imprimir(const app::TicketData& ticket) override {
    throw std::logic_error("ticket printed for sale " + ticket.cupPedido + " instead of its DANFCe");
  }
};

// The DANFCe the checkout printed last: its sale, number and key.
struct PrintedDanfce {
  int cupId = 0;
  int numero = 0;
  std::string chave;
};

void WaitForStart(const std::string& startFile) {
  const auto deadline = std::chrono::steady_clock::now() + kStartWait;
  while (!util::FileExists(startFile)) {
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("no start file " + startFile);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The engine's own counts for this attachment: update conflicts, those met on the
// products' stock and on the configuration row that holds the next NFC-e number, and lock
// waits.
struct EngineCounts {
  std::int64_t conflicts = 0;
  std::int64_t stockConflicts = 0;
  std::int64_t numberConflicts = 0;
  std::int64_t waits = 0;
};

EngineCounts CountsOf(db::Connection& connection) {
  EngineCounts counts;
  const db::ResultSet all = connection.Execute(
      "SELECT r.mon$record_conflicts AS conflicts, r.mon$record_waits AS waits FROM mon$attachments a "
      "JOIN mon$record_stats r ON r.mon$stat_id = a.mon$stat_id WHERE a.mon$attachment_id = CURRENT_CONNECTION");
  counts.conflicts = all(0, "CONFLICTS").AsInteger();
  counts.waits = all(0, "WAITS").AsInteger();
  const db::ResultSet tables = connection.Execute(
      "SELECT TRIM(t.mon$table_name) AS tabela, r.mon$record_conflicts AS conflicts FROM mon$attachments a "
      "JOIN mon$table_stats t ON t.mon$stat_id = a.mon$stat_id "
      "JOIN mon$record_stats r ON r.mon$stat_id = t.mon$record_stat_id "
      "WHERE a.mon$attachment_id = CURRENT_CONNECTION AND t.mon$table_name IN (?, ?)",
      {"PRODUTO", "CONFIGURACAO_2"});
  for (std::size_t row = 0; row < tables.RowCount(); ++row) {
    const std::int64_t conflicts = tables(row, "CONFLICTS").AsInteger();
    (tables(row, "TABELA").AsString() == "PRODUTO" ? counts.stockConflicts : counts.numberConflicts) += conflicts;
  }
  return counts;
}

class Checkout {
 public:
  explicit Checkout(const Options& options)
      : options_(options), connections_(options.shop), errorLog_(options.shop, prompter_) {
    nfce_.imprimirDANFCe = [this](NotaFiscal& nota) {
      danfce_ = {screen_.venda.cupId, nota.NFe.Ide.nNF, nota.NumID()};
      if (++danfces_ == options_.hangAtDanfce) Hang(danfce_.cupId);
    };
    TZOViNFe& component = nfce_.ZOViNFe1();
    component.OnStatusChange = [this, &component] {
      const bool answered =
          status_ == pcn::TStatusZOViNFe::stNFeRecepcao && component.Status() == pcn::TStatusZOViNFe::stIdle;
      status_ = component.Status();
      if (answered && ++sends_ == options_.hangAfterSend) Hang(screen_.venda.cupId);
    };
  }

  bool Login() {
    app::LoginScreen login(options_.shop, connections_, prompter_, errorLog_);
    login.FormCreate();
    login.usuario = options_.login;
    login.edtUsuarioExit();
    login.senha = options_.password;
    login.edtSenhaExit();
    if (!login.LoginAceito()) return false;
    operador_ = login.Operador();
    return true;
  }

  // The start of the sale screen: the NFC-e a previous run left without SEFAZ's answer,
  // the stock it left pending, then the first sale. What fails is reported, and shows as
  // the first sale's failure.
  void Open() {
    nfce_.ResolverPendentes();
    finisher_.PostPendingStock(operador_.ven_id);
    screen_.iniciar_venda();
  }

  // One sale from the first item to the next sale; false (with the reason on standard
  // error) when it did not end as a cashier expects.
  bool Sell(std::mt19937& random) {
    const int sale = screen_.venda.cupId;
    prompter_.inputs.push_back(kCpf);
    for (int i = 0; i < options_.items; ++i) {
      screen_.entrada.codigo = i == 0 ? options_.codes[0] : options_.codes[random() % options_.codes.size()];
      screen_.edtCod_ProdutoExit();
    }
    const std::size_t items = screen_.itens.RowCount();
    const util::Currency total = screen_.total;
    const bool marked = screen_.issuesNfce && screen_.lblDocumento == kCpf;
    finisher_.btnF2Click();
    const std::string failure = Failure(sale, items, marked);
    prompter_.errors.clear();
    prompter_.warnings.clear();
    prompter_.questions.clear();
    prompter_.inputs.clear();
    if (!failure.empty()) {
      std::cerr << options_.login << ", sale " << sale << ": " << failure << std::endl;
      if (++failures_ == options_.hangAtFailure) Hang(sale);
      if (screen_.venda.cupId == sale) screen_.iniciar_venda();
      return false;
    }
    util::AppendToFile(util::JoinPath(options_.shop, "sales.txt"),
                       std::to_string(sale) + " " + std::to_string(items) + " " + total.ToString(2, '.') + " " +
                           std::to_string(danfce_.numero) + " " + danfce_.chave + "\n");
    return true;
  }

  int VenId() const { return operador_.ven_id; }
  const RecordingPrompter& Prompter() const { return prompter_; }
  db::Connection& SaleConnection() { return connections_.uniConexao; }

 private:
  // What went wrong with sale `sale`, rung up with `items` items and `marked` for an NFC-e
  // with the buyer's CPF or not, as F2 left it; empty when nothing did.
  std::string Failure(int sale, std::size_t items, bool marked) const {
    std::string failure;
    if (sale == 0) {
      failure = "no sale open";
    } else if (items != static_cast<std::size_t>(options_.items)) {
      failure = std::to_string(items) + " items rung up";
    } else if (!marked) {
      failure = "not marked for an NFC-e with the buyer's CPF";
    } else if (screen_.venda.cupId == sale) {
      failure = "the sale did not end";
    } else if (danfce_.cupId != sale) {
      failure = "no DANFCe";
    } else if (screen_.memHistorico.empty() ||
               screen_.memHistorico.back() != "NFCe Gerada - " + std::to_string(danfce_.numero)) {
      failure = "the NFC-e's number not shown";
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
  NoTicket ticket_;
  TZOViNFeDANFCeFortes report_;
  app::ZOViNfceIssuer nfce_{connections_.uniConexao, errorLog_, options_.shop, report_};
  app::NoTefTerminal tef_{prompter_};
  app::SaleFinisher finisher_{screen_,   connections_.uniConexao, errorLog_,
                              prompter_, options_.shop,           {payments_, ticket_, nfce_, tef_}};
  PrintedDanfce danfce_;
  int danfces_ = 0;
  int sends_ = 0;
  int failures_ = 0;
  pcn::TStatusZOViNFe status_ = pcn::TStatusZOViNFe::stIdle;
};

int Run(const Options& options) {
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
  // The time is a least: however slow the machine, a checkout sells on until it is told to
  // stop, and one told where to hang reaches that point.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(options.seconds);
  const bool untilHung = options.hangAfterSend > 0 || options.hangAtDanfce > 0 || options.hangAtFailure > 0;
  const auto selling = [&] {
    return untilHung || std::chrono::steady_clock::now() < end ||
           (!options.stopFile.empty() && !util::FileExists(options.stopFile));
  };
  while (selling()) {
    if (checkout.Sell(random)) {
      ++sales;
    } else {
      ++failures;
    }
  }
  const EngineCounts counts = CountsOf(checkout.SaleConnection());
  std::cout << "done sales=" << sales << " failures=" << failures << " conflicts=" << counts.conflicts
            << " stock_conflicts=" << counts.stockConflicts << " number_conflicts=" << counts.numberConflicts
            << " waits=" << counts.waits << std::endl;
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
