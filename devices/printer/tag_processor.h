#pragma once
// The formatting-tag decoder. Text for a device carries tags in angle brackets ("<n>",
// "</corte_total>") and block tags that enclose text up to their closing tag ("<ce>...</ce>").
// The owner registers its vocabulary and translates each tag through the events; the
// processor only cuts the text into plain pieces and tags and puts the translations in place.
// Texts are byte strings; tags are matched in lower case.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace devices {

class TZOViTag {
 public:
  const std::string& Nome() const { return nome_; }
  // Trimmed and lower-cased, with "<" and ">" added where missing: "B" and "<B>" give "<b>".
  void SetNome(std::string_view value);
  const std::string& Ajuda() const { return ajuda_; }
  void SetAjuda(std::string value) { ajuda_ = std::move(value); }
  // A block tag has a closing tag "</" + name; the text between the two is one block.
  bool EhBloco() const { return ehBloco_; }
  void SetEhBloco(bool value) { ehBloco_ = value; }
  // 1-based position in the list, set when added.
  int Sequencia() const { return sequencia_; }
  void SetSequencia(int value) { sequencia_ = value; }
  int Tamanho() const { return static_cast<int>(nome_.size()); }

 private:
  std::string nome_;
  std::string ajuda_;
  bool ehBloco_ = false;
  int sequencia_ = 0;
};

class TZOViTags {
 public:
  TZOViTag& New();
  // Appends the tag, numbering it with the new count; returns its index.
  int Add(std::unique_ptr<TZOViTag> tag);
  // The first tag named `nomeTag` (in any letter case), or null.
  const TZOViTag* AcharTag(std::string_view nomeTag) const;
  int Count() const { return static_cast<int>(items_.size()); }
  const TZOViTag& operator[](int index) const { return *items_.at(static_cast<std::size_t>(index)); }

 private:
  std::vector<std::unique_ptr<TZOViTag>> items_;
};

using TZOViAdicionarBlocoResposta = std::function<void(const std::string& conteudoBloco)>;
using TZOViTraduzirTag = std::function<void(const std::string& aTag, std::string& tagTraduzida)>;
using TZOViTraduzirTagBloco =
    std::function<void(const std::string& aTag, const std::string& conteudoBloco, std::string& blocoTraduzido)>;

class TZOViTagProcessor {
 public:
  // Known tags translate to nothing and blocks to their raw content.
  bool IgnorarTags() const { return ignorarTags_; }
  void SetIgnorarTags(bool value) { ignorarTags_ = value; }
  // When false the text passes through untouched.
  bool TraduzirTags() const { return traduzirTags_; }
  void SetTraduzirTags(bool value) { traduzirTags_ = value; }

  // Receives each output piece of an outermost decoding, never those of a block's content.
  void SetOnAdicionarBlocoResposta(TZOViAdicionarBlocoResposta event) { onAdicionarBlocoResposta_ = std::move(event); }
  void SetOnTraduzirTag(TZOViTraduzirTag event) { onTraduzirTag_ = std::move(event); }
  void SetOnTraduzirTagBloco(TZOViTraduzirTagBloco event) { onTraduzirTagBloco_ = std::move(event); }

  TZOViTags& Tags() { return tags_; }
  const TZOViTags& Tags() const { return tags_; }

  // One tag per name, with the help text of the same index when there is one.
  void AddTags(const std::vector<std::string>& arrayTags, const std::vector<std::string>& arrayHelpTags,
               bool tagEhBloco);

  // The text with every tag replaced by its translation: an unregistered tag stays as written,
  // a block tag without its closing tag disappears, and blocks of one tag do not nest (the
  // first closing tag ends the block).
  std::string DecodificarTagsFormatacao(const std::string& aBinaryString);
  std::string TraduzirTag(const std::string& aTag);
  // The content decoded and handed to the block event; the content of "<ignorar_tags>" comes
  // back raw.
  std::string TraduzirTagBloco(const std::string& aTag, const std::string& conteudoBloco);

  // One line per tag in registration order: the name and, with `incluiAjuda`, " - Bloco" for
  // block tags and " - " + the help text.
  void RetornarTags(std::vector<std::string>& aStringList, bool incluiAjuda) const;

 private:
  void Output(std::string& result, const std::string& piece) const;

  bool ignorarTags_ = false;
  bool traduzirTags_ = true;
  int depth_ = 0;
  TZOViAdicionarBlocoResposta onAdicionarBlocoResposta_;
  TZOViTraduzirTag onTraduzirTag_;
  TZOViTraduzirTagBloco onTraduzirTagBloco_;
  TZOViTags tags_;
};

}  // namespace devices
