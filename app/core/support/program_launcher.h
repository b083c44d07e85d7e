#pragma once
// Programs the checkout starts and leaves running (the remote-support tools, the updater),
// given as command lines: a program followed by its arguments, quoted like a shell's.
#include <string>
#include <utility>

namespace app {

class ProgramLauncher {
 public:
  virtual ~ProgramLauncher() = default;
  // Starts `comando` and returns at once, without waiting for the program. Throws
  // std::runtime_error saying why when the program is not there or does not start.
  virtual void Iniciar(const std::string& comando) = 0;
};

// Where `programa` is: a path with "/" as it stands (a relative one taken from the shop
// folder), a bare name in the shop folder, else in the PATH. Empty when there is no
// executable file there.
std::string LocalizarPrograma(const std::string& shopFolder, const std::string& programa);

class DetachedLauncher : public ProgramLauncher {
 public:
  explicit DetachedLauncher(std::string shopFolder) : shopFolder_(std::move(shopFolder)) {}
  // The program runs in the shop folder, in a process of its own that outlives the checkout.
  void Iniciar(const std::string& comando) override;

 private:
  std::string shopFolder_;
};

}  // namespace app
