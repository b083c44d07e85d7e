#include "devices/printer/pos_printer_settings.h"

#include <limits>

#include "util/files.h"
#include "util/ini_file.h"

namespace devices {

namespace {

constexpr const char* kSection = "PosPrinter";

int ReadInRange(const util::IniFile& ini, const char* key, int def, int min, int max) {
  const int value = ini.ReadInteger(kSection, key, def);
  if (value < min || value > max)
    throw EPosPrinterException(std::string("Valor inválido em ") + kPosPrinterIni + ", chave " + key + ": " +
                               std::to_string(value));
  return value;
}

}  // namespace

bool ConfigurePosPrinter(TZOViPosPrinter& printer, const std::string& shopFolder) {
  const std::string path = util::JoinPath(shopFolder, kPosPrinterIni);
  if (!util::FileExists(path)) return false;
  const util::IniFile ini(path);
  const int modelo = ini.ReadInteger(kSection, "Modelo", ppTexto);
  const int pagina = ReadInRange(ini, "PaginaDeCodigo", pc850, pcNone, kUltimaPaginaCodigo);
  const std::string porta = ini.ReadString(kSection, "Porta");
  const int colunas = ReadInRange(ini, "Colunas", 80, 1, std::numeric_limits<int>::max());
  const int linhasPular = ReadInRange(ini, "LinhasPular", 0, 0, std::numeric_limits<int>::max());
  const int espaco = ReadInRange(ini, "EspacoEntreLinhas", 0, 0, 255);

  printer.Desativar();
  const bool known = modelo >= ppTexto && modelo <= kUltimoModelo;
  printer.SetModelo(known ? static_cast<TZOViPosPrinterModelo>(modelo) : ppTexto);
  printer.SetPaginaDeCodigo(static_cast<TZOViPosPaginaCodigo>(pagina));
  printer.SetPorta(porta);
  printer.SetColunasFonteNormal(colunas);
  printer.SetLinhasEntreCupons(linhasPular);
  printer.SetEspacoEntreLinhas(static_cast<std::uint8_t>(espaco));
  return true;
}

}  // namespace devices
