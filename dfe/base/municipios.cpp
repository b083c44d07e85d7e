/*
 * Answers municipality searches by code or by name from a text file that is held in memory. Both
 * public functions go through one shared TConsultaMunicipios: Consulta points it at the file of
 * the requested folder, and the search then has Lista load that file if it is not the one already
 * loaded. Failures to read surface as exceptions inside the class, and the public functions decide
 * whether the caller sees them.
 */
#include "dfe/base/municipios.h"

#include <charconv>
#include <stdexcept>

#include "dfe/base/dfe_exception.h"
#include "util/files.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace dfe {

namespace {

constexpr std::string_view kArquivoCache = "ZOViIBGE.txt";

// IBGE state codes, and 90 and 91 of the national bodies.
bool CodigoUFValido(std::string_view codigo) {
  // Each code takes three characters with its dot, so starting at 1 and stepping by 3 compares
  // whole codes. A plain find would also accept a piece such as "2.".
  static constexpr std::string_view kCodigos =
      ".12.27.16.13.29.23.53.32.52.21.51.50.31.15.25.41.26.22.33.24.43.11.14.42.35.28.17.90.91.";
  if (codigo.size() != 2) return false;
  for (std::size_t i = 1; i < kCodigos.size(); i += 3)
    if (kCodigos.substr(i, 2) == codigo) return true;
  return false;
}

TMunicipio LerLinha(std::string_view linha) {
  TMunicipio m;
  const std::vector<std::string> campos = util::Split(linha, ';');
  // A line that cannot be used returns with Codigo 0, which Lista takes as the sign to skip it.
  if (campos.size() < 3) return m;
  const std::string codigo = util::Trim(campos[0]);
  const auto [fim, erro] = std::from_chars(codigo.data(), codigo.data() + codigo.size(), m.Codigo);
  if (erro != std::errc() || fim != codigo.data() + codigo.size()) {
    // With "41x" from_chars has already stored 41 before stopping at the "x", so the code must be
    // reset.
    m.Codigo = 0;
    return m;
  }
  m.UF = util::UpperCase(util::Trim(campos[1]));
  m.Nome = util::Trim(campos[2]);
  return m;
}

TConsultaMunicipios& Consulta(std::string_view pasta) {
  // One list is kept for the whole program; calls that alternate between two folders read the file
  // again each time.
  static TConsultaMunicipios consulta;
  const std::string raiz = pasta.empty() ? util::ExecutableFolder() : std::string(pasta);
  consulta.SetArquivo(util::JoinPath(raiz, kArquivoCache));
  return consulta;
}

}  // namespace

std::string NomeComparavel(std::string_view nome) { return util::UpperCase(util::RemoverAcentos(util::Trim(nome))); }

void TConsultaMunicipios::SetArquivo(std::string arquivo) { arquivo_ = std::move(arquivo); }

const std::vector<TMunicipio>& TConsultaMunicipios::Lista() {
  // Compares the file's name, not its contents, so a file rewritten under the same name is not
  // read again.
  if (carregado_ == arquivo_) return lista_;
  if (!util::FileExists(arquivo_)) throw std::runtime_error("Arquivo de municípios não encontrado: " + arquivo_);
  // Built in locals and moved into the members at the end, so a failed read leaves the previous
  // list intact and the next call tries again.
  std::vector<TMunicipio> lista;
  for (const std::string& linha : util::Split(util::ReadTextFile(arquivo_), '\n')) {
    TMunicipio m = LerLinha(linha);
    if (m.Codigo != 0) lista.push_back(std::move(m));
  }
  std::vector<std::string> nomes;
  nomes.reserve(lista.size());
  // Must keep the order of `lista`, as BuscarPorNome pairs the two vectors by index.
  for (const TMunicipio& m : lista) nomes.push_back(NomeComparavel(m.Nome));
  lista_ = std::move(lista);
  nomesComparaveis_ = std::move(nomes);
  carregado_ = arquivo_;
  return lista_;
}

std::vector<TMunicipio> TConsultaMunicipios::BuscarPorCodigo(int codigo) {
  std::vector<TMunicipio> achados;
  for (const TMunicipio& m : Lista())
    if (m.Codigo == codigo) achados.push_back(m);
  return achados;
}

std::vector<TMunicipio> TConsultaMunicipios::BuscarPorNome(std::string_view cidade, std::string_view uf) {
  const std::string procurado = NomeComparavel(cidade);
  const std::string estado = util::UpperCase(util::Trim(uf));
  std::vector<TMunicipio> exatos, parecidos;
  // An empty text is contained in any name and would match the whole list.
  if (procurado.empty()) return exatos;
  const std::vector<TMunicipio>& lista = Lista();
  for (std::size_t i = 0; i < lista.size(); ++i) {
    const TMunicipio& m = lista[i];
    if (!estado.empty() && m.UF != estado) continue;
    const std::string& nome = nomesComparaveis_[i];
    if (nome == procurado)
      exatos.push_back(m);
    else if (nome.find(procurado) != std::string::npos)
      parecidos.push_back(m);
  }
  exatos.insert(exatos.end(), parecidos.begin(), parecidos.end());
  return exatos;
}

void BuscarMunicipioPorCodigo(int codigo, std::string& UF, std::string_view pastaMunicipios, std::string& Municipio,
                              bool levantarErro) {
  UF.clear();
  Municipio.clear();
  // 4106902 is tested as "41". An unknown prefix returns before any file access, and so without an
  // error even when `levantarErro` is set.
  if (!CodigoUFValido(util::Copy(std::to_string(codigo), 1, 2))) return;
  try {
    const std::vector<TMunicipio> achados = Consulta(pastaMunicipios).BuscarPorCodigo(codigo);
    if (achados.empty()) return;
    UF = achados.front().UF;
    Municipio = achados.front().Nome;
  } catch (const std::exception& e) {
    if (levantarErro) throw EZOViDFeException(e.what());
  }
}

int BuscarCodigoMunicipioPorNome(std::string_view cidade, std::string_view UF, std::string_view pastaMunicipios) {
  try {
    const std::vector<TMunicipio> achados = Consulta(pastaMunicipios).BuscarPorNome(cidade, UF);
    // Without an exact match the first entry is one whose name merely contains `cidade`. A result
    // of 0 stands both for no match and for a failed read.
    return achados.empty() ? 0 : achados.front().Codigo;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace dfe
