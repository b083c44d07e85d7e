// NFeInutilizacao4: inutNFe -> retInutNFe. A signed request voids a range of numbers of
// the issuer (102, recorded as procInutNFe) unless the range repeats one voided before
// (563, answered with that voiding's protocol), overlaps a voided range (256), holds a
// number already used (241), runs backwards (224), is too long (201) or names a year
// outside 2006 to this one (454, 453).
#include "standins/sefaz/certificate_identity.h"
#include "standins/sefaz/document_facts.h"
#include "standins/sefaz/service_handler.h"

namespace sefaz_standin {
namespace {

// Counts the numbers one request may void, both ends included: Judge compares last - first, so 1
// to 10000 (difference 9999) passes and 1 to 10001 (difference 10000) gets 201.
constexpr int kMaxRange = 10000;

// `earlier` is set together with 563 and points into the state's own list, so it must be read
// before a new voiding is stored.
struct Verdict {
  int cStat = 0;
  const Voiding* earlier = nullptr;  // the voiding a repeated request names
};

// The first check that fails decides the status, so the order of the checks matters when a request
// has several faults. Nothing is stored here; 102 tells Handle to record the voiding.
Verdict Judge(ServiceContext& context, const Exchange& exchange, const NumberRange& range) {
  const xmlNode* inutNFe = exchange.Root();
  const xmlNode* infInut = xml::Child(inutNFe, "infInut");
  if (IntegerOf(xml::TextAt(infInut, "tpAmb")) != context.options.tpAmb) return {252};
  if (IntegerOf(xml::TextAt(infInut, "cUF")) != context.options.cUF) return {226};
  const SignatureOutcome signature = context.signatures.Verify(exchange.message.get(), xml::Child(inutNFe, "Signature"),
                                                               xml::Attribute(infInut, "Id"));
  if (signature.cStat) return {signature.cStat};
  // Comes after the signature check because the signer's CNPJ is sure to be filled only when that
  // gave 0. The bases are compared, so another branch of the same company may sign.
  if (CnpjBase(signature.signerCnpj) != CnpjBase(range.cnpj)) return {213};
  const int thisYear = IntegerOf(FormatDateTime(exchange.now, 0).substr(0, 4));
  // The request carries the year in two digits: 24 becomes 2024, while 05 becomes 2005 and gets
  // 454.
  if (2000 + range.year > thisYear) return {453};
  if (2000 + range.year < 2006) return {454};
  if (range.first > range.last) return {224};
  if (range.last - range.first >= kMaxRange) return {201};
  // Equality is tested before overlap, since an equal range also overlaps. With 10 to 20 voided, a
  // request for 10 to 20 gives 563, 20 to 25 gives 256, and 21 to 25 passes.
  for (const Voiding& voiding : context.state.Voidings()) {
    const NumberRange& voided = voiding.range;
    if (!voided.SameSeries(range)) continue;
    if (voided.first == range.first && voided.last == range.last) return {563, &voiding};
    if (voided.first <= range.last && range.first <= voided.last) return {256};
  }
  // The length check above bounds this loop to 10000 lookups.
  for (int number = range.first; number <= range.last; ++number)
    if (context.state.DocumentNumbered(range.cnpj, range.model, range.serie, number)) return {241};
  return {102};
}

class VoidingService : public ServiceHandler {
 public:
  // With no range and no protocol, Build leaves out the number fields, the Id attribute and nProt.
  Answer Refuse(const ServiceContext& context, const Exchange& exchange, int cStat) const override {
    return {Build(context, cStat, {}, context.Moment(exchange.now), {}), std::to_string(cStat)};
  }

  Answer Handle(ServiceContext& context, Exchange& exchange) const override {
    const NumberRange range = ReadNumberRange(xml::Child(exchange.Root(), "infInut"));
    const Verdict verdict = Judge(context, exchange, range);
    if (const Voiding* earlier = verdict.earlier)
      return {Build(context, 563, &earlier->range, earlier->dhRecbto, earlier->nProt), "563"};
    if (verdict.cStat != 102) return Refuse(context, exchange, verdict.cStat);
    // Taken only once the request is accepted, so a refusal uses up no protocol number.
    const std::string nProt = context.state.NextProtocol(context.options.cUF, exchange.now);
    const std::string answer = Build(context, 102, &range, context.Moment(exchange.now), nProt);
    // VoidingFromProc looks for this root name, with the request and the answer as its children.
    context.state.StoreVoiding(ServiceContext::Open("ProcInutNFe", "4.00") + xml::Dump(exchange.Root()) + answer +
                               "</ProcInutNFe>");
    return {answer, "102"};
  }

 protected:
  std::string_view LayoutSchema() const override { return "inutNFe_v4.00.xsd"; }

 private:
  // A null `range` drops the fields from ano to nNFFin; an empty `nProt` drops both the Id and the
  // nProt element. The year is padded back to two digits, 5 giving "05".
  static std::string Build(const ServiceContext& context, int cStat, const NumberRange* range,
                           const std::string& dhRecbto, const std::string& nProt) {
    std::string fields;
    if (range)
      fields = xml::Element("ano", ZeroPadded(range->year, 2)) + xml::Element("CNPJ", range->cnpj) +
               xml::Element("mod", std::to_string(range->model)) + xml::Element("serie", std::to_string(range->serie)) +
               xml::Element("nNFIni", std::to_string(range->first)) +
               xml::Element("nNFFin", std::to_string(range->last));
    return ServiceContext::Open("retInutNFe", "4.00") + "<infInut" +
           (nProt.empty() ? std::string() : " Id=\"ID" + nProt + "\"") + ">" + context.TpAmb() + context.VerAplic() +
           ServiceContext::Status(cStat) + context.CUF() + fields + xml::Element("dhRecbto", dhRecbto) +
           (nProt.empty() ? "" : xml::Element("nProt", nProt)) + "</infInut></retInutNFe>";
  }
};

}  // namespace

std::unique_ptr<ServiceHandler> MakeVoidingService() { return std::make_unique<VoidingService>(); }

}  // namespace sefaz_standin
