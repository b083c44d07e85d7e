/*
 * Maps event types, author types and CSC operations to the codes written in event messages, and
 * event types also to short names. Each table pairs its i-th text with ordinal i, so a row's
 * position alone decides which value it belongs to. Author and operation convert both ways, while
 * event types are only written here, because several of them share a code. The converters keep no
 * state and build their result from constant tables.
 */
#include "dfe/layout/codes_events.h"

#include "dfe/layout/code_table.h"

namespace pcn {
namespace {

// Must stay in step with TpcnTpEvento, as must the name table below: a new enumerator needs a text
// at the same position in both. The array takes its size from the list, so a forgotten text still
// compiles; left out in the middle it shifts all later codes by one, and left out at the end it
// makes the last value give an empty text. Seven codes appear twice, for example "110112" at
// ordinal 7 (teEncerramento) and ordinal 53 (teCancSubst). Writing is unaffected, since the lookup
// goes by value.
constexpr auto kTpEvento = InEnumOrder<TpcnTpEvento>(
    {"-99999", "110110", "110111", "210200", "210210", "210220", "210240", "110112", "110113", "110114", "110160",
     "310620", "510620", "110140", "610600", "610501", "610550", "610601", "610611", "990900", "111500", "111501",
     "111502", "111503", "411500", "411501", "411502", "411503", "610500", "990910", "000000", "610610", "610110",
     "110170", "310610", "110115", "310611", "610614", "610510", "610514", "610554", "610615", "790700", "240130",
     "240131", "240140", "240150", "240160", "240170", "440130", "440140", "440150", "440160", "110112", "110116",
     "110180", "110181", "110115", "240140", "240150", "240170", "110116", "110117", "310112", "110130", "110131",
     "110150", "610130", "610131", "110117", "110118", "610111"});
// Names in enumeration order; the empty ones are the types without a name.
constexpr auto kNomeTpEvento = InEnumOrder<TpcnTpEvento>({"NaoMapeado",
                                                          "CCe",
                                                          "Cancelamento",
                                                          "ManifDestConfirmacao",
                                                          "ManifDestCiencia",
                                                          "ManifDestDesconhecimento",
                                                          "ManifDestOperNaoRealizada",
                                                          "Encerramento",
                                                          "EPEC",
                                                          "InclusaoCondutor",
                                                          "MultiModal",
                                                          "RegistroPassagem",
                                                          "RegistroPassagemBRId",
                                                          "EPECNFe",
                                                          "RegistroCTe",
                                                          "RegistroPassagemNFeCancelado",
                                                          "RegistroPassagemNFeRFID",
                                                          "CTeCancelado",
                                                          "MDFeCancelado",
                                                          "VistoriaSuframa",
                                                          "PedProrrog1",
                                                          "PedProrrog2",
                                                          "CanPedProrrog1",
                                                          "CanPedProrrog2",
                                                          "EventoFiscoPP1",
                                                          "EventoFiscoPP2",
                                                          "EventoFiscoCPP1",
                                                          "EventoFiscoCPP2",
                                                          "RegistroPassagemNFe",
                                                          "ConfInternalizacao",
                                                          "CTeAutorizado",
                                                          "MDFeAutorizado",
                                                          "PrestDesacordo",
                                                          "GTV",
                                                          "MDFeAutorizado2",
                                                          "NaoEmbarque",
                                                          "MDFeCancelado2",
                                                          "MDFeAutorizadoComCTe",
                                                          "RegPasNfeProMDFe",
                                                          "RegPasNfeProMDFeCte",
                                                          "RegPasAutMDFeComCte",
                                                          "CancelamentoMDFeAutComCTe",
                                                          "AverbacaoExportacao",
                                                          "AutCteComplementar",
                                                          "CancCteComplementar",
                                                          "CTeSubstituicao",
                                                          "CTeAnulacao",
                                                          "LiberacaoEPEC",
                                                          "LiberacaoPrazoCanc",
                                                          "AutorizadoRedespacho",
                                                          "AutorizadoRedespIntermed",
                                                          "AutorizadoSubcontratacao",
                                                          "AutorizadoServMultimodal",
                                                          "CancelamentoPorSubstituicao",
                                                          "AlteracaoPoltrona",
                                                          "",
                                                          "",
                                                          "",
                                                          "",
                                                          "",
                                                          "",
                                                          "",
                                                          "ExcessoBagagem",
                                                          "EncerramentoFisco",
                                                          "teComprEntregaNFe",
                                                          "CancComprEntregaNFe",
                                                          "AtorInteressadoNFe",
                                                          "teComprEntregaCTe",
                                                          "CancComprEntregaCTe",
                                                          "",
                                                          "",
                                                          "CancPrestDesacordo"});
// The codes are not simply ordinal plus one: "4", "7" and "8" are skipped, so taFisco (ordinal 3)
// writes "5" and taOutros (ordinal 5) writes "9". Casting the enumeration to a number would give
// wrong codes from taFisco on. Reading "4" finds no row, sets ok to false and returns
// taEmpresaEmitente.
constexpr auto kTipoAutor = InEnumOrder<TpcnTipoAutor>({"1", "2", "3", "5", "6", "9"});
// Here the code is the ordinal plus one, so ioRevogaCSC writes "3". Codes are compared as text, so
// "03" does not match "3" and reads as ioConsultaCSC with ok false.
constexpr auto kIndOperacao = InEnumOrder<TpcnIndOperacao>({"1", "2", "3"});

}  // namespace

// The macros stand outside the unnamed namespace so that they define the functions declared in the
// header, while the tables stay private to this unit. TpcnTpEvento gets no text-to-value converter
// here: the last matching row wins, so "110112" would come back as teCancSubst and never as
// teEncerramento. TpEventoParaNome uses the second table over the same ordinals. Its texts don't
// always equal the enumerator without "te": teCancSubst gives "CancelamentoPorSubstituicao", and
// teComprEntregaNFe keeps its prefix. Since they name the folders of saved events, changing a text
// changes the folder. Nine types, such as teComprEntrega and tePagamentoOperacao, give an empty
// name, which a caller building a path has to handle.
PCN_TEXTO_DO_VALOR(TpEventoParaTexto, TpcnTpEvento, kTpEvento)
PCN_TEXTO_DO_VALOR(TipoAutorParaTexto, TpcnTipoAutor, kTipoAutor)
PCN_VALOR_DO_TEXTO(TextoParaTipoAutor, TpcnTipoAutor, kTipoAutor)
PCN_TEXTO_DO_VALOR(IndOperacaoParaTexto, TpcnIndOperacao, kIndOperacao)
PCN_VALOR_DO_TEXTO(TextoParaIndOperacao, TpcnIndOperacao, kIndOperacao)
PCN_TEXTO_DO_VALOR(TpEventoParaNome, TpcnTpEvento, kNomeTpEvento)

}  // namespace pcn
