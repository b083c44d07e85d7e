/*
 * Checks the project's own answer readers against libxml2: the same answer is read both ways and
 * the fields that decide an outcome are compared. The root element's name picks one comparison
 * function, which runs the matching reader over the text and then walks the libxml2 tree beside
 * the result. Every mismatch goes as a line of text into one shared Decisions object, whose list
 * is the result. An answer the reader refuses is not compared at all.
 */
#include "testsupport/decision_fields.h"

#include <cctype>
#include <functional>
#include <optional>
#include <string_view>

#include "dfe/layout/codes_events.h"
#include "dfe/layout/codes_identification.h"
#include "nfe/model/nfe_event_codes.h"
#include "nfe/ret_cons_reci_dfe.h"
#include "nfe/ret_cons_sit_nfe.h"
#include "nfe/ret_cons_stat_serv.h"
#include "nfe/ret_env_nfe.h"
#include "nfe/ret_evento_nfe.h"
#include "nfe/ret_inut_nfe.h"
#include "util/strings.h"

namespace testsupport {
namespace {

// libxml2 keeps a declared namespace prefix apart from the name, so elements are matched by local
// name alone.
std::string Name(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

// The child elements of `node` named `name`, in order.
std::vector<const xmlNode*> Children(const xmlNode* node, std::string_view name) {
  // The pointers are borrowed from the tree, which must outlive them.
  std::vector<const xmlNode*> children;
  for (const xmlNode* child = node->children; child != nullptr; child = child->next)
    if (child->type == XML_ELEMENT_NODE && Name(child) == name) children.push_back(child);
  return children;
}

// The element at `path` ("protNFe/infProt") from `node`, each step its first child of that
// name; null when a step is missing. Each step that stands more than once is added to
// `repeated`.
const xmlNode* Element(const xmlNode* node, std::string_view path, std::vector<std::string>& repeated) {
  for (const std::string& step : util::Split(path, '/')) {
    const std::vector<const xmlNode*> children = Children(node, step);
    if (children.empty()) return nullptr;
    // Noted before the next step is tried, so a repeat is kept even when a later step is missing.
    // Two infRec under retEnviNFe give "retEnviNFe/infRec", and the walk goes on in the first.
    if (children.size() > 1) repeated.push_back(Name(node) + "/" + step);
    node = children.front();
  }
  return node;
}

// True only for one or more digits: "", "-1" and "1.0" all fail. The cast is needed because
// isdigit is undefined for a negative char.
bool Digits(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
  return true;
}

// Gathers the differences of one answer. A missing group needs no special case: a null node passes
// through At and Text as an absent field, and the checks then expect the reader to hold 0 or ""
// there, or skip the field where only known codes are compared.
class Decisions {
 public:
  // The element at `path` from `node` (null for a null node). A field or group on the way that
  // stands twice is a difference: the reader took an answer that decides on one of two.
  const xmlNode* At(const xmlNode* node, std::string_view path) {
    if (node == nullptr) return nullptr;
    std::vector<std::string> repeated;
    const xmlNode* element = Element(node, path, repeated);
    for (const std::string& place : repeated)
      differences.push_back(place + ": libxml2 lê mais de um, o leitor aceita a resposta");
    return element;
  }

  // The text of the field at `path`, trimmed; nothing when it is absent.
  std::optional<std::string> Text(const xmlNode* node, std::string_view path) {
    const xmlNode* field = At(node, path);
    if (field == nullptr) return std::nullopt;
    // libxml2 allocates this copy, so it is freed here once the text is taken. A field that is
    // present but empty gives "", not nothing, and Number treats the two differently: it skips the
    // first and expects 0 for the second.
    xmlChar* content = xmlNodeGetContent(field);
    std::string text = util::Trim(content == nullptr ? "" : reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
  }

  // A status or sequence: the number written there, or 0 when the field is absent. A field
  // whose text is no number is left to the reader's own checks.
  void Number(const std::string& where, const std::optional<std::string>& tree, long long read) {
    if (tree && !Digits(*tree)) return;
    // Going through a number drops leading zeros, so "007" in the tree agrees with 7 from the
    // reader.
    Check(where, tree ? std::to_string(std::stoll(*tree)) : "0", std::to_string(read));
  }
  // A key, protocol number or digest: the text, or "" when the field is absent.
  void Same(const std::string& where, const std::optional<std::string>& tree, const std::string& read) {
    Check(where, tree.value_or(""), read);
  }
  // An environment, when the tree holds one of its two codes.
  void Environment(const std::string& where, const std::optional<std::string>& tree, pcn::TpcnTipoAmbiente read) {
    // An absent field or another text, such as "3", is not compared, as the reader's enumeration
    // is only checked against these codes.
    if (tree == "1" || tree == "2") Check(where, *tree, pcn::TipoAmbienteParaTexto(read));
  }
  // An event type, when the tree holds a code the layout knows.
  void EventType(const std::string& where, const std::optional<std::string>& tree, pcn::TpcnTpEvento read) {
    // Only the `known` flag of this conversion is used; the comparison itself turns the reader's
    // value back into text.
    bool known = false;
    if (tree) pcn::TextoParaTpEventoNFe(known, *tree);
    if (known) Check(where, *tree, pcn::TpEventoParaTexto(read));
  }

  // Compares one event result; `where` is only the label its differences carry.
  void Entry(const std::string& where, const xmlNode* infEvento, const nfe::TRetInfEvento& read) {
    Number(where + "/cStat", Text(infEvento, "cStat"), read.cStat);
    Same(where + "/chNFe", Text(infEvento, "chNFe"), read.chNFe);
    Environment(where + "/tpAmb", Text(infEvento, "tpAmb"), read.tpAmb);
    EventType(where + "/tpEvento", Text(infEvento, "tpEvento"), read.tpEvento);
    Number(where + "/nSeqEvento", Text(infEvento, "nSeqEvento"), read.nSeqEvento);
    Same(where + "/nProt", Text(infEvento, "nProt"), read.nProt);
  }

  // Each retEvento of `node` with an infEvento against the reader's entries, in order.
  void Entries(const std::string& where, const xmlNode* node, const nfe::TRetInfEventoCollection& read) {
    // Counts only the retEvento that hold an infEvento, so the number in a label may differ from
    // the position in the document. If the first of two has no infEvento, the second is labelled
    // retEvento[1] and compared with read[0].
    int entry = 0;
    for (const xmlNode* retEvento : Children(node, "retEvento")) {
      const xmlNode* infEvento = At(retEvento, "infEvento");
      if (infEvento == nullptr) continue;
      const std::string place = where + "retEvento[" + std::to_string(entry + 1) + "]/infEvento";
      if (entry < read.Count())
        Entry(place, infEvento, read[entry].RetInfEvento);
      else
        differences.push_back(place + ": libxml2 lê a entrada, o leitor não");
      ++entry;
    }
    // `entry` is now the number of entries in the tree; however many more the reader has, they
    // make one difference.
    if (entry < read.Count()) differences.push_back(where + "retEvento: o leitor lê entradas que não estão lá");
  }

  std::vector<std::string> differences;

 private:
  void Check(const std::string& where, const std::string& tree, const std::string& read) {
    // The whole texts are compared and only the message is cut to 60 bytes, so two texts that
    // differ further on are shown alike.
    if (tree != read)
      differences.push_back(where + ": libxml2 \"" + tree.substr(0, 60) + "\", leitor \"" + read.substr(0, 60) + "\"");
  }
};

// The answer read by a fresh reader of type `Reader`; nothing when it refuses the text.
template <class Reader, class Read>
std::optional<Reader> ReadAs(Reader reader, Read read, const std::string& text) {
  // The reading method is passed as a member pointer because the readers spell it differently
  // (LerXml, LerXML). The reader comes by value, so nothing of an earlier answer is left in it.
  reader.Leitor.SetArquivo(text);
  if (!(reader.*read)()) return std::nullopt;
  return reader;
}

// `node` is the element that holds the fields, which need not be the root: Voiding passes infInut.
void Header(Decisions& decisions, const std::string& root, const xmlNode* node, int cStat,
            pcn::TpcnTipoAmbiente tpAmb) {
  decisions.Number(root + "/cStat", decisions.Text(node, "cStat"), cStat);
  decisions.Environment(root + "/tpAmb", decisions.Text(node, "tpAmb"), tpAmb);
}

void Protocol(Decisions& decisions, const std::string& where, const xmlNode* protNFe, const std::string& chave,
              int cStat, pcn::TpcnTipoAmbiente tpAmb, const std::string& nProt, const std::string& digVal) {
  // Without a protNFe or infProt each field counts as absent: a reader that still holds cStat 100
  // is reported as "0" against "100".
  const xmlNode* infProt = protNFe == nullptr ? nullptr : decisions.At(protNFe, "infProt");
  decisions.Number(where + "/infProt/cStat", decisions.Text(infProt, "cStat"), cStat);
  decisions.Same(where + "/infProt/chNFe", decisions.Text(infProt, "chNFe"), chave);
  decisions.Environment(where + "/infProt/tpAmb", decisions.Text(infProt, "tpAmb"), tpAmb);
  decisions.Same(where + "/infProt/nProt", decisions.Text(infProt, "nProt"), nProt);
  decisions.Same(where + "/infProt/digVal", decisions.Text(infProt, "digVal"), digVal);
}

void StatusService(Decisions& decisions, const xmlNode* root, const std::string& text) {
  if (const auto read = ReadAs(nfe::TRetConsStatServ(""), &nfe::TRetConsStatServ::LerXml, text))
    Header(decisions, "retConsStatServ", root, read->cStat, read->tpAmb);
}

void BatchSent(Decisions& decisions, const xmlNode* root, const std::string& text) {
  if (const auto read = ReadAs(nfe::TretEnvNFe(), &nfe::TretEnvNFe::LerXml, text)) {
    Header(decisions, "retEnviNFe", root, read->cStat, read->tpAmb);
    // The path goes through infRec, so an answer without that group expects an empty receipt
    // number from the reader.
    decisions.Same("retEnviNFe/infRec/nRec", decisions.Text(root, "infRec/nRec"), read->infRec.nRec);
  }
}

void Receipt(Decisions& decisions, const xmlNode* root, const std::string& text) {
  const auto read = ReadAs(nfe::TRetConsReciDFe("NFe"), &nfe::TRetConsReciDFe::LerXML, text);
  if (!read) return;
  Header(decisions, "retConsReciNFe", root, read->cStat, read->tpAmb);
  if (read->ProtDFe.Count() == 0) return;
  const std::vector<const xmlNode*> protocols = Children(root, "protNFe");
  // Protocols are paired by position, so unequal counts end the comparison here; going on could
  // pair the wrong ones or index past the end of `protocols`.
  if (protocols.size() != static_cast<std::size_t>(read->ProtDFe.Count())) {
    decisions.differences.push_back("retConsReciNFe/protNFe: libxml2 " + std::to_string(protocols.size()) +
                                    ", leitor " + std::to_string(read->ProtDFe.Count()));
    return;
  }
  for (int i = 0; i < read->ProtDFe.Count(); ++i) {
    const nfe::TProtDFeCollectionItem& protocol = read->ProtDFe[i];
    if (protocol.nProt.empty() && protocol.cStat == 0) continue;  // a protocol without infProt
    Protocol(decisions, "retConsReciNFe/protNFe[" + std::to_string(i + 1) + "]", protocols[static_cast<std::size_t>(i)],
             protocol.chDFe, protocol.cStat, protocol.tpAmb, protocol.nProt, protocol.digVal);
  }
}

void Consult(Decisions& decisions, const xmlNode* root, const std::string& text) {
  const auto read = ReadAs(nfe::TRetConsSitNFe(), &nfe::TRetConsSitNFe::LerXml, text);
  if (!read) return;
  Header(decisions, "retConsSitNFe", root, read->cStat, read->tpAmb);
  decisions.Same("retConsSitNFe/chNFe", decisions.Text(root, "chNFe"), read->chNfe);
  // The protocol is compared only when the reader kept its XML; a second protNFe in the tree is
  // then reported by At.
  if (!read->XMLprotNFe.empty())
    Protocol(decisions, "retConsSitNFe/protNFe", decisions.At(root, "protNFe"), read->protNFe.chNFe,
             read->protNFe.cStat, read->protNFe.tpAmb, read->protNFe.nProt, read->protNFe.digVal);
  const std::vector<const xmlNode*> events = Children(root, "procEventoNFe");
  // The reader may hold no event list at all; counting that as 0 keeps the loop below from
  // dereferencing it.
  const int count = read->procEventoNFe ? read->procEventoNFe->Count() : 0;
  if (events.size() != static_cast<std::size_t>(count)) {
    decisions.differences.push_back("retConsSitNFe/procEventoNFe: libxml2 " + std::to_string(events.size()) +
                                    ", leitor " + std::to_string(count));
    return;
  }
  // Both labels count from 1, so a status in the first event reads
  // "retConsSitNFe/procEventoNFe[1]/retEvento[1]/infEvento/cStat".
  for (int i = 0; i < count; ++i)
    decisions.Entries("retConsSitNFe/procEventoNFe[" + std::to_string(i + 1) + "]/",
                      events[static_cast<std::size_t>(i)], (*read->procEventoNFe)[i].RetEventoNFe.retEvento);
}

void EventBatch(Decisions& decisions, const xmlNode* root, const std::string& text) {
  const auto read = ReadAs(nfe::TRetEventoNFe(), &nfe::TRetEventoNFe::LerXml, text);
  if (!read) return;
  Header(decisions, "retEnvEvento", root, read->cStat, read->tpAmb);
  // Here the retEvento elements stand directly under the root, where Consult finds them inside
  // each procEventoNFe.
  decisions.Entries("retEnvEvento/", root, read->retEvento);
}

void Voiding(Decisions& decisions, const xmlNode* root, const std::string& text) {
  const auto read = ReadAs(nfe::TRetInutNFe(), &nfe::TRetInutNFe::LerXml, text);
  if (!read) return;
  // The status, environment and protocol number are inside infInut, not under the root; when it is
  // missing, the reader is expected to hold cStat 0 and an empty nProt.
  const xmlNode* infInut = decisions.At(root, "infInut");
  Header(decisions, "retInutNFe/infInut", infInut, read->cStat, read->tpAmb);
  decisions.Same("retInutNFe/infInut/nProt", decisions.Text(infInut, "nProt"), read->nProt);
}

}  // namespace

// `root` must not be null and must come from the same document as `text`. An empty list means that
// nothing differed, but also that the root's name is not in the table or that the reader refused
// the text.
std::vector<std::string> DecisionFieldDifferences(const xmlNode* root, const std::string& text) {
  using Compare = std::function<void(Decisions&, const xmlNode*, const std::string&)>;
  // The root names are distinct, so at most one comparison runs for an answer.
  const struct {
    const char* root;
    Compare compare;
  } readers[] = {
      {"retConsStatServ", StatusService}, {"retEnviNFe", BatchSent},    {"retConsReciNFe", Receipt},
      {"retConsSitNFe", Consult},         {"retEnvEvento", EventBatch}, {"retInutNFe", Voiding},
  };
  Decisions decisions;
  for (const auto& reader : readers)
    if (Name(root) == reader.root) reader.compare(decisions, root, text);
  return decisions.differences;
}

}  // namespace testsupport
