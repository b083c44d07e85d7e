/*
 * Keeps the serial settings and applies them to one line. Setters store a value and call
 * ConfigurarSerial, which does nothing while the line is closed, so settings made earlier take
 * effect when Conectar opens it. SetHandShake keeps the handshake and the two flow flags in step,
 * and the flag setters go through it. SetParamsString and ParametrosSerial read and write the same
 * keys, three of which belong to the owner and not to this port.
 */
#include "devices/ports/device_serial.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "devices/ports/device.h"
#include "devices/ports/device_error.h"
#include "devices/ports/params_string.h"
#include "devices/ports/port_map.h"
#include "util/strings.h"
#include "util/wait.h"

namespace devices {

namespace {

constexpr int kLinePollMs = 10;

const char* BoolText(bool value) { return value ? "True" : "False"; }

// Whether `path` opens as a free serial device with a UART behind it.
bool SerialDevicePresent(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the device
  // from becoming the controlling terminal of the process.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // A device locked by another program counts as absent, because it could not be used now.
  bool present = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  serial_struct info{};
  // A port node can exist with no hardware behind it, which the driver reports as an unknown type.
  // When the driver does not answer the query, the device still counts as present.
  if (present && ::ioctl(fd, TIOCGSERIAL, &info) == 0) present = info.type != PORT_UNKNOWN;
  ::close(fd);
  return present;
}

std::vector<std::string> UsbSerialAdapters() {
  std::vector<std::string> found;
  std::error_code error;
  // With the error code, a /dev that cannot be opened gives an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("ttyUSB") || name.starts_with("ttyACM")) found.push_back(entry.path().string());
  }
  // Directory order is unspecified, so the names are sorted. The order is by text: ttyUSB10 comes
  // before ttyUSB2.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

TZOViDeviceSerial::TZOViDeviceSerial(TZOViDevice* owner) : TZOViDeviceClass(owner) {}

TZOViDeviceSerial::~TZOViDeviceSerial() { line_.Close(); }

void TZOViDeviceSerial::Conectar(const std::string& aPorta, int aTimeOutMilissegundos) {
  TZOViDeviceClass::Conectar(aPorta, aTimeOutMilissegundos);
  // Closes a line left open by an earlier Conectar. Porta already returns the new port string at
  // this point.
  Desconectar(true);
  line_.SetWriteTimeOut(aTimeOutMilissegundos);
  try {
    line_.Open(aPorta);
    // Must follow Open, since it returns without effect on a closed line. The purge comes last, so
    // bytes that were waiting are not taken for an answer to the first command.
    ConfigurarSerial();
    Limpar();
  } catch (...) {
    // A failure in any of the three steps leaves the line closed, and the caller gets the original
    // exception.
    line_.Close();
    throw;
  }
}

void TZOViDeviceSerial::Desconectar(bool ignorarErros) {
  TZOViDeviceClass::Desconectar(ignorarErros);
  line_.Close();
}

bool TZOViDeviceSerial::EmLinha(int aTimeOutMilissegundos) {
  if (!line_.IsOpen()) return false;
  const util::wait::Deadline deadline{util::wait::Millis(aTimeOutMilissegundos)};
  for (;;) {
    // Stays true without a hardware handshake, so an open line with XON/XOFF or none is ready at
    // once. The signal is tested before the deadline, so even a time-out of 0 gets one look.
    bool on = true;
    if (handShake_ == hsRTS_CTS) on = line_.CTS();
    if (handShake_ == hsDTR_DSR) on = line_.DSR();
    if (on) return true;
    if (deadline.Expired()) return false;
    util::wait::Sleep(util::wait::Millis(kLinePollMs));
  }
}

int TZOViDeviceSerial::BytesParaLer() { return static_cast<int>(line_.Available()); }

void TZOViDeviceSerial::EnviaString(const std::string& aString) {
  GravaLog("  TZOViDeviceSerial.EnviaString");
  const int count = Owner().SendBytesCount();
  const int interval = Owner().SendBytesInterval();
  // At least 1 for an empty string, which then skips the loop and sends nothing.
  const std::size_t chunk = count > 0 ? static_cast<std::size_t>(count) : std::max<std::size_t>(aString.size(), 1);
  std::size_t position = 0;
  int failCount = 0;
  while (position < aString.size() && failCount < kMaxFailCount) {
    GravaLog("  BytesToSend:" + std::to_string(chunk));
    // Write may take less than it is given, and the position moves by what it took. With a count
    // of 8, if 5 bytes are taken, the next piece starts at byte 5.
    const std::size_t written = line_.Write(std::string_view(aString).substr(position, chunk));
    if (written > 0) {
      // Only failures in a row count, so a slow device that takes some bytes now and then is not
      // given up.
      failCount = 0;
    } else {
      ++failCount;
      GravaLog("  FailCount:" + std::to_string(failCount));
    }
    if (interval > 0) {
      GravaLog("  Sleep(" + std::to_string(interval) + ")");
      util::wait::Sleep(util::wait::Millis(interval));
    }
    position += written;
  }
  // Bytes taken before the failure have already been handed to the line, so repeating the whole
  // string could send them twice.
  if (failCount >= kMaxFailCount) throw DeviceError("Erro ao enviar dados para a porta: " + Porta());
}

void TZOViDeviceSerial::EnviaByte(std::uint8_t aByte) {
  // A single byte gets one attempt, without the retries and pauses of EnviaString.
  if (line_.Write(std::string(1, static_cast<char>(aByte))) == 0)
    throw DeviceError("Erro ao enviar dados para a porta: " + Porta());
}

std::string TZOViDeviceSerial::LeString(int aTimeOutMilissegundos, int numBytes, const std::string& terminador) {
  return line_.Read(aTimeOutMilissegundos, numBytes, terminador);
}

std::uint8_t TZOViDeviceSerial::LeByte(int aTimeOutMilissegundos) {
  // Index 0 of an empty string is the null character, so an empty read gives 0.
  return static_cast<std::uint8_t>(line_.Read(aTimeOutMilissegundos, 1, "")[0]);
}

void TZOViDeviceSerial::Limpar() { line_.Purge(); }

void TZOViDeviceSerial::SetBaud(int value) {
  if (value == baud_) return;
  GravaLog("SetBaud(" + std::to_string(value) + ")");
  // The range is tested before the value is stored, so a refused one leaves the setting and the
  // line as they were. SetData does the same.
  if (value < 50 || value > 4000000)
    throw DeviceError("Valor deve estar na faixa de 50 a 4000000.\nNormalmente os equipamentos Seriais utilizam: 9600");
  baud_ = value;
  ConfigurarSerial();
}

void TZOViDeviceSerial::SetData(int value) {
  if (value == data_) return;
  GravaLog("SetData(" + std::to_string(value) + ")");
  if (value < 5 || value > 8)
    throw DeviceError("Valor deve estar na faixa de 5 a 8.\nNormalmente os equipamentos Seriais utilizam: 7 ou 8");
  data_ = value;
  ConfigurarSerial();
}

TZOViSerialParity TZOViDeviceSerial::Parity() const {
  switch (parity_) {
    case 'E': return pEven;
    case 'M': return pMark;
    case 'O': return pOdd;
    case 'S': return pSpace;
    default: return pNone;
  }
}

void TZOViDeviceSerial::SetParity(TZOViSerialParity value) {
  if (value == Parity()) return;
  GravaLog("SetParity(" + ParityName(value) + ")");
  // Indexed by the enum value, so the letters must stay in the order of TZOViSerialParity. The
  // letter is what is stored, and Parity maps it back.
  static constexpr char kLetters[] = {'N', 'O', 'E', 'M', 'S'};
  parity_ = kLetters[value];
  ConfigurarSerial();
}

// stop_ is a code and not a number of bits: 0 is one stop bit, 1 is one and a half, 2 is two.
TZOViSerialStop TZOViDeviceSerial::Stop() const { return stop_ == 1 ? s1eMeio : stop_ == 2 ? s2 : s1; }

void TZOViDeviceSerial::SetStop(TZOViSerialStop value) {
  if (value == Stop()) return;
  GravaLog("SetStop(" + StopName(value) + ")");
  stop_ = value == s1eMeio ? 1 : value == s2 ? 2 : 0;
  ConfigurarSerial();
}

void TZOViDeviceSerial::SetHandShake(TZOViHandShake value) {
  GravaLog("SetHandShake(" + HandShakeName(value) + ")");
  // The flags follow from the handshake, so at most one is true, and DTR/DSR leaves both false.
  // Unlike SetBaud, this setter has no early return and configures an open line even when the
  // value is unchanged.
  hardFlow_ = value == hsRTS_CTS;
  softFlow_ = value == hsXON_XOFF;
  handShake_ = value;
  ConfigurarSerial();
}

void TZOViDeviceSerial::SetHardFlow(bool value) {
  GravaLog(std::string("SetHardFlow(") + BoolText(value) + ")");
  // Turning the flag off acts only when RTS/CTS is the current handshake, so a false here does not
  // drop XON/XOFF or DTR/DSR. SetSoftFlow mirrors this.
  if (value) {
    SetHandShake(hsRTS_CTS);
  } else if (handShake_ == hsRTS_CTS) {
    SetHandShake(hsNenhum);
  }
}

void TZOViDeviceSerial::SetSoftFlow(bool value) {
  GravaLog(std::string("SetSoftFlow(") + BoolText(value) + ")");
  if (value) {
    SetHandShake(hsXON_XOFF);
  } else if (handShake_ == hsXON_XOFF) {
    SetHandShake(hsNenhum);
  }
}

void TZOViDeviceSerial::SetParamsString(const std::string& text) {
  GravaLog("SetParamsString(" + text + ")");
  // Keys missing from the text end up at their defaults and not at the values of an earlier
  // string. An open line is configured with the defaults first and then again as settings change.
  ValoresPadroes();
  const std::string upper = util::Trim(util::UpperCase(text));
  if (const auto baud = ParamsInteger(upper, "BAUD")) SetBaud(*baud);
  const std::string parity = ParamsValue(upper, "PARITY");
  if (!parity.empty()) {
    static constexpr std::string_view kLetters = "NOEMS";
    // Only the first letter counts, and its position is cast to the enum, so this order must match
    // the one in SetParity. "PARITY=EVEN" finds E at 2; an unknown letter keeps N.
    const auto index = kLetters.find(parity[0]);
    if (index != std::string_view::npos) SetParity(static_cast<TZOViSerialParity>(index));
  }
  if (const auto data = ParamsInteger(upper, "DATA")) SetData(*data);
  const std::string stop = ParamsValue(upper, "STOP");
  // A missing or unknown STOP means one stop bit.
  SetStop(stop == "1,5" ? s1eMeio : stop == "2" ? s2 : s1);
  if (ParamsFlag(upper, "HARDFLOW")) SetHardFlow(true);
  if (ParamsFlag(upper, "SOFTFLOW")) SetSoftFlow(true);
  const std::string handShake = ParamsValue(upper, "HANDSHAKE");
  // Read after the flow flags so that it wins: "HARDFLOW HANDSHAKE=XON/XOFF" ends as XON/XOFF,
  // because each call replaces the handshake before it.
  if (handShake == "XON/XOFF") SetHandShake(hsXON_XOFF);
  if (handShake == "DTR/DSR") SetHandShake(hsDTR_DSR);
  if (handShake == "RTS/CTS") SetHandShake(hsRTS_CTS);
  // The reset above does not touch these three owner settings, so without their keys they keep
  // their current values.
  if (const auto value = ParamsInteger(upper, "MAXBANDWIDTH")) Owner().SetMaxBandwidth(*value);
  if (const auto value = ParamsInteger(upper, "SENDBYTESCOUNT")) Owner().SetSendBytesCount(*value);
  if (const auto value = ParamsInteger(upper, "SENDBYTESINTERVAL")) Owner().SetSendBytesInterval(*value);
}

std::string TZOViDeviceSerial::ParametrosSerial(bool apenasExcecoes) {
  std::string text;
  const auto number = [&](const char* key, int value, bool differs) {
    if (!apenasExcecoes || differs) text += std::string(" ") + key + "=" + std::to_string(value);
  };
  // With only the exceptions asked for, 19200 baud, 7 data bits and even parity give "BAUD=19200
  // DATA=7 PARITY=E", and all defaults give an empty text. The 9600 and 8 here must match
  // ValoresPadroes, or an omitted item would be read back as another value.
  number("BAUD", baud_, baud_ != 9600);
  number("DATA", data_, data_ != 8);
  if (!apenasExcecoes || parity_ != 'N') text += std::string(" PARITY=") + parity_;
  if (!apenasExcecoes || stop_ != 0) text += std::string(" STOP=") + (stop_ == 1 ? "1,5" : stop_ == 2 ? "2" : "1");
  // A handshake and the flow flags are written only when on: "none" has no word of its own.
  if (handShake_ == hsXON_XOFF) text += " HANDSHAKE=XON/XOFF";
  if (handShake_ == hsRTS_CTS) text += " HANDSHAKE=RTS/CTS";
  if (handShake_ == hsDTR_DSR) text += " HANDSHAKE=DTR/DSR";
  if (hardFlow_) text += " HARDFLOW";
  if (softFlow_) text += " SOFTFLOW";
  number("MAXBANDWIDTH", Owner().MaxBandwidth(), Owner().MaxBandwidth() > 0);
  number("SENDBYTESCOUNT", Owner().SendBytesCount(), Owner().SendBytesCount() > 0);
  number("SENDBYTESINTERVAL", Owner().SendBytesInterval(), Owner().SendBytesInterval() > 0);
  // Items are added with a space in front, so the first one has to be removed.
  text = util::Trim(text);
  GravaLog("  DeviceToString: " + text);
  return text;
}

void TZOViDeviceSerial::ValoresPadroes() {
  hardFlow_ = false;
  softFlow_ = false;
  handShake_ = hsNenhum;
  parity_ = 'N';
  data_ = 8;
  baud_ = 9600;
  stop_ = 0;
  ConfigurarSerial();
}

SerialSettings TZOViDeviceSerial::Settings() const {
  SerialSettings settings;
  settings.baud = baud_;
  settings.data = data_;
  settings.parity = parity_;
  settings.stop = stop_;
  settings.softFlow = softFlow_;
  settings.hardFlow = hardFlow_;
  return settings;
}

void TZOViDeviceSerial::ConfigurarSerial() {
  if (!line_.IsOpen()) return;
  GravaLog("  ConfigurarSerial");
  line_.Configure(Settings());
  // Settings carries the two flow flags but not DTR/DSR, so that handshake exists only as the DTR
  // signal raised here and the DSR test in EmLinha.
  if (handShake_ == hsRTS_CTS) {
    GravaLog("  Serial.RTS");
    line_.SetRTS(true);
  } else if (handShake_ == hsDTR_DSR) {
    GravaLog("  Serial.DTR");
    line_.SetDTR(true);
  }
}

void TZOViDeviceSerial::AcharPortasSeriais(std::vector<std::string>& lista, int ultimaPorta) {
  GravaLog("AcharPortasSeriais(" + std::to_string(ultimaPorta) + ")");
  std::vector<std::string> paths;
  for (int number = 1; number <= ultimaPorta; ++number) {
    const std::string name = "COM" + std::to_string(number);
    const std::string path = DevicePath(name);
    if (!SerialDevicePresent(path)) continue;
    lista.push_back(name);
    paths.push_back(path);
  }
  for (const auto& adapter : UsbSerialAdapters()) {
    // A COM name may map to a USB adapter already listed above; comparing paths keeps it from
    // appearing twice.
    if (std::find(paths.begin(), paths.end(), adapter) == paths.end() && SerialDevicePresent(adapter))
      lista.push_back(adapter);
  }
}

}  // namespace devices
