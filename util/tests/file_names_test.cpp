/*
 * Checks over one table of paths how a file extension is found and replaced.
 */
#include <gtest/gtest.h>

#include "util/files.h"

namespace {

TEST(FileNamesTest, ExtensionIsTakenFromTheLastPartOnly) {
  struct Case {
    const char* path;
    const char* extension;
    const char* changed;  // the path with ".pdf" as its extension
  };
  // A dot in a directory name starts no extension, so "/pasta.d/danfe" gets ".pdf" appended; of
  // several dots in the last part only the last counts.
  const Case cases[] = {
      {"/pdf/1234-nfe.xml", ".xml", "/pdf/1234-nfe.pdf"},
      {"a/b.tar.gz", ".gz", "a/b.tar.pdf"},
      {"danfe", "", "danfe.pdf"},
      {"/pasta.d/danfe", "", "/pasta.d/danfe.pdf"},
      {"/pasta/", "", "/pasta/.pdf"},
      {"", "", ".pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(util::ExtractFileExt(c.path), c.extension);
    EXPECT_EQ(util::ChangeFileExt(c.path, ".pdf"), c.changed);
  }
}

}  // namespace
