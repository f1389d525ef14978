#pragma once

#include <string_view>

#include "result.h"

namespace gearloom {

// The system's default handler of an address's scheme (the browser, the mail program), lent by
// the host.
class DefaultHandler {
 public:
  virtual ~DefaultHandler() = default;
  virtual Status open(std::string_view url) = 0;
};

}  // namespace gearloom
