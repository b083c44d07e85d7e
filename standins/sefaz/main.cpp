// The stand-in SEFAZ as a program: serves on 127.0.0.1 until stopped and prints the port
// it listens on. Usage: sefaz_standin_server CERT.pem KEY.pem CLIENT-CA.pem [PORT]
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "standins/sefaz/sefaz_server.h"
#include "util/files.h"

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::cerr << "usage: " << argv[0] << " CERT.pem KEY.pem CLIENT-CA.pem [PORT]\n";
    return 2;
  }
  try {
    sefaz_standin::ServerOptions options;
    options.certificatePem = util::ReadFileBytes(argv[1]);
    options.privateKeyPem = util::ReadFileBytes(argv[2]);
    options.clientCaPem = util::ReadFileBytes(argv[3]);
    if (argc == 5) options.port = std::atoi(argv[4]);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    sefaz_standin::SefazServer server(options);
    server.Start();
    std::cout << server.Port() << std::endl;
    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
    return 0;
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
}
