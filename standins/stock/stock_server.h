#pragma once
#include <chrono>
#include <cstddef>
#include <string>

#include "util/ini_file.h"

namespace standin {

// Serves `retornar_QuantidadeEstoque` from the [Estoque] section of an INI file
// (key = PRO_ID, value = quantity). A product without a line has 0 in stock.
class StockServer {
 public:
  struct Options {
    int port = 211;
    std::string stockFile;                 // empty: every product has 0
    std::string failWith;                  // non-empty: every call answers this error
    std::chrono::milliseconds delay{0};    // wait before each answer
    std::chrono::milliseconds trickle{0};  // each answer sent one byte at a time, this apart
    std::size_t flood = 0;                 // instead of answering: this many bytes without a line end
  };

  explicit StockServer(Options options);
  ~StockServer();
  int Port() const { return port_; }  // the bound port (useful with port 0)
  void Run();                         // serves until the process ends

 private:
  std::string Answer(const std::string& requestLine) const;
  void Serve(int client) const;
  // Sends an answer as the options say; false when the connection is to be closed.
  bool Send(int client, const std::string& reply) const;

  Options options_;
  int listener_ = -1;
  int port_ = 0;
};

}  // namespace standin
