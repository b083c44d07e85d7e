#pragma once
// LerConfiguracaoNFCe: the shop's NFC-e settings file read into the NF-e component, its
// security facade and the DANFCe report, key by key in the file's order, with the
// settings the checkout fixes whatever the file says. Paths in the file may use "\" and
// may be relative to the shop folder. A number that cannot be read, or an environment
// other than "1" or "2", leaves that setting as it was (the environment falls back to
// homologation) and is listed as a problem while the other keys still apply. The
// certificate is read again only when its file, its serial or its password changed.
#include <cstdint>
#include <string>
#include <vector>

class TDFeSSL;
class TZOViNFe;
class TZOViNFeDANFCEClass;

namespace app {

// Where the settings come from besides the file itself.
struct NfceSettingsSource {
  std::string shopFolder;
  std::string arquivoIni;  // ARQUIVO_INI_NFCE of the company row; blank: "NFCe.ini"
  std::string logotipo;    // LOGOTIPO of the company row
};

// The settings file: <shop>/NFCe/NFCe.ini, or <shop>/NFCe/<arquivoIni> when that is not
// blank. The name comes from the shared database: one that is not a plain file name
// (a folder part, "..") raises std::runtime_error saying so.
std::string NfceIniPath(const NfceSettingsSource& source);

// A path of the settings as the checkout uses it: "\" turned into "/", a relative path
// taken inside the shop folder; blank stays empty.
std::string ShopPath(const std::string& shopFolder, const std::string& value);

// What the reading leaves besides the components' settings.
struct NfceSettings {
  int serie = 1;                       // vSerieNF: the NFC-e series
  std::vector<std::string> problemas;  // each setting that could not be applied, with why
};

class NfceSettingsReader {
 public:
  // Applies the components' design-time settings.
  NfceSettingsReader(TZOViNFe& componente, TDFeSSL& ssl, TZOViNFeDANFCEClass& danfce);

  // Reads the file (a missing one gives every default and no problem: the shop issues
  // no NFC-e). Never throws: a failure that stops the reading is the last problem listed.
  NfceSettings LerConfiguracaoNFCe(const NfceSettingsSource& source);

 private:
  void Ler(const NfceSettingsSource& source, NfceSettings& settings);
  // Drops the loaded certificate when the file at `arquivo` is not the one read before.
  void ConferirArquivoCertificado(const std::string& arquivo);

  TZOViNFe& componente_;
  TDFeSSL& ssl_;
  TZOViNFeDANFCEClass& danfce_;
  std::string certificado_;              // the certificate file applied last
  std::int64_t certificadoCarimbo_ = 0;  // its size and modification time, combined
};

}  // namespace app
