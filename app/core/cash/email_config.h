#pragma once
// The e-mail settings of the closing report: emailConfig.ini in the shop folder, section
// EMAIL, as the shop's Windows tools write it (the password in the clear, key "TSL" for
// the TLS flag). Only read here; whoever writes it keeps it readable by its owner alone.
#include <string>

namespace app {

inline constexpr const char* kEmailConfig = "emailConfig.ini";

struct EmailConfig {
  std::string EmailRemetente;  // the sender's address
  std::string EmailNome;       // the sender's name
  std::string Servidor;        // SMTP host
  std::string Usuario;
  std::string Senha;
  std::string Porta;
  bool SSL = true;
  bool TSL = true;
  bool UsarHTML = false;
  std::string MensagemFixa;  // the message's plain body
  std::string EmailPadrao;   // the recipient proposed to the operator
};

// The settings of `arquivo`; a key that is missing takes its default.
EmailConfig LerEmailConfig(const std::string& arquivo);

}  // namespace app
