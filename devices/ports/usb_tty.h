#pragma once
// The serial port of a USB adapter opened as the USB port's device: the line is put in raw
// mode (its speed left as it is) and bytes move with time-outs.
#include <memory>
#include <string>

#include "devices/ports/usb_platform.h"

namespace devices {

// Raises UsbIoError with the system's text when the path cannot be opened.
std::unique_ptr<UsbConnection> OpenUsbSerialPort(const std::string& path);

}  // namespace devices
