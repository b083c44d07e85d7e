// Parties and places of the operation: emit, avulsa, dest, retirada, entrega and autXML.
#include "dfe/base/municipios.h"
#include "dfe/layout/field_checks.h"
#include "dfe/layout/layout_state_codes.h"
#include "nfe/model/document_texts.h"
#include "nfe/model/nfe_writer.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace pcn {
namespace {

using T = TpcnTipoCampo;

// Writes the groups that say who issues and receives the document, where goods are picked up and
// delivered, and who may access the XML. Each method reads NFe, opens its group in Gerador, writes
// the fields in layout order and closes it, so call order is output order. Addresses other than
// entrega's first pass through NormalizarMunicipioPais, which settles municipality and state in
// local copies. A value that fails a check is still written, with an alert added beside it.
// GerarDest relies on the UF returned by GerarEnderDest and may change NFe itself for older
// layouts.
constexpr std::string_view kDescricaoIE = "Inscrição Estadual";
constexpr std::string_view kIsento = "ISENTO";

// A registration that is exactly "ISENTO" is written unchanged; any other as its digits.
std::string InscricaoEstadual(const std::string& IE) { return IE == kIsento ? IE : util::SomenteDigitos(IE); }

}  // namespace

// Fills the three outputs in two steps: first by country, then, if NormatizarMunicipios is on, by
// completing a missing code or name. A country other than Brazil gets EX, EXTERIOR and 9999999,
// whatever was typed. The source fields stay as they are, so callers must write the outputs
// instead.
void TNFeW::NormalizarMunicipioPais(int cPais, const std::string& UF, const std::string& xMun, int cMun,
                                    std::string& xUF, std::string& xMunNormal, int& cMunNormal) const {
  if (cPais == kCodigoPaisBrasil) {
    xUF = UF;
    xMunNormal = xMun;
    cMunNormal = cMun;
  } else {
    xUF = "EX";
    xMunNormal = "EXTERIOR";
    cMunNormal = 9999999;
  }
  if (!Opcoes.NormatizarMunicipios) return;
  // A code of 0 is searched by name and state; otherwise an empty name is searched by code. A
  // foreign address reaches neither lookup, since its code is 9999999 and its name is filled. When
  // code and name are both filled nothing is looked up, even if they disagree.
  if (cMunNormal == 0 && xMunNormal != "EXTERIOR")
    cMunNormal = dfe::BuscarCodigoMunicipioPorNome(xMunNormal, xUF, Opcoes.PathArquivoMunicipios);
  else if (xMunNormal.empty() && cMunNormal != 9999999)
    dfe::BuscarMunicipioPorCodigo(cMunNormal, xUF, Opcoes.PathArquivoMunicipios, xMunNormal, true);
}

void TNFeW::GerarEmit() {
  const TEmit& emit = NFe.Emit;
  Gerador.wGrupo("emit", "C01");
  Gerador.wCampoCNPJCPF("C02", "C02a", emit.CNPJCPF, true, true);
  Gerador.wCampo(T::tcStr, "C03", "xNome", 2, 60, 1, emit.xNome, "Razão Social ou Nome");
  Gerador.wCampo(T::tcStr, "C04", "xFant", 1, 60, 0, emit.xFant, "Nome de Fantasia");
  GerarEnderEmit();
  Gerador.wCampo(T::tcStr, "C17", "IE", 0, 14, 1, InscricaoEstadual(emit.IE), kDescricaoIE);
  // The number is checked against the state in Ide.cUF, not the state of the issuer's address. An
  // empty IE gets its own message, and documents with procEmi peAvulsaFisco skip both checks.
  if (Opcoes.ValidarInscricoes() && NFe.Ide.procEmi != TpcnProcessoEmissao::peAvulsaFisco) {
    if (emit.IE.empty())
      Gerador.wAlerta("C17", "IE", kDescricaoIE, "Nenhum valor informado");
    else if (!IEValida(emit.IE, SiglaDoCodigoUF(NFe.Ide.cUF)))
      Gerador.wAlerta("C17", "IE", kDescricaoIE, kConteudoInvalido);
  }
  Gerador.wCampo(T::tcStr, "C18", "IEST", 2, 14, 0, emit.IEST, "Inscrição Estadual do Substituto tributário");
  Gerador.wCampo(T::tcStr, "C19", "IM", 1, 15, 0, emit.IM, "Inscrição Municipal");
  // CNAE depends on IM: without a municipal registration it is left out even when filled.
  if (!emit.IM.empty())
    Gerador.wCampo(T::tcStr, "C20", "CNAE", 7, 7, 0, emit.CNAE, "Classificação Nacional de Atividades Econômicas");
  // CRT exists from layout 2.00 on, where it is mandatory.
  if (VersaoAPartirDe(2.00))
    Gerador.wCampo(T::tcStr, "C21", "CRT", 1, 1, 1, CRTParaTexto(emit.CRT), "Código de Regime Tributário");
  Gerador.wGrupo("/emit");
}

// The issuer is treated as Brazilian whatever EnderEmit.cPais holds, so EX and 9999999 cannot come
// from the country step. Only UF, xMun and cMun come from the normalised copies; the other fields
// are read straight from the address.
void TNFeW::GerarEnderEmit() {
  const TenderEmit& ender = NFe.Emit.EnderEmit;
  std::string UF;
  std::string xMun;
  int cMun = 0;
  NormalizarMunicipioPais(kCodigoPaisBrasil, ender.UF, ender.xMun, ender.cMun, UF, xMun, cMun);
  Gerador.wGrupo("enderEmit", "C05");
  Gerador.wCampo(T::tcStr, "C06", "xLgr", 2, 60, 1, ender.xLgr, "Logradouro");
  Gerador.wCampo(T::tcStr, "C07", "nro", 1, 60, 1, ender.nro, "Número");
  Gerador.wCampo(T::tcStr, "C08", "xCpl", 1, 60, 0, ender.xCpl, "Complemento (Endereço)");
  Gerador.wCampo(T::tcStr, "C09", "xBairro", 2, 60, 1, ender.xBairro, "Bairro");
  Gerador.wCampo(T::tcInt, "C10", "cMun", 1, 7, 1, cMun, "Código do Município");
  if (!CodigoMunicipioValido(cMun)) Gerador.wAlerta("C10", "cMun", "Código do Município", kConteudoInvalido);
  Gerador.wCampo(T::tcStr, "C11", "xMun", 2, 60, 1, xMun, "Nome do Município");
  Gerador.wCampo(T::tcStr, "C12", "UF", 2, 2, 1, UF, "Sigla da UF");
  if (!UFValida(UF)) Gerador.wAlerta("C12", "UF", "Sigla da UF", kConteudoInvalido);
  Gerador.wCampo(T::tcInt, "C13", "CEP", 8, 8, 1, ender.CEP, "CEP");
  // Written from the constant, to agree with the country used for the normalisation above.
  Gerador.wCampo(T::tcInt, "C14", "cPais", 4, 4, 0, kCodigoPaisBrasil, "Código do País");
  Gerador.wCampo(T::tcStr, "C15", "xPais", 1, 60, 0, ender.xPais, "Nome do País");
  Gerador.wCampo(T::tcStr, "C16", "fone", 6, 14, 0, util::SomenteDigitos(ender.fone), "Telefone");
  Gerador.wGrupo("/enderEmit");
}

// The CNPJ alone decides whether the group exists: if it is empty or only spaces, nothing is
// written even when other fields are filled.
void TNFeW::GerarAvulsa() {
  const TAvulsa& avulsa = NFe.Avulsa;
  if (util::Trim(avulsa.CNPJ).empty()) return;
  Gerador.wGrupo("avulsa", "D01");
  Gerador.wCampo(T::tcStr, "D02", "CNPJ", 14, 14, 1, avulsa.CNPJ, "CNPJ(MF)");
  Gerador.wCampo(T::tcStr, "D03", "xOrgao", 1, 60, 1, avulsa.xOrgao, "Orgão emitente");
  Gerador.wCampo(T::tcStr, "D04", "matr", 1, 60, 1, avulsa.matr, "Matrícula do agente");
  Gerador.wCampo(T::tcStr, "D05", "xAgente", 1, 60, 1, avulsa.xAgente, "Nome do agente");
  Gerador.wCampo(T::tcStr, "D06", "fone", 6, 14, 0, util::SomenteDigitos(avulsa.fone), "Telefone");
  Gerador.wCampo(T::tcStr, "D07", "UF", 2, 2, 1, avulsa.UF, "Sigla da UF");
  if (!UFValida(avulsa.UF)) Gerador.wAlerta("D07", "UF", "Sigla da UF", kConteudoInvalido);
  Gerador.wCampo(T::tcStr, "D08", "nDAR", 1, 60, 0, avulsa.nDAR, "Número do Documento Arrecadação de Receita");
  Gerador.wCampo(T::tcDat, "D09", "dEmi", 10, 10, 0, avulsa.dEmi, "Data de emissão");
  Gerador.wCampo(T::tcDe2, "D10", "vDAR", 1, 15, 0, avulsa.vDAR,
                 "Valor total constante no Documento de arrecadação de Receita");
  Gerador.wCampo(T::tcStr, "D11", "repEmi", 1, 60, 1, avulsa.repEmi, "Repartição Fiscal emitente");
  Gerador.wCampo(T::tcDat, "D12", "dPag", 10, 10, 0, avulsa.dPag, "Data de pagamento do Documento de Arrecadação");
  Gerador.wGrupo("/avulsa");
}

// The recipient's identification, address and registration depend on one another, so the order
// matters: the address is written before the IE because its final UF is needed to check the
// number. Model 55 makes the name mandatory and forces the address; other models relax both.
void TNFeW::GerarDest() {
  TDest& dest = NFe.Dest;
  const bool modelo55 = NFe.Ide.modelo == 55;
  const int cPais = dest.EnderDest.cPais;
  Gerador.wGrupo("dest", "E01");
  // From layout 3.00 a foreign document number, or a stated country other than Brazil, selects
  // idEstrangeiro in place of CNPJ/CPF. A country of 0 counts as not stated and does not select
  // it. With a foreign country and no document number the tag is still requested, with an empty
  // value.
  if (VersaoAPartirDe(3.00) && (!dest.idEstrangeiro.empty() || (cPais != 0 && cPais != kCodigoPaisBrasil)))
    Gerador.wCampo(T::tcStr, "E03a", "idEstrangeiro", 0, 20, 1, dest.idEstrangeiro,
                   "Documento de Identificação do Estrangeiro");
  else
    Gerador.wCampoCNPJCPF("E02", "E03", dest.CNPJCPF, modelo55, true);
  Gerador.wCampo(T::tcStr, "E04", "xNome", 2, 60, modelo55 ? 1 : 0, BuyerNameInDocument(NFe), "Razão Social ou Nome");
  std::string UF;
  // Outside model 55 the street decides whether there is an address. Without one, UF stays empty.
  if (modelo55 || !dest.EnderDest.xLgr.empty()) UF = GerarEnderDest();
  if (!VersaoAPartirDe(3.10))
    dest.indIEDest = TpcnindIEDest::inContribuinte;
  else
    Gerador.wCampo(T::tcStr, "E16a", "indIEDest", 1, 1, 1, indIEDestParaTexto(dest.indIEDest),
                   "Indicador da IE do Destinatário");
  // An exempt recipient gets no IE. For the others an empty IE is still written before layout 3.00
  // and left out from 3.00 on.
  if (dest.indIEDest != TpcnindIEDest::inIsento && (!dest.IE.empty() || !VersaoAPartirDe(3.00))) {
    // Model 65 drops the tag for an IE that is blank, a case the outer test lets through in old
    // layouts or when the value is only spaces.
    if (!(NFe.Ide.modelo == 65 && util::Trim(dest.IE).empty()))
      Gerador.wCampo(T::tcStr, "E17", "IE", 0, 14, 1, InscricaoEstadual(dest.IE), kDescricaoIE);
    // ISENTO is a word and not a number, so it is kept away from the check digit test.
    if (Opcoes.ValidarInscricoes() && !dest.IE.empty() && dest.IE != kIsento && !IEValida(dest.IE, UF))
      Gerador.wAlerta("E17", "IE", kDescricaoIE, kConteudoInvalido);
  }
  Gerador.wCampo(T::tcStr, "E18", "ISUF", 8, 9, 0, dest.ISUF, "Inscrição na SUFRAMA");
  if (Opcoes.ValidarInscricoes() && !dest.ISUF.empty() && !ISUFValida(dest.ISUF))
    Gerador.wAlerta("E18", "ISUF", "Inscrição na SUFRAMA", kConteudoInvalido);
  Gerador.wCampo(T::tcStr, "E18a", "IM", 1, 15, 0, dest.IM, "Inscrição Municipal");
  Gerador.wCampo(T::tcStr, "E19", "email", 1, 60, 0, dest.Email, "Endereço de Email");
  Gerador.wGrupo("/dest");
}

// Writes the recipient's address and returns the normalised UF, which is EX for a foreign country,
// so that GerarDest checks the IE against the same state that was written. CEP is optional here,
// unlike in the issuer's address.
std::string TNFeW::GerarEnderDest() {
  const TenderDest& ender = NFe.Dest.EnderDest;
  std::string UF;
  std::string xMun;
  int cMun = 0;
  NormalizarMunicipioPais(ender.cPais, ender.UF, ender.xMun, ender.cMun, UF, xMun, cMun);
  Gerador.wGrupo("enderDest", "E05");
  Gerador.wCampo(T::tcStr, "E06", "xLgr", 2, 60, 1, ender.xLgr, "Logradouro");
  Gerador.wCampo(T::tcStr, "E07", "nro", 1, 60, 1, ender.nro, "Número");
  Gerador.wCampo(T::tcStr, "E08", "xCpl", 1, 60, 0, ender.xCpl, "Complemento (Endereço)");
  Gerador.wCampo(T::tcStr, "E09", "xBairro", 1, 60, 1, ender.xBairro, "Bairro");
  Gerador.wCampo(T::tcInt, "E10", "cMun", 1, 7, 1, cMun, "Código do Município");
  if (!CodigoMunicipioValido(cMun)) Gerador.wAlerta("E10", "cMun", "Código do Município", kConteudoInvalido);
  Gerador.wCampo(T::tcStr, "E11", "xMun", 2, 60, 1, xMun, "Nome do Município");
  Gerador.wCampo(T::tcStr, "E12", "UF", 2, 2, 1, UF, "Sigla da UF");
  if (!UFValida(UF)) Gerador.wAlerta("E12", "UF", "Sigla da UF", kConteudoInvalido);
  Gerador.wCampo(T::tcInt, "E13", "CEP", 8, 8, 0, ender.CEP, "CEP");
  Gerador.wCampo(T::tcInt, "E14", "cPais", 2, 4, 0, ender.cPais, "Código do País");
  // A country of 0 means not informed and raises no alert; for a positive code, any result other
  // than 1 counts as invalid.
  if (ender.cPais > 0 && CodigoPaisValido(ender.cPais) != 1)
    Gerador.wAlerta("E14", "cPais", "Código do País", kConteudoInvalido);
  Gerador.wCampo(T::tcStr, "E15", "xPais", 2, 60, 0, ender.xPais, "Nome do País");
  Gerador.wCampo(T::tcStr, "E16", "fone", 6, 14, 0, util::SomenteDigitos(ender.fone), "Telefone");
  Gerador.wGrupo("/enderDest");
  return UF;
}

void TNFeW::GerarRetirada() { GerarLocal(NFe.Retirada, 'F', true); }

void TNFeW::GerarEntrega() { GerarLocal(NFe.Entrega, 'G', false); }

// retirada (IDs "F..") and entrega (IDs "G..") share their layout; only the pick-up place
// has its municipality normalised, with the country of the issuer's address.
void TNFeW::GerarLocal(const TLocal& local, char letra, bool normalizar) {
  // The street decides whether the place exists; if it is blank, the whole group is left out.
  if (util::Trim(local.xLgr).empty()) return;
  // Prefixes the field number with the group's letter: "02a" becomes F02a for retirada and G02a
  // for entrega.
  const auto id = [letra](std::string_view numero) { return std::string(1, letra) + std::string(numero); };
  // These copies start with the typed values, which is what entrega writes, since it skips the
  // normalisation.
  std::string UF = local.UF;
  std::string xMun = local.xMun;
  int cMun = local.cMun;
  // The country passed is the issuer's, while local.cPais is written unchanged further down. If
  // the issuer's country is not Brazil, the pick-up place is written as EX, EXTERIOR and 9999999
  // whatever its own fields say.
  if (normalizar) NormalizarMunicipioPais(NFe.Emit.EnderEmit.cPais, local.UF, local.xMun, local.cMun, UF, xMun, cMun);
  const std::string grupo = letra == 'F' ? "retirada" : "entrega";
  Gerador.wGrupo(grupo, id("01"));
  Gerador.wCampoCNPJCPF(id("02"), id("02a"), local.CNPJCPF, true, false);
  Gerador.wCampo(T::tcStr, id("02b"), "xNome", 2, 60, 0, local.xNome, "Razão Social ou Nome");
  Gerador.wCampo(T::tcStr, id("03"), "xLgr", 2, 60, 1, local.xLgr, "Logradouro");
  Gerador.wCampo(T::tcStr, id("04"), "nro", 1, 60, 1, local.nro, "Número");
  Gerador.wCampo(T::tcStr, id("05"), "xCpl", 1, 60, 0, local.xCpl, "Complemento (Endereço)");
  Gerador.wCampo(T::tcStr, id("06"), "xBairro", 1, 60, 1, local.xBairro, "Bairro");
  Gerador.wCampo(T::tcInt, id("07"), "cMun", 1, 7, 1, cMun, "Código do Município");
  if (!CodigoMunicipioValido(cMun)) Gerador.wAlerta(id("07"), "cMun", "Código do Município", kConteudoInvalido);
  Gerador.wCampo(T::tcStr, id("08"), "xMun", 2, 60, 1, xMun, "Nome do Município");
  Gerador.wCampo(T::tcStr, id("09"), "UF", 2, 2, 1, UF, "Sigla da UF");
  if (!UFValida(UF)) Gerador.wAlerta(id("09"), "UF", "Sigla da UF", kConteudoInvalido);
  Gerador.wCampo(T::tcInt, id("10"), "CEP", 8, 8, 0, local.CEP, "CEP");
  Gerador.wCampo(T::tcInt, id("11"), "cPais", 2, 4, 0, local.cPais, "Código do País");
  if (local.cPais > 0 && CodigoPaisValido(local.cPais) != 1)
    Gerador.wAlerta(id("11"), "cPais", "Código do País", kConteudoInvalido);
  Gerador.wCampo(T::tcStr, id("12"), "xPais", 2, 60, 0, local.xPais, "Nome do País");
  Gerador.wCampo(T::tcStr, id("13"), "fone", 6, 14, 0, util::SomenteDigitos(local.fone), "Telefone");
  Gerador.wCampo(T::tcStr, id("14"), "email", 1, 60, 0, local.Email, "Endereço de Email");
  // ISENTO needs its own branch because keeping only digits would leave it empty. Other values are
  // optional, so an IE without digits does not become a mandatory field.
  if (local.IE == kIsento)
    Gerador.wCampo(T::tcStr, id("15"), "IE", 0, 14, 1, local.IE, kDescricaoIE);
  else
    Gerador.wCampo(T::tcStr, id("15"), "IE", 2, 14, 0, util::SomenteDigitos(local.IE), kDescricaoIE);
  Gerador.wGrupo("/" + grupo);
}

// Each authorised CNPJ or CPF gets a whole autXML group of its own. The limit is tested after the
// loop: with 11 entries all 11 are written and one alert is added.
void TNFeW::GerarAutXML() {
  const TautXMLCollection& lista = NFe.autXML;
  for (int i = 0; i < lista.Count(); ++i) {
    Gerador.wGrupo("autXML", "G50");
    Gerador.wCampoCNPJCPF("G51", "G52", lista[i].CNPJCPF, true, true);
    Gerador.wGrupo("/autXML");
  }
  if (lista.Count() > 10) AlertaMaximo("G50", "autXML", "", 10);
}

}  // namespace pcn
