/*
 * Drives the checkout processes through files in a shared temporary folder and the lines each
 * child prints. Add prepares a shop folder, launches the child and blocks until it is ready, so
 * checkouts come up one after another; Go creates the start file they poll for. After that a
 * caller either waits for the hang and kills the child, or calls Finish for its summary. A child's
 * output is read one line at a time, so these calls must follow the order in which that child
 * prints.
 */
#include "testsupport/checkout_load/load_run.h"

#include <csignal>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>

#include "testsupport/firebird_db.h"
#include "util/files.h"
#include "util/ini_file.h"

namespace testsupport {

namespace {

// A checkout under load in a sanitizer build may take a while to log in or to end a sale.
constexpr int kLineTimeoutMs = 120000;

// The child splits this at the commas again, so a code must not contain one.
std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ",") + part;
  return text;
}

// The value of `key=` in a summary line such as "done sales=3 failures=0".
std::int64_t Field(const std::string& line, const std::string& key) {
  // The leading space keeps "conflicts" from matching inside "stock_conflicts=" or
  // "number_conflicts=".
  const std::string tag = " " + key + "=";
  const auto at = line.find(tag);
  if (at == std::string::npos) throw std::runtime_error("no " + key + " in \"" + line + "\"");
  return std::stoll(line.substr(at + tag.size()));
}

// The options that stop a checkout at its K-th NFC-e or failed sale.
const std::map<HangAt, std::string> kHangOptions = {{HangAt::AfterTheSend, "--hang-after-send"},
                                                    {HangAt::AtTheDanfce, "--hang-at-danfce"},
                                                    {HangAt::AtAFailedSale, "--hang-at-failure"}};

void CopyNfceSettings(const std::string& from, const std::string& to) {
  namespace fs = std::filesystem;
  // A checkout added again for the same login reuses its folder, where these files already exist;
  // without overwriting, the copies would fail.
  const auto overwrite = fs::copy_options::overwrite_existing;
  const fs::path source(from);
  const fs::path target(to);
  fs::create_directories(target / "NFCe");
  fs::copy(source / "NFCe" / "Certificados", target / "NFCe" / "Certificados", fs::copy_options::recursive | overwrite);
  fs::copy_file(source / "NFCe" / "NFCe.ini", target / "NFCe" / "NFCe.ini", overwrite);
  fs::copy_file(source / "ZOViNFeServicos.ini", target / "ZOViNFeServicos.ini", overwrite);
}

}  // namespace

// Complete only in this source file, which is why the LoadRun destructor is defaulted below and
// not in the header: destroying the unique_ptrs needs the full type.
struct LoadRun::Checkout {
  std::string shop;
  int venId = 0;
  std::unique_ptr<ChildProcess> process;
};

LoadRun::LoadRun(db::ConnectionParams database, LoadOptions options)
    : database_(std::move(database)), options_(std::move(options)) {}

LoadRun::~LoadRun() = default;

std::vector<std::string> LoadRun::ShopScripts() { return {FirebirdDb::DemoScript(), PDV_LOAD_OPERATORS_SQL}; }

std::string LoadRun::ShopFolder(const std::string& login) const { return folder_.File(login); }

std::size_t LoadRun::Add(const std::string& login, const std::string& password, HangAt hangAt, int nfce,
                         const std::optional<db::ConnectionParams>& database) {
  auto checkout = std::make_unique<Checkout>();
  checkout->shop = ShopFolder(login);
  util::ForceDirectories(checkout->shop);
  CopyNfceSettings(options_.nfceShop, checkout->shop);
  util::IniFile alias(util::JoinPath(checkout->shop, "ALIAS.INI"));
  // Asked for before anything is written, since the file will hold the database password.
  alias.SetOwnerOnly(true);
  alias.WriteInteger("BANCO DE DADOS", "QuantidadeBD", 1);
  const db::ConnectionParams& reached = database ? *database : database_;
  alias.WriteString("BANCO DE DADOS", "Usuario", reached.user);
  alias.WriteString("BANCO DE DADOS", "Senha", reached.password);
  alias.WriteString("BD1", "AliasName1", "Carga");
  alias.WriteString("BD1", "ServerName1", reached.database);
  // The index the checkout gets in checkouts_ once it is pushed at the end. It also gives the
  // seed, 1 for the first checkout and 2 for the second, so that they draw different items.
  const std::size_t number = checkouts_.size();
  std::vector<std::string> argv{PDV_LOAD_CHECKOUT,
                                "--shop",
                                checkout->shop,
                                "--login",
                                login,
                                "--password",
                                password,
                                "--codes",
                                Joined(options_.codes),
                                "--items",
                                std::to_string(options_.itemsPerSale),
                                "--seconds",
                                std::to_string(options_.seconds),
                                "--start-file",
                                folder_.File("start"),
                                "--stop-file",
                                folder_.File("stop"),
                                "--seed",
                                std::to_string(number + 1)};
  // The count must be at least 1 here: the child takes 0 as not being told to hang. For
  // AtAFailedSale it counts failed sales, not NFC-e.
  if (hangAt != HangAt::Nowhere) {
    argv.push_back(kHangOptions.at(hangAt));
    argv.push_back(std::to_string(nfce));
  }
  checkout->process = std::make_unique<ChildProcess>(argv);
  const std::string ready = checkout->process->ReadLine(kLineTimeoutMs);
  // A refused login prints its reason on standard error and no ready line. Throwing here leaves
  // checkouts_ unchanged, as the new entry is still owned by the local pointer.
  if (ready.rfind("ready ", 0) != 0) throw std::runtime_error(login + " did not log in: " + ready);
  checkout->venId = std::stoi(ready.substr(6));
  checkouts_.push_back(std::move(checkout));
  return number;
}

// Each child gives up 120 seconds after its ready line if the file has not appeared, so the first
// checkout added limits how long the other Adds may take. The file stays, so a checkout added
// later starts selling at once.
void LoadRun::Go() { util::WriteFileAtomic(folder_.File("start"), "go\n"); }

int LoadRun::WaitUntilHanging(std::size_t checkout) {
  // Needs Go first: until the start file exists the child prints nothing more, and this read would
  // only time out.
  const std::string line = checkouts_.at(checkout)->process->ReadLine(kLineTimeoutMs);
  if (line.rfind("hanging ", 0) != 0) throw std::runtime_error("expected the checkout to hang, got: " + line);
  return std::stoi(line.substr(8));
}

// SIGKILL cannot be caught, so the child does no cleanup, much like a power cut. The entry stays
// in checkouts_, and Sales can still be asked for it.
void LoadRun::Kill(std::size_t checkout) { checkouts_.at(checkout)->process->Stop(SIGKILL); }

CheckoutSummary LoadRun::Finish(std::size_t checkout) {
  // Written before the read because a child sells on until this file exists, even when its time is
  // up; the summary would not come otherwise. The file is shared, so the first Finish releases
  // every checkout.
  util::WriteFileAtomic(folder_.File("stop"), "stop\n");
  ChildProcess& process = *checkouts_.at(checkout)->process;
  // The timeout has to cover what is left of the selling time as well as the sale in progress.
  const std::string line = process.ReadLine(kLineTimeoutMs);
  if (line.rfind("done ", 0) != 0) throw std::runtime_error("expected the checkout's summary, got: " + line);
  // Signal 0, unlike the SIGKILL in Kill, is no real signal: the child still has its Firebird
  // shutdown to run after printing the summary.
  process.Stop(0, kLineTimeoutMs);
  CheckoutSummary summary;
  summary.sales = static_cast<int>(Field(line, "sales"));
  summary.failures = static_cast<int>(Field(line, "failures"));
  summary.conflicts = Field(line, "conflicts");
  summary.stockConflicts = Field(line, "stock_conflicts");
  summary.numberConflicts = Field(line, "number_conflicts");
  summary.waits = Field(line, "waits");
  return summary;
}

std::vector<ReportedSale> LoadRun::Sales(std::size_t checkout) const {
  const std::string path = util::JoinPath(checkouts_.at(checkout)->shop, "sales.txt");
  std::vector<ReportedSale> sales;
  // The child creates the file with its first successful sale, so a missing file means no sales
  // yet.
  if (!util::FileExists(path)) return sales;
  std::istringstream lines(util::ReadTextFile(path));
  for (std::string line; std::getline(lines, line);) {
    // getline sets eof only when it runs out of text before a line break; a complete last line
    // leaves it clear and is kept.
    if (lines.eof()) break;  // no line break: cut by a kill
    std::istringstream fields(line);
    ReportedSale sale;
    std::string total;
    // The order must match the line Checkout::Sell appends. The total is read as text, such as
    // "31.50", and parsed as currency to avoid going through a floating-point number.
    fields >> sale.cupId >> sale.items >> total >> sale.numero >> sale.chave;
    sale.total = util::Currency::Parse(total);
    sales.push_back(sale);
  }
  return sales;
}

int LoadRun::VenId(std::size_t checkout) const { return checkouts_.at(checkout)->venId; }

const std::string& LoadRun::Shop(std::size_t checkout) const { return checkouts_.at(checkout)->shop; }

std::vector<std::string> LoadRun::Shops() const {
  std::vector<std::string> shops;
  // In the order of the Add calls; a login added twice gives its folder twice.
  for (const auto& checkout : checkouts_) shops.push_back(checkout->shop);
  return shops;
}

}  // namespace testsupport
