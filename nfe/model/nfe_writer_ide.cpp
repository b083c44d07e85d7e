// Identification group ide and the documents the invoice refers to (NFref).
#include "dfe/layout/access_key_parts.h"
#include "dfe/layout/field_checks.h"
#include "dfe/layout/layout_state_codes.h"
#include "dfe/layout/layout_text.h"
#include "dfe/layout/time_zone.h"
#include "nfe/model/nfe_writer.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace pcn {
namespace {

using T = TpcnTipoCampo;

// Kept once because several groups describe the same kind of field: kDescricaoSerie and
// kDescricaoNumero serve ide, refNF and refNFP, and kDescricaoUF also goes into the alerts on cUF,
// so field and alert carry the same text.
constexpr std::string_view kDescricaoUF = "Código do UF (Unidade da Federação)";
constexpr std::string_view kDescricaoSerie = "Série do Documento Fiscal";
constexpr std::string_view kDescricaoNumero = "Número do Documento Fiscal";
constexpr std::string_view kDescricaoAnoMes = "Ano e Mês";

// The state code and the year and month of a referenced paper invoice (refNF, refNFP), each
// with its check.
void UFEAnoMesDaNotaReferenciada(TGerador& gerador, std::string_view idUF, std::string_view idAAMM, int cUF,
                                 const std::string& AAMM) {
  // The field is passed on before its value is checked, and a failed check just adds an alert: an
  // invalid cUF does not keep AAMM or the rest of the group from being written.
  gerador.wCampo(T::tcInt, idUF, "cUF", 2, 2, 1, cUF, kDescricaoUF);
  if (!CodigoUFValido(cUF)) gerador.wAlerta(idUF, "cUF", kDescricaoUF, kConteudoInvalido);
  gerador.wCampo(T::tcEsp, idAAMM, "AAMM", 4, 4, 1, AAMM, kDescricaoAnoMes);
  if (!AnoMesValido(AAMM)) gerador.wAlerta(idAAMM, "AAMM", kDescricaoAnoMes, "Periodo inválido");
}

}  // namespace

// The 25-character date-time of the 3.00 and later layouts: ISO date-time followed by the
// UTC offset of the issuer's state at that moment.
std::string TNFeW::DataHoraComFuso(util::DateTime dataHora) const {
  // The state comes from NFe.Ide.cUF, so that code has to be filled before a date is formatted
  // here. The date goes into the lookup as well because a state's offset can change with daylight
  // saving time. The 19 characters of YYYY-MM-DDThh:mm:ss plus 6 for an offset such as -03:00 give
  // the 25 that the callers pass as both length limits.
  return FormatarDataHoraISO(dataHora) + ObterFusoHorario(SiglaDoCodigoUF(NFe.Ide.cUF), dataHora);
}

// The calls run in the order of the elements inside ide, so moving one moves its element in the
// XML. Two version limits shape the group: 3.00 changes the dates, the place of NFref and the
// consumer fields, while 4.00 drops indPag and adds indIntermed.
void TNFeW::GerarIde() {
  const TIde& ide = NFe.Ide;
  const bool de300 = VersaoAPartirDe(3.00);
  Gerador.wGrupo("ide", "B01");
  Gerador.wCampo(T::tcInt, "B02", "cUF", 2, 2, 1, ide.cUF, kDescricaoUF);
  if (!CodigoUFValido(ide.cUF)) Gerador.wAlerta("B02", "cUF", kDescricaoUF, kConteudoInvalido);
  // cNF is taken out of the access key in infNFe.ID, not from a field of ide, so the ID must be
  // set before this runs and the two cannot disagree. It is written as text to keep the leading
  // zeros: 1234 becomes "00001234".
  Gerador.wCampo(T::tcStr, "B03", "cNF", 8, 8, 1, InteiroComZeros(CodigoNumericoDaChave(NFe.infNFe.ID), 8),
                 "Número da Nota Fiscal Eletrônica");
  Gerador.wCampo(T::tcStr, "B04", "natOp", 1, 60, 1, ide.natOp, "Descrição da Natureza da Operação");
  if (!VersaoAPartirDe(4.00))
    Gerador.wCampo(T::tcStr, "B05", "indPag", 1, 1, 1, IndicadorPagamentoParaTexto(ide.indPag),
                   "Indicador da forma de pagamento");
  Gerador.wCampo(T::tcInt, "B06", "mod", 2, 2, 1, ide.modelo, "Modelo");
  Gerador.wCampo(T::tcInt, "B07", "serie", 1, 3, 1, ide.serie, kDescricaoSerie);
  Gerador.wCampo(T::tcInt, "B08", "nNF", 1, 9, 1, ide.nNF, kDescricaoNumero);
  if (de300) {
    Gerador.wCampo(T::tcStr, "B09", "dhEmi", 25, 25, 1, DataHoraComFuso(ide.dEmi), "Data de emissão");
    // The departure date is tested before it is formatted, since from here on wCampo sees a text
    // and no longer a date. Models other than 55 get no dhSaiEnt even when dSaiEnt is filled.
    if (ide.modelo == 55 && !ide.dSaiEnt.IsEmpty())
      Gerador.wCampo(T::tcStr, "B10", "dhSaiEnt", 25, 25, 0, DataHoraComFuso(ide.dSaiEnt),
                     "Data de saída ou entrada da mercadoria/produto");
  } else {
    // Before 3.00 date and time are separate fields and carry no UTC offset.
    Gerador.wCampo(T::tcDat, "B09", "dEmi", 10, 10, 1, ide.dEmi, "Data de emissão");
    Gerador.wCampo(T::tcDat, "B10", "dSaiEnt", 10, 10, 0, ide.dSaiEnt,
                   "Data de saída ou entrada da mercadoria/produto");
    // A departure time has no meaning without its date, so hSaiEnt is left out while dSaiEnt is
    // zero, even if a time was filled in.
    if (ide.dSaiEnt.Value() > 0)
      Gerador.wCampo(T::tcHor, "B10a", "hSaiEnt", 8, 8, 0, ide.hSaiEnt,
                     "Hora de saída ou entrada da mercadoria/produto");
  }
  Gerador.wCampo(T::tcStr, "B11", "tpNF", 1, 1, 1, TipoNFeParaTexto(ide.tpNF), "Tipo do Documento Fiscal");
  if (de300)
    Gerador.wCampo(T::tcStr, "B11a", "idDest", 1, 1, 1, DestinoOperacaoParaTexto(ide.idDest), "Destino da Operação");
  Gerador.wCampo(T::tcInt, "B12", "cMunFG", 7, 7, 1, ide.cMunFG, "Código do Município FG");
  if (!CodigoMunicipioValido(ide.cMunFG)) Gerador.wAlerta("B12", "cMunFG", "Código do Município FG", kConteudoInvalido);
  // NFref has two possible places in ide: here before 3.00, or after the contingency fields from
  // 3.00 on. The two opposite conditions make sure the references are written exactly once.
  if (!de300) GerarNFref();
  Gerador.wCampo(T::tcStr, "B21", "tpImp", 1, 1, 1, TipoImpressaoParaTexto(ide.tpImp),
                 "Formato de Impressão do Documento Auxiliar");
  Gerador.wCampo(T::tcStr, "B22", "tpEmis", 1, 1, 1, TipoEmissaoParaTexto(ide.tpEmis), "Forma de Emissão do DF-e");
  Gerador.wCampo(T::tcInt, "B23", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador");
  Gerador.wCampo(T::tcStr, "B24", "tpAmb", 1, 1, 1, TipoAmbienteParaTexto(ide.tpAmb), "Identificação do Ambiente");
  Gerador.wCampo(T::tcStr, "B25", "finNFe", 1, 1, 1, FinalidadeNFeParaTexto(ide.finNFe),
                 "Finalidade de emissão da NFe");
  if (de300) {
    Gerador.wCampo(T::tcStr, "B25a", "indFinal", 1, 1, 1, ConsumidorFinalParaTexto(ide.indFinal),
                   "Indicador de Operação com Consumidor Final");
    Gerador.wCampo(T::tcStr, "B25b", "indPres", 1, 1, 1, PresencaCompradorParaTexto(ide.indPres),
                   "Indicador de Presença do Consumidor Final");
  }
  if (VersaoAPartirDe(4.00))
    Gerador.wCampo(T::tcStr, "B25b", "indIntermed", 1, 1, 0, IndIntermedParaTexto(ide.indIntermed),
                   "Indicador de Intermediador/marketplace");
  Gerador.wCampo(T::tcStr, "B26", "procEmi", 1, 1, 1, ProcessoEmissaoParaTexto(ide.procEmi),
                 "Processo de emissão do DF-e");
  Gerador.wCampo(T::tcStr, "B27", "verProc", 1, 20, 1, ide.verProc, "Versão do Processo de emissão do DF-e");
  // Either value is enough to bring in the pair, and both fields are then passed as required. A
  // half-filled pair is therefore handed to the field calls instead of being dropped here.
  if (ide.dhCont.Value() > 0 || !ide.xJust.empty()) {
    constexpr std::string_view kDescricaoCont = "Data e Hora de entrada em contingencia";
    if (de300)
      Gerador.wCampo(T::tcStr, "B28", "dhCont", 25, 25, 1, DataHoraComFuso(ide.dhCont), kDescricaoCont);
    else
      Gerador.wCampo(T::tcStr, "B28", "dhCont", 19, 19, 1, FormatarDataHoraISO(ide.dhCont), kDescricaoCont);
    Gerador.wCampo(T::tcStr, "B29", "xJust", 1, 256, 1, ide.xJust, "Justificativa de entrada em contingencia");
  }
  if (de300) GerarNFref();
  Gerador.wGrupo("/ide");
}

// The kind of a reference is not stored; it is told from one identifying value per kind: a key
// text, a number above zero, or a filled nCOO. The tests are independent, so an item with two
// kinds filled writes both inside the same NFref, and an item with none still opens and closes its
// group.
void TNFeW::GerarNFref() {
  const TNFrefCollection& lista = NFe.Ide.NFref;
  for (int i = 0; i < lista.Count(); ++i) {
    const TNFrefCollectionItem& ref = lista[i];
    Gerador.wGrupo("NFref", "B12a");
    if (!ref.refNFe.empty() || !ref.refNFeSig.empty()) GerarRefNFe(ref);
    if (ref.RefNF.nNF > 0) GerarRefNF(ref.RefNF);
    if (ref.RefNFP.nNF > 0) GerarRefNFP(ref.RefNFP);
    if (!ref.refCTe.empty()) GerarRefCTe(ref);
    if (!ref.RefECF.nCOO.empty()) GerarRefECF(ref.RefECF);
    Gerador.wGrupo("/NFref");
  }
  // The list is not cut: 999 references pass silently, and from 1000 on all are written and one
  // alert is added.
  if (lista.Count() >= 1000) AlertaMaximo("B12a", "NFref", "Quantidade de Documento Fiscal", 999);
}

// refNFe wins when both keys are filled. The else branch relies on GerarNFref, which calls this
// method when at least one of the two is not empty.
void TNFeW::GerarRefNFe(const TNFrefCollectionItem& ref) {
  constexpr std::string_view kDescricao = "Chave de acesso das NF-e referenciadas";
  if (!ref.refNFe.empty()) {
    // The element gets the digits alone, while the check receives the text as it was filled in.
    Gerador.wCampo(T::tcEsp, "B13", "refNFe", 44, 44, 1, util::SomenteDigitos(ref.refNFe), kDescricao);
    if (!ChaveAcessoValida(ref.refNFe)) Gerador.wAlerta("B13", "refNFe", kDescricao, kConteudoInvalido);
  } else {
    Gerador.wCampo(T::tcEsp, "B13", "refNFeSig", 44, 44, 1, util::SomenteDigitos(ref.refNFeSig), kDescricao);
  }
}

// Reached when nNF is above zero; a reference without a number is skipped whatever else it holds.
void TNFeW::GerarRefNF(const TRefNF& ref) {
  Gerador.wGrupo("refNF", "B14");
  UFEAnoMesDaNotaReferenciada(Gerador, "B15", "B16", ref.cUF, ref.AAMM);
  Gerador.wCampoCNPJ("B17", ref.CNPJ, kCodigoPaisBrasil, true);
  Gerador.wCampo(T::tcInt, "B18", "mod", 2, 2, 1, ref.modelo, "Modelo");
  // The version is passed along because the set of models that may be referenced depends on the
  // layout.
  if (!ModeloNFReferenciadaValido(ref.modelo, Versao()))
    Gerador.wAlerta("B18", "mod", "Modelo", "Modelo de documento inválido");
  Gerador.wCampo(T::tcInt, "B19", "serie", 1, 3, 1, ref.serie, kDescricaoSerie);
  Gerador.wCampo(T::tcInt, "B20", "nNF", 1, 9, 1, ref.nNF, kDescricaoNumero);
  Gerador.wGrupo("/refNF");
}

// Differs from refNF in its issuer: one text, CNPJCPF, holds either kind of document, hence the
// two field ids, and the state registration IE follows it.
void TNFeW::GerarRefNFP(const TRefNFP& ref) {
  Gerador.wGrupo("refNFP", "B20a");
  UFEAnoMesDaNotaReferenciada(Gerador, "B20b", "B20c", ref.cUF, ref.AAMM);
  Gerador.wCampoCNPJCPF("B20d", "B20e", ref.CNPJCPF, true, true);
  Gerador.wCampo(T::tcStr, "B20f", "IE", 1, 14, 1, ref.IE, "Inscrição Estadual");
  Gerador.wCampo(T::tcInt, "B20f", "mod", 2, 2, 1, ref.modelo, "Modelo");
  Gerador.wCampo(T::tcInt, "B20g", "serie", 1, 3, 1, ref.serie, kDescricaoSerie);
  Gerador.wCampo(T::tcInt, "B20h", "nNF", 1, 9, 1, ref.nNF, kDescricaoNumero);
  Gerador.wGrupo("/refNFP");
}

void TNFeW::GerarRefCTe(const TNFrefCollectionItem& ref) {
  constexpr std::string_view kDescricao = "Chave de acesso do CT-e referenciado";
  Gerador.wCampo(T::tcEsp, "B20i", "refCTe", 44, 44, 1, util::SomenteDigitos(ref.refCTe), kDescricao);
  if (!ChaveAcessoValida(ref.refCTe)) Gerador.wAlerta("B20i", "refCTe", kDescricao, kConteudoInvalido);
}

// Selected by nCOO, which is a text, so GerarNFref tests it for being empty and not for being
// above zero.
void TNFeW::GerarRefECF(const TRefECF& ref) {
  Gerador.wGrupo("refECF", "B20j");
  Gerador.wCampo(T::tcStr, "B20k", "mod", 2, 2, 1, ECFModRefParaTexto(ref.modelo), "Modelo");
  Gerador.wCampo(T::tcInt, "B20l", "nECF", 3, 3, 1, ref.nECF, "Número de ordem seqüencial do ECF");
  Gerador.wCampo(T::tcInt, "B20m", "nCOO", 6, 6, 1, ref.nCOO, "Número do Contador de Ordem de Operação - COO");
  Gerador.wGrupo("/refECF");
}

}  // namespace pcn
