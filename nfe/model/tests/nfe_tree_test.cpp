// The NF-e document tree: defaults of a new document and item, owning lists, deep copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "nfe/model/codes_payments.h"
#include "nfe/model/nfe_tree.h"

namespace pcn {
namespace {

using util::Currency;

// Builds amounts from decimal text, so an expected value such as 0.10 is not first rounded to a
// double.
Currency C(const char* texto) { return Currency::Parse(texto); }

TEST(NFeTree, NewDocumentDefaults) {
  TNFe nfe;
  EXPECT_DOUBLE_EQ(nfe.infNFe.GetVersao(), 2.0);
  EXPECT_EQ(nfe.infNFe.VersaoStr(), "versao=\"2.00\"");
  // Issuer and recipient addresses start out in Brazil (1058), while the pickup and delivery
  // places start with country 0.
  EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(nfe.Emit.EnderEmit.xPais, "BRASIL");
  EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
  EXPECT_EQ(nfe.Dest.EnderDest.xPais, "BRASIL");
  EXPECT_EQ(nfe.Retirada.cPais, 0);
  EXPECT_EQ(nfe.Retirada.xPais, "");
  EXPECT_EQ(nfe.Entrega.cPais, 0);
  EXPECT_EQ(nfe.Emit.CRT, TpcnCRT::crtRegimeNormal);
  EXPECT_EQ(nfe.Ide.tpNF, TpcnTipoNFe::tnEntrada);
  EXPECT_EQ(nfe.Ide.tpAmb, TpcnTipoAmbiente::taProducao);
  EXPECT_EQ(nfe.Ide.tpEmis, TpcnTipoEmissao::teNormal);
  EXPECT_TRUE(nfe.Ide.dEmi.IsEmpty());
  EXPECT_EQ(nfe.Transp.modFrete, TpcnModalidadeFrete::mfContaEmitente);
  EXPECT_TRUE(nfe.pag.vTroco.IsZero());
  EXPECT_EQ(nfe.pag.Count(), 0);
  EXPECT_EQ(nfe.Det.Count(), 0);
  EXPECT_EQ(nfe.autXML.Count(), 0);
  EXPECT_EQ(nfe.signature.URI, "");
  EXPECT_EQ(nfe.procNFe.nProt, "");
  EXPECT_EQ(nfe.procNFe.cStat, 0);
}

// The getter turns a stored version of zero or below into 2.0 and hands back the other values as
// they are. The text form has two decimals, so 3.1 becomes 3.10.
TEST(NFeTree, VersionReadsTwoUntilSet) {
  const struct {
    double armazenada;
    double lida;
    const char* texto;
  } casos[] = {
      {0, 2.0, "versao=\"2.00\""},  {4, 4.0, "versao=\"4.00\""},   {3.1, 3.1, "versao=\"3.10\""},
      {-1, 2.0, "versao=\"2.00\""}, {3.0, 3.0, "versao=\"3.00\""},
  };
  for (const auto& caso : casos) {
    TInfNFe inf;
    inf.SetVersao(caso.armazenada);
    EXPECT_DOUBLE_EQ(inf.GetVersao(), caso.lida) << caso.armazenada;
    EXPECT_EQ(inf.VersaoStr(), caso.texto) << caso.armazenada;
  }
}

TEST(NFeTree, CopyOfAnUnsetVersionStoresTwo) {
  TNFe origem;
  origem.infNFe.ID = "NFe41";
  TNFe copia;
  // Gives the target another version first, so the 2.0 read after Assign cannot be just the
  // default of a new document.
  copia.infNFe.SetVersao(4);
  copia.Assign(origem);
  EXPECT_DOUBLE_EQ(copia.infNFe.GetVersao(), 2.0);
  EXPECT_EQ(copia.infNFe.ID, "NFe41");
  // Setting the source's version afterwards does not reach the copy.
  origem.infNFe.SetVersao(4);
  EXPECT_DOUBLE_EQ(copia.infNFe.GetVersao(), 2.0);
}

TEST(NFeTree, NewItemDefaults) {
  TNFe nfe;
  TDetCollectionItem& item = nfe.Det.Add();
  EXPECT_EQ(nfe.Det.Count(), 1);
  EXPECT_EQ(item.Prod.indEscala, TpcnIndEscala::ieNenhum);
  EXPECT_EQ(item.Imposto.ICMS.CST, TpcnCSTIcms::cst00);
  // The two tax codes start differently: CST already holds a real value, cst00, while CSOSN starts
  // blank, so an item of a Simples Nacional issuer needs its CSOSN set.
  EXPECT_EQ(item.Imposto.ICMS.CSOSN, TpcnCSOSNIcms::csosnVazio);
  EXPECT_EQ(item.Imposto.ICMS.orig, TpcnOrigemMercadoria::oeNacional);
  EXPECT_TRUE(item.Imposto.ICMS.vICMS.IsZero());
  EXPECT_TRUE(item.Prod.qCom.IsZero());
  EXPECT_EQ(item.Prod.vUnCom, 0.0);
  EXPECT_EQ(item.Prod.DI.Count(), 0);
  EXPECT_EQ(item.Prod.comb.origComb.Count(), 0);
}

TEST(NFeTree, QuantitiesAreFixedAndUnitValuesReal) {
  // The field types are checked at compile time: swapping Currency and double in one of these
  // fields stops the build instead of quietly changing how amounts round.
  static_assert(std::is_same_v<decltype(TProd::qCom), Currency>);
  static_assert(std::is_same_v<decltype(TProd::qTrib), Currency>);
  static_assert(std::is_same_v<decltype(TProd::vUnCom), double>);
  static_assert(std::is_same_v<decltype(TProd::vUnTrib), double>);
  static_assert(std::is_same_v<decltype(TCana::qTotMes), double>);
  static_assert(std::is_same_v<decltype(TForDiaCollectionItem::qtde), Currency>);
  TProd prod;
  prod.qCom = C("0.3335");
  prod.qTrib = prod.qCom * 3;
  // 0.3335 times 3 is exactly 1.0005, so the fixed type must keep all four decimals.
  EXPECT_EQ(prod.qTrib.ToString(4), "1.0005");
}

TEST(NFeTree, NewPaymentHasNoBrand) {
  TpagCollection pag;
  TpagCollectionItem& item = pag.New();
  EXPECT_EQ(item.indPag, TpcnIndicadorPagamento::ipNenhum);
  EXPECT_EQ(item.tPag, TpcnFormaPagamento::fpDinheiro);
  EXPECT_EQ(item.tpIntegra, TtpIntegra::tiNaoInformado);
  // Brand 255 marks that none was chosen. It has no text code, so the lookup gives an empty string
  // rather than the code of a real brand.
  EXPECT_EQ(static_cast<int>(item.tBand), 255);
  EXPECT_EQ(BandeiraCartaoParaTexto(item.tBand), "");
  item.tBand = TpcnBandeiraCartao::bcVisa;
  EXPECT_EQ(BandeiraCartaoParaTexto(item.tBand), "01");
}

// The code is read as a number and, when it has a description, comes back as two digits plus that
// text, so "2" and "02" give the same result. Numbers outside the table (0, 19, -2) and text that
// is not wholly a number (AB, 2x) come back unchanged.
TEST(NFeTree, CombDescricao) {
  const struct {
    const char* codigo;
    const char* descricao;
  } casos[] = {
      {"1", "01 - ALCOOL"},
      {"2", "02 - GASOLINA"},
      {"18", "18 - GASOLINA/ELETRICO"},
      {"02", "02 - GASOLINA"},
      {"19", "19"},
      {"AB", "AB"},
      {"0", "0"},
      {"", ""},
      {"-2", "-2"},
      {"2x", "2x"},
  };
  for (const auto& caso : casos) {
    TveicProd veic;
    veic.tpComb = caso.codigo;
    EXPECT_EQ(veic.CombDescricao(), caso.descricao) << caso.codigo;
  }
}

TEST(NFeTreeList, IndexOutsideTheListFails) {
  TNFe nfe;
  TNFrefCollection& refs = nfe.Ide.NFref;
  // On an empty list Count() is 0, so even index 0 is out of range.
  EXPECT_THROW(refs.GetItem(refs.Count()), EListaIndiceInvalido);
  TNFrefCollectionItem& primeiro = refs.New();
  EXPECT_EQ(&refs.GetItem(0), &primeiro);
  EXPECT_EQ(primeiro.RefNF.nNF, 0);
  EXPECT_EQ(primeiro.RefECF.modelo, TpcnECFModRef::ECFModRefVazio);
  // With one item only index 0 is valid; 1 is the first position past the end and -1 checks the
  // lower bound.
  for (int indice : {-1, 1, 5}) {
    SCOPED_TRACE("indice " + std::to_string(indice));
    try {
      refs.Items(indice);
      ADD_FAILURE() << indice;
    } catch (const std::runtime_error& erro) {
      // Catching std::runtime_error rather than the list's own type also pins the base class and
      // the message, for callers that handle only the general error.
      EXPECT_STREQ(erro.what(), "Argument out of range");
    }
    EXPECT_THROW(refs.SetItem(indice, TNFrefCollectionItem{}), EListaIndiceInvalido);
    EXPECT_THROW(refs.Delete(indice), EListaIndiceInvalido);
  }
  // The failed calls must leave the list as it was.
  EXPECT_EQ(refs.Count(), 1);
}

TEST(NFeTreeList, ItemsStayInPlaceAndAreFreedWithTheList) {
  auto lista = std::make_unique<TDetCollection>();
  TDetCollectionItem& primeiro = lista->New();
  primeiro.Prod.cProd = "A";
  // Adds items numbered 2 to 101, which makes 101 in the list and forces its storage to grow while
  // the first reference is held.
  for (int i = 0; i < 100; ++i) lista->Add().Prod.nItem = i + 2;
  // The reference to the first item survives the growth of the list.
  EXPECT_EQ(primeiro.Prod.cProd, "A");
  EXPECT_EQ(&(*lista)[0], &primeiro);

  TDetCollectionItem substituto;
  substituto.Prod.cProd = "B";
  substituto.Prod.rastro.New().nLote = "L1";
  // SetItem stores a deep copy: the lot number changed in the source on the next line must not
  // show up in the nested list of the stored item.
  lista->SetItem(1, substituto);
  substituto.Prod.rastro[0].nLote = "mudado";
  EXPECT_EQ((*lista)[1].Prod.cProd, "B");
  EXPECT_EQ((*lista)[1].Prod.rastro[0].nLote, "L1");

  // Deleting ends the life of the first item, so its reference must not be used from here on. The
  // rest move down one place: 101 items become 100 and item "B" goes from index 1 to 0.
  lista->Delete(0);
  EXPECT_EQ(lista->Count(), 100);
  EXPECT_EQ((*lista)[0].Prod.cProd, "B");
  // The argument refers to the very item being replaced, so it has to be copied, or recognised as
  // the same, before the old one is freed.
  lista->SetItem(0, (*lista)[0]);  // replacing an item with itself keeps it
  EXPECT_EQ((*lista)[0].Prod.rastro[0].nLote, "L1");
  lista->Clear();
  EXPECT_EQ(lista->Count(), 0);
  // Leaves a three-level chain in place, item to DI to adi, so that destroying the list has nested
  // lists to free.
  lista->New().Prod.DI.New().adi.New();
  lista.reset();  // frees the items and their nested lists (checked by LeakSanitizer)
}

TEST(NFeTreeList, AssigningAListToItselfKeepsItsItems) {
  TDupCollection dups;
  dups.New().nDup = "001";
  // A copy that cleared the target before reading the source would end up empty here. Both Assign
  // and operator= are tried with the same object on each side.
  dups.Assign(dups);
  const TDupCollection& mesma = dups;
  dups = mesma;
  ASSERT_EQ(dups.Count(), 1);
  EXPECT_EQ(dups[0].nDup, "001");
}

// A document with every list of the tree holding at least one item.
std::unique_ptr<TNFe> DocumentoCompleto() {
  auto nfe = std::make_unique<TNFe>();
  // Version 4 differs from the 2.0 an unset version reads as, so a copy that drops it is noticed.
  nfe->infNFe.SetVersao(4);
  nfe->infNFe.ID = "NFe41000000000000000000000000000000000000000001";
  nfe->Ide.natOp = "VENDA";
  nfe->Ide.NFref.New().refNFe = "chave-ref";
  nfe->Ide.NFref[0].RefNF.nNF = 12;
  nfe->Emit.xNome = "Loja";
  nfe->Emit.EnderEmit.xMun = "Curitiba";
  nfe->Dest.EnderDest.UF = "PR";
  nfe->Retirada.CNPJCPF = "44444444444";
  nfe->Retirada.xLgr = "Rua A";
  nfe->Entrega.IE = "ISENTO";
  nfe->autXML.New().CNPJCPF = "11111111111";

  TDetCollectionItem& item = nfe->Det.New();
  item.Prod.cProd = "P1";
  item.Prod.qCom = C("1.5");
  item.Prod.vUnCom = 2.25;
  item.Prod.NVE.New().NVE = "AA0001";
  TDICollectionItem& di = item.Prod.DI.New();
  di.nDi = "DI-1";
  // Two entries, so that a copy is checked for order as well as count: the second must still be
  // number 2.
  di.adi.New().nAdicao = 1;
  di.adi.New().nAdicao = 2;
  item.Prod.detExport.New().nRE = "RE1";
  item.Prod.rastro.New().nLote = "LOTE1";
  item.Prod.med.New().cProdANVISA = "ANV1";
  item.Prod.arma.New().nSerie = "S1";
  item.Prod.comb.origComb.New().cUFOrig = 41;
  item.Prod.comb.CIDE.vCIDE = C("0.10");
  item.Imposto.ICMS.vICMS = C("1.80");
  item.obsCont.xTexto = "obs";

  nfe->Total.ICMSTot.vNF = C("10.00");
  TVolCollectionItem& vol = nfe->Transp.Vol.New();
  vol.qVol = 1;
  vol.Lacres.New().nLacre = "LACRE1";
  nfe->Transp.Reboque.New().placa = "ABC1234";
  nfe->Cobr.Fat.nFat = "F1";
  nfe->Cobr.Dup.New().nDup = "001";
  nfe->pag.vTroco = C("5.00");
  // The payments add up to 15.00, which less the 5.00 of change gives the 10.00 of vNF. Their
  // different amounts show which one is left after a delete.
  nfe->pag.New().vPag = C("10.00");
  nfe->pag.New().vPag = C("5.00");
  nfe->InfAdic.obsCont.New().xCampo = "campo";
  nfe->InfAdic.obsFisco.New().xCampo = "fisco";
  nfe->InfAdic.procRef.New().nProc = "PROC1";
  nfe->cana.fordia.New().dia = 3;
  nfe->cana.deduc.New().xDed = "DED1";
  nfe->cana.qTotMes = 1.5;
  nfe->infRespTec.CNPJ = "22222222222222";
  nfe->signature.URI = "#NFe41";
  nfe->signature.DigestValue = "digest=";
  nfe->procNFe.nProt = "141240000000001";
  nfe->procNFe.cStat = 100;
  return nfe;
}

// Must mirror the values DocumentoCompleto sets; change the two together. The ASSERT on a count
// guards the indexing after it, but it leaves only this function, and the calling test goes on.
// ASSERT also requires the void return type.
void ConfereDocumentoCompleto(const TNFe& nfe) {
  EXPECT_DOUBLE_EQ(nfe.infNFe.GetVersao(), 4.0);
  EXPECT_EQ(nfe.Ide.natOp, "VENDA");
  ASSERT_EQ(nfe.Ide.NFref.Count(), 1);
  EXPECT_EQ(nfe.Ide.NFref[0].RefNF.nNF, 12);
  EXPECT_EQ(nfe.Emit.EnderEmit.xMun, "Curitiba");
  // DocumentoCompleto does not set this one: it is the default of a new document, which a copy has
  // to carry too.
  EXPECT_EQ(nfe.Dest.EnderDest.xPais, "BRASIL");
  EXPECT_EQ(nfe.Retirada.CNPJCPF, "44444444444");
  EXPECT_EQ(nfe.Retirada.xLgr, "Rua A");
  EXPECT_EQ(nfe.Entrega.IE, "ISENTO");
  ASSERT_EQ(nfe.autXML.Count(), 1);
  ASSERT_EQ(nfe.Det.Count(), 1);
  const TProd& prod = nfe.Det[0].Prod;
  EXPECT_EQ(prod.cProd, "P1");
  EXPECT_EQ(prod.qCom, C("1.5"));
  EXPECT_EQ(prod.vUnCom, 2.25);
  ASSERT_EQ(prod.NVE.Count(), 1);
  ASSERT_EQ(prod.DI.Count(), 1);
  ASSERT_EQ(prod.DI[0].adi.Count(), 2);
  EXPECT_EQ(prod.DI[0].adi[1].nAdicao, 2);
  ASSERT_EQ(prod.detExport.Count(), 1);
  EXPECT_EQ(prod.detExport[0].nRE, "RE1");
  ASSERT_EQ(prod.rastro.Count(), 1);
  EXPECT_EQ(prod.rastro[0].nLote, "LOTE1");
  ASSERT_EQ(prod.med.Count(), 1);
  ASSERT_EQ(prod.arma.Count(), 1);
  ASSERT_EQ(prod.comb.origComb.Count(), 1);
  EXPECT_EQ(prod.comb.origComb[0].cUFOrig, 41);
  EXPECT_EQ(prod.comb.CIDE.vCIDE, C("0.10"));
  EXPECT_EQ(nfe.Det[0].Imposto.ICMS.vICMS, C("1.80"));
  EXPECT_EQ(nfe.Det[0].obsCont.xTexto, "obs");
  EXPECT_EQ(nfe.Total.ICMSTot.vNF, C("10.00"));
  ASSERT_EQ(nfe.Transp.Vol.Count(), 1);
  ASSERT_EQ(nfe.Transp.Vol[0].Lacres.Count(), 1);
  EXPECT_EQ(nfe.Transp.Vol[0].Lacres[0].nLacre, "LACRE1");
  ASSERT_EQ(nfe.Transp.Reboque.Count(), 1);
  ASSERT_EQ(nfe.Cobr.Dup.Count(), 1);
  EXPECT_EQ(nfe.pag.vTroco, C("5.00"));
  ASSERT_EQ(nfe.pag.Count(), 2);
  EXPECT_EQ(nfe.pag[1].vPag, C("5.00"));
  ASSERT_EQ(nfe.InfAdic.obsCont.Count(), 1);
  ASSERT_EQ(nfe.InfAdic.obsFisco.Count(), 1);
  ASSERT_EQ(nfe.InfAdic.procRef.Count(), 1);
  ASSERT_EQ(nfe.cana.fordia.Count(), 1);
  ASSERT_EQ(nfe.cana.deduc.Count(), 1);
  EXPECT_EQ(nfe.cana.qTotMes, 1.5);
  EXPECT_EQ(nfe.infRespTec.CNPJ, "22222222222222");
  EXPECT_EQ(nfe.signature.URI, "#NFe41");
  EXPECT_EQ(nfe.signature.DigestValue, "digest=");
  EXPECT_EQ(nfe.procNFe.nProt, "141240000000001");
  EXPECT_EQ(nfe.procNFe.cStat, 100);
}

// Changes every list of the document: items changed, added and cleared.
void AlteraDocumento(TNFe& nfe) {
  // Expects a document from DocumentoCompleto, since the steps below index item 0 of several lists
  // without looking at their counts.
  nfe.infNFe.SetVersao(3.1);
  nfe.Ide.NFref[0].RefNF.nNF = 99;
  nfe.Ide.NFref.New();
  nfe.autXML.Clear();
  TProd& prod = nfe.Det[0].Prod;
  prod.qCom = C("7");
  prod.DI[0].adi.Clear();
  prod.detExport[0].nRE = "mudado";
  prod.rastro.New();
  prod.comb.origComb.Clear();
  prod.comb.CIDE.vCIDE = C("9");
  nfe.Det.New();
  nfe.Transp.Vol[0].Lacres.Clear();
  nfe.pag.vTroco = C("0");
  // Removes the 10.00 payment, so the 5.00 one moves to index 0. A list shared with the copy would
  // fail there on both count and amount.
  nfe.pag.Delete(0);
  nfe.InfAdic.procRef.Clear();
  nfe.cana.fordia[0].dia = 30;
  nfe.Emit.EnderEmit.xMun = "Londrina";
  nfe.Retirada.xLgr = "Rua B";
  // Replaces the whole group with an empty one right after a single field was changed, so both
  // ways of writing to it are exercised; xLgr ends up empty.
  nfe.Retirada.Assign(TRetirada{});
  nfe.signature.Clear();
  nfe.procNFe.nProt = "2";
}

// Each way of copying is tested in one direction: after Assign the source is changed and the copy
// checked, after the copy constructor the copy is changed and the source checked.
TEST(NFeTreeCopy, CopyIsDeepInBothDirections) {
  auto original = DocumentoCompleto();
  TNFe copia;
  copia.Assign(*original);
  ConfereDocumentoCompleto(copia);

  AlteraDocumento(*original);
  ConfereDocumentoCompleto(copia);

  auto outro = DocumentoCompleto();
  TNFe copia2(*outro);
  AlteraDocumento(copia2);
  ConfereDocumentoCompleto(*outro);
}

TEST(NFeTreeCopy, CopySurvivesTheDestructionOfItsSource) {
  auto original = DocumentoCompleto();
  auto copia = std::make_unique<TNFe>();
  copia->Assign(*original);
  // Frees the source with its nested lists. A copy that still pointed into them would now read
  // freed memory, which the check below touches.
  original.reset();
  ConfereDocumentoCompleto(*copia);

  // And the other order: the source outlives its copy.
  original = DocumentoCompleto();
  // The document was built anew just before, because the reset above left the pointer empty.
  copia = std::make_unique<TNFe>(*original);
  copia.reset();
  ConfereDocumentoCompleto(*original);
}

TEST(NFeTreeCopy, PaymentListCopyCarriesTheChange) {
  TpagCollection origem;
  origem.vTroco = C("5.00");
  origem.New().vPag = C("20.00");
  origem.New().tBand = TpcnBandeiraCartao::bcElo;
  TpagCollection copia;
  // The target starts with three items, so a count of 2 after Assign shows that its old content is
  // replaced and not added to.
  copia.New();
  copia.New();
  copia.New();
  copia.Assign(origem);
  ASSERT_EQ(copia.Count(), 2);
  // The change amount belongs to the list object and not to an item, so copying the items alone
  // would lose it.
  EXPECT_EQ(copia.vTroco, C("5.00"));
  EXPECT_EQ(copia[0].vPag, C("20.00"));
  EXPECT_EQ(copia[1].tBand, TpcnBandeiraCartao::bcElo);
  // First changes a source item, then drops them all; the copy must keep its 20.00 through both.
  origem[0].vPag = C("1");
  origem.Clear();
  EXPECT_EQ(copia[0].vPag, C("20.00"));
}

TEST(NFeTreeCopy, ListPropertiesAreWrittenByCopying) {
  TNFe nfe;
  TautXMLCollection dada;
  dada.New().CNPJCPF = "33333333333";
  nfe.autXML = dada;
  // Changing the source after the assignment shows whether the document holds its own items or
  // shares them.
  dada[0].CNPJCPF = "mudado";
  ASSERT_EQ(nfe.autXML.Count(), 1);
  EXPECT_EQ(nfe.autXML[0].CNPJCPF, "33333333333");

  TDetCollectionItem item;
  TdetExportCollection exportacoes;
  exportacoes.New().nDraw = "D1";
  // Assigning from a temporary must work as well; the source list is not read again after the
  // move.
  item.Prod.detExport = std::move(exportacoes);
  EXPECT_EQ(item.Prod.detExport[0].nDraw, "D1");
  TorigCombCollection origens;
  origens.New().pOrig = C("100");
  item.Prod.comb.origComb = origens;
  origens.Clear();
  EXPECT_EQ(item.Prod.comb.origComb[0].pOrig, C("100"));
}

}  // namespace
}  // namespace pcn
