#pragma once
// The TEF's settings file of the shop folder, "TEF/TEF_CONFIG.ini", section [TEF], applied to
// the TEF component: the pending-transaction policies, automatic confirmation, what the
// application supports, where QR codes are shown and the PayGo Web library's working folder,
// with the application's and the merchant's data sent to the TEF host.
#include <string>

#include "app/db/db_connection.h"
#include "tef/tef_api.h"
#include "util/ini_file.h"

namespace app {

// The folder of the TEF's files in the shop folder: the settings, the response files, the log.
std::string TefFolder(const std::string& shopFolder);
// "TEF_CONFIG.ini" in it.
std::string TefConfigFile(const std::string& shopFolder);

// LocalQRCode: 0 not supported, 2 on the PIN pad, 3 or 4 on the application, anything else
// the library's choice.
TZOViTEFAPIExibicaoQRCode ExibicaoQRCodeDe(int LocalQRCode);

// The merchant and the system's version, from the company row (CONFIGURACAO_EMPRESA);
// empty when the shop has no company row.
struct TefMerchant {
  std::string versaoSistema;
  std::string razaoSocial;
  std::string cnpj;
};
TefMerchant ReadTefMerchant(db::Connection& connection);

// Selects the PayGo Web driver and applies the keys of `ini` in the file's order, then the
// application's and the merchant's data, then the driver's working folder (DiretorioTrabalho:
// empty is "TEF/PGWeb" of the shop folder, a relative path is taken in the shop folder).
// The response files and the log go to the TEF folder. A policy out of its range raises,
// naming the key, before anything is applied.
void ApplyTefSettings(TZOViTEFAPI& tef, const util::IniFile& ini, const std::string& shopFolder,
                      const TefMerchant& merchant);

}  // namespace app
