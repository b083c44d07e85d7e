/*
 * Turns the code texts of distribution answers into enumeration values through tables in
 * enumeration order. Situation and modal report an unknown text through ok, whereas the schema
 * converter normalises the name first and throws.
 */
#include "dfe/layout/codes_distribution.h"

#include "dfe/layout/code_table.h"
#include "dfe/layout/pcn_error.h"

namespace pcn {
namespace {

constexpr auto kSituacaoDFe = InEnumOrder<TSituacaoDFe>({"1", "2", "3", "4"});
constexpr auto kModal = InEnumOrder<TpcteModal>({"01", "02", "03", "04", "05", "06"});
constexpr auto kNomeSchemaDFe =
    InEnumOrder<TSchemaDFe>({"schresNFe", "schresEvento", "schprocNFe", "schprocEventoNFe", "schresCTe", "schprocCTe",
                             "schprocCTeOS", "schprocEventoCTe", "schresMDFe", "schprocMDFe", "schprocEventoMDFe",
                             "schresBPe", "schprocBPe", "schprocEventoBPe", "schprocGTVe"});

}  // namespace

PCN_VALOR_DO_TEXTO(TextoParaSituacaoDFe, TSituacaoDFe, kSituacaoDFe)
PCN_VALOR_DO_TEXTO(TextoParaModal, TpcteModal, kModal)

TSchemaDFe TextoParaSchemaDFe(std::string_view texto) {
  // Without a "_" the whole text is kept. "resNFe_v1.01.xsd" becomes "resNFe", then "schresNFe".
  std::string nome(texto.substr(0, texto.find('_')));
  if (!nome.starts_with("sch")) nome.insert(0, "sch");
  bool ok = false;
  const TSchemaDFe schema = TextoParaEnumerado<TSchemaDFe>(ok, nome, kNomeSchemaDFe);
  // The message shows the normalised name, not the attribute as received.
  if (!ok) throw Error("\"" + nome + "\" não é um valor TSchemaDFe válido.");
  return schema;
}

}  // namespace pcn
