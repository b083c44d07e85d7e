#pragma once
// Enumerations that belong to the NF-e and NFC-e alone, with their code converters:
// <Base>ParaTexto gives the code of a value (empty for a value without one); TextoPara<Base>
// matches the code ignoring case and sets ok, and reads an unknown text as the value named in
// each comment. Also the numbers and names of the model and of the versions.
#include <cstdint>
#include <string>
#include <string_view>

namespace pcn {

// Field finNFe of ide; an unknown text reads as fnNormal.
enum class TpcnFinalidadeNFe : std::uint8_t { fnNormal, fnComplementar, fnAjuste, fnDevolucao };
std::string FinalidadeNFeParaTexto(TpcnFinalidadeNFe valor);
TpcnFinalidadeNFe TextoParaFinalidadeNFe(bool& ok, std::string_view texto);

// Field tpOp of veicProd; an unknown text reads as toVendaConcessionaria.
enum class TpcnTipoOperacao : std::uint8_t { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };
std::string TipoOperacaoParaTexto(TpcnTipoOperacao valor);
TpcnTipoOperacao TextoParaTipoOperacao(bool& ok, std::string_view texto);

// Field condVeic of veicProd; an unknown text reads as cvAcabado.
enum class TpcnCondicaoVeiculo : std::uint8_t { cvAcabado, cvInacabado, cvSemiAcabado };
std::string CondicaoVeiculoParaTexto(TpcnCondicaoVeiculo valor);
TpcnCondicaoVeiculo TextoParaCondicaoVeiculo(bool& ok, std::string_view texto);

// Field tpArma of arma; an unknown text reads as taUsoPermitido.
enum class TpcnTipoArma : std::uint8_t { taUsoPermitido, taUsoRestrito };
std::string TipoArmaParaTexto(TpcnTipoArma valor);
TpcnTipoArma TextoParaTipoArma(bool& ok, std::string_view texto);

// Field indEscala of prod; an unknown text reads as ieRelevante.
enum class TpcnIndEscala : std::uint8_t { ieRelevante, ieNaoRelevante, ieNenhum };
std::string IndEscalaParaTexto(TpcnIndEscala valor);
TpcnIndEscala TextoParaIndEscala(bool& ok, std::string_view texto);

// Field modFrete of transp; an unknown text reads as mfContaEmitente.
enum class TpcnModalidadeFrete : std::uint8_t {
  mfContaEmitente,
  mfContaDestinatario,
  mfContaTerceiros,
  mfProprioRemetente,
  mfProprioDestinatario,
  mfSemFrete
};
std::string ModalidadeFreteParaTexto(TpcnModalidadeFrete valor);
TpcnModalidadeFrete TextoParaModalidadeFrete(bool& ok, std::string_view texto);

// Authorisation field of the event messages; an unknown text reads as taNaoPermite.
enum class TAutorizacao : std::uint8_t { taNaoPermite, taPermite };
std::string AutorizacaoParaTexto(TAutorizacao valor);
TAutorizacao TextoParaAutorizacao(bool& ok, std::string_view texto);

// Field indIntermed of ide; an unknown text reads as iiSemOperacao.
enum class TindIntermed : std::uint8_t { iiSemOperacao, iiOperacaoSemIntermediador, iiOperacaoComIntermediador };
std::string IndIntermedParaTexto(TindIntermed valor);
TindIntermed TextoParaIndIntermed(bool& ok, std::string_view texto);

// Field tpAto of procRef; an unknown text reads as taNenhum.
enum class TtpAto : std::uint8_t { taNenhum, taTermoAcordo, taRegimeEspecial, taAutorizacaoEspecifica };
std::string TpAtoParaTexto(TtpAto valor);
TtpAto TextoParaTpAto(bool& ok, std::string_view texto);

// Field indImport of origComb; an unknown text reads as iiNacional.
enum class TindImport : std::uint8_t { iiNacional, iiImportado };
std::string IndImportParaTexto(TindImport valor);
TindImport TextoParaIndImport(bool& ok, std::string_view texto);

// Field motRedAdRem of the ICMS groups; an unknown text reads as motTranspColetivo.
enum class TmotRedAdRem : std::uint8_t { motTranspColetivo, motOutros };
std::string MotRedAdRemParaTexto(TmotRedAdRem valor);
TmotRedAdRem TextoParaMotRedAdRem(bool& ok, std::string_view texto);

// Document model (field mod of ide); an unknown text reads as moNFe.
enum class TpcnModeloDF : std::uint8_t { moNFe, moNFCe };
std::string ModeloDFParaTexto(TpcnModeloDF valor);
TpcnModeloDF TextoParaModeloDF(bool& ok, std::string_view texto);
// "NFCe" for moNFCe, "NFe" for any other value: the name of the model.
std::string PrefixoDoModeloDF(TpcnModeloDF modelo);

// Layout version of the document and of the SEFAZ messages.
enum class TpcnVersaoDF : std::uint8_t { ve200, ve300, ve310, ve400 };
std::string VersaoDFParaTexto(TpcnVersaoDF valor);
// 2, 3, 3.1 or 4; 0 for a value outside the enumeration.
double VersaoDFParaNumero(TpcnVersaoDF versao);
// The version of a number: below 3 (or exactly 2) ve200, from 3 ve300, from 3.1 ve310, from 4
// ve400; a value that is not a number gives ve310 with ok false.
TpcnVersaoDF NumeroParaVersaoDF(bool& ok, double numero);

// Version of the NFC-e QR code.
enum class TpcnVersaoQrCode : std::uint8_t { veqr000, veqr100, veqr200 };
std::string VersaoQrCodeParaTexto(TpcnVersaoQrCode valor);
// 1 for veqr100, 2 for veqr200, 0 for any other value.
double VersaoQrCodeParaNumero(TpcnVersaoQrCode versao);

// Activity of the NF-e component.
enum class TStatusZOViNFe : std::uint8_t {
  stIdle,
  stNFeStatusServico,
  stNFeRecepcao,
  stNFeRetRecepcao,
  stNFeConsulta,
  stNFeCancelamento,
  stNFeInutilizacao,
  stNFeRecibo,
  stNFeCadastro,
  stNFeEmail,
  stNFeCCe,
  stNFeEvento,
  stConsNFeDest,
  stDownloadNFe,
  stAdmCSCNFCe,
  stDistDFeInt,
  stEnvioWebService
};

}  // namespace pcn
