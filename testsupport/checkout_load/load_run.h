#pragma once
// Several checkouts selling at once on one shop database, each a process of its own
// (pdv-load-checkout) with its own shop folder, ALIAS.INI, connections, operator and NFC-e
// settings, all selling from the same products and sending their NFC-e to one SEFAZ. A
// checkout is added (started, logged in, and what a previous run of it left settled), the
// run begins for every checkout at once with Go, and each sells until its time is up and the
// first Finish has told them all to stop, or until it is killed; one told where to hang
// sells until it gets there.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/db/db_connection.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_dir.h"
#include "util/currency.h"

namespace testsupport {

struct LoadOptions {
  std::vector<std::string> codes;  // the products' internal codes, shared by every checkout
  int itemsPerSale = 3;
  double seconds = 1;  // how long each checkout sells after Go, at least
  // A shop folder whose NFC-e settings every checkout's shop folder gets: NFCe/NFCe.ini,
  // the certificates of NFCe/Certificados and the SEFAZ address table ZOViNFeServicos.ini.
  std::string nfceShop;
};

// Where a checkout stops for good, to be killed there: at its K-th NFC-e, right after SEFAZ
// authorised it (its answer not yet recorded) or at its DANFCe (the answer recorded, the
// stock not yet posted); or at its K-th sale that failed, once the failure is reported.
enum class HangAt { Nowhere, AfterTheSend, AtTheDanfce, AtAFailedSale };

// What a checkout process reported when it ended.
struct CheckoutSummary {
  int sales = 0;
  int failures = 0;
  // Update conflicts the engine met on its sale connection: all of them, those on the
  // products' stock and those on the shop's NFC-e number; and the lock waits there.
  std::int64_t conflicts = 0;
  std::int64_t stockConflicts = 0;
  std::int64_t numberConflicts = 0;
  std::int64_t waits = 0;
};

// An operator of the shop LoadRun::ShopScripts makes, who may ring up sales.
struct LoadOperator {
  const char* login;
  const char* password;
};

// A finished sale as the checkout wrote it in its sales.txt.
struct ReportedSale {
  int cupId = 0;
  int items = 0;
  util::Currency total;
  int numero = 0;     // its NFC-e's number
  std::string chave;  // and access key
};

class LoadRun {
 public:
  // `database`: the shop database as ALIAS.INI names it ("host/port:path" or a file).
  LoadRun(db::ConnectionParams database, LoadOptions options);
  ~LoadRun();

  // The scripts after the schema that make a shop for the run: the demo data, and two more
  // operators besides the demo's, so that four checkouts each sell under one of their own.
  static std::vector<std::string> ShopScripts();
  // The four operators of that shop: CAIXA1 "1234", CAIXA2 "5678", CAIXA3 "3333", CAIXA4 "4444".
  static constexpr LoadOperator kOperators[] = {
      {"CAIXA1", "1234"}, {"CAIXA2", "5678"}, {"CAIXA3", "3333"}, {"CAIXA4", "4444"}};

  // Starts a checkout for operator `login` and waits until it is ready to sell; answers its
  // number. A checkout added again for the same operator gets the same shop folder. Its
  // ALIAS.INI names `database` when given (the run's database through a relay, say), else
  // the run's.
  std::size_t Add(const std::string& login, const std::string& password, HangAt hangAt = HangAt::Nowhere, int nfce = 0,
                  const std::optional<db::ConnectionParams>& database = std::nullopt);
  // The selling starts now for every checkout added.
  void Go();
  // Waits for the checkout to stop where it was told to; answers the sale it stopped in.
  int WaitUntilHanging(std::size_t checkout);
  void Kill(std::size_t checkout);
  // Tells every checkout to stop once its time is up, and waits for this one to end; its
  // summary.
  CheckoutSummary Finish(std::size_t checkout);
  // The sales the checkout reported finished so far (a line cut by a kill is left out).
  std::vector<ReportedSale> Sales(std::size_t checkout) const;
  int VenId(std::size_t checkout) const;
  const std::string& Shop(std::size_t checkout) const;
  // The shop folders of every checkout added.
  std::vector<std::string> Shops() const;

 private:
  struct Checkout;
  std::string ShopFolder(const std::string& login) const;

  db::ConnectionParams database_;
  LoadOptions options_;
  TempDir folder_;
  std::vector<std::unique_ptr<Checkout>> checkouts_;
};

}  // namespace testsupport
