/*
 * Keeps the preset name and the three security libraries of the general options in step. Choosing
 * a preset sets the cryptography, HTTP and signing libraries; changing one of those looks the trio
 * up in kPresets to find the preset again, with libCustom when none fits. Each library setter also
 * hands its value to the owner's security facade when there is one.
 */
#include "dfe/geral_conf.h"

#include <array>

#include "dfe/configuracoes.h"
#include "util/strings.h"

namespace {

struct PresetSSL {
  TSSLLib lib;
  TSSLCryptLib crypt;
  TSSLHttpLib http;
  TSSLXmlSignLib xmlSign;
};

// In the order in which the current libraries are matched back to a preset.
constexpr std::array<PresetSSL, 5> kPresets{{
    {TSSLLib::libOpenSSL, TSSLCryptLib::cryOpenSSL, TSSLHttpLib::httpOpenSSL, TSSLXmlSignLib::xsLibXml2},
    {TSSLLib::libNone, TSSLCryptLib::cryNone, TSSLHttpLib::httpNone, TSSLXmlSignLib::xsNone},
    {TSSLLib::libCapicom, TSSLCryptLib::cryCapicom, TSSLHttpLib::httpWinINet, TSSLXmlSignLib::xsMsXmlCapicom},
    {TSSLLib::libCapicomDelphiSoap, TSSLCryptLib::cryCapicom, TSSLHttpLib::httpIndy, TSSLXmlSignLib::xsMsXmlCapicom},
    {TSSLLib::libWinCrypt, TSSLCryptLib::cryWinCrypt, TSSLHttpLib::httpWinHttp, TSSLXmlSignLib::xsLibXml2},
}};

// Switches recomputation off for its lifetime, also when a setter throws.
class SemRecalculo {
 public:
  explicit SemRecalculo(bool& flag) : flag_(flag) { flag_ = false; }
  ~SemRecalculo() { flag_ = true; }
  SemRecalculo(const SemRecalculo&) = delete;
  SemRecalculo& operator=(const SemRecalculo&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// Recomputation stays off while the three setters run, since a half-changed trio could match no
// preset or a wrong one. A value missing from kPresets, such as libCustom, leaves the three
// libraries as they are and is only stored.
void TGeralConf::SetSSLLib(TSSLLib value) {
  {
    SemRecalculo guarda(recalcularSSLLib_);
    for (const PresetSSL& preset : kPresets) {
      if (preset.lib != value) continue;
      SetSSLCryptLib(preset.crypt);
      SetSSLHttpLib(preset.http);
      SetSSLXmlSignLib(preset.xmlSign);
    }
  }
  sslLib_ = value;
}

void TGeralConf::SetSSLCryptLib(TSSLCryptLib value) {
  if (IDFeSSL* ssl = configuracoes_.SSLDoDono()) ssl->SetSSLCryptLib(value);
  sslCryptLib_ = value;
  RecalcularSSLLib();
}

void TGeralConf::SetSSLHttpLib(TSSLHttpLib value) {
  if (IDFeSSL* ssl = configuracoes_.SSLDoDono()) ssl->SetSSLHttpLib(value);
  sslHttpLib_ = value;
  RecalcularSSLLib();
}

void TGeralConf::SetSSLXmlSignLib(TSSLXmlSignLib value) {
  if (IDFeSSL* ssl = configuracoes_.SSLDoDono()) ssl->SetSSLXmlSignLib(value);
  sslXmlSignLib_ = value;
  RecalcularSSLLib();
}

void TGeralConf::RecalcularSSLLib() {
  if (!recalcularSSLLib_) return;
  sslLib_ = TSSLLib::libCustom;
  for (const PresetSSL& preset : kPresets) {
    // cryOpenSSL with httpWinHttp and xsLibXml2 fits no row, so libCustom stays.
    if (preset.crypt == sslCryptLib_ && preset.http == sslHttpLib_ && preset.xmlSign == sslXmlSignLib_) {
      sslLib_ = preset.lib;
      return;
    }
  }
}

std::string TGeralConf::FormatoAlerta() const {
  // One placeholder is enough: "Erro: %MSG%" is kept, while "Erro" or an empty text gives the
  // default.
  for (const char* marcador : {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"})
    if (util::Pos(marcador, formatoAlerta_) > 0) return formatoAlerta_;
  return kFormatoAlertaPadrao;
}

void TGeralConf::Assign(const TGeralConf& origem) {
  // The single libraries come after the preset, so a custom trio is copied too and the preset is
  // worked out again from it.
  SetSSLLib(origem.SSLLib());
  SetSSLCryptLib(origem.SSLCryptLib());
  SetSSLHttpLib(origem.SSLHttpLib());
  SetSSLXmlSignLib(origem.SSLXmlSignLib());
  FormaEmissao = origem.FormaEmissao;
  Salvar = origem.Salvar;
  ExibirErroSchema = origem.ExibirErroSchema;
  SetFormatoAlerta(origem.FormatoAlerta());
  RetirarAcentos = origem.RetirarAcentos;
  RetirarEspacos = origem.RetirarEspacos;
  IdentarXML = origem.IdentarXML;
  ValidarDigest = origem.ValidarDigest;
}
