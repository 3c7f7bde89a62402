// The administration reached the way a browser reaches it: through the command table,
// and the admin-password subcommand of the binary.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "admin/admin_login.h"
#include "admin/admin_token.h"
#include "commands/dispatch.h"
#include "frame/settings.h"
#include "support/installation.h"

namespace lawsearch::admin {
namespace {

using test_support::Installation;
using test_support::ReadBytes;
using test_support::Record;

TEST(AdminLinkCommand, BrowserParametersReachTheHandler) {
  Installation inst("edn15admintokenhash=marker\n");
  std::string cookie = "HTTP_COOKIE:Kelvo=" + BeginLogin(inst.ext(), "marker").value_or("") + "\n";
  // The link form of old changes nothing.
  frame::Request get;
  get.method = "GET";
  get.query = "AdminLink&action=AddUserAllowIp&Ip=192.168.000.001%2C192.168.000.255";
  get.server_variables["ALL_HTTP"] = cookie;
  // The cookie belongs to a valid login, so the 405 is due to the method alone, and the missing
  // list file shows that the action did not run.
  EXPECT_EQ(commands::Dispatch(inst.ext(), get).status, 405);
  EXPECT_FALSE(std::filesystem::exists(inst.allow_list()));
  // The page's form.
  frame::Request post;
  post.method = "POST";
  post.query = "AdminLink";
  post.content_type = "application/x-www-form-urlencoded";
  // Ip carries the whole range, with %2C decoding to the comma, while BeginIP and EndIP repeat its
  // two halves as separate fields.
  post.body = "action=AddUserAllowIp&Ip=192.168.000.001%2C192.168.000.255&BeginIP=192.168.000.001&EndIP=192.168.000.255";
  post.server_variables["ALL_HTTP"] = cookie;
  post.server_variables["HTTP_HOST"] = "127.0.0.1:8080";
  // The origin names the same host and port as HTTP_HOST, as a browser sends it for a form on the
  // server's own page.
  post.server_variables["HTTP_ORIGIN"] = "http://127.0.0.1:8080";
  frame::Response r = commands::Dispatch(inst.ext(), post);
  EXPECT_EQ(r.status, 200);
  // The answer to the POST already shows the list after the edit: the new record, followed by a
  // closing "0" element.
  EXPECT_NE(r.body.find("var m_IpList=new Array(\"192.168.000.001,192.168.000.255\",\"0\");"),
            std::string::npos);
  EXPECT_EQ(ReadBytes(inst.allow_list()), Record("192.168.000.001", "192.168.000.255"));
}

// Runs the binary's admin-password with `input` on standard input; its exit status.
int AdminPassword(const std::string& settings, const std::string& input) {
  // The directory has to outlive the command, since the shell opens the input file only when it
  // runs.
  test_support::TempDir dir;
  std::string input_file = (dir.path() / "input").string();
  test_support::WriteBytes(input_file, input);
  // Single quotes keep spaces in the paths from splitting the command, so no path used here may
  // itself contain a single quote.
  std::string command = std::string("'") + LAWSEARCH_BINARY + "' admin-password --settings '" + settings +
                        "' < '" + input_file + "' 2>/dev/null";
  int status = std::system(command.c_str());
  // std::system returns a wait status, not an exit code, so the code has to be extracted. A shell
  // that did not exit normally gives -1, which cannot be mistaken for success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AdminPasswordCommand, SetsBothHashesAndKeepsTheOtherLines) {
  test_support::TempDir dir;
  std::string path = (dir.path() / "settings.ini").string();
  const std::string before =
      "; my installation\n[Software\\Velquist]\nedn15setuppath=/srv/law\nedn15admintokenhash=old\n"
      "[Other]\nx=1\n";
  test_support::WriteBytes(path, before);
  // The terminal's UTF-8: "pa55 密码" (escapes, since this file's literals are GBK).
  const std::string password = "pa55 \xE5\xAF\x86\xE7\xA0\x81";
  // Only the first line is the password. The check below verifies it without its newline, so the
  // line end must not be hashed.
  ASSERT_EQ(AdminPassword(path, password + "\nsecond line ignored\n"), 0);

  frame::Settings settings(path);
  // Read takes the name without the edn15 prefix that the file's lines carry.
  EXPECT_EQ(settings.Read("setuppath"), "/srv/law");
  EXPECT_TRUE(VerifyPassword(password, settings.Read("adminpasswordhash")));
  std::string marker = settings.Read("admintokenhash");
  EXPECT_NE(marker, "old");
  EXPECT_FALSE(marker.empty());
  std::string after = ReadBytes(path);
  // rfind with position 0 can match only at the very start, so this asks whether the file still
  // begins with the comment, the section line and the path line, unchanged and in order.
  EXPECT_EQ(after.rfind("; my installation\n[Software\\Velquist]\nedn15setuppath=/srv/law\n", 0), 0u);
  EXPECT_NE(after.find("\n[Other]\nx=1\n"), std::string::npos);

  // Again: a new marker, so a running server ends the earlier logins.
  ASSERT_EQ(AdminPassword(path, password + "\n"), 0);
  // The password is the same as before and a new Settings object reads the file again, so the
  // changed marker comes from the second run.
  EXPECT_NE(frame::Settings(path).Read("admintokenhash"), marker);
}

TEST(AdminPasswordCommand, NoPasswordChangesNothing) {
  test_support::TempDir dir;
  std::string path = (dir.path() / "settings.ini").string();
  const std::string before = "[Software\\Velquist]\nedn15setuppath=/srv/law\n";
  test_support::WriteBytes(path, before);
  // No input at all and an empty first line both count as no password: the exit status is not 0
  // and the file stays identical byte for byte.
  EXPECT_NE(AdminPassword(path, ""), 0);
  EXPECT_NE(AdminPassword(path, "\n"), 0);
  EXPECT_EQ(ReadBytes(path), before);
}

}  // namespace
}  // namespace lawsearch::admin
