// INI persistence of the NF-e groups, in the tree's section after the base keys. An
// ordinal outside its enumeration (a hand-edited file) keeps the current value.
#include "nfe/configuracoes_nfe.h"
#include "util/ini_file.h"

namespace {

// The current value is both the default for an absent key and the fallback for a rejected number.
// The range check takes the enumerators to run from 0 to `ultimo` without gaps, so one added after
// `ultimo` is refused on reading until the callers pass the new last one.
template <class Enum>
Enum LerOrdinal(const util::IniFile& ini, const std::string& sessao, const char* chave, Enum atual, Enum ultimo) {
  const int valor = ini.ReadInteger(sessao, chave, static_cast<int>(atual));
  if (valor < 0 || valor > static_cast<int>(ultimo)) return atual;
  return static_cast<Enum>(valor);
}

// Stores the position, not the name: reordering an enumeration changes what files already saved
// mean.
template <class Enum>
void GravarOrdinal(util::IniFile& ini, const std::string& sessao, const char* chave, Enum valor) {
  ini.WriteInteger(sessao, chave, static_cast<int>(valor));
}

}  // namespace

// Key names here must match those in LerIni letter for letter, since a key not found there
// silently leaves the current value.
void TGeralConfNFe::GravarIni(util::IniFile& ini) const {
  ini.SetOwnerOnly(true);
  TGeralConf::GravarIni(ini);
  const std::string& sessao = configuracoes_.SessaoIni();
  ini.WriteString(sessao, "IdCSC", idCSC_);
  ini.WriteString(sessao, "CSC", csc_);
  GravarOrdinal(ini, sessao, "ModeloDF", modeloDF_);
  GravarOrdinal(ini, sessao, "VersaoDF", VersaoDF);
  ini.WriteBool(sessao, "AtualizarXMLCancelado", AtualizarXMLCancelado);
  GravarOrdinal(ini, sessao, "VersaoQRCode", VersaoQRCode);
  ini.WriteBool(sessao, "CamposFatObrigatorios", CamposFatObrigatorios);
  // This key is not named after its field. LerIni uses the same spelling, so renaming it on one
  // side alone loses the setting.
  GravarOrdinal(ini, sessao, "TagNT2018005", ForcarGerarTagRejeicao938);
  GravarOrdinal(ini, sessao, "ForcarGerarTagRejeicao906", ForcarGerarTagRejeicao906);
}

// Every read passes the present value as default, so loading a partial file changes just the keys
// it holds.
void TGeralConfNFe::LerIni(const util::IniFile& ini) {
  TGeralConf::LerIni(ini);
  const std::string& sessao = configuracoes_.SessaoIni();
  // Goes through the setter so that a hand-edited "1" is held as "000001".
  SetIdCSC(ini.ReadString(sessao, "IdCSC", idCSC_));
  SetCSC(ini.ReadString(sessao, "CSC", csc_));
  // The setter keeps modeloDFCodigo_ in step; assigning modeloDF_ directly could leave code 55
  // beside the NFC-e model.
  SetModeloDF(LerOrdinal(ini, sessao, "ModeloDF", modeloDF_, pcn::TpcnModeloDF::moNFCe));
  VersaoDF = LerOrdinal(ini, sessao, "VersaoDF", VersaoDF, pcn::TpcnVersaoDF::ve400);
  AtualizarXMLCancelado = ini.ReadBool(sessao, "AtualizarXMLCancelado", AtualizarXMLCancelado);
  VersaoQRCode = LerOrdinal(ini, sessao, "VersaoQRCode", VersaoQRCode, pcn::TpcnVersaoQrCode::veqr200);
  CamposFatObrigatorios = ini.ReadBool(sessao, "CamposFatObrigatorios", CamposFatObrigatorios);
  ForcarGerarTagRejeicao938 =
      LerOrdinal(ini, sessao, "TagNT2018005", ForcarGerarTagRejeicao938, pcn::TForcarGeracaoTag::fgtSempre);
  ForcarGerarTagRejeicao906 = LerOrdinal(ini, sessao, "ForcarGerarTagRejeicao906", ForcarGerarTagRejeicao906,
                                         pcn::TForcarGeracaoTag::fgtSempre);
}

// The keys share the section with those of the general group, so a new name must be unused in
// both.
void TArquivosConfNFe::GravarIni(util::IniFile& ini) const {
  TArquivosConf::GravarIni(ini);
  const std::string& sessao = configuracoes_.SessaoIni();
  ini.WriteBool(sessao, "SalvarEvento", SalvarEvento);
  ini.WriteBool(sessao, "SalvarApenasNFeProcessadas", SalvarApenasNFeProcessadas);
  ini.WriteBool(sessao, "EmissaoPathNFe", EmissaoPathNFe);
  ini.WriteBool(sessao, "NormatizarMunicipios", NormatizarMunicipios);
  ini.WriteString(sessao, "PathNFe", PathNFe);
  ini.WriteString(sessao, "PathInu", PathInu);
  ini.WriteString(sessao, "PathEvento", PathEvento);
  ini.WriteString(sessao, "PathArquivoMunicipios", PathArquivoMunicipios);
}

// Folder names are taken as read; nothing is created or checked at this point.
void TArquivosConfNFe::LerIni(const util::IniFile& ini) {
  TArquivosConf::LerIni(ini);
  const std::string& sessao = configuracoes_.SessaoIni();
  SalvarEvento = ini.ReadBool(sessao, "SalvarEvento", SalvarEvento);
  SalvarApenasNFeProcessadas = ini.ReadBool(sessao, "SalvarApenasNFeProcessadas", SalvarApenasNFeProcessadas);
  EmissaoPathNFe = ini.ReadBool(sessao, "EmissaoPathNFe", EmissaoPathNFe);
  NormatizarMunicipios = ini.ReadBool(sessao, "NormatizarMunicipios", NormatizarMunicipios);
  PathNFe = ini.ReadString(sessao, "PathNFe", PathNFe);
  PathInu = ini.ReadString(sessao, "PathInu", PathInu);
  PathEvento = ini.ReadString(sessao, "PathEvento", PathEvento);
  PathArquivoMunicipios = ini.ReadString(sessao, "PathArquivoMunicipios", PathArquivoMunicipios);
}
