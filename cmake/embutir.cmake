# Writes SAIDA, a C++ source defining NAMESPACE::SIMBOLO (the bytes of ENTRADA, followed by
# a NUL that is not counted) and NAMESPACE::SIMBOLOTamanho (their count).
file(READ ${ENTRADA} conteudo HEX)
string(LENGTH "${conteudo}" digitos)
math(EXPR tamanho "${digitos} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${conteudo}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){24})" "\\1\n" bytes "${bytes}")
file(WRITE ${SAIDA}
  "// Generated from ${ENTRADA}; do not edit.\n"
  "#include <cstddef>\n"
  "namespace ${NAMESPACE} {\n"
  "extern const unsigned char ${SIMBOLO}[];\n"
  "extern const std::size_t ${SIMBOLO}Tamanho;\n"
  "const unsigned char ${SIMBOLO}[] = {\n${bytes}0x00};\n"
  "const std::size_t ${SIMBOLO}Tamanho = ${tamanho};\n"
  "}  // namespace ${NAMESPACE}\n")
