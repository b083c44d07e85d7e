/*
 * Turns the text of an NF-e event code into its event type by looking it up in one constant table.
 * Each row names its enumerator beside the code, so the table does not depend on the order or the
 * size of the shared enumeration. Only the reading direction is generated here, and the registry
 * of converters reaches it through a function pointer.
 */
#include "nfe/model/nfe_event_codes.h"

#include "dfe/layout/code_table.h"

namespace pcn {
namespace {

// The teNaoMapeado row must stay first, because a code outside the table reads as the first row's
// value. The other rows may stand in any order, as 110180 after 990910 shows. A new event needs
// one row here and its enumerator.
constexpr CodeRow<TpcnTpEvento> kTpEventoNFe[] = {{TpcnTpEvento::teNaoMapeado, "-99999"},
                                                  {TpcnTpEvento::teCCe, "110110"},
                                                  {TpcnTpEvento::teCancelamento, "110111"},
                                                  {TpcnTpEvento::teCancSubst, "110112"},
                                                  {TpcnTpEvento::teEPECNFe, "110140"},
                                                  {TpcnTpEvento::tePedProrrog1, "111500"},
                                                  {TpcnTpEvento::tePedProrrog2, "111501"},
                                                  {TpcnTpEvento::teCanPedProrrog1, "111502"},
                                                  {TpcnTpEvento::teCanPedProrrog2, "111503"},
                                                  {TpcnTpEvento::teManifDestConfirmacao, "210200"},
                                                  {TpcnTpEvento::teManifDestCiencia, "210210"},
                                                  {TpcnTpEvento::teManifDestDesconhecimento, "210220"},
                                                  {TpcnTpEvento::teManifDestOperNaoRealizada, "210240"},
                                                  {TpcnTpEvento::teRegistroCTe, "610600"},
                                                  {TpcnTpEvento::teMDFeAutorizadoComCTe, "610614"},
                                                  {TpcnTpEvento::teAverbacaoExportacao, "790700"},
                                                  {TpcnTpEvento::teVistoriaSuframa, "990900"},
                                                  {TpcnTpEvento::teConfInternalizacao, "990910"},
                                                  {TpcnTpEvento::teComprEntrega, "110180"},
                                                  {TpcnTpEvento::teRegPasAutMDFeComCte, "610554"},
                                                  {TpcnTpEvento::teRegPasNfeProMDFe, "610510"},
                                                  {TpcnTpEvento::teCancelamentoMDFeAutComCTe, "610615"},
                                                  {TpcnTpEvento::teMDFeAutorizado, "610610"},
                                                  {TpcnTpEvento::teComprEntregaNFe, "110130"},
                                                  {TpcnTpEvento::teCancComprEntregaNFe, "110131"},
                                                  {TpcnTpEvento::teAtorInteressadoNFe, "110150"},
                                                  {TpcnTpEvento::teComprEntregaCTe, "610130"},
                                                  {TpcnTpEvento::teCancComprEntregaCTe, "610131"},
                                                  {TpcnTpEvento::teCTeCancelado, "610601"}};

}  // namespace

// For example, "110111" gives teCancelamento, while "110113" has no row and gives teNaoMapeado
// with ok false. The table is constexpr, so it is ready even when a lookup runs while other static
// objects are still being built.
PCN_VALOR_DO_TEXTO(TextoParaTpEventoNFe, TpcnTpEvento, kTpEventoNFe)

}  // namespace pcn
