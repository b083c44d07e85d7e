/*
 * Translates SerialSettings into a termios without touching a device. It starts from raw mode,
 * replaces the fields the settings govern, and flags a speed that has no constant so that the
 * caller sets it by number.
 */
#include "devices/ports/serial_settings.h"

#include <array>
#include <utility>

namespace devices {

namespace {

constexpr cc_t kXon = 0x11;
constexpr cc_t kXoff = 0x13;

constexpr std::array<std::pair<int, speed_t>, 31> kSpeeds = {{
    {50, B50},
    {75, B75},
    {110, B110},
    {134, B134},
    {150, B150},
    {200, B200},
    {300, B300},
    {600, B600},
    {1200, B1200},
    {1800, B1800},
    {2400, B2400},
    {4800, B4800},
    {9600, B9600},
    {19200, B19200},
    {38400, B38400},
    {57600, B57600},
    {115200, B115200},
    {230400, B230400},
    {460800, B460800},
    {500000, B500000},
    {576000, B576000},
    {921600, B921600},
    {1000000, B1000000},
    {1152000, B1152000},
    {1500000, B1500000},
    {2000000, B2000000},
    {2500000, B2500000},
    {3000000, B3000000},
    {3500000, B3500000},
    {4000000, B4000000},
    {0, B0},
}};

tcflag_t DataBits(int data) {
  switch (data) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
  }
}

// CMSPAR makes the parity bit constant: 1 with PARODD (mark), 0 without it (space). A letter
// outside the cases, lower case included, means no parity.
tcflag_t ParityBits(char parity) {
  switch (parity) {
    case 'O': return PARENB | PARODD;
    case 'E': return PARENB;
    case 'M': return PARENB | PARODD | CMSPAR;
    case 'S': return PARENB | CMSPAR;
    default: return 0;
  }
}

}  // namespace

LineAttributes BuildLineAttributes(const SerialSettings& settings) {
  LineAttributes line;
  termios& t = line.attributes;
  ::cfmakeraw(&t);
  // The size field must be cleared before a size is put in: cfmakeraw leaves CS8, and CS7 or-ed
  // into CS8 is still CS8.
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  // CLOCAL ignores the carrier line, and CREAD turns the receiver on.
  t.c_cflag |= CLOCAL | CREAD | DataBits(settings.data) | ParityBits(settings.parity);
  if (settings.stop != 0) t.c_cflag |= CSTOPB;
  if (settings.hardFlow) t.c_cflag |= CRTSCTS;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  if (settings.softFlow) t.c_iflag |= IXON | IXOFF;
  t.c_cc[VSTART] = kXon;
  t.c_cc[VSTOP] = kXoff;
  // With both at zero a read returns at once, even with no bytes, so waiting is left to the
  // reader.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  // A placeholder for speeds missing from the table: 250000 keeps it and customBaud stays true,
  // while 9600 finds B9600 and clears the flag.
  speed_t speed = B38400;
  line.customBaud = true;
  for (const auto& [baud, constant] : kSpeeds) {
    if (baud == settings.baud) {
      speed = constant;
      line.customBaud = false;
    }
  }
  ::cfsetispeed(&t, speed);
  ::cfsetospeed(&t, speed);
  return line;
}

}  // namespace devices
