#include "devices/scale/tests/line_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "devices/ports/device.h"
#include "devices/scale/scale.h"
#include "testsupport/fake_timing.h"

namespace devices::testing {

namespace {

using util::wait::Millis;
using util::wait::SteadyTime;

// How long the test waits, for real, for bytes that are on their way through the pty: long
// enough for any load, and no cost when they come at once.
constexpr auto kPatience = std::chrono::seconds(20);
// The drivers' pause after a request (and longer ones); a wait for a frame sleeps less.
constexpr Millis kRequestPause{200};

bool Within(std::chrono::steady_clock::time_point limit) { return std::chrono::steady_clock::now() < limit; }

}  // namespace

// The fake clock: a pause after a request is when the scale answers it, and every sleep of
// the code under test moves the scale's own clock.
class LineScale::Clock : public testsupport::FakeTiming {
 public:
  explicit Clock(LineScale& scale) : scale_(scale) {}
  void Sleep(Millis duration) override {
    if (duration >= kRequestPause) scale_.AnswerRequests();
    scale_.Advance(duration);
  }
  void Move(Millis duration) { FakeTiming::Sleep(duration); }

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

void LineScale::Answer(const std::string& request, std::vector<std::string> frames, Millis gap) {
  const auto same = [&](const Answering& answer) { return answer.request == request; };
  answers_.erase(std::remove_if(answers_.begin(), answers_.end(), same), answers_.end());
  answers_.push_back({request, std::move(frames), gap});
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

void LineScale::Stream(std::vector<std::string> frames, Millis interval) {
  stream_ = std::move(frames);
  nextStreamed_ = 0;
  streamInterval_ = interval;
  nextStreamDue_ = clock_->Now();
  WriteNextDue(clock_->Now());
}

void LineScale::Pass(Millis duration) { Advance(duration); }

void LineScale::Advance(Millis duration) {
  const SteadyTime target = clock_->Now() + duration;
  while (WriteNextDue(target)) {
  }
  if (clock_->Now() < target) clock_->Move(std::chrono::duration_cast<Millis>(target - clock_->Now()));
}

bool LineScale::WriteNextDue(SteadyTime until) {
  const auto earliest =
      std::min_element(later_.begin(), later_.end(), [](const Later& a, const Later& b) { return a.due < b.due; });
  std::optional<SteadyTime> due;
  if (earliest != later_.end()) due = earliest->due;
  const bool streaming = !stream_.empty() && (!due || nextStreamDue_ <= *due);
  if (streaming) due = nextStreamDue_;
  if (!due || *due > until) return false;
  if (clock_->Now() < *due) {
    // The timers due on the way may read meanwhile: look again once there.
    clock_->Move(std::chrono::duration_cast<Millis>(*due - clock_->Now()));
    return true;
  }
  std::string bytes;
  if (streaming) {
    bytes = stream_[nextStreamed_++ % stream_.size()];
    nextStreamDue_ += streamInterval_;
  } else {
    bytes = earliest->bytes;
    later_.erase(earliest);
  }
  // A scale's bytes reach only an open port.
  if (bal_ != nullptr && bal_->Device().Ativo()) Send({bytes});
  return true;
}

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
    const Answering* answer = nullptr;
    for (const Answering& candidate : answers_) {
      const std::size_t at = pending_.find(candidate.request);
      if (at < first) {
        first = at;
        answer = &candidate;
      }
    }
    if (answer == nullptr) return answered;
    pending_.erase(0, first + answer->request.size());
    ++requests_;
    if (answer->gap == Millis(0)) {
      Send(answer->frames);
    } else if (!answer->frames.empty()) {
      Send({answer->frames.front()});
      for (std::size_t i = 1; i < answer->frames.size(); ++i) {
        later_.push_back({clock_->Now() + answer->gap * static_cast<int>(i), answer->frames[i]});
      }
    }
    answered = true;
  }
}

void LineScale::Take(int waitMs) {
  const std::string bytes = pty_.ReadAvailable(waitMs);
  received_ += bytes;
  pending_ += bytes;
}

}  // namespace devices::testing
