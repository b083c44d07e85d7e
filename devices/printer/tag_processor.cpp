/*
 * Cuts a text into plain pieces and tags from left to right and joins the pieces with the
 * translations the owner's events supply. A tag is looked up in the registered list; a simple one
 * goes to the tag event, while a block has its content decoded recursively before the block event
 * sees it. The depth counter shared by these calls tells the outermost decoding from the inner
 * ones, so that pieces are reported once, in output order.
 */
#include "devices/printer/tag_processor.h"

#include "util/strings.h"

namespace devices {

namespace {

// Tags are matched in ASCII lower case only: the text is in the printer's code page, where
// bytes above 127 are no Latin-1 letters.
std::string AsciiLowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

struct FoundTag {
  std::size_t position = std::string::npos;  // of its "<"
  std::string tag;                           // lower-cased, brackets included

  bool Found() const { return position != std::string::npos; }
  // Valid as an offset into the original text because lower-casing ASCII letters keeps the length.
  std::size_t End() const { return position + tag.size(); }
};

// The next tag at or after `from`: the first ">" after the first "<"; of several "<" before
// that ">", the last one opens the tag.
FoundTag FindNextTag(const std::string& text, std::size_t from) {
  const std::size_t open = text.find('<', from);
  if (open == std::string::npos) return {};
  const std::size_t close = text.find('>', open + 1);
  if (close == std::string::npos) return {};
  // In "<<< VIA <n>" the first "<" is at 0 and the first ">" at 10; searching back from 10 finds
  // the "<" at 8, so the tag is "<n>" and "<<< VIA " stays plain text. The search cannot fail, as
  // the "<" at `open` lies before `close`.
  const std::size_t start = text.rfind('<', close);
  return {start, AsciiLowerCase(std::string_view(text).substr(start, close - start + 1))};
}

// Counts a decoding for the life of the object.
class DepthGuard {
 public:
  // Being a destructor's work, the count also goes back down when an event throws; otherwise later
  // decodings would pass for inner ones and report no pieces.
  explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

}  // namespace

void TZOViTag::SetNome(std::string_view value) {
  std::string nome = AsciiLowerCase(util::Trim(value));
  // The empty test must come before front(). After this line the name holds at least "<", so
  // back() is valid; "/lf" becomes "</lf>" and an empty value "<>".
  if (nome.empty() || nome.front() != '<') nome.insert(nome.begin(), '<');
  if (nome.back() != '>') nome.push_back('>');
  nome_ = std::move(nome);
}

TZOViTag& TZOViTags::New() {
  auto tag = std::make_unique<TZOViTag>();
  // The reference survives later additions: the list holds pointers, so its growth moves these and
  // not the tags.
  TZOViTag& added = *tag;
  Add(std::move(tag));
  return added;
}

int TZOViTags::Add(std::unique_ptr<TZOViTag> tag) {
  items_.push_back(std::move(tag));
  // Numbered after the append, so the first tag gets 1 while its returned index is 0.
  items_.back()->SetSequencia(Count());
  return Count() - 1;
}

const TZOViTag* TZOViTags::AcharTag(std::string_view nomeTag) const {
  const std::string nome = AsciiLowerCase(nomeTag);
  for (const auto& tag : items_) {
    if (tag->Nome() == nome) return tag.get();
  }
  return nullptr;
}

void TZOViTagProcessor::AddTags(const std::vector<std::string>& arrayTags,
                                const std::vector<std::string>& arrayHelpTags, bool tagEhBloco) {
  for (std::size_t i = 0; i < arrayTags.size(); ++i) {
    TZOViTag& tag = tags_.New();
    tag.SetNome(arrayTags[i]);
    if (i < arrayHelpTags.size()) tag.SetAjuda(arrayHelpTags[i]);
    tag.SetEhBloco(tagEhBloco);
  }
}

std::string TZOViTagProcessor::DecodificarTagsFormatacao(const std::string& aBinaryString) {
  // This way out also skips the piece event; the caller has just the returned text.
  if (!traduzirTags_) return aBinaryString;
  const DepthGuard guard(depth_);
  std::string result;
  std::size_t consumed = 0;
  FoundTag found = FindNextTag(aBinaryString, 0);
  // At the start of each round, everything before `consumed` has been output and `found` is the
  // next tag at or after it.
  while (found.Found()) {
    Output(result, aBinaryString.substr(consumed, found.position - consumed));
    std::size_t end = found.End();
    std::string translation;
    const TZOViTag* tag = tags_.AcharTag(found.tag);
    if (tag == nullptr) {
      // Text that only looks like a tag ("PAO FRANCES <KG>") prints exactly as written.
      translation = aBinaryString.substr(found.position, found.tag.size());
    } else if (!tag->EhBloco()) {
      translation = TraduzirTag(found.tag);
    } else {
      const std::string closing = "</" + found.tag.substr(1);
      // Going from tag to tag, not searching for the raw text, lets "</CE>" close "<ce>". Other
      // tags met on the way stay in the block's content for the inner decoding.
      FoundTag next = FindNextTag(aBinaryString, end);
      while (next.Found() && next.tag != closing) next = FindNextTag(aBinaryString, next.End());
      // Without a closing tag `end` still points just after the opening one, so the text that
      // follows is decoded as usual: an unclosed "<ce>abc" gives "abc".
      if (next.Found()) {
        translation = TraduzirTagBloco(found.tag, aBinaryString.substr(end, next.position - end));
        end = next.End();
      }
    }
    Output(result, translation);
    consumed = end;
    found = FindNextTag(aBinaryString, consumed);
  }
  Output(result, aBinaryString.substr(consumed));
  return result;
}

void TZOViTagProcessor::Output(std::string& result, const std::string& piece) const {
  if (piece.empty()) return;
  result += piece;
  // Inside a block the depth is 2 or more, so its pieces are held back; the translated block is
  // then reported as one piece by the outer decoding.
  if (depth_ <= 1 && onAdicionarBlocoResposta_) onAdicionarBlocoResposta_(piece);
}

std::string TZOViTagProcessor::TraduzirTag(const std::string& aTag) {
  std::string result;
  // With tags ignored or no event set the result stays empty, so the tag vanishes from the output.
  if (!aTag.empty() && !ignorarTags_ && onTraduzirTag_) onTraduzirTag_(aTag, result);
  return result;
}

std::string TZOViTagProcessor::TraduzirTagBloco(const std::string& aTag, const std::string& conteudoBloco) {
  std::string result = conteudoBloco;
  if (aTag.empty() || ignorarTags_ || aTag == "<ignorar_tags>") return result;
  const std::string decoded = DecodificarTagsFormatacao(conteudoBloco);
  // `result` still holds the raw content here, so that is what comes back when no event is set or
  // the event leaves it alone.
  if (onTraduzirTagBloco_) onTraduzirTagBloco_(aTag, decoded, result);
  return result;
}

void TZOViTagProcessor::RetornarTags(std::vector<std::string>& aStringList, bool incluiAjuda) const {
  aStringList.clear();
  for (int i = 0; i < tags_.Count(); ++i) {
    const TZOViTag& tag = tags_[i];
    std::string line = tag.Nome();
    if (incluiAjuda) {
      if (tag.EhBloco()) line += " - Bloco";
      line += " - " + tag.Ajuda();
    }
    aStringList.push_back(std::move(line));
  }
}

}  // namespace devices
