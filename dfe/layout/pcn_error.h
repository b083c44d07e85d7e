#pragma once
// The general error of the layout code: a Portuguese message and nothing else. The
// readers raise it for what they cannot read at all (a document without its Id or
// version, a field type that cannot be read), the settings for a time-zone text that is
// no offset, the distribution codes for an unknown schema name; conversion errors of
// single fields stay util::ConvertError.
#include <stdexcept>

namespace pcn {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace pcn
