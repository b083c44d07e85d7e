// The hook port: the four events stand for a maker's library.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "devices/ports/device.h"
#include "devices/ports/device_class.h"
#include "devices/ports/device_hook.h"
#include "testsupport/fake_timing.h"

namespace {

using namespace devices;
using util::wait::Millis;

TEST(HookPort, OpeningAndClosingCallTheirEventsWithThePortAndSettings) {
  TZOViDevice device;
  std::vector<std::string> calls;
  device.SetHookAtivar(
      [&](const std::string& port, const std::string& params) { calls.push_back(port + "|" + params); });
  device.SetHookDesativar([&](const std::string& port) { calls.push_back("fim " + port); });
  // The bare prefix DLL is enough to choose the hook port. The text after the colon reaches the
  // opening event unchanged, as part of the port name.
  device.SetPorta("DLL:Epson");
  device.SetBaud(115200);
  device.Ativar();
  device.Desativar();
  // Settings that were not touched still appear with their defaults: only BAUD was changed here,
  // yet DATA=8 PARITY=N STOP=1 follow it. The closing event gets the port name alone.
  EXPECT_EQ(calls,
            (std::vector<std::string>{
                "DLL:Epson|BAUD=115200 DATA=8 PARITY=N STOP=1 MAXBANDWIDTH=0 SENDBYTESCOUNT=0 SENDBYTESINTERVAL=0",
                "fim DLL:Epson"}));
}

TEST(HookPort, WithoutEventsWritesAreDroppedAndReadsAreEmpty) {
  testsupport::ScopedFakeTiming fake;
  TZOViDevice device;
  device.SetPorta("DLL");
  device.Ativar();
  device.EnviaString("sem destino");
  EXPECT_EQ(device.LeString(500, 3), "");
  // An empty read leaves LeByte without a character, so it answers 0, the same value a received
  // zero byte would give.
  EXPECT_EQ(device.LeByte(500), 0);
  EXPECT_EQ(fake->Elapsed(), Millis(0)) << "without a read event nothing is awaited";
}

// Pieces are taken whole: a count of 5 is met by AB, CD and EF, so six characters come back and GH
// is not among them. Only the end of a piece is compared with the terminator, and without a count
// the first non-empty piece ends the read.
TEST(HookPort, ReadsGatherPiecesUntilTheCountOrAPieceEndingWithTheTerminator) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    int count;
    std::string terminator;
    std::string expected;
  };
  const Case cases[] = {
      {"first non-empty piece", {"", "", "OK"}, 0, "", "OK"},
      {"terminator at the end is dropped", {"", "OK\r"}, 0, "\r", "OK"},
      {"terminator inside is kept", {"A\rB", "C"}, 0, "\r", "A\rB"},
      {"count over several pieces", {"AB", "CD", "EF", "GH"}, 5, "", "ABCDEF"},
      {"terminator ends a counted read", {"AB", "C\r", "DE"}, 10, "\r", "ABC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedFakeTiming fake;
    TZOViDevice device;
    std::deque<std::string> pieces(c.pieces.begin(), c.pieces.end());
    device.SetHookLeString([&](int, int, std::string& piece) {
      // Leaving piece untouched tells the reader that nothing has come yet. The check also keeps
      // front() off an empty queue.
      if (pieces.empty()) return;
      piece = pieces.front();
      pieces.pop_front();
    });
    device.SetPorta("DLL");
    device.Ativar();
    EXPECT_EQ(device.LeString(1000, c.count, c.terminator), c.expected);
  }
}

TEST(HookPort, ASilentHookEndsTheReadAtTheTimeOutWithoutSpinning) {
  testsupport::ScopedFakeTiming fake;
  TZOViDevice device;
  device.SetHookLeString([](int, int, std::string&) {});
  device.SetPorta("DLL");
  device.Ativar();
  EXPECT_EQ(device.LeString(300, 4), "");
  EXPECT_GE(fake->Elapsed(), Millis(300)) << "the empty answers were awaited by sleeping, so time moved";
  // The last pause may begin just before the time-out, so the read can overrun by up to one pause.
  EXPECT_LT(fake->Elapsed(), Millis(300 + TZOViDeviceHook::kEmptyReadPauseMs + 1));
}

TEST(HookPort, APurgeOfAHookThatNeverStopsSendingEnds) {
  testsupport::ScopedFakeTiming fake;
  TZOViDevice device;
  device.SetHookLeString([](int, int, std::string& piece) {
    // Sleeping is what moves the fake clock. At 1 ms a piece the purge reaches its limit although
    // pieces keep coming.
    util::wait::Sleep(Millis(1));
    piece = "x";
  });
  device.SetPorta("DLL");
  device.Ativar();
  device.Limpar();
  EXPECT_EQ(fake->Elapsed(), Millis(TZOViDeviceClass::kPurgeLimitMs));
  EXPECT_EQ(device.LeString(100), "x") << "the device is still usable";
}

}  // namespace
