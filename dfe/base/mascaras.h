#pragma once
// Print masks of document numbers, postal codes, plates and phone numbers.
#include <string>
#include <string_view>

namespace dfe {

std::string MascararCPF(std::string_view Texto);    // 999.999.999-99
std::string MascararCNPJ(std::string_view Texto);   // 99.999.999/9999-99
std::string MascararCAEPF(std::string_view Texto);  // 999.999.999/999-99
// Empty stays empty; 14 digits as a CNPJ, any other length as a CPF.
std::string MascararCNPJouCPF(std::string_view Texto);
std::string MascararNumCheque(std::string_view Texto);  // 999999-9
std::string MascararPIS(std::string_view Texto);        // 99.99999.999.9
// 99999-999; a five-digit CEP gets "000" at its end.
std::string MascararCEP(std::string_view Texto);
std::string MascararCEPNumerico(int CEP);
std::string MascararPlaca(std::string_view Texto);  // AAA-9999
// (41)3333-4444, +55(41)3333-4444, 0800-123-4567 and the other Brazilian forms; a number
// without area code gets the first two characters of `DDDPadrao`.
std::string MascararTelefone(std::string_view Fone, std::string_view DDDPadrao = {});

// The trimmed text laid into the mask from the right: each "*" takes one character
// ("0" once the text is used up), any other mask character is copied.
std::string AplicarMascara(std::string_view Texto, std::string_view Mascara);
// The reverse: the text's characters where the mask has "*" or differs from the text.
std::string DesmascararTexto(std::string_view Texto, std::string_view Mascara);

}  // namespace dfe
