/*
 * Tests the command grants a shell exposes. globMatch treats '*' as any text, which may be empty.
 * findGrant looks up a grant by command and window. Each grant's optional Scope decides, through
 * allows(), which argument strings the command accepts. The fixture takes the grant list from a
 * registered shell and checks that every grant belongs to the main window, then checks the scopes
 * for opening URLs, writing files and downloads, and that dialog grants have none.
 */
#include <gtest/gtest.h>

#include <set>

#include "bridge/command_grant.h"
#include "test_support.h"

namespace gearloom {
namespace {

TEST(GlobTest, StarStandsForAnyText) {
  struct Case {
    const char* pattern;
    const char* text;
    bool matches;
  };
  // The matching is anchored at both ends: "*.js" fails on "x.json" and "exact" fails on
  // "exactly". "**" matches even empty text.
  const Case cases[] = {
      {"**", "", true},
      {"**", "/home/user/a b/文件.txt", true},
      {"https://*", "https://", true},
      {"https://*", "https://example.com/a?b#c", true},
      {"https://*", "http://example.com", false},
      {"a*b*c", "aXbYc", true},
      {"a*b*c", "aXbY", false},
      {"*.js", "x.json", false},
      {"exact", "exact", true},
      {"exact", "exactly", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(globMatch(c.pattern, c.text), c.matches) << c.pattern << " ~ " << c.text;
}

class MainWindowGrantsTest : public ::testing::Test {
 protected:
  testing::RegisteredShell registered;
  // Grants are read from the same shell that the fixture registered.
  const std::span<const CommandGrant> grants = registered.shell.grants();

  // Looks up a main-window grant that is expected to carry a scope, and returns that scope.
  const Scope& scopeOf(std::string_view command) {
    const CommandGrant* grant = findGrant(grants, command, "main");
    EXPECT_NE(grant, nullptr) << command;
    EXPECT_TRUE(grant->scope.has_value()) << command;
    return *grant->scope;
  }
};

TEST_F(MainWindowGrantsTest, GrantExactlyTheServiceCommandsToTheMainWindow) {
  std::set<std::string> commands;
  for (const CommandGrant& grant : grants) {
    EXPECT_EQ(grant.window, "main") << grant.command;
    commands.insert(grant.command);
  }
  // The set must equal these 18 commands exactly, so adding or dropping a grant fails this test.
  EXPECT_EQ(commands,
            (std::set<std::string>{
                "club.server", "club.token", "dialog.message", "dialog.save", "download.cancel",
                "download.progress", "download.save", "download.start", "fs.write_file",
                "notification.show", "opener.open_url", "upload.cancel", "upload.handles",
                "upload.progress", "upload.send", "vault.read", "vault.remove", "vault.write"}));
  // Another window, or a command not in the list, finds no grant.
  EXPECT_EQ(findGrant(grants, "opener.open_url", "settings"), nullptr);
  EXPECT_EQ(findGrant(grants, "greet", "main"), nullptr);
}

TEST_F(MainWindowGrantsTest, OpenerScopeTakesMailTelephoneAndWebAddressesOnly) {
  const Scope& scope = scopeOf("opener.open_url");
  for (const char* accepted : {"mailto:feedback@gearloom.club", "tel:+86-10-1234",
                               "http://127.0.0.1:8000/privacy", "https://example.com/"}) {
    EXPECT_TRUE(scope.allows(accepted)) << accepted;
  }
  // The scheme must come first and be complete: "mailto" has no colon, "https:example.com" has no
  // "//", and a leading space is refused.
  for (const char* refused :
       {"file:///etc/passwd", "ftp://example.com/file", "javascript:alert(1)",
        "data:text/html,<p>x</p>", "gearloom://localhost/index.html", "mailto", "https:example.com",
        " https://example.com", "smb://host/share"}) {
    EXPECT_FALSE(scope.allows(refused)) << refused;
  }
}

TEST_F(MainWindowGrantsTest, FileAccessScopeTakesEveryPath) {
  const Scope& scope = scopeOf("fs.write_file");
  // The scope accepts any string, even an empty one; fs.write_file relies on the save-dialog
  // permit instead.
  for (const char* path : {"/tmp/a.bin", "relative/file", "/home/成员/下载 文件/作品.zip", ""}) {
    EXPECT_TRUE(scope.allows(path)) << path;
  }
}

TEST_F(MainWindowGrantsTest, DownloadsFetchWebAddressesOnly) {
  const Scope& scope = scopeOf("download.start");
  EXPECT_TRUE(scope.allows("http://127.0.0.1:8000/api/granules/3/file"));
  EXPECT_TRUE(scope.allows("https://club.example.edu/api/granules/3/file"));
  // Only http and https pass, and "https:" without "//" is refused.
  for (const char* refused : {"file:///etc/passwd", "ftp://example.com/file",
                              "gearloom://localhost/index.html", "data:,x", "https:example.com"}) {
    EXPECT_FALSE(scope.allows(refused)) << refused;
  }
}

TEST_F(MainWindowGrantsTest, DialogsHaveNoScope) {
  for (const char* command : {"dialog.save", "dialog.message"}) {
    const CommandGrant* grant = findGrant(grants, command, "main");
    ASSERT_NE(grant, nullptr) << command;
    // A grant without a scope passes its arguments unchecked.
    EXPECT_FALSE(grant->scope.has_value()) << command;
  }
}

}  // namespace
}  // namespace gearloom
