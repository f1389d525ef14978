#include "bridge/origin_policy.h"

#include <gtest/gtest.h>

namespace gearloom {
namespace {

TEST(OriginPolicyTest, RawCommandsMustComeFromPackagedPages) {
  struct Case {
    const char* origin;
    const char* referer;
    bool accepted;
  };
  // Origin decides whenever it is present, even against a foreign Referer, and Referer is
  // consulted only without one. Host matching is exact, so localhost.evil and localhostx fail. The
  // opaque origin "null" is refused, and so is a request with neither header.
  const Case cases[] = {
      {"gearloom://localhost", nullptr, true},
      {"gearloom://localhost", "https://evil.example/", true},
      {nullptr, "gearloom://localhost/index.html", true},
      {"null", "gearloom://localhost/index.html", false},
      {"https://evil.example", "gearloom://localhost/index.html", false},
      {"gearloom://localhost.evil", nullptr, false},
      {nullptr, "gearloom://localhostx/index.html", false},
      {nullptr, "https://evil.example/", false},
      {nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(comesFromInternalOrigin(c.origin, c.referer), c.accepted)
        << (c.origin ? c.origin : "(none)") << " / " << (c.referer ? c.referer : "(none)");
  }
}

// With leftToTheToken, a request carrying neither header passes so that a token check can decide.
// Any header that is present must still be internal.
TEST(OriginPolicyTest, WhereHeaderlessRequestsAreLeftToTheTokenOnlyTheyPassUnchecked) {
  constexpr auto kLeft = HeaderlessRequests::leftToTheToken;
  EXPECT_TRUE(comesFromInternalOrigin(nullptr, nullptr, kLeft));
  EXPECT_TRUE(comesFromInternalOrigin("gearloom://localhost", nullptr, kLeft));
  EXPECT_FALSE(comesFromInternalOrigin("https://evil.example", nullptr, kLeft));
  EXPECT_FALSE(comesFromInternalOrigin("null", nullptr, kLeft));
  EXPECT_FALSE(comesFromInternalOrigin(nullptr, "https://evil.example/", kLeft));
}

}  // namespace
}  // namespace gearloom
