#pragma once
// The demo shop as scripts/create-demo-shop makes it (database, NFC-e settings, test
// certificates, the stand-in's scenario and the address table that sends every SEFAZ
// address to the stand-in on loopback), made once per program and copied for each test;
// and the stand-in SEFAZ serving it the way scripts/run starts it: the demo's server
// certificate, its CA for clients and signers, its scenario, its data folder (so a
// stand-in started again remembers what it recorded), on the table's port.
#include <memory>
#include <string>

#include "app/db/db_connection.h"
#include "standins/sefaz/sefaz.h"
#include "standins/sefaz/sefaz_server.h"
#include "testsupport/temp_dir.h"

namespace demo_test {

// A copy of the demo shop in a folder of its own.
class DemoShopCopy {
 public:
  DemoShopCopy();
  const std::string& Path() const { return dir_.Path(); }
  std::string File(const std::string& name) const { return dir_.File(name); }
  db::ConnectionParams Database() const;
  // The port of the stand-in the shop's address table names.
  static int SefazPort();

 private:
  testsupport::TempDir dir_;
};

class DemoSefaz {
 public:
  // Serves on `port`: the one the shop's address table names unless another is given
  // (for a relay on the table's port to stand between).
  explicit DemoSefaz(const std::string& shop, int port = DemoShopCopy::SefazPort());
  ~DemoSefaz();
  DemoSefaz(const DemoSefaz&) = delete;
  DemoSefaz& operator=(const DemoSefaz&) = delete;

  sefaz_standin::Sefaz& Services() { return *sefaz_; }
  sefaz_standin::SefazServer& Server() { return *server_; }
  // The stand-in's mean handling time of the requests so far, in microseconds.
  double MeanHandlingMicroseconds() const;

 private:
  std::unique_ptr<sefaz_standin::Sefaz> sefaz_;
  std::unique_ptr<sefaz_standin::SefazServer> server_;
};

}  // namespace demo_test
