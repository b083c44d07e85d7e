/*
 * Gives the writer tests their text searches and a single way to run the writer. Gerar runs a new
 * writer on the document and keeps its XML and alerts in the fixture, where the tests search them.
 * The time zone mode is reset before and after a test, so a mode set by one does not carry into
 * the next.
 */
#include "nfe/model/tests/nfe_writer_fixtures.h"

#include <algorithm>

#include "dfe/layout/time_zone.h"

namespace pcn::testes {

util::Currency V(const char* texto) { return util::Currency::Parse(texto); }

bool Contem(const std::string& texto, const std::string& trecho) { return texto.find(trecho) != std::string::npos; }

std::size_t Ocorrencias(const std::string& texto, const std::string& trecho) {
  std::size_t quantidade = 0;
  // Moves on by one character, not by the match length, so "aa" is found twice in "aaa".
  for (std::size_t pos = texto.find(trecho); pos != std::string::npos; pos = texto.find(trecho, pos + 1)) ++quantidade;
  return quantidade;
}

bool TemAlerta(const std::vector<std::string>& alertas, const std::string& alerta) {
  return std::find(alertas.begin(), alertas.end(), alerta) != alertas.end();
}

std::string Elemento(const std::string& xml, const std::string& tag) {
  // The ">" is left out so that an opening tag with attributes is found as well.
  const std::size_t inicio = xml.find("<" + tag);
  if (inicio == std::string::npos) return {};
  const std::string fecho = "</" + tag + ">";
  const std::size_t fim = xml.find(fecho, inicio);
  if (fim == std::string::npos) return {};
  return xml.substr(inicio, fim + fecho.size() - inicio);
}

void EscritorNFeTeste::SetUp() { ConfiguracaoFusoHorario().SetModoDeteccao(TTimeZoneModoDeteccao::tzSistema); }

void EscritorNFeTeste::TearDown() { ConfiguracaoFusoHorario().SetModoDeteccao(TTimeZoneModoDeteccao::tzSistema); }

bool EscritorNFeTeste::Gerar(TNFe& nfe, TpcnTagAssinatura assinatura) {
  TNFeW escritor(nfe);
  escritor.Gerador.Opcoes.FormatoAlerta = "%ID%/%TAG% - %MSG%";
  escritor.Opcoes.GerarTagAssinatura = assinatura;
  const bool resultado = escritor.GerarXml();
  xml_ = escritor.Gerador.ArquivoFormatoXML;
  alertas_ = escritor.Gerador.ListaDeAlertas;
  return resultado;
}

}  // namespace pcn::testes
