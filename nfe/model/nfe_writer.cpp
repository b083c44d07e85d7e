/*
 * Turns a document tree into its XML by driving one field writer, Gerador, from the outer elements
 * inward. GerarXml clears the output and the alerts, derives the access key into the document,
 * then calls the group writers in sequence and adds the supplement, signature and protocol around
 * infNFe. The key comes first because the Id attribute and later the CSRT hash read it.
 * GerarXmlInfNFeSupl reuses the supplement writer alone and leaves the key as it is. Signature and
 * protocol are built as finished text and appended to the same output.
 */
#include "nfe/model/nfe_writer.h"

#include "dfe/base/chave_acesso.h"
#include "dfe/layout/access_key_parts.h"
#include "dfe/layout/layout_state_codes.h"
#include "dfe/layout/layout_text.h"
#include "dfe/layout/time_zone.h"
#include "util/errors.h"
#include "util/plain_text.h"
#include "util/strings.h"
#include "util/xml_text.h"

namespace pcn {
namespace {

// Element content of a protocol value: a SEFAZ text holding "&" or "<" must not break the XML.
std::string Conteudo(std::string_view texto) { return util::ConverterEntidadesXML(texto, false, true); }

// std::stoi accepts a numeric prefix, reading "1a" as 1, so the whole text is tested first.
int TextoParaInteiro(const std::string& texto) {
  if (!TextoNumerico(texto)) throw util::ConvertError("'" + texto + "' não é um valor inteiro válido");
  return std::stoi(texto);
}

}  // namespace

TNFeW::TNFeW(TNFe& AOwner) : NFe(AOwner) {
  Gerador.IgnorarTagNivel = "|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|";
  Gerador.Opcoes.QuebraLinha = ";";
}

double TNFeW::Versao() const { return NFe.infNFe.GetVersao(); }

// Versions are stored as 2.0, 3.0, 3.1 and 4.0; the tolerance keeps 3.1 at or above 3.10.
bool TNFeW::VersaoAPartirDe(double minimo) const { return Versao() >= minimo - 1e-9; }

// Dropping the non-digits removes the "NFe" prefix that GerarChaveAcesso puts in the ID, so the ID
// must be set before this is called.
std::string TNFeW::ObterNomeArquivo() const { return util::SomenteDigitos(NFe.infNFe.ID) + "-nfe.xml"; }

bool TNFeW::GerarXml() {
  Gerador.ListaDeAlertas.clear();
  Gerador.TagNivel.clear();
  Gerador.Opcoes.NivelIdentacao = 0;
  // Set before the groups run, because GerarICMS hands this flag to its helper to choose the
  // format of the rates.
  FUsar_tcDe4 = VersaoAPartirDe(3.10);
  const std::string versaoStr = NFe.infNFe.VersaoStr();
  FVersao = util::Copy(versaoStr, 9, 4);

  // Must precede the opening of infNFe, whose Id attribute is the ID set here.
  GerarChaveAcesso();

  Gerador.LayoutArquivoTXT.clear();
  Gerador.ArquivoFormatoXML.clear();
  Gerador.ArquivoFormatoTXT.clear();

  // One flag opens and closes nfeProc, so the wrapper tags stay paired; a protocol number is what
  // marks the document as authorised.
  const bool autorizado = !NFe.procNFe.nProt.empty();
  const std::string xmlns = " xmlns=\"" + std::string(kNamespaceNFe) + "\"";
  if (autorizado) Gerador.wGrupo("nfeProc " + versaoStr + xmlns);
  Gerador.wGrupo("NFe" + xmlns);
  Gerador.wGrupo("infNFe " + versaoStr + " Id=\"" + NFe.infNFe.ID + "\"");
  GerarInfNFe();
  Gerador.wGrupo("/infNFe");
  if (!NFe.infNFeSupl.qrCode.empty()) GerarInfNFeSupl();
  if (DeveGerarAssinatura()) GerarAssinatura();
  Gerador.wGrupo("/NFe");
  if (autorizado) {
    Gerador.wTexto(TextoProtocolo());
    Gerador.wGrupo("/nfeProc");
  }
  Gerador.gtAjustarRegistros(NFe.infNFe.ID);
  return Gerador.ListaDeAlertas.empty();
}

bool TNFeW::GerarXmlInfNFeSupl() {
  Gerador.ListaDeAlertas.clear();
  Gerador.TagNivel.clear();
  Gerador.Opcoes.NivelIdentacao = 1;  // inside NFe, as in the whole document
  Gerador.ArquivoFormatoXML.clear();
  if (!NFe.infNFeSupl.qrCode.empty()) GerarInfNFeSupl();
  return Gerador.ListaDeAlertas.empty();
}

void TNFeW::GerarChaveAcesso() {
  dfe::DadosChaveAcesso dados;
  dados.cUF = NFe.Ide.cUF;
  dados.dEmi = NFe.Ide.dEmi;
  // A filled Avulsa CNPJ takes the issuer's place in the key; one made of blanks counts as absent.
  const std::string documento = util::Trim(NFe.Avulsa.CNPJ).empty() ? NFe.Emit.CNPJCPF : NFe.Avulsa.CNPJ;
  dados.CNPJCPF = documento;
  dados.modelo = NFe.Ide.modelo;
  dados.serie = NFe.Ide.serie;
  dados.nNF = NFe.Ide.nNF;
  dados.tpEmis = TextoParaInteiro(TipoEmissaoParaTexto(NFe.Ide.tpEmis));
  dados.cNF = NFe.Ide.cNF;
  FChaveNFe = dfe::MontarChaveAcesso(dados);
  NFe.infNFe.ID = "NFe" + FChaveNFe;
  // Digit and code are read back from the finished ID, so the document's fields agree with its
  // key; a second run builds the key from this stored cNF.
  NFe.Ide.cDV = DigitoDaChave(NFe.infNFe.ID);
  NFe.Ide.cNF = CodigoNumericoDaChave(NFe.infNFe.ID);
}

void TNFeW::GerarInfNFe() {
  GerarIde();
  GerarEmit();
  GerarAvulsa();
  // An NFC-e (model 65) to an unidentified buyer has no dest group, while a model 55 document with
  // the same empty data still gets one.
  const bool consumidorSemIdentificacao = NFe.Dest.CNPJCPF.empty() && NFe.Dest.idEstrangeiro.empty() &&
                                          NFe.Dest.EnderDest.UF != "EX" && NFe.Ide.modelo == 65;
  if (!consumidorSemIdentificacao) GerarDest();
  GerarRetirada();
  GerarEntrega();
  GerarAutXML();
  GerarDet();
  GerarTotal();
  GerarTransp();
  GerarCobr();
  // Layout 3.10 writes pag for model 65 but not for 55; layout 4.00 writes it for both.
  if ((VersaoAPartirDe(3.00) && NFe.Ide.modelo != 55) || VersaoAPartirDe(4.00)) GerarPag();
  if (VersaoAPartirDe(4.00)) GerarInfIntermed();
  GerarInfAdic();
  GerarExporta();
  GerarCompra();
  GerarCana();
  if (VersaoAPartirDe(4.00)) GerarInfRespTec();
}

void TNFeW::GerarInfNFeSupl() {
  const std::string& qrCode = NFe.infNFeSupl.qrCode;
  // Inside CDATA an "&" between URL parameters stays literal; a code in the "?p=" form goes out
  // without the wrapper.
  const std::string texto = qrCode.find("?p=") != std::string::npos ? qrCode : "<![CDATA[" + qrCode + "]]>";
  Gerador.wGrupo("infNFeSupl");
  Gerador.wCampo(TpcnTipoCampo::tcStr, "ZX02", "qrCode", 100, 600, 1, texto,
                 "Texto com o QR-Code impresso no DANFE NFC-e.", false);
  if (VersaoAPartirDe(4.00))
    Gerador.wCampo(TpcnTipoCampo::tcStr, "ZX03", "urlChave", 21, 85, 1, NFe.infNFeSupl.urlChave,
                   "URL de consulta por chave de acesso a ser impressa no DANFE NFC-e", false);
  Gerador.wGrupo("/infNFeSupl");
}

bool TNFeW::DeveGerarAssinatura() const {
  const TSignature& assinatura = NFe.signature;
  // A partly filled signature, say a digest without a certificate, is neither complete nor empty,
  // so both taSomente options leave it out.
  const bool tudoPreenchido =
      !assinatura.DigestValue.empty() && !assinatura.SignatureValue.empty() && !assinatura.X509Certificate.empty();
  const bool tudoVazio =
      assinatura.DigestValue.empty() && assinatura.SignatureValue.empty() && assinatura.X509Certificate.empty();
  switch (Opcoes.GerarTagAssinatura) {
    case TpcnTagAssinatura::taSempre: return true;
    case TpcnTagAssinatura::taNunca: return false;
    case TpcnTagAssinatura::taSomenteSeAssinada: return tudoPreenchido;
    case TpcnTagAssinatura::taSomenteParaNaoAssinada: return tudoVazio;
  }
  return false;
}

void TNFeW::GerarAssinatura() {
  // The reference must equal "#" plus the Id of infNFe, or the signature would point at no
  // element.
  NFe.signature.URI = "#NFe" + util::SomenteDigitos(NFe.infNFe.ID);
  // The signature has a field writer of its own, so the indentation setting is copied before it
  // generates its text.
  NFe.signature.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
  NFe.signature.GerarXML();
  Gerador.wTexto(NFe.signature.Gerador.ArquivoFormatoXML);
}

std::string TNFeW::TextoProtocolo() const {
  const TProcNFe& proc = NFe.procNFe;
  std::string dhRecbto = FormatarDataHoraISO(proc.dhRecbto);
  if (VersaoAPartirDe(3.10)) dhRecbto += ObterFusoHorario(SiglaDoCodigoUF(NFe.Ide.cUF), proc.dhRecbto);

  std::string texto = "<protNFe " + NFe.infNFe.VersaoStr() + ">";
  texto += proc.infProtId.empty() ? "<infProt>" : "<infProt " + XmlAttribute("Id", proc.infProtId) + ">";
  texto += ElementoXML("tpAmb", TipoAmbienteParaTexto(proc.tpAmb));
  texto += ElementoXML("verAplic", Conteudo(proc.verAplic));
  texto += ElementoXML("chNFe", Conteudo(proc.chNFe));
  texto += ElementoXML("dhRecbto", dhRecbto);
  texto += ElementoXML("nProt", Conteudo(proc.nProt));
  texto += ElementoXML("digVal", Conteudo(proc.digVal));
  texto += ElementoXML("cStat", std::to_string(proc.cStat));
  texto += ElementoXML("xMotivo", Conteudo(proc.xMotivo));
  // Code and message go out as a pair: a message with code 0 still writes cMsg as 0.
  if (proc.cMsg > 0 || !proc.xMsg.empty()) {
    texto += ElementoXML("cMsg", std::to_string(proc.cMsg));
    texto += ElementoXML("xMsg", Conteudo(proc.xMsg));
  }
  texto += "</infProt>";
  texto += "</protNFe>";
  return texto;
}

}  // namespace pcn
