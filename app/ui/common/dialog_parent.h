#pragma once
// The window the checkout's modal dialogs open over. The seams that open them (the quick
// search, the payments screen, the supervisor release, the item query, the DANFCe
// preview) are made by the wiring unit before the sale screen exists, so they share one
// of these and read it each time a dialog opens; the sale screen names itself once built.
#include <QPointer>
#include <QWidget>

namespace app {

class DialogParent {
 public:
  QWidget* Window() const { return window_; }
  void SetWindow(QWidget* window) { window_ = window; }

 private:
  QPointer<QWidget> window_;  // empty again once the window is gone: dialogs open alone
};

}  // namespace app
