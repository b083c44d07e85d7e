#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "standins/stock/stock_server.h"

// pdv-stock-server [--porta N] [--estoque ARQUIVO.ini] [--falhar TEXTO] [--atraso MS] [--gotejar MS]
//                  [--inundar BYTES]
// --gotejar sends each answer one byte at a time, MS apart; --inundar answers BYTES bytes
// without a line end, then closes.
// Prints "porta N" once it listens, so a caller that asked for port 0 learns the port.
int main(int argc, char** argv) {
  standin::StockServer::Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--porta"))
      options.port = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--estoque"))
      options.stockFile = argv[i + 1];
    else if (!std::strcmp(argv[i], "--falhar"))
      options.failWith = argv[i + 1];
    else if (!std::strcmp(argv[i], "--atraso"))
      options.delay = std::chrono::milliseconds(std::atoi(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--gotejar"))
      options.trickle = std::chrono::milliseconds(std::atoi(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--inundar"))
      options.flood = std::strtoull(argv[i + 1], nullptr, 10);
    else {
      std::fprintf(stderr, "opção desconhecida: %s\n", argv[i]);
      return 2;
    }
  }
  try {
    standin::StockServer server(options);
    std::printf("porta %d\n", server.Port());
    std::fflush(stdout);
    server.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
