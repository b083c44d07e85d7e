#pragma once
// Field types of the XML layout, shared by the field-level writer and the reader: each
// type fixes how a field's value is formatted and read back (text, integers, dates and
// times in several forms, fixed decimal places, Boolean text, digits-only text...).
#include <cstdint>

namespace pcn {

enum class TpcnTipoCampo : std::uint8_t {
  tcStr,
  tcInt,
  tcDat,
  tcDatHor,
  tcEsp,
  tcDe2,
  tcDe3,
  tcDe4,
  tcDe5,
  tcDe6,
  tcDe7,
  tcDe8,
  tcDe10,
  tcHor,
  tcDatCFe,
  tcHorCFe,
  tcDatVcto,
  tcDatHorCFe,
  tcBoolStr,
  tcStrOrig,
  tcNumStr,
  tcInt64,
  tcDe1,
  tcDatBol
};

// Format in which the field writer saves what it generated.
enum class TpcnFormatoGravacao : std::uint8_t { fgXML, fgTXT };

}  // namespace pcn
