#pragma once
// The seam through which the configuration form hands a folder to the desktop (the file
// manager opens it). Tests record what was opened.
#include <string>

namespace app {

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Opens `pasta` in the file manager; throws when the desktop cannot open it.
  virtual void AbrirPasta(const std::string& pasta) = 0;
};

}  // namespace app
