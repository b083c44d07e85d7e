// NFC-e QR code and consult URL: the addresses come from the service-address table of the
// state, the hash is SHA-1 over the parameters, the CSC identifier and the CSC.
#include <openssl/evp.h>

#include "dfe/base/byte_encoding.h"
#include "dfe/layout/ibge_state_codes.h"
#include "dfe/layout/layout_text.h"
#include "dfe/layout/time_zone.h"
#include "nfe/nfe_component.h"
#include "nfe/nfe_exception.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace {

constexpr const char* kModeloNFCe = "NFCe";

// SHA-1 of the text in upper-case hexadecimal.
std::string HashSHA1(std::string_view texto) {
  unsigned char resumo[EVP_MAX_MD_SIZE];
  unsigned int tamanho = 0;
  // EVP_Digest answers 1 on success and sets tamanho to the bytes written, 20 for SHA-1, which
  // become 40 hexadecimal characters.
  if (EVP_Digest(texto.data(), texto.size(), resumo, &tamanho, EVP_sha1(), nullptr) != 1)
    throw EZOViNFeException("Falha ao calcular o hash do QR Code");
  return dfe::BytesParaHexa(std::string_view(reinterpret_cast<const char*>(resumo), tamanho));
}

// States whose QR readers expect the hexadecimal texts in lower case.
bool HexaMinusculo(int cUF) { return cUF == 35 || cUF == 41 || cUF == 50; }

}  // namespace

void TZOViNFe::VerificarCSC() const {
  const TGeralConfNFe& geral = Configuracoes().Geral();
  // An identifier of 0 counts as not configured, just like an empty CSC.
  if (geral.CSC().empty() || geral.IdCSCNumero() == 0) throw EZOViNFeException("CSC/IdCSC não configurado");
}

pcn::TpcnVersaoQrCode TZOViNFe::AjustarVersaoQRCode(pcn::TpcnVersaoQrCode AVersaoQRCode, pcn::TpcnVersaoDF AVersaoXML) {
  // Layouts other than 4.00 give veqr000 whatever was configured. Under 4.00 a configured veqr000
  // is raised to veqr100, and other values pass unchanged.
  if (AVersaoXML != pcn::TpcnVersaoDF::ve400) return pcn::TpcnVersaoQrCode::veqr000;
  return AVersaoQRCode == pcn::TpcnVersaoQrCode::veqr000 ? pcn::TpcnVersaoQrCode::veqr100 : AVersaoQRCode;
}

namespace {

pcn::TpcnVersaoQrCode VersaoEfetiva(const TGeralConfNFe& geral, double versaoLayout) {
  bool ok = false;
  return TZOViNFe::AjustarVersaoQRCode(geral.VersaoQRCode, pcn::NumeroParaVersaoDF(ok, versaoLayout));
}

}  // namespace

std::string TZOViNFe::GetURLConsultaNFCe(int CUF, pcn::TpcnTipoAmbiente TipoAmbiente, double Versao) {
  const pcn::TpcnVersaoQrCode versao = VersaoEfetiva(Configuracoes().Geral(), Versao);
  // The address is looked up by the effective QR version, not by the layout version received.
  return LerURLDeParams(kModeloNFCe, pcn::CodigoUFParaUF(CUF), TipoAmbiente, "URL-ConsultaNFCe",
                        pcn::VersaoQrCodeParaNumero(versao));
}

std::string TZOViNFe::GetURLQRCode(int CUF, pcn::TpcnTipoAmbiente TipoAmbiente, const std::string& AChaveNFe,
                                   const std::string& Destinatario, util::DateTime DataHoraEmissao,
                                   util::Currency ValorTotalNF, util::Currency ValorTotalICMS,
                                   const std::string& DigestValue, double Versao) {
  // Repeats the check Assinar makes, since QRCodeFault also gets here without signing; the hash
  // below needs the CSC.
  VerificarCSC();
  const TGeralConfNFe& geral = Configuracoes().Geral();
  const pcn::TpcnVersaoQrCode versao = VersaoEfetiva(geral, Versao);
  const std::string uf = pcn::CodigoUFParaUF(CUF);
  const std::string base =
      LerURLDeParams(kModeloNFCe, uf, TipoAmbiente, "URL-QRCode", pcn::VersaoQrCodeParaNumero(versao));

  const std::string chave = util::SomenteDigitos(AChaveNFe);
  const std::string destinatario = util::Trim(Destinatario);
  // The offset is taken as the document's writer takes it, from the component's setting.
  pcn::ConfiguracaoFusoHorario().Assign(Configuracoes().WebServices().TimeZoneConf);
  const std::string dataISO = pcn::FormatarDataHoraISO(DataHoraEmissao) + pcn::ObterFusoHorario(uf, DataHoraEmissao);
  // The characters of the text are encoded one by one: a date beginning with 2024 gives 32303234.
  std::string dataHexa = dfe::BytesParaHexa(dataISO);
  // The digest is encoded as the text it is, without decoding its Base64 first, so a closing
  // equals sign becomes 3D.
  std::string digestHexa = dfe::BytesParaHexa(DigestValue);
  // Must happen before the parameters are assembled, because the hash covers these texts as
  // written. The hash itself stays in upper case.
  if (HexaMinusculo(CUF)) {
    dataHexa = util::LowerCase(dataHexa);
    digestHexa = util::LowerCase(digestHexa);
  }
  const long long idCSC = geral.IdCSCNumero();
  const bool versao2 = versao == pcn::TpcnVersaoQrCode::veqr200;
  // Identifier 1 is written as 1 in version 2 and as 000001 otherwise.
  const std::string idToken = versao2 ? std::to_string(idCSC) : util::PreencherAEsquerda(std::to_string(idCSC), 6, '0');
  const std::string ambiente = pcn::TipoAmbienteParaTexto(TipoAmbiente);
  const std::string valorNF = ValorTotalNF.ToString(2, '.');

  std::string parametros;
  if (versao2) {
    parametros = chave + "|2|" + ambiente + "|";
    // In the 44-digit key 34 digits come before the emission type: state 2, year and month 4, CNPJ
    // 14, model 2, series 3, number 9. Index 34 is thus that digit, and the size test keeps the
    // access within the text.
    const bool offline = chave.size() >= 35 && chave[34] == '9';
    // Only offline documents carry these fields: day 5 and a total of 10.50 add 05|10.50| and then
    // the digest and a bar.
    if (offline)
      parametros += util::PreencherAEsquerda(std::to_string(DataHoraEmissao.Decode().day), 2, '0') + "|" + valorNF +
                    "|" + digestHexa + "|";
  } else {
    parametros = "chNFe=" + chave + "&nVersao=100&tpAmb=" + ambiente;
    // An empty recipient drops the whole parameter instead of leaving cDest without a value.
    if (!destinatario.empty()) parametros += "&cDest=" + destinatario;
    parametros += "&dhEmi=" + dataHexa + "&vNF=" + valorNF + "&vICMS=" + ValorTotalICMS.ToString(2, '.') +
                  "&digVal=" + digestHexa + "&cIdToken=";
  }
  // The identifier and the CSC are joined with no separator. The CSC enters only the hash and
  // never the returned address.
  const std::string hash = HashSHA1(parametros + idToken + geral.CSC());
  if (versao2) {
    // The table's address may already end its path with the p parameter, and adding it twice would
    // break the query.
    const std::string prefixo = base.find("?p=") == std::string::npos ? "?p=" : "";
    return base + prefixo + parametros + idToken + "|" + hash;
  }
  // An address that already has a query is continued with an ampersand; otherwise the question
  // mark starts one.
  return base + (base.find('?') == std::string::npos ? "?" : "&") + parametros + idToken + "&cHashQRCode=" + hash;
}
