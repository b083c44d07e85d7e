#pragma once
// The document loading road checked against libxml2: the same bytes read by libxml2 (entity
// substitution and network off, in the encoding the bytes declare) and loaded as the
// documents of a file (TNotasFiscais::LoadFromStream). What libxml2 does not take as one plain,
// well-formed document without a DOCTYPE the road must refuse, unless it loaded several
// documents one after the other (which libxml2 reads one at a time), nor a document whose root
// is outside the NF-e namespace. When the road loaded one
// document from a text libxml2 takes, the values the checkout decides on are compared, each as
// the document reader gives it and as libxml2 has it where the reader's rule takes it (the
// first element of the name inside the first element of its group, a field holding elements
// left aside): the key (when infNFe carries an Id), the identification's state, model, series,
// number and environment, the total, the signature's digest, and the protocol's key, status,
// number and digest. Used with the answers' comparison by the differential test and its
// libFuzzer target.
#include <string_view>

#include "testsupport/reader_differential.h"

namespace testsupport {

ReaderComparison CompareDocumentLoadWithLibxml2(std::string_view bytes);

}  // namespace testsupport
