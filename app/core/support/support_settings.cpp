/*
 * Builds the support and update settings from the shop's INI file, with the struct's own initial
 * values serving as the defaults.
 */
#include "app/core/support/support_settings.h"

#include "app/core/nfce/nfce_settings.h"
#include "util/files.h"
#include "util/ini_file.h"
#include "util/strings.h"

namespace app {

SupportSettings LerConfiguracaoSuporte(const std::string& shopFolder) {
  const util::IniFile ini(util::JoinPath(shopFolder, SupportSettings::kArquivo));
  SupportSettings settings;
  // The field's present value goes in as the default, so a key that is absent leaves it unchanged
  // apart from the trimming.
  const auto read = [&](const char* section, const char* key, std::string& value) {
    value = util::Trim(ini.ReadString(section, key, value));
  };
  read("Suporte", "AnyDesk", settings.anyDesk);
  read("Suporte", "Ammyy", settings.ammyy);
  read("Atualizacao", "AtualizadorInterno", settings.atualizadorInterno);
  read("Atualizacao", "Servidor", settings.servidor);
  settings.caBundle = ShopPath(shopFolder, ini.ReadString("Atualizacao", "CABundle"));
  return settings;
}

}  // namespace app
