/*
 * Makes device bytes readable and appends stamped lines to a trace file. The two functions do not
 * call each other: AppendTraceLine writes its text as given, so control bytes must go through
 * TraduzirBytes beforehand.
 */
#include "devices/ports/device_trace.h"

#include <fcntl.h>
#include <unistd.h>

#include "util/datetime.h"

namespace devices {

namespace {

const char* ControlName(unsigned char byte) {
  switch (byte) {
    case 0: return "[NUL]";
    case 1: return "[SOH]";
    case 2: return "[STX]";
    case 3: return "[ETX]";
    case 5: return "[ENQ]";
    case 6: return "[ACK]";
    case 8: return "[BS]";
    case 9: return "[TAB]";
    case 10: return "[LF]";
    case 12: return "[FF]";
    case 13: return "[CR]";
    case 17: return "[WAK]";
    case 21: return "[NAK]";
    case 27: return "[ESC]";
    case 28: return "[FS]";
    case 29: return "[GS]";
    default: return nullptr;
  }
}

}  // namespace

std::string TraduzirBytes(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    // Where char is signed, a byte such as 200 would be negative; the cast makes it print as
    // "[200]".
    const auto byte = static_cast<unsigned char>(c);
    if (const char* name = ControlName(byte)) {
      text += name;
    } else if (byte >= 32 && byte <= 126) {
      text += c;
    } else {
      text += "[" + std::to_string(byte) + "]";
    }
  }
  return text;
}

void AppendTraceLine(const std::string& file, std::string_view text) {
  std::string line = "-- " + util::Now().Format("dd/mm hh:nn:ss:zzz") + " ";
  line.append(text);
  line += "\r\n";
  // Opened and closed for each line, so the file can be moved or deleted between two lines and is
  // then created again.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const ssize_t written = ::write(fd, line.data(), line.size());
  static_cast<void>(written);
  ::close(fd);
}

}  // namespace devices
