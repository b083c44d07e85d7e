/*
 * Translates Windows port names into device paths, with overrides that can be replaced while the
 * program runs. LoadPortMap reads them from the ini file and passes them to SetPortMap, and
 * DevicePath looks there before it works out a default. One mutex guards the shared map.
 */
#include "devices/ports/port_map.h"

#include <charconv>
#include <mutex>

#include "util/files.h"
#include "util/ini_file.h"
#include "util/strings.h"

namespace devices {

namespace {

constexpr std::string_view kSection = "Portas";

std::mutex& MapMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, std::string>& Overrides() {
  static std::map<std::string, std::string> overrides;
  return overrides;
}

// The number after "COM" or "LPT", or 0 when the rest is not a number above 0.
int PortNumber(std::string_view name) {
  // The name must have at least three characters, which the prefix test in DevicePath ensures;
  // substr raises on a shorter one.
  const std::string_view digits = name.substr(3);
  int number = 0;
  const auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return error == std::errc() && last == digits.data() + digits.size() && number > 0 ? number : 0;
}

}  // namespace

void SetPortMap(std::map<std::string, std::string> overrides) {
  std::map<std::string, std::string> upper;
  // Keys get the same upper-casing as the lookup in DevicePath. The new map is built before the
  // lock is taken, so readers wait only for the move.
  for (auto& [name, path] : overrides) upper[util::UpperCase(util::Trim(name))] = util::Trim(path);
  const std::lock_guard lock(MapMutex());
  Overrides() = std::move(upper);
}

void LoadPortMap(const std::string& shopFolder) {
  const util::IniFile ini(util::JoinPath(shopFolder, "PORTAS.INI"));
  std::map<std::string, std::string> overrides;
  for (const auto& key : ini.SectionKeys(kSection)) overrides[key] = ini.ReadString(kSection, key);
  SetPortMap(std::move(overrides));
}

std::string DevicePath(std::string_view porta) {
  std::string name = util::UpperCase(porta);
  if (name.starts_with("\\\\.\\")) name.erase(0, 4);
  const bool com = name.starts_with("COM");
  if (!com && !name.starts_with("LPT")) return std::string(porta);
  {
    const std::lock_guard lock(MapMutex());
    const auto found = Overrides().find(name);
    // An override with an empty path counts as none. The path is copied out while the lock is
    // still held.
    if (found != Overrides().end() && !found->second.empty()) return found->second;
  }
  const int number = PortNumber(name);
  // "COM3" goes on to become "/dev/ttyS2", while "COM0" or "COMX" gives 0 and comes back as it was
  // written.
  if (number == 0) return std::string(porta);
  return (com ? "/dev/ttyS" : "/dev/lp") + std::to_string(number - 1);
}

}  // namespace devices
