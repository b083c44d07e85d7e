/*
 * Copies what an invoice, an event or a numbering range states into plain structs, passing no
 * judgement on the values. For an invoice it also composes a second access key from the separate
 * fields, so that it can be compared with the one in the Id. The check digit is tested apart, by
 * CheckKeyDigit, and works on the key's text alone.
 */
#include "standins/sefaz/document_facts.h"

#include <optional>

#include "util/plain_text.h"

namespace sefaz_standin {
namespace {

std::string PartyOf(const xmlNode* party) {
  // The CPF is read when there is no CNPJ, so a party has one identifier even if both are given.
  const std::string cnpj = xml::TextAt(party, "CNPJ");
  return cnpj.empty() ? xml::TextAt(party, "CPF") : cnpj;
}

std::string Padded(const std::string& digits, int width) { return util::PreencherAEsquerda(digits, width, '0'); }

// The check digit of the key's first 43 digits: modulo 11 of the digits weighted 2 to 9
// from the right (the weights start again at 2 after 9), where a remainder of 0 or 1 gives
// 0 and any other r gives 11 - r; nullopt when `body` holds anything but digits.
std::optional<int> KeyCheckDigit(std::string_view body) {
  int sum = 0;
  int weight = 2;
  // Walks from the right: for "12" the sum is 2*2 + 1*3 = 7, the remainder 7 and the digit 4. For
  // "14" it is 4*2 + 1*3 = 11, with remainder 0 and digit 0.
  for (auto digit = body.rbegin(); digit != body.rend(); ++digit) {
    if (*digit < '0' || *digit > '9') return std::nullopt;
    sum += (*digit - '0') * weight;
    weight = weight == 9 ? 2 : weight + 1;
  }
  const int remainder = sum % 11;
  // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit.
  return remainder < 2 ? 0 : 11 - remainder;
}

}  // namespace

DocumentFacts ReadDocumentFacts(const xmlNode* nfe) {
  DocumentFacts facts;
  const xmlNode* infNFe = xml::Child(nfe, "infNFe");
  const xmlNode* ide = xml::Child(infNFe, "ide");
  const xmlNode* emit = xml::Child(infNFe, "emit");
  facts.id = xml::Attribute(infNFe, "Id");
  // An Id without the "NFe" prefix is kept whole as the key.
  facts.key = facts.id.starts_with("NFe") ? facts.id.substr(3) : facts.id;
  facts.cUF = IntegerOf(xml::TextAt(ide, "cUF"));
  facts.model = IntegerOf(xml::TextAt(ide, "mod"));
  facts.serie = IntegerOf(xml::TextAt(ide, "serie"));
  facts.nNF = IntegerOf(xml::TextAt(ide, "nNF"));
  facts.tpAmb = IntegerOf(xml::TextAt(ide, "tpAmb"));
  facts.dhEmi = xml::TextAt(ide, "dhEmi");
  facts.tpNF = xml::TextAt(ide, "tpNF");
  facts.issuer = PartyOf(emit);
  facts.issuerName = xml::TextAt(emit, "xNome");
  facts.issuerIe = xml::TextAt(emit, "IE");
  facts.vNF = xml::TextAt(infNFe, "total/ICMSTot/vNF");
  facts.qrCode = xml::TextAt(nfe, "infNFeSupl/qrCode");
  if (const std::string dest = PartyOf(xml::Child(infNFe, "dest")); !dest.empty()) facts.interested.push_back(dest);
  for (const xmlNode* authorised : xml::Children(infNFe, "autXML")) facts.interested.push_back(PartyOf(authorised));
  // Takes the year's last two digits and the month: "2024-05-17T10:00:00-03:00" gives "2405". A
  // shorter date leaves this part empty, and the composed key comes out short.
  const std::string yearMonth = facts.dhEmi.size() >= 7 ? facts.dhEmi.substr(2, 2) + facts.dhEmi.substr(5, 2) : "";
  // The order and widths make up the key: 2 + 4 + 14 + 2 + 3 + 9 + 1 + 8 + 1 = 44 characters.
  // Padding restores the zeros the XML fields leave out, so series "1" becomes "001", and an
  // 11-digit CPF gets three zeros in front. tpEmis and cDV go in as they stand.
  facts.composedKey = Padded(xml::TextAt(ide, "cUF"), 2) + yearMonth + Padded(facts.issuer, 14) +
                      Padded(xml::TextAt(ide, "mod"), 2) + Padded(xml::TextAt(ide, "serie"), 3) +
                      Padded(xml::TextAt(ide, "nNF"), 9) + xml::TextAt(ide, "tpEmis") +
                      Padded(xml::TextAt(ide, "cNF"), 8) + xml::TextAt(ide, "cDV");
  return facts;
}

int CheckKeyDigit(std::string_view key) {
  // A key of another length gets no digit and so ends in 236, as does one with a non-digit among
  // its first 43 characters.
  const std::optional<int> digit = key.size() == 44 ? KeyCheckDigit(key.substr(0, 43)) : std::nullopt;
  // `digit` is tested for presence, not value, so a computed digit of 0 still counts. The test
  // also guards key[43], which exists when the length was 44.
  return digit && key[43] - '0' == *digit ? 0 : 236;
}

EventFacts ReadEventFacts(const xmlNode* evento) {
  EventFacts facts;
  const xmlNode* infEvento = xml::Child(evento, "infEvento");
  facts.id = xml::Attribute(infEvento, "Id");
  facts.cOrgao = IntegerOf(xml::TextAt(infEvento, "cOrgao"));
  facts.tpAmb = IntegerOf(xml::TextAt(infEvento, "tpAmb"));
  facts.author = PartyOf(infEvento);
  // The key is the one chNFe states; it is not derived from the event's Id.
  facts.key = xml::TextAt(infEvento, "chNFe");
  facts.dhEvento = xml::TextAt(infEvento, "dhEvento");
  facts.tpEvento = xml::TextAt(infEvento, "tpEvento");
  facts.nSeqEvento = IntegerOf(xml::TextAt(infEvento, "nSeqEvento"));
  facts.nProt = xml::TextAt(infEvento, "detEvento/nProt");
  return facts;
}

bool NumberRange::SameSeries(const NumberRange& other) const {
  // The year and the numbers play no part: ranges of different years can be of the same series,
  // and whether two ranges overlap is left to the caller.
  return cnpj == other.cnpj && model == other.model && serie == other.serie;
}

NumberRange ReadNumberRange(const xmlNode* infInut) {
  // Unlike the readers above, this one is given the inner element itself, not its parent.
  NumberRange range;
  range.cnpj = xml::TextAt(infInut, "CNPJ");
  range.year = IntegerOf(xml::TextAt(infInut, "ano"));
  range.model = IntegerOf(xml::TextAt(infInut, "mod"));
  range.serie = IntegerOf(xml::TextAt(infInut, "serie"));
  // Both ends are copied as stated; nothing here makes sure that first is not above last.
  range.first = IntegerOf(xml::TextAt(infInut, "nNFIni"));
  range.last = IntegerOf(xml::TextAt(infInut, "nNFFin"));
  return range;
}

}  // namespace sefaz_standin
