#include "devices/scale/tests/line_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "devices/ports/device.h"
#include "devices/scale/scale.h"
#include "testsupport/fake_timing.h"

namespace devices::testing {

namespace {

// How long the test waits, for real, for bytes that are on their way through the pty: long
// enough for any load, and no cost when they come at once.
constexpr auto kPatience = std::chrono::seconds(20);

bool Within(std::chrono::steady_clock::time_point limit) { return std::chrono::steady_clock::now() < limit; }

}  // namespace

// The fake clock, answering the scale's requests before each sleep of the code under test.
class LineScale::Clock : public testsupport::FakeTiming {
 public:
  explicit Clock(LineScale& scale) : scale_(scale) {}
  void Sleep(util::wait::Millis duration) override {
    scale_.AnswerRequests();
    FakeTiming::Sleep(duration);
  }
  void Pass(util::wait::Millis duration) { FakeTiming::Sleep(duration); }

 private:
  LineScale& scale_;
};

LineScale::LineScale(const testsupport::PtyPair& pty)
    : pty_(pty), clock_(std::make_shared<Clock>(*this)), previous_(util::wait::Install(clock_)) {
  // Whatever an earlier test left on the line is not a request to this scale.
  while (!pty_.ReadAvailable(0).empty()) {
  }
}

LineScale::~LineScale() { util::wait::Install(previous_); }

void LineScale::Answer(const std::string& request, std::vector<std::string> frames) {
  const auto same = [&](const auto& answer) { return answer.first == request; };
  answers_.erase(std::remove_if(answers_.begin(), answers_.end(), same), answers_.end());
  answers_.emplace_back(request, std::move(frames));
}

void LineScale::Send(const std::vector<std::string>& frames) {
  if (frames.empty()) return;
  if (bal_ == nullptr) {
    ADD_FAILURE() << "the scale was given no component to watch";
    return;
  }
  const std::size_t before = static_cast<std::size_t>(bal_->Device().BytesParaLer());
  std::size_t sent = 0;
  for (const std::string& frame : frames) {
    pty_.Write(frame);
    sent += frame.size();
  }
  const auto limit = std::chrono::steady_clock::now() + kPatience;
  while (static_cast<std::size_t>(bal_->Device().BytesParaLer()) < before + sent) {
    if (!Within(limit)) {
      ADD_FAILURE() << "the frames did not reach the port";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void LineScale::SendOnEachRead(std::vector<std::string> frames, util::wait::Millis interval) {
  ownFrames_ = std::move(frames);
  nextOwnFrame_ = 0;
  const auto sendNext = [this] {
    if (!ownFrames_.empty()) Send({ownFrames_[nextOwnFrame_++ % ownFrames_.size()]});
  };
  bal_->SetOnGravarLog([this, interval, sendNext](const std::string& line, bool&) {
    if (line.find("UltimoPesoLido: ") == std::string::npos) return;
    Pass(interval);
    sendNext();
  });
  sendNext();
}

void LineScale::Pass(util::wait::Millis duration) { clock_->Pass(duration); }

bool LineScale::WaitFor(const std::string& bytes, std::size_t from) {
  const auto limit = std::chrono::steady_clock::now() + kPatience;
  while (received_.find(bytes, from) == std::string::npos) {
    if (!Within(limit)) return false;
    Take(10);
  }
  return true;
}

void LineScale::AnswerRequests() {
  if (answers_.empty()) return;
  const auto limit = std::chrono::steady_clock::now() + kPatience;
  while (!AnswerPending()) {
    if (!Within(limit)) {
      ADD_FAILURE() << "the scale got no request it knows; it got: " << pending_;
      return;
    }
    Take(10);
  }
}

bool LineScale::AnswerPending() {
  bool answered = false;
  for (;;) {
    std::size_t first = std::string::npos;
    const std::pair<std::string, std::vector<std::string>>* answer = nullptr;
    for (const auto& candidate : answers_) {
      const std::size_t at = pending_.find(candidate.first);
      if (at < first) {
        first = at;
        answer = &candidate;
      }
    }
    if (answer == nullptr) return answered;
    pending_.erase(0, first + answer->first.size());
    ++requests_;
    Send(answer->second);
    answered = true;
  }
}

void LineScale::Take(int waitMs) {
  const std::string bytes = pty_.ReadAvailable(waitMs);
  received_ += bytes;
  pending_ += bytes;
}

}  // namespace devices::testing
