/*
 * Maps NF-e services to their names and message schemas, and schemas to their texts, by lookup in
 * four constant tables. A caller usually starts from a TLayOut: one table gives its service name,
 * another its schema, and that schema can then be turned into a file-style name or an event detail
 * name. Three of the tables depend on enumerator order, so a change to TLayOut or TSchemaNFe must
 * be matched here at the same position. The functions keep no state and can be called in any
 * order.
 */
#include "nfe/model/nfe_services.h"

#include <cstddef>
#include <iterator>

#include "dfe/layout/code_table.h"

namespace pcn {
namespace {

// Names stand in the order of TLayOut, so inserting one in the middle shifts the meaning of those
// after it. "RecepcaoEvento" fills positions 7, 8 and 9 for LayNFeCCe, LayNFeEvento and
// LayNFeEventoAN, which is why a name read back cannot tell these three apart.
constexpr auto kNomeServico = InEnumOrder<TLayOut>(
    {"NfeRecepcao", "NfeRetRecepcao", "NfeCancelamento", "NfeInutilizacao", "NfeConsultaProtocolo", "NfeStatusServico",
     "NfeConsultaCadastro", "RecepcaoEvento", "RecepcaoEvento", "RecepcaoEvento", "NfeConsultaDest", "NfeDownloadNF",
     "NfeAutorizacao", "NfeRetAutorizacao", "AdministrarCSCNFCe", "NFeDistribuicaoDFe", "EventoEPEC"});
// Indexed directly by the numeric value of TLayOut: LayNfeStatusServico is 5 and element 5 is
// schconsStatServ. Nothing here ties the array's length to the enum, so a new service needs its
// entry at the matching position. Several services share a schema: the three event services use
// schenvEvento, and both LayNfeRecepcao and LayNfeAutorizacao use schNfe.
constexpr TSchemaNFe kSchemaDoLayOut[] = {
    TSchemaNFe::schNfe,        TSchemaNFe::schconsReciNFe,  TSchemaNFe::schcancNFe,     TSchemaNFe::schInutNFe,
    TSchemaNFe::schconsSitNFe, TSchemaNFe::schconsStatServ, TSchemaNFe::schconsCad,     TSchemaNFe::schenvEvento,
    TSchemaNFe::schenvEvento,  TSchemaNFe::schenvEvento,    TSchemaNFe::schconsNFeDest, TSchemaNFe::schdownloadNFe,
    TSchemaNFe::schNfe,        TSchemaNFe::schretEnviNFe,   TSchemaNFe::schadmCscNFCe,  TSchemaNFe::schdistDFeInt,
    TSchemaNFe::scheventoEPEC};
// Spelled exactly as the enumerators and in their order, with the "sch" prefix kept.
// SchemaNFeParaTexto cuts three characters from whatever it finds, so a name entered without the
// prefix would lose its own first letters.
constexpr auto kNomeSchemaNFe = InEnumOrder<TSchemaNFe>({"schErro",
                                                         "schNfe",
                                                         "schcancNFe",
                                                         "schInutNFe",
                                                         "schEnvCCe",
                                                         "schEnvEventoCancNFe",
                                                         "schEnvConfRecebto",
                                                         "schEnvEPEC",
                                                         "schconsReciNFe",
                                                         "schconsSitNFe",
                                                         "schconsStatServ",
                                                         "schconsCad",
                                                         "schenvEvento",
                                                         "schconsNFeDest",
                                                         "schdownloadNFe",
                                                         "schretEnviNFe",
                                                         "schadmCscNFCe",
                                                         "schdistDFeInt",
                                                         "scheventoEPEC",
                                                         "schCancSubst",
                                                         "schPedProrrog1",
                                                         "schPedProrrog2",
                                                         "schCanPedProrrog1",
                                                         "schCanPedProrrog2",
                                                         "schManifDestConfirmacao",
                                                         "schManifDestCiencia",
                                                         "schManifDestDesconhecimento",
                                                         "schManifDestOperNaoRealizada",
                                                         "schCompEntrega",
                                                         "schCancCompEntrega",
                                                         "schAtorInteressadoNFe"});
// Rows carry their own enumerator, so they need not follow enum order and may leave schemas out.
// schenvEvento and scheventoEPEC have no row, since they stand for the message around an event and
// not for its details. schcancNFe serves twice: it is the schema of LayNfeCancelamento and also
// the key of "e110111".
constexpr CodeRow<TSchemaNFe> kNomeEvento[] = {{TSchemaNFe::schEnvCCe, "e110110"},
                                               {TSchemaNFe::schcancNFe, "e110111"},
                                               {TSchemaNFe::schCancSubst, "e110112"},
                                               {TSchemaNFe::schEnvEPEC, "e110140"},
                                               {TSchemaNFe::schPedProrrog1, "e111500"},
                                               {TSchemaNFe::schPedProrrog2, "e111501"},
                                               {TSchemaNFe::schCanPedProrrog1, "e111502"},
                                               {TSchemaNFe::schCanPedProrrog2, "e111503"},
                                               {TSchemaNFe::schManifDestConfirmacao, "e210200"},
                                               {TSchemaNFe::schManifDestCiencia, "e210210"},
                                               {TSchemaNFe::schManifDestDesconhecimento, "e210220"},
                                               {TSchemaNFe::schManifDestOperNaoRealizada, "e210240"},
                                               {TSchemaNFe::schCompEntrega, "e110130"},
                                               {TSchemaNFe::schCancCompEntrega, "e110131"},
                                               {TSchemaNFe::schAtorInteressadoNFe, "e110150"}};

}  // namespace

// Both directions read the same table, so a renamed service changes in writing and in lookup
// together.
PCN_TEXTO_DO_VALOR(LayOutParaNomeServico, TLayOut, kNomeServico)
PCN_VALOR_DO_TEXTO(NomeServicoParaLayOut, TLayOut, kNomeServico)

TSchemaNFe SchemaNFeDoLayOut(TLayOut layout) {
  // TLayOut is unsigned, so the cast cannot give a negative index and one upper bound is enough.
  const auto i = static_cast<std::size_t>(layout);
  // The 17 services use indexes 0 to 16; a cast value of 17 or more yields schErro instead of
  // reading past the array.
  return i < std::size(kSchemaDoLayOut) ? kSchemaDoLayOut[i] : TSchemaNFe::schErro;
}

std::string SchemaNFeParaTexto(TSchemaNFe schema) {
  // The text is looked up first and kept, because a schema value without a name has to be told
  // apart before the prefix is cut.
  const std::string nome = EnumeradoParaTexto(schema, kNomeSchemaNFe);
  // substr(3) throws when the text is shorter than three characters, so an empty result is
  // returned as it is. schErro is a named value and gives "Erro", not an empty text.
  return nome.empty() ? nome : nome.substr(3);
}

// Expects an event detail schema, not the schema of the sending service:
// SchemaNFeDoLayOut(LayNFeEvento) gives schenvEvento, which has no name here.
PCN_TEXTO_DO_VALOR(SchemaNFeParaNomeEvento, TSchemaNFe, kNomeEvento)

}  // namespace pcn
