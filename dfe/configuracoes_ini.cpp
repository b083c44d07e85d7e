// INI persistence of the settings tree. Passwords are written only under the tree's
// ChaveCryptINI (an exclusive-or obfuscation, not encryption); without that key they are
// left out of the file, never written in clear. The file is kept owner-readable.
#include "dfe/base/byte_encoding.h"
#include "dfe/configuracoes.h"
#include "util/ini_file.h"

namespace {

// Section for the settings that are stored whatever the tree's SessaoIni is.
constexpr const char* kDFe = "DFe";

// A secret kept under `chave` when one is configured; otherwise the key is removed.
void GravarSegredo(util::IniFile& ini, const char* secao, const char* chaveIni, const std::string& segredo,
                   const std::string& chave) {
  // Removing the key, instead of skipping the write, keeps a password saved earlier from staying
  // in the file. Scrambled bytes need not be printable, hence the Base64 on top; LerIni undoes the
  // two steps in reverse order, and the same Embaralhar call restores the text because
  // exclusive-or is its own inverse.
  if (chave.empty() || segredo.empty())
    ini.DeleteKey(secao, chaveIni);
  else
    ini.WriteString(secao, chaveIni, dfe::CodificarBase64(dfe::Embaralhar(segredo, chave)));
}

}  // namespace

void TConfiguracoes::GravarIni(util::IniFile& ini) const {
  // Requested before the groups write, and whether or not a ChaveCryptINI is set.
  ini.SetOwnerOnly(true);
  Geral().GravarIni(ini);
  WebServices().GravarIni(ini);
  Certificados().GravarIni(ini);
  Arquivos().GravarIni(ini);
  RespTec().GravarIni(ini);
}

// ChaveCryptINI must be set before this call, since the web-service and certificate groups use it
// while reading their passwords. Apart from the passwords and the PFX bytes, the groups pass the
// current value as the default, so a key absent from the file leaves that setting as it was.
void TConfiguracoes::LerIni(const util::IniFile& ini) {
  Geral().LerIni(ini);
  WebServices().LerIni(ini);
  Certificados().LerIni(ini);
  Arquivos().LerIni(ini);
  RespTec().LerIni(ini);
}

void TGeralConf::GravarIni(util::IniFile& ini) const {
  // Enumerations are stored by their number, so reordering the enumerators would change the
  // meaning of files already saved.
  ini.WriteInteger(kDFe, "SSLCryptLib", static_cast<int>(sslCryptLib_));
  ini.WriteInteger(kDFe, "SSLHttpLib", static_cast<int>(sslHttpLib_));
  ini.WriteInteger(kDFe, "SSLXmlSignLib", static_cast<int>(sslXmlSignLib_));
  const std::string& sessao = configuracoes_.SessaoIni();
  // A tree without a SessaoIni stores just the three library choices above; the settings below
  // have no section to go to.
  if (sessao.empty()) return;
  ini.WriteInteger(sessao, "FormaEmissao", static_cast<int>(FormaEmissao));
  ini.WriteBool(sessao, "SalvarGer", Salvar);
  ini.WriteBool(sessao, "ExibirErroSchema", ExibirErroSchema);
  ini.WriteString(sessao, "FormatoAlerta", FormatoAlerta());
  ini.WriteBool(sessao, "RetirarAcentos", RetirarAcentos);
  ini.WriteBool(sessao, "RetirarEspacos", RetirarEspacos);
  ini.WriteBool(sessao, "IdentarXML", IdentarXML);
  ini.WriteBool(sessao, "ValidarDigest", ValidarDigest);
}

void TGeralConf::LerIni(const util::IniFile& ini) {
  // These go through the setters, unlike the plain fields further down, so the setter's own
  // handling of a new value also applies to one read from a file.
  SetSSLCryptLib(static_cast<TSSLCryptLib>(ini.ReadInteger(kDFe, "SSLCryptLib", static_cast<int>(sslCryptLib_))));
  SetSSLHttpLib(static_cast<TSSLHttpLib>(ini.ReadInteger(kDFe, "SSLHttpLib", static_cast<int>(sslHttpLib_))));
  SetSSLXmlSignLib(
      static_cast<TSSLXmlSignLib>(ini.ReadInteger(kDFe, "SSLXmlSignLib", static_cast<int>(sslXmlSignLib_))));
  const std::string& sessao = configuracoes_.SessaoIni();
  // Mirrors GravarIni: without a section name the remaining settings keep their current values.
  if (sessao.empty()) return;
  FormaEmissao =
      static_cast<pcn::TpcnTipoEmissao>(ini.ReadInteger(sessao, "FormaEmissao", static_cast<int>(FormaEmissao)));
  Salvar = ini.ReadBool(sessao, "SalvarGer", Salvar);
  ExibirErroSchema = ini.ReadBool(sessao, "ExibirErroSchema", ExibirErroSchema);
  SetFormatoAlerta(ini.ReadString(sessao, "FormatoAlerta", FormatoAlerta()));
  RetirarAcentos = ini.ReadBool(sessao, "RetirarAcentos", RetirarAcentos);
  RetirarEspacos = ini.ReadBool(sessao, "RetirarEspacos", RetirarEspacos);
  IdentarXML = ini.ReadBool(sessao, "IdentarXML", IdentarXML);
  ValidarDigest = ini.ReadBool(sessao, "ValidarDigest", ValidarDigest);
}

void TWebServicesConf::GravarIni(util::IniFile& ini) const {
  ini.WriteString(kDFe, "UF", uf_);
  ini.WriteInteger(kDFe, "TimeZone.Modo", static_cast<int>(TimeZoneConf.ModoDeteccao()));
  ini.WriteString(kDFe, "TimeZone.Str", TimeZoneConf.TimeZoneStr());
  ini.WriteString("Proxy", "Servidor", proxyHost_);
  ini.WriteString("Proxy", "Porta", proxyPort_);
  ini.WriteString("Proxy", "Usuario", proxyUser_);
  // The accessor gives the password in clear, and GravarSegredo either scrambles it under the
  // tree's key or removes the entry.
  GravarSegredo(ini, "Proxy", "Senha", ProxyPass(), configuracoes_.ChaveCryptINI);
  const std::string& sessao = configuracoes_.SessaoIni();
  // State, time zone and proxy have been written by now, in sections that do not depend on the
  // tree; what follows belongs to its own section.
  if (sessao.empty()) return;
  ini.WriteInteger(sessao, "Ambiente", static_cast<int>(Ambiente));
  ini.WriteBool(sessao, "SalvarWS", Salvar);
  ini.WriteInteger(sessao, "Timeout", timeOut_);
  ini.WriteBool(sessao, "TimeoutPorThread", timeOutPorThread_);
  ini.WriteBool(sessao, "Visualizar", Visualizar);
  ini.WriteBool(sessao, "AjustaAguardaConsultaRet", AjustaAguardaConsultaRet);
  // Written as text because the value is unsigned: 3000000000 stays 3000000000, where the cast to
  // int used for other numbers would make it negative.
  ini.WriteString(sessao, "AguardarConsultaRet", std::to_string(AguardarConsultaRet));
  ini.WriteString(sessao, "IntervaloTentativas", std::to_string(intervaloTentativas_));
  ini.WriteInteger(sessao, "Tentativas", tentativas_);
  ini.WriteInteger(sessao, "SSLType", static_cast<int>(sslType_));
  ini.WriteString(sessao, "QuebradeLinha", QuebradeLinha);
}

void TWebServicesConf::LerIni(const util::IniFile& ini) {
  SetUF(ini.ReadString(kDFe, "UF", uf_));
  // A mode number outside the enumeration (a hand-edited file) keeps the current mode.
  const int modo = ini.ReadInteger(kDFe, "TimeZone.Modo", static_cast<int>(TimeZoneConf.ModoDeteccao()));
  // Compared as an int before the cast, so a number out of range never becomes an enumerator. The
  // test relies on tzSistema being the lowest value and tzManual the highest, so a mode added
  // outside them would be ignored here.
  if (modo >= static_cast<int>(pcn::TTimeZoneModoDeteccao::tzSistema) &&
      modo <= static_cast<int>(pcn::TTimeZoneModoDeteccao::tzManual))
    TimeZoneConf.SetModoDeteccao(static_cast<pcn::TTimeZoneModoDeteccao>(modo));
  TimeZoneConf.SetTimeZoneStr(ini.ReadString(kDFe, "TimeZone.Str", TimeZoneConf.TimeZoneStr()));
  SetProxyHost(ini.ReadString("Proxy", "Servidor", proxyHost_));
  SetProxyPort(ini.ReadString("Proxy", "Porta", proxyPort_));
  SetProxyUser(ini.ReadString("Proxy", "Usuario", proxyUser_));
  // A password that decodes to nothing leaves the current one in place.
  const std::string senha = dfe::DecodificarBase64(ini.ReadString("Proxy", "Senha"));
  if (!senha.empty()) {
    // Without a ChaveCryptINI the proxy host serves as the key. SetProxyHost has already run
    // above, so this is the host just read from the file; reading the password before the host
    // would unscramble it with the previous one. GravarIni does not use the host this way, as it
    // stores no proxy password without a ChaveCryptINI.
    const std::string& chave = configuracoes_.ChaveCryptINI.empty() ? proxyHost_ : configuracoes_.ChaveCryptINI;
    SetProxyPass(dfe::Embaralhar(senha, chave));
  }
  const std::string& sessao = configuracoes_.SessaoIni();
  if (sessao.empty()) return;
  Ambiente = static_cast<pcn::TpcnTipoAmbiente>(ini.ReadInteger(sessao, "Ambiente", static_cast<int>(Ambiente)));
  Salvar = ini.ReadBool(sessao, "SalvarWS", Salvar);
  SetTimeOut(ini.ReadInteger(sessao, "Timeout", timeOut_));
  SetTimeOutPorThread(ini.ReadBool(sessao, "TimeoutPorThread", timeOutPorThread_));
  Visualizar = ini.ReadBool(sessao, "Visualizar", Visualizar);
  AjustaAguardaConsultaRet = ini.ReadBool(sessao, "AjustaAguardaConsultaRet", AjustaAguardaConsultaRet);
  // The default passes through int and back: a current 3000000000 goes in as -1294967296, and the
  // outer cast turns it into 3000000000 again, so an absent key changes nothing.
  AguardarConsultaRet =
      static_cast<std::uint32_t>(ini.ReadInteger(sessao, "AguardarConsultaRet", static_cast<int>(AguardarConsultaRet)));
  SetIntervaloTentativas(static_cast<std::uint32_t>(
      ini.ReadInteger(sessao, "IntervaloTentativas", static_cast<int>(intervaloTentativas_))));
  SetTentativas(ini.ReadInteger(sessao, "Tentativas", tentativas_));
  SetSSLType(static_cast<TSSLType>(ini.ReadInteger(sessao, "SSLType", static_cast<int>(sslType_))));
  QuebradeLinha = ini.ReadString(sessao, "QuebradeLinha", QuebradeLinha);
}

void TCertificadosConf::GravarIni(util::IniFile& ini) const {
  ini.WriteString(kDFe, "URLPFX", urlPFX_);
  ini.WriteString(kDFe, "ArquivoPFX", arquivoPFX_);
  // The PFX content is binary; Base64 turns it into text that an INI value can hold.
  ini.WriteString(kDFe, "DadosPFX", dfe::CodificarBase64(dadosPFX_));
  GravarSegredo(ini, kDFe, "Senha", Senha(), configuracoes_.ChaveCryptINI);
  ini.WriteString(kDFe, "NumeroSerie", numeroSerie_);
  ini.WriteBool(kDFe, "VerificarValidade", VerificarValidade);
}

void TCertificadosConf::LerIni(const util::IniFile& ini) {
  // Each setter forwards a changed value at once, so the facade sees the new certificate settings
  // one by one and has the full set only after SetNumeroSerie.
  SetURLPFX(ini.ReadString(kDFe, "URLPFX", urlPFX_));
  SetArquivoPFX(ini.ReadString(kDFe, "ArquivoPFX", arquivoPFX_));
  // The presence test separates two cases: an absent key keeps the bytes in memory, while a key
  // present but empty clears them.
  if (ini.ValueExists(kDFe, "DadosPFX")) SetDadosPFX(dfe::DecodificarBase64(ini.ReadString(kDFe, "DadosPFX")));
  const std::string senha = dfe::DecodificarBase64(ini.ReadString(kDFe, "Senha"));
  // The text comes back right only under the ChaveCryptINI used when saving. There is no fallback
  // to another key here, unlike for the proxy password.
  if (!senha.empty()) SetSenha(dfe::Embaralhar(senha, configuracoes_.ChaveCryptINI));
  SetNumeroSerie(ini.ReadString(kDFe, "NumeroSerie", numeroSerie_));
  VerificarValidade = ini.ReadBool(kDFe, "VerificarValidade", VerificarValidade);
}

void TArquivosConf::GravarIni(util::IniFile& ini) const {
  const std::string& sessao = configuracoes_.SessaoIni();
  // This whole group belongs to the tree's own section, so nothing of it is saved when there is no
  // section name.
  if (sessao.empty()) return;
  ini.WriteString(sessao, "PathSalvar", PathSalvar());
  ini.WriteString(sessao, "PathSchemas", PathSchemas());
  ini.WriteString(sessao, "IniServicos", IniServicos());
  ini.WriteBool(sessao, "SalvarArq", Salvar);
  ini.WriteBool(sessao, "AdicionarLiteral", AdicionarLiteral);
  ini.WriteBool(sessao, "SepararPorCNPJ", SepararPorCNPJ);
  ini.WriteBool(sessao, "SepararPorIE", SepararPorIE);
  ini.WriteBool(sessao, "SepararPorModelo", SepararPorModelo);
  ini.WriteBool(sessao, "SepararPorAno", SepararPorAno);
  ini.WriteBool(sessao, "SepararPorMes", separarPorMes_);
  ini.WriteBool(sessao, "SepararPorDia", separarPorDia_);
  // The prefix is part of the key name, not a section, and keeps the download settings apart from
  // the group's own in the same section.
  ini.WriteString(sessao, "Download.PathDownload", DownloadDFe.PathDownload);
  ini.WriteBool(sessao, "Download.SepararPorNome", DownloadDFe.SepararPorNome);
}

void TArquivosConf::LerIni(const util::IniFile& ini) {
  const std::string& sessao = configuracoes_.SessaoIni();
  if (sessao.empty()) return;
  SetPathSalvar(ini.ReadString(sessao, "PathSalvar", PathSalvar()));
  SetPathSchemas(ini.ReadString(sessao, "PathSchemas", PathSchemas()));
  SetIniServicos(ini.ReadString(sessao, "IniServicos", IniServicos()));
  Salvar = ini.ReadBool(sessao, "SalvarArq", Salvar);
  AdicionarLiteral = ini.ReadBool(sessao, "AdicionarLiteral", AdicionarLiteral);
  SepararPorCNPJ = ini.ReadBool(sessao, "SepararPorCNPJ", SepararPorCNPJ);
  SepararPorIE = ini.ReadBool(sessao, "SepararPorIE", SepararPorIE);
  SepararPorModelo = ini.ReadBool(sessao, "SepararPorModelo", SepararPorModelo);
  SepararPorAno = ini.ReadBool(sessao, "SepararPorAno", SepararPorAno);
  // Month and day are set through methods, unlike the flags above, so a value from the file meets
  // whatever those setters enforce.
  SetSepararPorMes(ini.ReadBool(sessao, "SepararPorMes", separarPorMes_));
  SetSepararPorDia(ini.ReadBool(sessao, "SepararPorDia", separarPorDia_));
  DownloadDFe.PathDownload = ini.ReadString(sessao, "Download.PathDownload", DownloadDFe.PathDownload);
  DownloadDFe.SepararPorNome = ini.ReadBool(sessao, "Download.SepararPorNome", DownloadDFe.SepararPorNome);
}

void TRespTecConf::GravarIni(util::IniFile& ini) const {
  const std::string& sessao = configuracoes_.SessaoIni();
  // Stored only under the tree's own section; LerIni has the same condition, so without a section
  // name both values live in memory alone.
  if (sessao.empty()) return;
  ini.WriteInteger(sessao, "IdCSRT", IdCSRT);
  ini.WriteString(sessao, "CSRT", CSRT);
}

void TRespTecConf::LerIni(const util::IniFile& ini) {
  const std::string& sessao = configuracoes_.SessaoIni();
  if (sessao.empty()) return;
  IdCSRT = ini.ReadInteger(sessao, "IdCSRT", IdCSRT);
  CSRT = ini.ReadString(sessao, "CSRT", CSRT);
}
