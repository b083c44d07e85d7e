#pragma once
// Several checkouts selling at once on one shop database, each a process of its own
// (pdv-load-checkout) with its own shop folder, ALIAS.INI, connections and operator, all
// selling from the same products. A checkout is added (started and logged in), the run
// begins for every checkout at once with Go, and each stops by itself when its time is up
// or when it is killed.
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
  double seconds = 1;  // how long each checkout sells after Go
};

// What a checkout process reported when it ended.
struct CheckoutSummary {
  int sales = 0;
  int failures = 0;
  std::int64_t conflicts = 0;  // update conflicts the engine met on its sale connection
  std::int64_t waits = 0;      // lock waits there
};

// A finished sale as the checkout wrote it in its sales.txt.
struct ReportedSale {
  int cupId = 0;
  int items = 0;
  util::Currency total;
};

class LoadRun {
 public:
  // `database`: the shop database as ALIAS.INI names it ("host/port:path" or a file).
  LoadRun(db::ConnectionParams database, LoadOptions options);
  ~LoadRun();

  // The scripts after the schema that make a shop for the run: the demo data, and two more
  // operators (CAIXA3 "3333", CAIXA4 "4444") besides CAIXA1 "1234" and CAIXA2 "5678".
  static std::vector<std::string> ShopScripts();

  // Starts a checkout for operator `login` and waits until it has logged in; answers its
  // number. With `hangAtTicket` it stops for good at that ticket (paid, stock pending).
  std::size_t Add(const std::string& login, const std::string& password, int hangAtTicket = 0);
  // The selling starts now for every checkout added.
  void Go();
  // Waits for the checkout to stop at its ticket; answers the sale it stopped in.
  int WaitUntilHanging(std::size_t checkout);
  void Kill(std::size_t checkout);
  // Waits for the checkout to end by itself; its summary.
  CheckoutSummary Finish(std::size_t checkout);
  // The sales the checkout reported finished so far (a line cut by a kill is left out).
  std::vector<ReportedSale> Sales(std::size_t checkout) const;
  int VenId(std::size_t checkout) const;

 private:
  struct Checkout;
  std::string ShopFolder(const std::string& login) const;

  db::ConnectionParams database_;
  LoadOptions options_;
  TempDir folder_;
  std::vector<std::unique_ptr<Checkout>> checkouts_;
};

}  // namespace testsupport
