/*
 * Fills an EmailConfig from one INI file: every field is read from the same section under a key of
 * its own name, and nothing is validated here.
 */
#include "app/core/cash/email_config.h"

#include "util/ini_file.h"

namespace app {

EmailConfig LerEmailConfig(const std::string& arquivo) {
  constexpr const char* kSecao = "EMAIL";
  const util::IniFile ini(arquivo);
  EmailConfig config;
  config.EmailRemetente = ini.ReadString(kSecao, "EmailRemetente");
  config.EmailNome = ini.ReadString(kSecao, "EmailNome");
  config.Servidor = ini.ReadString(kSecao, "Servidor");
  config.Usuario = ini.ReadString(kSecao, "Usuario");
  config.Senha = ini.ReadString(kSecao, "Senha");
  config.Porta = ini.ReadString(kSecao, "Porta");
  // These fallbacks repeat the defaults of the struct's members, so change both together.
  config.SSL = ini.ReadBool(kSecao, "SSL", true);
  config.TSL = ini.ReadBool(kSecao, "TSL", true);
  config.UsarHTML = ini.ReadBool(kSecao, "UsarHTML", false);
  config.MensagemFixa = ini.ReadString(kSecao, "MensagemFixa");
  config.EmailPadrao = ini.ReadString(kSecao, "EmailPadrao");
  return config;
}

}  // namespace app
