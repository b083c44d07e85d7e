# Writes SAIDA, a C++ source defining NAMESPACE::SIMBOLO, the files of ARQUIVOS (separated by
# "|") as {name without extension, bytes} pairs of std::string_view in that order, and
# NAMESPACE::SIMBOLOQuantidade, their count. Every byte is written as an escape, so any
# content, quotes and non-ASCII bytes included, reads back exactly.
string(REPLACE "|" ";" arquivos "${ARQUIVOS}")
# Lines of 32 bytes (CMake's expressions have no counted repetition).
string(REPEAT "\\\\x[0-9a-f][0-9a-f]" 32 linha)
set(entradas "")
set(quantidade 0)
foreach(arquivo ${arquivos})
  get_filename_component(nome ${arquivo} NAME_WE)
  file(READ ${arquivo} conteudo HEX)
  string(LENGTH "${conteudo}" digitos)
  math(EXPR tamanho "${digitos} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" bytes "${conteudo}")
  string(REGEX REPLACE "(${linha})" "\\1\"\n     \"" bytes "${bytes}")
  string(APPEND entradas "    {\"${nome}\",\n     {\"${bytes}\", ${tamanho}}},\n")
  math(EXPR quantidade "${quantidade} + 1")
endforeach()
file(WRITE ${SAIDA}
  "// Generated from ${ARQUIVOS}; do not edit.\n"
  "#include <cstddef>\n"
  "#include <string_view>\n"
  "#include <utility>\n"
  "namespace ${NAMESPACE} {\n"
  "extern const std::pair<std::string_view, std::string_view> ${SIMBOLO}[];\n"
  "extern const std::size_t ${SIMBOLO}Quantidade;\n"
  "const std::pair<std::string_view, std::string_view> ${SIMBOLO}[] = {\n${entradas}};\n"
  "const std::size_t ${SIMBOLO}Quantidade = ${quantidade};\n"
  "}  // namespace ${NAMESPACE}\n")
