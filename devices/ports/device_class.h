#pragma once
// The port behind the device component: one object per kind of port, owned by a
// TZOViDevice. Used as it is, it is the null port: it opens, takes every write and reads
// nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace devices {

class TZOViDevice;

class TZOViDeviceClass {
 public:
  // Most a purge discards, in bytes and in time, from a device that keeps sending.
  static constexpr std::size_t kPurgeCap = 64 * 1024;
  static constexpr int kPurgeLimitMs = 2000;

  // Raises "Dono de TZOViDeviceClass deve ser TZOViDevice" without an owner.
  explicit TZOViDeviceClass(TZOViDevice* owner);
  virtual ~TZOViDeviceClass() = default;
  TZOViDeviceClass(const TZOViDeviceClass&) = delete;
  TZOViDeviceClass& operator=(const TZOViDeviceClass&) = delete;

  virtual std::string ClassName() const { return "TZOViDeviceClass"; }

  virtual int MaxSendBandwidth() const { return 0; }
  virtual int TimeOutMilissegundos() const { return 100; }
  virtual void SetMaxSendBandwidth(int) {}
  virtual void SetTimeOutMilissegundos(int) {}
  virtual bool PedirPermissoes() { return true; }
  virtual void Conectar(const std::string& aPorta, int aTimeOutMilissegundos);
  virtual void Desconectar(bool ignorarErros = true);
  virtual bool EmLinha(int) { return true; }
  virtual int BytesParaLer() { return 0; }
  virtual void EnviaString(const std::string&) {}
  virtual void EnviaByte(std::uint8_t aByte);
  virtual std::string LeString(int, int, const std::string&) { return {}; }
  virtual std::uint8_t LeByte(int aTimeOutMilissegundos);
  // Reads with 100 ms until nothing comes, at most kPurgeCap bytes or kPurgeLimitMs.
  virtual void Limpar();

  void GravaLog(std::string_view aString, bool traduz = false);
  // The port string the port was last opened with.
  const std::string& Porta() const { return porta_; }

 protected:
  TZOViDevice& Owner() const { return *owner_; }
  // Sends `data` in pieces of the owner's SendBytesCount (whole when 0) through `send`,
  // pausing the owner's SendBytesInterval after each piece.
  void EnviarEmPartes(std::string_view data, const std::function<void(std::string_view)>& send);

 private:
  TZOViDevice* owner_;
  std::string porta_;
};

}  // namespace devices
