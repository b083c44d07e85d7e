// Closing groups after the payments: additional information (infAdic with its observations
// and process references), export (exporta), purchase (compra), sugar-cane supply (cana)
// and the technical responsible (infRespTec).
#include "dfe/base/hash_csrt.h"
#include "dfe/layout/layout_state_codes.h"
#include "nfe/model/nfe_writer.h"
#include "util/strings.h"

namespace pcn {
namespace {

using T = TpcnTipoCampo;

}  // namespace

// Texts made of blanks count as empty, whereas a list counts by its items whatever they hold. One
// filled source is enough to open the group.
void TNFeW::GerarInfAdic() {
  const TInfAdic& info = NFe.InfAdic;
  if (util::Trim(info.infAdFisco).empty() && util::Trim(info.infCpl).empty() && info.obsCont.Count() == 0 &&
      info.obsFisco.Count() == 0 && info.procRef.Count() == 0)
    return;
  Gerador.wGrupo("infAdic", "Z01");
  Gerador.wCampo(T::tcStr, "Z02", "infAdFisco", 1, 2000, 0, info.infAdFisco,
                 "Informações adicionais de interesse do Fisco");
  Gerador.wCampo(T::tcStr, "Z03", "infCpl", 1, 5000, 0, info.infCpl,
                 "Informações complementares de interesse do contribuinte");
  GerarObsCont();
  GerarObsFisco();
  GerarProcRef();
  Gerador.wGrupo("/infAdic");
}

void TNFeW::GerarObsCont() {
  const TobsContCollection& lista = NFe.InfAdic.obsCont;
  // The limit raises an alert and cuts nothing: with 12 observations there is one alert here and
  // 12 elements are still written.
  if (lista.Count() > 10) AlertaMaximo("Z04", "obsCont", "Observações de interesse do contribuite", 10);
  for (int i = 0; i < lista.Count(); ++i) GerarObservacao("obsCont", "Z04", "ZO5", "Z06", lista[i], false);
}

void TNFeW::GerarObsFisco() {
  const TobsFiscoCollection& lista = NFe.InfAdic.obsFisco;
  if (lista.Count() > 10) AlertaMaximo("Z07", "obsFisco", "Observações de interesse do fisco", 10);
  // The final argument is apararCampo, true for this list and false for obsCont, so the two lists
  // treat the xCampo attribute differently.
  for (int i = 0; i < lista.Count(); ++i) GerarObservacao("obsFisco", "Z07", "ZO8", "Z09", lista[i], true);
}

void TNFeW::GerarProcRef() {
  const TprocRefCollection& lista = NFe.InfAdic.procRef;
  for (int i = 0; i < lista.Count(); ++i) {
    const TprocRefCollectionItem& processo = lista[i];
    Gerador.wGrupo("procRef", "Z10");
    Gerador.wCampo(T::tcStr, "Z11", "nProc", 1, 60, 1, processo.nProc, "Identificador do processo ou ato concessório");
    Gerador.wCampo(T::tcStr, "Z12", "indProc", 1, 1, 1, IndicadorProcessoParaTexto(processo.indProc),
                   "Indicador da origem do processo");
    // The act type belongs to processes of SEFAZ origin; for another origin a stored tpAto is left
    // out.
    if (processo.indProc == TpcnIndicadorProcesso::ipSEFAZ)
      Gerador.wCampo(T::tcStr, "Z13", "tpAto", 2, 2, 0, TpAtoParaTexto(processo.tpAto), "Tipo do Ato Concessório");
    Gerador.wGrupo("/procRef");
  }
  // Checked after the loop, so this alert follows those of the items themselves, unlike the
  // observation lists, which check first.
  if (lista.Count() > 100) AlertaMaximo("Z10", "procRef", "", 100);
}

void TNFeW::GerarExporta() {
  const TExporta& exporta = NFe.exporta;
  constexpr std::string_view kDescricaoUF = "Sigla da UF onde ocorrerá o embarque dos produtos";
  constexpr std::string_view kDescricaoLocal = "Local onde ocorrerá o embarque dos produtos";
  // The layouts before 3.10 and from 3.10 on use different tags and read different document
  // fields. A 4.00 document with just UFembarq and xLocEmbarq filled therefore writes no exporta
  // group.
  if (!VersaoAPartirDe(3.10)) {
    if ((util::Trim(exporta.UFembarq) + util::Trim(exporta.xLocEmbarq)).empty()) return;
    Gerador.wGrupo("exporta", "ZA01");
    Gerador.wCampo(T::tcStr, "ZA02", "UFEmbarq", 2, 2, 1, exporta.UFembarq, kDescricaoUF);
    // The field call passes just the length limits, so a two-letter text that is not a state needs
    // this separate alert. The field has already been written by then.
    if (!UFValida(exporta.UFembarq)) Gerador.wAlerta("ZA02", "UFEmbarq", kDescricaoUF, kConteudoInvalido);
    Gerador.wCampo(T::tcStr, "ZA03", "xLocEmbarq", 1, 60, 1, exporta.xLocEmbarq, kDescricaoLocal);
  } else {
    // xLocDespacho takes no part in this test: a document holding nothing but the dispatch place
    // returns here.
    if ((util::Trim(exporta.UFSaidaPais) + util::Trim(exporta.xLocExporta)).empty()) return;
    Gerador.wGrupo("exporta", "ZA01");
    Gerador.wCampo(T::tcStr, "ZA02", "UFSaidaPais", 2, 2, 1, exporta.UFSaidaPais, kDescricaoUF);
    if (!UFValida(exporta.UFSaidaPais)) Gerador.wAlerta("ZA02", "UFSaidaPais", kDescricaoUF, kConteudoInvalido);
    Gerador.wCampo(T::tcStr, "ZA03", "xLocExporta", 1, 60, 1, exporta.xLocExporta, kDescricaoLocal);
    Gerador.wCampo(T::tcStr, "ZA04", "xLocDespacho", 1, 60, 0, exporta.xLocDespacho, "Local de Despacho");
  }
  Gerador.wGrupo("/exporta");
}

void TNFeW::GerarCompra() {
  const TCompra& compra = NFe.compra;
  // Joining the trimmed texts tests the three at once; one filled text opens the group, and each
  // field inside is optional.
  if ((util::Trim(compra.xNEmp) + util::Trim(compra.xPed) + util::Trim(compra.xCont)).empty()) return;
  Gerador.wGrupo("compra", "ZB01");
  Gerador.wCampo(T::tcStr, "ZB02", "xNEmp", 1, 22, 0, compra.xNEmp, "Nota de Empenho");
  Gerador.wCampo(T::tcStr, "ZB03", "xPed", 1, 60, 0, compra.xPed, "Pedido");
  Gerador.wCampo(T::tcStr, "ZB04", "xCont", 1, 60, 0, compra.xCont, "Contrato");
  Gerador.wGrupo("/compra");
}

void TNFeW::GerarCana() {
  const TCana& cana = NFe.cana;
  // Totals and values take no part in the test, so a document with qTotMes or vFor but no harvest,
  // reference, supply or deduction writes no cana group.
  if (util::Trim(cana.safra).empty() && util::Trim(cana.ref).empty() && cana.fordia.Count() == 0 &&
      cana.deduc.Count() == 0)
    return;
  Gerador.wGrupo("cana", "ZC01");
  Gerador.wCampo(T::tcStr, "ZC02", "safra", 4, 9, 0, cana.safra, "Identificação da safra");
  Gerador.wCampo(T::tcStr, "ZC03", "ref", 4, 9, 0, cana.ref, "Mês e ano de referência");
  // The daily supplies stand between the reference and the quantity totals, and the deductions
  // between those totals and the values. Moving either call changes the element order that the
  // layout fixes.
  GerarForDia();
  Gerador.wCampo(T::tcDe10, "ZC07", "qTotMes", 1, 21, 1, cana.qTotMes, "Quantidade Total do Mês");
  Gerador.wCampo(T::tcDe10, "ZC08", "qTotAnt", 1, 21, 1, cana.qTotAnt, "Quantidade Total Anterior");
  Gerador.wCampo(T::tcDe10, "ZC09", "qTotGer", 1, 21, 1, cana.qTotGer, "Quantidade Total Geral");
  GerarDeduc();
  Gerador.wCampo(T::tcDe2, "ZC13", "vFor", 1, 15, 1, cana.vFor, "Valor dos Fornecimentos");
  Gerador.wCampo(T::tcDe2, "ZC14", "vTotDed", 1, 15, 1, cana.vTotDed, "Valor Total da Dedução");
  Gerador.wCampo(T::tcDe2, "ZC15", "vLiqFor", 1, 15, 1, cana.vLiqFor, "Valor Líquido dos Fornecimentos");
  Gerador.wGrupo("/cana");
}

void TNFeW::GerarForDia() {
  const TForDiaCollection& lista = NFe.cana.fordia;
  // A month has at most 31 days: 31 entries pass, 32 raise the alert, and the entries are written
  // in both cases.
  if (lista.Count() >= 32) AlertaMaximo("ZC04", "forDia", "Grupo de Fornecimento diário de cana", 31);
  for (int i = 0; i < lista.Count(); ++i) {
    // The day is an attribute inside the opening tag, so the closing call below names the element
    // alone.
    Gerador.wGrupo("forDia dia=\"" + std::to_string(lista[i].dia) + "\"", "ZC04");
    Gerador.wCampo(T::tcDe10, "ZC06", "qtde", 11, 21, 1, lista[i].qtde, "Quantidade");
    Gerador.wGrupo("/forDia");
  }
}

void TNFeW::GerarDeduc() {
  const TDeducCollection& lista = NFe.cana.deduc;
  // As with the other lists, an eleventh deduction brings an alert and is still written.
  if (lista.Count() > 10) AlertaMaximo("ZC10", "deduc", "Grupo de Deduções – Taxas e Contribuições", 10);
  for (int i = 0; i < lista.Count(); ++i) {
    Gerador.wGrupo("deduc", "ZC10");
    Gerador.wCampo(T::tcStr, "ZC11", "xDed", 1, 60, 1, lista[i].xDed, "Descrição da Dedução");
    Gerador.wCampo(T::tcDe2, "ZC12", "vDed", 1, 15, 1, lista[i].vDed, "Valor da Dedução");
    Gerador.wGrupo("/deduc");
  }
}

void TNFeW::GerarInfRespTec() {
  const TinfRespTec& responsavel = NFe.infRespTec;
  // The CNPJ alone decides whether the group exists; a contact name or e-mail without it is
  // dropped silently. Once the group is open, contact, e-mail and telephone are required fields.
  if (responsavel.CNPJ.empty()) return;
  Gerador.wGrupo("infRespTec", "#081");
  Gerador.wCampoCNPJ("#82", responsavel.CNPJ, kCodigoPaisBrasil, true);
  Gerador.wCampo(T::tcStr, "#083", "xContato", 2, 60, 1, responsavel.xContato, "Nome do Contato");
  Gerador.wCampo(T::tcStr, "#084", "email", 6, 60, 1, responsavel.email, "Endereço de Email");
  Gerador.wCampo(T::tcStr, "#085", "fone", 7, 12, 1, responsavel.fone, "Telefone");
  // Identifier and secret are set on the writer, not in the document, and both are needed: an
  // IdCSRT of 0 or an empty CSRT leaves out the two fields together.
  if (IdCSRT != 0 && !CSRT.empty()) {
    Gerador.wCampo(T::tcInt, "#086", "idCSRT", 2, 2, 1, IdCSRT,
                   "Identificador CSRT - Código de Segurança do Responsável Técnico");
    // The hash covers the secret and the access key, so it relies on GerarChaveAcesso having
    // filled FChaveNFe earlier in the same run. A change to a datum of the key, such as the number
    // or series, changes this field too. The secret itself is not written here.
    Gerador.wCampo(T::tcStr, "#087", "hashCSRT", 28, 28, 1, dfe::ObterHashCSRT(CSRT, FChaveNFe),
                   "Hash do CSRT - Código de Segurança do Responsável Técnico");
  }
  Gerador.wGrupo("/infRespTec");
}

}  // namespace pcn
