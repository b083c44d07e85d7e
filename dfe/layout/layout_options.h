#pragma once
// Options of the NF-e writer and of the document reports.
#include <cstdint>

namespace pcn {

// When the NF-e writer emits the signature skeleton.
enum class TpcnTagAssinatura : std::uint8_t { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };

// When the ICMS writer writes optional tags that would otherwise be left out.
enum class TForcarGeracaoTag : std::uint8_t { fgtNunca, fgtSomenteProducao, fgtSomenteHomologacao, fgtSempre };

// Decimal-place format of the document reports.
enum class TDetFormato : std::uint8_t { tdetInteger, tdetMascara };

}  // namespace pcn
