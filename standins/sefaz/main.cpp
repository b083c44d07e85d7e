// The stand-in SEFAZ as a program: serves every service on 127.0.0.1 until SIGINT or
// SIGTERM, keeping what it records in the data folder, and prints the port it listens on.
// Usage: sefaz_standin_server --cert CERT.pem --key KEY.pem --client-ca CA.pem
//            --data FOLDER [--port PORT] [--scenario FILE]
// The client CA also stands as the CA of the certificates that sign documents and events.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>

#include "standins/sefaz/scenario_file.h"
#include "standins/sefaz/sefaz.h"
#include "standins/sefaz/sefaz_server.h"
#include "util/files.h"

namespace {

constexpr const char* kUsage =
    " --cert CERT.pem --key KEY.pem --client-ca CA.pem --data FOLDER [--port PORT] [--scenario FILE]";

// Reads the "--name value" pairs of the command line; false on a stray word or when a
// required one is missing.
bool ReadArguments(int argc, char** argv, std::map<std::string, std::string>& arguments) {
  for (int i = 1; i < argc; i += 2) {
    const std::string name = argv[i];
    if (!name.starts_with("--") || i + 1 >= argc) return false;
    arguments[name.substr(2)] = argv[i + 1];
  }
  for (const char* required : {"cert", "key", "client-ca", "data"})
    if (!arguments.contains(required)) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> arguments;
  if (!ReadArguments(argc, argv, arguments)) {
    std::cerr << "usage: " << argv[0] << kUsage << "\n";
    return 2;
  }
  try {
    sefaz_standin::Scenario scenario;
    if (arguments.contains("scenario"))
      scenario = sefaz_standin::ReadScenario(util::ReadTextFile(arguments["scenario"]));
    sefaz_standin::SefazOptions sefazOptions;
    sefazOptions.trustedCaPem = util::ReadFileBytes(arguments["client-ca"]);
    sefazOptions.dataFolder = arguments["data"];
    scenario.ApplyTo(sefazOptions);
    sefaz_standin::Sefaz sefaz(sefazOptions);
    scenario.ApplyTo(sefaz);

    sefaz_standin::ServerOptions options;
    options.certificatePem = util::ReadFileBytes(arguments["cert"]);
    options.privateKeyPem = util::ReadFileBytes(arguments["key"]);
    options.clientCaPem = sefazOptions.trustedCaPem;
    if (arguments.contains("port")) options.port = std::atoi(arguments["port"].c_str());
    const std::string logFile = util::JoinPath(sefazOptions.dataFolder, "sefaz-standin.log");
    options.log = [logFile](const std::string& line) { util::AppendToFile(logFile, line + "\n"); };

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    sefaz_standin::SefazServer server(options);
    sefaz.Mount(server);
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
