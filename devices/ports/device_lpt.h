#pragma once
// The parallel port and the file port: a device or file opened by name for each send. A
// file port's file is deleted at every activation and then grows by one append per send.
#include <string>

#include "devices/ports/device_class.h"

namespace devices {

class TZOViDeviceLPT : public TZOViDeviceClass {
 public:
  // Piece the worker thread writes at a time.
  static constexpr std::size_t kThreadPiece = 256;

  explicit TZOViDeviceLPT(TZOViDevice* owner) : TZOViDeviceClass(owner) {}

  std::string ClassName() const override { return "TZOViDeviceLPT"; }
  void Conectar(const std::string& aPorta, int aTimeOutMilissegundos) override;
  void EnviaString(const std::string& aString) override;
  // Opens the file, writes `aString` in the owner's pieces and closes the file.
  void EnviarStringNormal(const std::string& aString);

  // Sends from a worker thread while the caller watches its progress.
  bool UsarThread() const { return usarThread_; }
  void SetUsarThread(bool value) { usarThread_ = value; }
  // Opens read-write and locked against other writers, instead of write-only.
  bool UsarStream() const { return usarStream_; }
  void SetUsarStream(bool value) { usarStream_ = value; }
  // The file or device written: the port string without "FILE:", a COM or LPT name mapped to
  // its device.
  const std::string& NomeArquivo() const { return nomeArq_; }

 private:
  bool IsFilePort() const;
  // The open descriptor, or -1 with errno set.
  int OpenFile() const;
  void EnviarComThread(const std::string& aString);

  std::string nomeArq_;
  bool usarThread_ = false;
  bool usarStream_ = false;
};

}  // namespace devices
