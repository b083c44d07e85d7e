#pragma once
// CNPJ and CPF checks the certificate layer needs (check digits only). They return the
// validator's message, empty when the number is valid.
#include <string>

namespace dfe {

std::string MensagemCNPJCertificado(const std::string& cnpj);
std::string MensagemCPFCertificado(const std::string& cpf);

}  // namespace dfe
