/*
 * Pins down when AppendPoint may give the offset of an element's end tag and when it must give
 * nothing. An offset is expected only for texts that libxml2 would write back byte for byte. The
 * first test proves that premise by parsing each text and writing it out again; the second lists
 * forms that must be refused and checks the AppendPoint result alone.
 */
#include "dfe/xml_append_point.h"

#include "dfe/xml_libxml2.h"
#include "previous_signing.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Case {
  const char* name;
  std::string xml;
  std::string element;
  std::optional<std::size_t> expected;  // the offset of the end tag of the element
};

TEST(AppendPoint, EndTagOfTheElementInTextsThatLibxml2WritesBackUnchanged) {
  // Offsets count bytes from 0 to the "<" of the end tag. In "<a><b></b></a>" the tags before it
  // take 3 + 3 + 4 = 10. The accented letters of "PÃO\tFRANCÊS" take two bytes each in UTF-8, so
  // the answer is 16 and not 14. An empty element name means the root.
  const Case cases[] = {
      {"root when no element is named", "<a><b></b></a>", "", 10},
      {"first element of the name in document order", "<a><b><c></c></b><c></c></a>", "c", 9},
      {"root named", "<a><a></a></a>", "a", 10},
      {"prefixed element by its local name", "<x:a xmlns:x=\"u\"><x:b>1</x:b></x:a>", "b", 23},
      {"namespace declarations then attributes", "<a xmlns=\"u\" xmlns:p=\"v\" p:t=\"1\" s=\"2\"><b></b></a>", "b", 42},
      {"escapes libxml2 writes", "<a t=\"&lt;&gt;&amp;&quot;'\">1 &lt; 2 &amp;&amp; &gt; \"q\" 'a'</a>", "a", 60},
      {"non-ASCII text and tabs in text", "<a>PÃO\tFRANCÊS</a>", "a", 16},
      {"blank text between elements", "<a> <b></b> </a>", "b", 7},
      {"empty elements with an end tag", "<a><b></b><c></c></a>", "c", 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dfe::AppendPoint(c.xml, c.element), c.expected);
    std::string error;
    dfe::DocumentoXml doc = dfe::LerXmlSeguro(c.xml, error);
    // Stops before doc.get() is used when the text did not parse.
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(dfe_test::WrittenByLibxml2(doc.get(), false), c.xml) << "libxml2 writes the text back as it is";
  }
}

TEST(AppendPoint, NothingWhereLibxml2WouldWriteTheTextOtherwise) {
  // Except for the first case, where the element is missing, the form of the whole text decides,
  // even outside the named element: "<b/>" inside "a" is enough to refuse. "<a>&#39;</a>" shows
  // why: libxml2 writes the reference as a bare apostrophe, which moves the end tag from offset 8
  // to 4.
  const Case cases[] = {
      {"no such element", "<a><b></b></a>", "c", std::nullopt},
      {"self-closing element", "<a><b/></a>", "a", std::nullopt},
      {"single quotes", "<a t='1'></a>", "a", std::nullopt},
      {"blank before the end of a start tag", "<a t=\"1\" ></a>", "a", std::nullopt},
      {"blank before the end of an end tag", "<a><b></b ></a>", "a", std::nullopt},
      {"two blanks inside a tag", "<a  t=\"1\"></a>", "a", std::nullopt},
      {"blanks around the equals sign", "<a t = \"1\"></a>", "a", std::nullopt},
      {"tab inside a tag", "<a\tt=\"1\"></a>", "a", std::nullopt},
      {"namespace declared after an attribute", "<a t=\"1\" xmlns=\"u\"></a>", "a", std::nullopt},
      {"reference in a namespace name", "<a xmlns=\"u?a&amp;b\"></a>", "a", std::nullopt},
      {"quotation mark escaped in text", "<a>&quot;</a>", "a", std::nullopt},
      {"apostrophe escaped in text", "<a>&apos;</a>", "a", std::nullopt},
      {"character reference in text", "<a>&#39;</a>", "a", std::nullopt},
      {"character reference in an attribute", "<a t=\"&#233;\"></a>", "a", std::nullopt},
      {"greater-than sign in text", "<a>1 > 0</a>", "a", std::nullopt},
      {"greater-than sign in an attribute", "<a t=\">\"></a>", "a", std::nullopt},
      {"carriage return in text", "<a>1\r2</a>", "a", std::nullopt},
      {"tab in an attribute", "<a t=\"1\t2\"></a>", "a", std::nullopt},
      {"non-ASCII attribute", "<a t=\"ç\"></a>", "a", std::nullopt},
      {"comment", "<a><!-- c --></a>", "a", std::nullopt},
      {"CDATA section", "<a><![CDATA[x]]></a>", "a", std::nullopt},
      {"processing instruction", "<a><?p x?></a>", "a", std::nullopt},
      {"declaration", "<?xml version=\"1.0\"?><a></a>", "a", std::nullopt},
      {"DOCTYPE", "<!DOCTYPE a><a></a>", "a", std::nullopt},
      {"blank before the root", " <a></a>", "a", std::nullopt},
      {"blank after the root", "<a></a> ", "a", std::nullopt},
      {"comment after the root", "<a></a><!-- c -->", "a", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dfe::AppendPoint(c.xml, c.element), c.expected);
  }
}

}  // namespace
