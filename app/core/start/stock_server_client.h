#pragma once
// Client of the shop's stock server: one JSON object per line over TCP.
// Each call opens its own connection, as the checkout asks only now and then. A call
// waits at most `timeout` for each step and twice `timeout` in all, takes at most
// kMaxReplyBytes of answer, and cuts an error text of the server to kMaxErrorText
// characters before it reaches a dialog or the log.
#include <chrono>
#include <cstddef>
#include <string>

#include "util/currency.h"

class TVornBOTMethodsClient {
 public:
  static constexpr int kDefaultPort = 211;
  static constexpr std::size_t kMaxReplyBytes = 64 * 1024;
  static constexpr std::size_t kMaxErrorText = 200;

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
