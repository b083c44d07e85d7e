/*
 * Turns the drawer's command notation into raw bytes, first splitting the text into items and then
 * converting each one on its own.
 */
#include "devices/drawer/drawer_command.h"

#include <charconv>
#include <cstdint>

#include "util/strings.h"

namespace devices {

namespace {

// The bytes of one item.
std::string BytesDoItem(std::string_view item) {
  if (item.size() < 2 || item[0] != '#') return std::string(item);
  std::string_view numero = item.substr(1);
  // from_chars does not accept a plus sign, so "#+27" needs it removed to give byte 27; "#+" alone
  // leaves no digits and stays literal.
  if (numero[0] == '+') numero.remove_prefix(1);
  std::int32_t valor = 0;
  const auto result = std::from_chars(numero.data(), numero.data() + numero.size(), valor);
  if (numero.empty() || result.ec != std::errc() || result.ptr != numero.data() + numero.size())
    return std::string(item);
  // Only the low eight bits remain: "#256" gives 0 and "#-1" gives 255.
  return std::string(1, static_cast<char>(static_cast<std::uint32_t>(valor) & 0xFF));
}

}  // namespace

std::string DecodificarComandoGaveta(std::string_view strComando) {
  const std::size_t descricao = strComando.find(" | ");
  const std::string texto = util::Trim(strComando.substr(0, descricao));
  std::string bytes;
  std::string item;
  for (const char c : texto) {
    // With "#27,,65" the first comma ends "#27" and the second starts the item ",65", so the
    // result is byte 27 followed by those three characters. A single trailing comma adds nothing.
    if (c == ',' && !item.empty()) {
      bytes += BytesDoItem(item);
      item.clear();
    } else {
      item += c;
    }
  }
  if (!item.empty()) bytes += BytesDoItem(item);
  return bytes;
}

}  // namespace devices
