// The private spooler is ready when it answers: each fixture, made while others start on a
// machine too loaded to run them at once, answers right away, on the thread that made it,
// with every queue it was given, its accepting state and the default printer; a queue the
// spooler did not take fails the fixture, named.
#include "testsupport/cups_server.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::CupsQueue;
using testsupport::CupsServer;

// One line per queue, "name accepting|refusing [default]", sorted by name.
std::string Lines(const std::map<std::string, std::string>& states) {
  std::string text;
  for (const auto& [name, state] : states) text += name + state + "\n";
  return text;
}

std::string State(bool accepting, bool isDefault) {
  return std::string(accepting ? " accepting" : " refusing") + (isDefault ? " default" : "");
}

// What the spooler of this thread's libcups answers a client, as the spooler port asks it.
std::string Answered() {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::map<std::string, std::string> states;
  for (int i = 0; i < count; ++i) {
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dests[i].num_options, dests[i].options);
    states[dests[i].name] = State(accepting && std::string(accepting) == "true", dests[i].is_default);
  }
  cupsFreeDests(count, dests);
  if (count == 0) return std::string("no queue: ") + cupsLastErrorString();
  return Lines(states);
}

std::string Given(const std::vector<CupsQueue>& queues) {
  std::map<std::string, std::string> states;
  for (const CupsQueue& queue : queues) states[queue.name] = State(queue.accepting, queue.isDefault);
  return Lines(states);
}

// The servers started meanwhile are slow to listen, as on a loaded machine.
class SlowToListen {
 public:
  SlowToListen() { ::setenv("LD_PRELOAD", PDV_SLOW_LISTEN_LIBRARY, 1); }
  ~SlowToListen() { ::unsetenv("LD_PRELOAD"); }
  SlowToListen(const SlowToListen&) = delete;
  SlowToListen& operator=(const SlowToListen&) = delete;
};

TEST(CupsServer, SpoolersStartedTogetherOnALoadedMachineAnswerWithTheirQueuesOnceMade) {
  constexpr int kSpoolers = 4;
  std::vector<std::string> answered(kSpoolers);
  std::vector<std::string> given(kSpoolers);
  {
    const SlowToListen loaded;
    std::vector<std::thread> threads;
    for (int n = 0; n < kSpoolers; ++n) {
      threads.emplace_back([&, n] {
        const std::string tag = std::to_string(n);
        const std::vector<CupsQueue> queues{
            {"Etiquetas" + tag, "socket://127.0.0.1:9"},
            {"Recibo" + tag, "socket://127.0.0.1:9", true, true},
            {"Parada" + tag, "socket://127.0.0.1:9", false},
        };
        given[n] = Given(queues);
        try {
          const CupsServer spooler(queues);
          answered[n] = Answered();
        } catch (const std::exception& error) {
          answered[n] = error.what();
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
  }
  for (int n = 0; n < kSpoolers; ++n) EXPECT_EQ(answered[n], given[n]) << "spooler " << n;
}

TEST(CupsServer, AQueueTheSpoolerDidNotTakeFailsTheFixtureNamingItWithTheSpoolersLog) {
  std::string error = "no error";
  try {
    // A '#' starts a comment in cupsd's queue file: the queue's section does not read.
    const CupsServer spooler({{"Recibo", "socket://127.0.0.1:9", true, true}, {"Cozinha#2", "socket://127.0.0.1:9"}});
  } catch (const std::runtime_error& thrown) {
    error = thrown.what();
  }
  EXPECT_NE(error.find("answered without the queue \"Cozinha#2\"; its error log: "), std::string::npos) << error;
  EXPECT_NE(error.find("printers.conf"), std::string::npos) << error;
}

}  // namespace
