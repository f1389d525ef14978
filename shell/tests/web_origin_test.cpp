#include "services/downloads/web_origin.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace gearloom {
namespace {

TEST(WebOriginTest, NamesTheSchemeHostAndPortOfWebAddressesOnly) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"http://127.0.0.1:8000", "http://127.0.0.1:8000"},
      {"HTTP://Club.Example/api/x?y#z", "http://club.example:80"},
      {"https://club.example", "https://club.example:443"},
      {"https://club.example:443/", "https://club.example:443"},
      {"http://[::1]:8000/x", "http://[::1]:8000"},
      {"http://[::1]/x", "http://[::1]:80"},
      {"http://club.example:8000@evil.example/", std::nullopt},
      {"http://club.example\\@evil.example/", std::nullopt},
      {"http://club.example%2F@evil/", std::nullopt},
      {"http://club.example:0/", std::nullopt},
      {"http://club.example:65536/", std::nullopt},
      {"http://club.example:/", std::nullopt},
      {"http://club .example/", std::nullopt},
      {"http://club.example/\n", std::nullopt},
      {"http:///x", std::nullopt},
      {"ftp://club.example/", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"gearloom://localhost/", std::nullopt},
      {"club.example:8000", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [address, origin] : cases) {
    EXPECT_EQ(webOrigin(address), origin) << address;
  }
}

}  // namespace
}  // namespace gearloom
