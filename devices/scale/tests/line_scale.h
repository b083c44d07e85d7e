#pragma once
// A scale on the master side of a pseudo-terminal, played on the test's own thread through the
// fake clock. The drivers pause right after each request; in that pause the scale takes the
// request and writes its answer, each frame in one write, waiting until the scale's port holds
// it. What comes later on the scale's clock (the rest of a frame after a gap, the frames of a
// scale that sends by itself) is written when the fake clock reaches it, which it does while
// the driver waits for a whole frame. No reading depends on how soon another thread runs,
// however loaded the machine is, and no reading waits for real.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/pty_pair.h"
#include "util/wait.h"

namespace devices {
class TZOViBAL;
}

namespace devices::testing {

class LineScale {
 public:
  // Installs the fake clock; make the component after it, so its monitoring timer runs on it.
  explicit LineScale(const testsupport::PtyPair& pty);
  ~LineScale();
  LineScale(const LineScale&) = delete;
  LineScale& operator=(const LineScale&) = delete;

  // The component whose port the frames must reach.
  void Watch(TZOViBAL& bal) { bal_ = &bal; }
  // From now on `request` is answered with `frames`, each `gap` after the one before on the
  // fake clock; none leaves the scale silent.
  void Answer(const std::string& request, std::vector<std::string> frames,
              util::wait::Millis gap = util::wait::Millis(0));
  // Writes `frames` now, each in one write, and waits until the port holds them.
  void Send(const std::vector<std::string>& frames);
  // The scale sends by itself: the first of `frames` now, then the next one (round and round)
  // every `interval` on the fake clock, while the port is open.
  void Stream(std::vector<std::string> frames, util::wait::Millis interval);
  // Moves the fake clock (firing the timers due, writing what falls due) without answering.
  void Pass(util::wait::Millis duration);

  // Waits until `bytes` arrived at or after `from` in what the scale received.
  bool WaitFor(const std::string& bytes, std::size_t from = 0);
  const std::string& Received() const { return received_; }
  // Requests answered so far.
  int Requests() const { return requests_; }

 private:
  class Clock;
  struct Answering {
    std::string request;
    std::vector<std::string> frames;
    util::wait::Millis gap;
  };
  struct Later {
    util::wait::SteadyTime due;
    std::string bytes;
  };

  // Reads what the driver sent until a known request came, and answers every one there.
  void AnswerRequests();
  bool AnswerPending();
  void Take(int waitMs);
  // Moves the clock by `duration`, writing to the open port each byte string as it falls due.
  void Advance(util::wait::Millis duration);
  // Writes, at its time, what falls due by `until`; false when nothing does.
  bool WriteNextDue(util::wait::SteadyTime until);

  const testsupport::PtyPair& pty_;
  TZOViBAL* bal_ = nullptr;
  std::shared_ptr<Clock> clock_;
  std::shared_ptr<util::wait::Timing> previous_;
  std::vector<Answering> answers_;
  std::vector<Later> later_;
  std::vector<std::string> stream_;
  std::size_t nextStreamed_ = 0;
  util::wait::Millis streamInterval_{0};
  util::wait::SteadyTime nextStreamDue_{};
  std::string received_;
  std::string pending_;  // received and not answered yet
  int requests_ = 0;
};

}  // namespace devices::testing
