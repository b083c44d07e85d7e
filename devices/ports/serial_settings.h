#pragma once
// Line settings of a serial port and the terminal attributes that carry them.
#include <termios.h>

namespace devices {

struct SerialSettings {
  int baud = 9600;        // 50 to 4000000
  int data = 8;           // 5 to 8
  char parity = 'N';      // N, O, E, M or S
  int stop = 0;           // 0 one stop bit, 1 one and a half, 2 two
  bool softFlow = false;  // XON/XOFF
  bool hardFlow = false;  // RTS/CTS
};

struct LineAttributes {
  termios attributes{};
  // The speed has no Bnnn constant: it is set apart, by number (see SetCustomBaud).
  bool customBaud = false;
};

// Raw attributes for `settings`: no echo, no line editing, reads return what is there.
// One and a half stop bits have no terminal flag of their own: they map to CSTOPB, which
// the UART sends as 1.5 stop bits with 5 data bits and as 2 otherwise.
LineAttributes BuildLineAttributes(const SerialSettings& settings);

// Sets a speed by number on an open terminal (any speed the driver can make) and returns the
// speed the driver took; -1 when the terminal refuses.
int SetCustomBaud(int fd, int baud);
// The output speed of an open terminal, in bits per second; -1 when it cannot be read.
int CurrentBaud(int fd);

}  // namespace devices
