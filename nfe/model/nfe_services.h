#pragma once
// SEFAZ services of the NF-e and the schemas of their messages: the service names of the
// service-address table, the schema of each service and the schema names of event details.
#include <cstdint>
#include <string>
#include <string_view>

namespace pcn {

// SEFAZ services of the NF-e (the layout of their messages).
enum class TLayOut : std::uint8_t {
  LayNfeRecepcao,
  LayNfeRetRecepcao,
  LayNfeCancelamento,
  LayNfeInutilizacao,
  LayNfeConsulta,
  LayNfeStatusServico,
  LayNfeCadastro,
  LayNFeCCe,
  LayNFeEvento,
  LayNFeEventoAN,
  LayNFeConsNFeDest,
  LayNFeDownloadNFe,
  LayNfeAutorizacao,
  LayNfeRetAutorizacao,
  LayAdministrarCSCNFCe,
  LayDistDFeInt,
  LayNFCeEPEC
};
// Schemas of the NF-e messages and of the event details.
enum class TSchemaNFe : std::uint8_t {
  schErro,
  schNfe,
  schcancNFe,
  schInutNFe,
  schEnvCCe,
  schEnvEventoCancNFe,
  schEnvConfRecebto,
  schEnvEPEC,
  schconsReciNFe,
  schconsSitNFe,
  schconsStatServ,
  schconsCad,
  schenvEvento,
  schconsNFeDest,
  schdownloadNFe,
  schretEnviNFe,
  schadmCscNFCe,
  schdistDFeInt,
  scheventoEPEC,
  schCancSubst,
  schPedProrrog1,
  schPedProrrog2,
  schCanPedProrrog1,
  schCanPedProrrog2,
  schManifDestConfirmacao,
  schManifDestCiencia,
  schManifDestDesconhecimento,
  schManifDestOperNaoRealizada,
  schCompEntrega,
  schCancCompEntrega,
  schAtorInteressadoNFe
};

// Name of a service in the service-address table and in schema file names.
std::string LayOutParaNomeServico(TLayOut layout);
// The service of a name, ignoring case. The three event services share "RecepcaoEvento", which
// gives LayNFeEventoAN; an unknown name gives LayNfeRecepcao with ok false.
TLayOut NomeServicoParaLayOut(bool& ok, std::string_view nome);
// Schema of the messages of a service; schErro for a value outside TLayOut.
TSchemaNFe SchemaNFeDoLayOut(TLayOut layout);
// The schema's name without "sch" ("consStatServ" for schconsStatServ).
std::string SchemaNFeParaTexto(TSchemaNFe schema);
// Schema name of an event's details ("e110111" for schcancNFe); empty for the schemas that are
// not event details.
std::string SchemaNFeParaNomeEvento(TSchemaNFe schema);

}  // namespace pcn
