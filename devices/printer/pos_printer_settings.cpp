/*
 * Loads the shop's receipt-printer settings in two stages. The values are read and the ranged ones
 * checked first; only then is the printer deactivated and changed, so a number out of range raises
 * while the old set-up still stands.
 */
#include "devices/printer/pos_printer_settings.h"

#include "util/errors.h"
#include "util/files.h"
#include "util/ini_file.h"

namespace devices {

namespace {

constexpr const char* kSection = "PosPrinter";

// Columns and lines to skip count characters and line feeds sent for every receipt: a
// printer line is never wider than this.
constexpr int kMaximoColunas = 255;
constexpr int kMaximoLinhasPular = 255;

// Turns the reader's conversion error into the printer's own exception and keeps its message.
int ReadInRange(const util::IniFile& ini, const char* key, int def, int min, int max) {
  try {
    return static_cast<int>(ini.ReadInRange(kSection, key, def, min, max));
  } catch (const util::ConvertError& e) {
    throw EPosPrinterException(e.what());
  }
}

}  // namespace

bool ConfigurePosPrinter(TZOViPosPrinter& printer, const std::string& shopFolder) {
  const std::string path = util::JoinPath(shopFolder, kPosPrinterIni);
  if (!util::FileExists(path)) return false;
  const util::IniFile ini(path);
  const int modelo = ini.ReadInteger(kSection, "Modelo", ppTexto);
  const int pagina = ReadInRange(ini, "PaginaDeCodigo", pc850, pcNone, kUltimaPaginaCodigo);
  const std::string porta = ini.ReadString(kSection, "Porta");
  const int colunas = ReadInRange(ini, "Colunas", 80, 1, kMaximoColunas);
  const int linhasPular = ReadInRange(ini, "LinhasPular", 0, 0, kMaximoLinhasPular);
  const int espaco = ReadInRange(ini, "EspacoEntreLinhas", 0, 0, 255);

  printer.Desativar();
  // An ordinal such as 99 must not be cast, as it would name no model; it becomes plain text.
  const bool known = modelo >= ppTexto && modelo <= kUltimoModelo;
  // The external model can raise here, when the printer is already deactivated and the settings
  // below are not yet applied.
  printer.SetModelo(known ? static_cast<TZOViPosPrinterModelo>(modelo) : ppTexto);
  printer.SetPaginaDeCodigo(static_cast<TZOViPosPaginaCodigo>(pagina));
  printer.SetPorta(porta);
  printer.SetColunasFonteNormal(colunas);
  printer.SetLinhasEntreCupons(linhasPular);
  printer.SetEspacoEntreLinhas(static_cast<std::uint8_t>(espaco));
  return true;
}

}  // namespace devices
