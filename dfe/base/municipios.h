#pragma once
// Municipality lookups of the NF-e writer, over the IBGE municipality list kept in the
// cache file "ZOViIBGE.txt": UTF-8 (or Windows-1252) text, one municipality per line as
// "code;UF;name", for example "4106902;PR;Curitiba".
#include <string>
#include <string_view>
#include <vector>

namespace dfe {

// A municipality's name as searches compare it: trimmed, without accents, in upper case
// ("São Paulo" and "SAO PAULO" compare equal).
std::string NomeComparavel(std::string_view nome);

struct TMunicipio {
  int Codigo = 0;
  std::string UF;
  std::string Nome;
};

// The list of one cache file, read on first search and again when the file named changes.
class TConsultaMunicipios {
 public:
  void SetArquivo(std::string arquivo);
  const std::string& Arquivo() const { return arquivo_; }

  // Raise std::runtime_error when the file cannot be read.
  std::vector<TMunicipio> BuscarPorCodigo(int codigo);
  // Entries of the state (any state when `uf` is empty) whose name holds `cidade`, case
  // and accents ignored; an entry with exactly that name comes first.
  std::vector<TMunicipio> BuscarPorNome(std::string_view cidade, std::string_view uf);

 private:
  const std::vector<TMunicipio>& Lista();

  std::string arquivo_;
  std::string carregado_;
  std::vector<TMunicipio> lista_;
  // Each entry's name as BuscarPorNome compares it, made once when the file is read.
  std::vector<std::string> nomesComparaveis_;
};

// Clears `UF` and `Municipio`; when the code's first two digits are a state code, fills
// them from the first municipality of that code in the cache file of `pastaMunicipios`
// (the program folder when empty). A failed search raises EZOViDFeException when
// `levantarErro`, and is ignored otherwise.
void BuscarMunicipioPorCodigo(int codigo, std::string& UF, std::string_view pastaMunicipios, std::string& Municipio,
                              bool levantarErro);
// The code of the first municipality of that name in that state, or 0.
int BuscarCodigoMunicipioPorNome(std::string_view cidade, std::string_view UF, std::string_view pastaMunicipios);

}  // namespace dfe
