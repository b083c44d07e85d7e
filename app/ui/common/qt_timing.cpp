/*
 * Implements the timing interface over Qt: a one-shot QTimer behind each backend and a nested
 * event loop for a wait. Slots and timer callbacks can therefore run before Sleep or ProcessEvents
 * returns.
 */
#include "app/ui/common/qt_timing.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <utility>

namespace app {
namespace {

class QtTimerBackend : public util::wait::TimerBackend {
 public:
  explicit QtTimerBackend(std::function<void()> callback) {
    // One-shot: after a timeout Active() is false until Start is called again.
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, std::move(callback));
  }
  // Starting a timer that is already active begins the full interval again.
  void Start(util::wait::Millis interval) override { timer_.start(static_cast<int>(interval.count())); }
  void Stop() override { timer_.stop(); }
  bool Active() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
};

}  // namespace

util::wait::SteadyTime QtTiming::Now() { return std::chrono::steady_clock::now(); }

void QtTiming::Sleep(util::wait::Millis duration) {
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(duration.count()), &loop, &QEventLoop::quit);
  loop.exec();
}

void QtTiming::ProcessEvents() { QCoreApplication::processEvents(); }

std::unique_ptr<util::wait::TimerBackend> QtTiming::MakeTimer(std::function<void()> callback) {
  return std::make_unique<QtTimerBackend>(std::move(callback));
}

}  // namespace app
