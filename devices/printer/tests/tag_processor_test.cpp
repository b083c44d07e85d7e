// The tag decoder with a small vocabulary whose events write what they were given, so each
// case shows how the text was cut and what each tag was asked to become.
#include "devices/printer/tag_processor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using devices::TZOViTagProcessor;

// The marks in the output tell which path a piece took: braces for a simple tag, square brackets
// for a block, and no mark for text passed through.
class TagProcessor : public ::testing::Test {
 protected:
  void SetUp() override {
    processor.AddTags({"<n>", "</n>", "</lf>"}, {"Negrito", "Fim do negrito"}, false);
    // <ignorar_tags> is registered like any block, yet its content comes back without square
    // brackets, which shows that the decoder settles it before asking the block event.
    processor.AddTags({"<ce>", "<ignorar_tags>"}, {}, true);
    // Cuts off the angle brackets: "</lf>" has 5 characters, so substr(1, 3) leaves "/lf" and the
    // result is "{/lf}".
    processor.SetOnTraduzirTag(
        [](const std::string& tag, std::string& out) { out = "{" + tag.substr(1, tag.size() - 2) + "}"; });
    processor.SetOnTraduzirTagBloco(
        [](const std::string& tag, const std::string& content, std::string& out) { out = "[" + tag + content + "]"; });
  }
  TZOViTagProcessor processor;
};

// In the case of blocks that do not nest, the first </ce> closes the block with the content
// "1<ce>2". Decoding that content drops the unclosed inner <ce> and gives "12"; the "3" and the
// last </ce> then remain as plain text.
TEST_F(TagProcessor, DecodesTextsIntoPiecesAndTranslations) {
  struct Case {
    const char* name;
    std::string text;
    std::string decoded;
  };
  const Case cases[] = {
      {"simple tags in any letter case", "<N>Total</n> R$ 5</LF>", "{n}Total{/n} R$ 5{/lf}"},
      {"unregistered tags come back as written", "<Xyz>abc</XYZ> <KG>", "<Xyz>abc</XYZ> <KG>"},
      {"a registered block with unregistered tags inside", "<CE>a<Kg></Ce>", "[<ce>a<Kg>]"},
      {"a < without > is plain text", "a < b", "a < b"},
      {"a > without < is plain text", "a > b <n", "a > b <n"},
      {"of two < before one >, the second opens the tag", "<<n>x", "<{n}x"},
      {"text around a tag in brackets", "<<< VIA CLIENTE >>>", "<<< VIA CLIENTE >>>"},
      {"a block gets its content decoded", "a<ce>x<n>y</ce>b", "a[<ce>x{n}y]b"},
      {"blocks do not nest: the first closing tag ends the block (the inner one, unclosed, vanishes)",
       "<ce>1<ce>2</ce>3</ce>", "[<ce>12]3</ce>"},
      {"a block without its closing tag disappears", "a<ce>b<n>c", "ab{n}c"},
      {"an empty block", "<ce></ce>", "[<ce>]"},
      {"ignorar_tags comes back raw, inner tags untouched", "<ignorar_tags><N>x</ce></IGNORAR_TAGS><n>",
       "<N>x</ce>{n}"},
      {"no tag at all", "plain", "plain"},
      {"empty text", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(processor.DecodificarTagsFormatacao(c.text), c.decoded);
  }
}

// While tags are ignored, the content of a block is not decoded, so the registered <n> inside it
// survives although the one outside vanishes.
TEST_F(TagProcessor, IgnoringAndNotTranslatingTags) {
  processor.SetIgnorarTags(true);
  EXPECT_EQ(processor.DecodificarTagsFormatacao("<n>a</n><ce>b<n>c</ce><xyz>"), "ab<n>c<xyz>")
      << "known simple tags vanish, blocks give their raw content, unregistered tags stay";
  // Switched back first, so the next expectation depends on the translation setting alone. With
  // translation off even the letter case of <N> is kept.
  processor.SetIgnorarTags(false);
  processor.SetTraduzirTags(false);
  EXPECT_EQ(processor.DecodificarTagsFormatacao("<N>a<ce>b</ce>"), "<N>a<ce>b</ce>");
}

// Uses its own processor because the fixture's already has both events set. The outcome matches
// that of ignoring tags.
TEST_F(TagProcessor, WithoutEventsSimpleTagsVanishAndBlocksKeepTheirRawContent) {
  TZOViTagProcessor bare;
  bare.AddTags({"<n>"}, {}, false);
  bare.AddTags({"<ce>"}, {}, true);
  EXPECT_EQ(bare.DecodificarTagsFormatacao("<n>a<ce>b<n>c</ce><B>"), "ab<n>c<B>");
}

// Joined together, the pieces equal the returned text: a block arrives as one finished piece.
TEST_F(TagProcessor, TheResponseEventGetsEachOuterPieceInOrderOnly) {
  std::vector<std::string> pieces;
  processor.SetOnAdicionarBlocoResposta([&](const std::string& piece) { pieces.push_back(piece); });
  EXPECT_EQ(processor.DecodificarTagsFormatacao("a<n><ce>x<n>y</ce><xyz>"), "a{n}[<ce>x{n}y]<xyz>");
  EXPECT_EQ(pieces, (std::vector<std::string>{"a", "{n}", "[<ce>x{n}y]", "<xyz>"}))
      << "the pieces of the block's own decoding never reach the event";
}

// "b" gains its brackets, and " <B> " loses its blanks and capitals. The two equal names stay
// separate entries, numbered from 1 while the index starts at 0. Tamanho counts the brackets and
// the slash, hence 8 for "</corte>".
TEST(TagVocabulary, NamesAreNormalisedNumberedAndFoundInAnyCase) {
  TZOViTagProcessor processor;
  processor.AddTags({"b", " <B> ", "</Corte>"}, {"um"}, false);
  const auto& tags = processor.Tags();
  ASSERT_EQ(tags.Count(), 3);
  EXPECT_EQ(tags[0].Nome(), "<b>");
  EXPECT_EQ(tags[1].Nome(), "<b>");
  EXPECT_EQ(tags[2].Nome(), "</corte>");
  EXPECT_EQ(tags[2].Tamanho(), 8);
  EXPECT_EQ(tags[0].Sequencia(), 1);
  EXPECT_EQ(tags[2].Sequencia(), 3);
  EXPECT_EQ(tags[0].Ajuda(), "um");
  EXPECT_EQ(tags[1].Ajuda(), "") << "a help array shorter than the names leaves the rest without help";
  EXPECT_EQ(processor.Tags().AcharTag("</CORTE>"), &tags[2]);
  EXPECT_EQ(processor.Tags().AcharTag("<B>"), &tags[0]) << "the first registration is the one found";
  EXPECT_EQ(processor.Tags().AcharTag("<i>"), nullptr);
}

TEST(TagVocabulary, ListsTheTagsWithOrWithoutTheirHelp) {
  TZOViTagProcessor processor;
  processor.AddTags({"<n>"}, {"Liga Negrito"}, false);
  processor.AddTags({"<ce>"}, {"Texto Centralizado"}, true);
  // The earlier content shows that RetornarTags replaces the list instead of adding to it.
  std::vector<std::string> lines{"de antes"};
  processor.RetornarTags(lines, false);
  EXPECT_EQ(lines, (std::vector<std::string>{"<n>", "<ce>"}));
  processor.RetornarTags(lines, true);
  EXPECT_EQ(lines, (std::vector<std::string>{"<n> - Liga Negrito", "<ce> - Bloco - Texto Centralizado"}));
}

}  // namespace
