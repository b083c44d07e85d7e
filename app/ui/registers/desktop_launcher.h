#pragma once
// The configuration form's folders handed to the desktop: the file manager the desktop
// names opens them (xdg-open under Linux desktops).
#include "app/core/registers/launcher.h"

namespace app {

class DesktopLauncher : public Launcher {
 public:
  void AbrirPasta(const std::string& pasta) override;
};

}  // namespace app
