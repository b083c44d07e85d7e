/*
 * Writes the request that voids a range of invoice numbers, and reads a stored one back together
 * with its answer. GerarXML computes the Id from the request's fields, then writes the group, the
 * fields through GerarDocumento and the signature when one is prepared. In the other direction
 * LerXML loads the bytes and LerXMLFromString converts and checks the text before LerPedido fills
 * the request and a separate TRetInutNFe reads the answer. Both directions work on the same public
 * fields, so reading overwrites what was set for writing.
 */
#include "nfe/inut_nfe.h"

#include "dfe/layout/field_checks.h"
#include "dfe/layout/layout_state_codes.h"
#include "dfe/layout/layout_text.h"
#include "dfe/xml_well_formed.h"
#include "nfe/answer_reading.h"
#include "nfe/model/nfe_reader_fields.h"
#include "nfe/request_writing.h"
#include "util/files.h"
#include "util/plain_text.h"
#include "util/xml_text.h"

namespace nfe {
namespace {

using pcn::TpcnTipoCampo;

// "ID", state, year, CNPJ, model, series and the first and last numbers.
constexpr std::size_t kTamanhoId = 43;
constexpr int kDigitosCPF = 11;

}  // namespace

bool TinutNFe::GerarXML() {
  const std::string digitos = util::SomenteDigitos(CNPJ);
  // Both conditions are needed: 11 digits in another state are not padded, which leaves the Id at
  // 40 characters and raises the alert below.
  const bool cpf = cUF == kUFInutilizacaoComCPF && digitos.size() == kDigitosCPF;
  // Year 2024 and year 24 both give "24", since padding to four digits yields 2024 or 0024 and the
  // first two are dropped. A CPF gets three zeros to fill the 14 places of a CNPJ, so the total is
  // 2 + 2 + 2 + 14 + 2 + 3 + 9 + 9 = 43.
  ID = "ID" + pcn::InteiroComZeros(cUF, 2) + pcn::InteiroComZeros(ano, 4).substr(2) + (cpf ? "000" : "") + digitos +
       pcn::InteiroComZeros(modelo, 2) + pcn::InteiroComZeros(serie, 3) + pcn::InteiroComZeros(nNFIni, 9) +
       pcn::InteiroComZeros(nNFFin, 9);

  // Only the text is emptied; alerts of an earlier call remain and keep the result false.
  Gerador.ArquivoFormatoXML.clear();
  Gerador.wGrupo(RootWithNamespace("inutNFe", Versao));
  Gerador.wGrupo("infInut " + pcn::XmlAttribute("Id", ID));
  if (ID.size() < kTamanhoId) Gerador.wAlerta("DP04", "ID", "", "ID de inutilização inválido");
  GerarDocumento(digitos);
  Gerador.wGrupo("/infInut");
  if (!signature.URI.empty()) {
    // The signature has its own Gerador, which must receive the indentation choice before
    // generating.
    signature.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
    signature.GerarXML();
    Gerador.wTexto(signature.Gerador.ArquivoFormatoXML);
  }
  Gerador.wGrupo("/inutNFe");
  return Gerador.ListaDeAlertas.empty();
}

// Receives the digits already stripped by GerarXML, so the document in the Id and the one in the
// field come from the same value.
void TinutNFe::GerarDocumento(const std::string& digitos) {
  Gerador.wCampo(TpcnTipoCampo::tcStr, "DP05", "tpAmb", 1, 1, 1, pcn::TipoAmbienteParaTexto(tpAmb),
                 "Identificação do Ambiente");
  Gerador.wCampo(TpcnTipoCampo::tcStr, "DP06", "xServ", 10, 10, 1, std::string("INUTILIZAR"), "Descrição do serviço");
  Gerador.wCampo(TpcnTipoCampo::tcInt, "DP07", "cUF", 2, 2, 1, cUF, "Código do UF (Unidade da Federação)");
  // The field writer is given only the length of two; this also refuses a two-digit number that is
  // no state code.
  if (!pcn::CodigoUFValido(cUF))
    Gerador.wAlerta("DP07", "cUF", "Código do UF (Unidade da Federação)", pcn::kConteudoInvalido);
  // Changes the object itself: after the call a year given as 2024 is held as 24. Generating again
  // still gives the same Id, because its year part uses the last two digits.
  if (ano > 2000) ano -= 2000;
  Gerador.wCampo(TpcnTipoCampo::tcInt, "DP08", "ano", 2, 2, 1, ano, "Ano");
  // In this state the issuer may have either document, so the element is chosen from the digits;
  // elsewhere a CNPJ of 14 digits is demanded.
  if (cUF == kUFInutilizacaoComCPF) {
    Gerador.wCampoCNPJCPF("DP09", "DP09", digitos, true, true);
  } else {
    Gerador.wCampo(TpcnTipoCampo::tcStr, "DP09", "CNPJ", 14, 14, 1, digitos, "CNPJ(MF)");
    if (!pcn::CNPJValido(digitos)) Gerador.wAlerta("DP09", "CNPJ", "CNPJ(MF)", pcn::kConteudoInvalido);
  }
  Gerador.wCampo(TpcnTipoCampo::tcInt, "DP10", "mod", 2, 2, 1, modelo, "Modelo");
  Gerador.wCampo(TpcnTipoCampo::tcInt, "DP11", "serie", 1, 3, 1, serie, "Série do Documento Fiscal");
  Gerador.wCampo(TpcnTipoCampo::tcInt, "DP12", "nNFIni", 1, 9, 1, nNFIni, "Numero inicial");
  Gerador.wCampo(TpcnTipoCampo::tcInt, "DP13", "nNFFin", 1, 9, 1, nNFFin, "Numero final");
  // Equal numbers are accepted and void a single one.
  if (nNFFin < nNFIni)
    Gerador.wAlerta("DP13", "nNFFin", "Numero final", "O numero final não pode ser menor que o inicial");
  // Line breaks become ";" before the field writer prepares the text (accents, blanks,
  // escaping) with its own options, so the text is escaped once.
  Gerador.wCampo(TpcnTipoCampo::tcStr, "CP14", "xJust", 15, 255, 1, util::TrocarQuebraDeLinha(xJust, ";"),
                 "Justificativa");
}

// Needs an ID, so call it after GerarXML or after reading; the name is the digits of the Id
// without its letters.
std::string TinutNFe::ObterNomeArquivo() const { return util::SomenteDigitos(ID) + "-ped-inu.xml"; }

bool TinutNFe::LerXML(const std::string& CaminhoArquivo) {
  return LerXMLFromString(util::ReadFileBytes(CaminhoArquivo));
}

bool TinutNFe::LerXMLFromString(const std::string& AXML) {
  std::string failure;
  return ReadWithoutRaising(failure, "retInutNFe", [&] {
    // A stored voiding is read only in its declared encoding and as plain, well-formed XML.
    const std::string texto = util::XmlTextInUtf8(AXML);
    // Has to come before LerPedido, which writes straight into this object.
    dfe::RequireWellFormedXml(texto, "XML da inutilização");
    LerPedido(texto);
    // The answer is read into a local object, so RetInutNFe keeps its old values if an exception
    // ends the reading first.
    TRetInutNFe resposta;
    resposta.Leitor.SetArquivo(texto);
    const bool lida = resposta.LerXml();
    // Without an Id from the request, the Id and environment are taken from the answer.
    if (ID.empty()) {
      ID = resposta.Id;
      tpAmb = resposta.tpAmb;
    }
    // Runs even when lida is false, so RetInutNFe then holds whatever the answer reader left.
    CopiarResposta(resposta);
    return lida;
  });
}

// The request's fields (the first infInut of the text), its version and its signature.
void TinutNFe::LerPedido(const std::string& texto) {
  using namespace pcn::leitura;
  // The reader works on the group extracted last, so an extraction has to come before the
  // attributes and fields read from it.
  Leitor.SetArquivo(texto);
  if (!Leitor.rExtrai(1, "infInut").empty()) {
    // Keeps the whole text as converted to UTF-8, not just the infInut group.
    XML = texto;
    ID = Leitor.rAtributo("Id");
    tpAmb = Codigo(Leitor, pcn::TextoParaTipoAmbiente, "tpAmb");
    cUF = Inteiro(Leitor, "cUF");
    ano = Inteiro(Leitor, "ano");
    // cUF must be read before this line, because it is passed on to read the issuer's document.
    CNPJ = ReadIssuerDocument(Leitor, cUF);
    modelo = Inteiro(Leitor, "mod");
    serie = Inteiro(Leitor, "serie");
    nNFIni = Inteiro(Leitor, "nNFIni");
    nNFFin = Inteiro(Leitor, "nNFFin");
    xJust = Texto(Leitor, "xJust");
  }
  // The version is an attribute of the request element, not of infInut.
  if (!Leitor.rExtrai(1, "inutNFe").empty()) Versao = Leitor.rAtributo("versao");
  // Without a Signature group the signature already held by the object is left as it was.
  if (!Leitor.rExtrai(1, "Signature").empty()) ReadSignature(Leitor, signature);
}

// Copies field by field, so a field added to the answer that callers should see needs its own line
// here.
void TinutNFe::CopiarResposta(const TRetInutNFe& resposta) {
  RetInutNFe.Id = resposta.Id;
  RetInutNFe.tpAmb = resposta.tpAmb;
  RetInutNFe.verAplic = resposta.verAplic;
  RetInutNFe.cStat = resposta.cStat;
  RetInutNFe.xMotivo = resposta.xMotivo;
  RetInutNFe.cUF = resposta.cUF;
  RetInutNFe.xJust = resposta.xJust;
  RetInutNFe.ano = resposta.ano;
  RetInutNFe.CNPJ = resposta.CNPJ;
  RetInutNFe.Modelo = resposta.Modelo;
  RetInutNFe.Serie = resposta.Serie;
  RetInutNFe.nNFIni = resposta.nNFIni;
  RetInutNFe.nNFFin = resposta.nNFFin;
  RetInutNFe.dhRecbto = resposta.dhRecbto;
  RetInutNFe.nProt = resposta.nProt;
}

}  // namespace nfe
