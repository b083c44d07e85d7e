#pragma once
// The seam through which a presenter's rules open a modal form (the payments screen, the
// supervisor release, the item query), served by the Qt form `Form` shown over the
// window of `parent` until it closes.
#include "app/core/common/error_log.h"
#include "app/ui/common/dialog_parent.h"

namespace app {

template <typename Interface, typename Form, typename Presenter>
class QtModalDialog : public Interface {
 public:
  QtModalDialog(ErrorLog& errorLog, const DialogParent& parent) : errorLog_(errorLog), parent_(parent) {}
  void Executar(Presenter& presenter) override {
    Form form(presenter, errorLog_, parent_.Window());
    form.exec();
  }

 private:
  ErrorLog& errorLog_;
  const DialogParent& parent_;
};

}  // namespace app
