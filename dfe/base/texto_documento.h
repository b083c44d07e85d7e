#pragma once
// Small text helpers shared by the document-number checks, masks and the access key.
// Internal to dfe_base.
#include <cstddef>
#include <string>
#include <string_view>

namespace dfe::texto {

inline bool EhDigito(char c) { return c >= '0' && c <= '9'; }

// True for a non-empty text made only of the digits 0 to 9.
bool ApenasDigitos(std::string_view s);
// The number's decimal digits in `largura` positions, left-padded with zeros; a wider
// number keeps its first digits and a negative one counts as 0. Writes into `destino`.
void EscreverNumero(char* destino, long long numero, std::size_t largura);

}  // namespace dfe::texto
