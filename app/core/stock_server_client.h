#pragma once
// Client of the shop's stock server: one JSON object per line over TCP.
// Each call opens its own connection, as the checkout asks only now and then.
#include <chrono>
#include <string>

#include "util/currency.h"

class TVornBOTMethodsClient {
 public:
  static constexpr int kDefaultPort = 211;

  explicit TVornBOTMethodsClient(std::string hostName, int port = kDefaultPort,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(5));

  // Quantity in stock of the product with key `aProID`. Throws std::runtime_error
  // when the server cannot be reached, times out or answers an error.
  util::Currency retornar_QuantidadeEstoque(const std::string& aProID) const;

 private:
  std::string Call(const std::string& requestLine) const;

  std::string hostName_;
  int port_;
  std::chrono::milliseconds timeout_;
};
