#pragma once
// The stand-in stock server started for a test on a free loopback port, answering the stock
// of the products in its stock file ("[Estoque]" with PRO_ID=quantity lines). The test
// program defines STOCK_SERVER_PATH.
#include <string>

#include "testsupport/child_process.h"

struct StockServerProcess {
  testsupport::ChildProcess process;
  int port;
  explicit StockServerProcess(const std::string& stockFile)
      : process({STOCK_SERVER_PATH, "--porta", "0", "--estoque", stockFile}),
        port(std::stoi(process.ReadLine().substr(6))) {}
};
