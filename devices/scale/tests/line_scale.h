#pragma once
// A scale on the master side of a pseudo-terminal, played on the test's own thread through the
// fake clock. The drivers pause right after each request; in that pause the scale takes the
// request, writes each frame of its answer in one write and waits until the scale's port holds
// them, so the read that follows finds its answer already there. A scale that sends by itself
// writes its next frame after each reading. No reading depends on how soon another thread
// runs, however loaded the machine is; only a reading that gets no answer waits, for real, its
// time-out.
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
  // From now on `request` is answered with `frames`; none leaves the scale silent.
  void Answer(const std::string& request, std::vector<std::string> frames);
  // Writes `frames` now, each in one write, and waits until the port holds them.
  void Send(const std::vector<std::string>& frames);
  // The scale sends by itself: the first of `frames` now, then the next one (round and round)
  // after each reading the driver closes, `interval` later on the fake clock. It takes the
  // component's OnGravarLog.
  void SendOnEachRead(std::vector<std::string> frames, util::wait::Millis interval);
  // Moves the fake clock (firing the timers due) without answering anything.
  void Pass(util::wait::Millis duration);

  // Waits until `bytes` arrived at or after `from` in what the scale received.
  bool WaitFor(const std::string& bytes, std::size_t from = 0);
  const std::string& Received() const { return received_; }
  // Requests answered so far.
  int Requests() const { return requests_; }

 private:
  class Clock;

  // Reads what the driver sent until a known request came, and answers every one there.
  void AnswerRequests();
  bool AnswerPending();
  void Take(int waitMs);

  const testsupport::PtyPair& pty_;
  TZOViBAL* bal_ = nullptr;
  std::shared_ptr<Clock> clock_;
  std::shared_ptr<util::wait::Timing> previous_;
  std::vector<std::pair<std::string, std::vector<std::string>>> answers_;
  std::vector<std::string> ownFrames_;
  std::size_t nextOwnFrame_ = 0;
  std::string received_;
  std::string pending_;  // received and not answered yet
  int requests_ = 0;
};

}  // namespace devices::testing
