/*
 * Checks which client addresses the two address lists admit and what text a refused client is
 * sent. Tests fill an installation's lists through AddRange, then Check passes one address as
 * REMOTE_ADDR to CheckClientAddress and returns the verdict together with the response body. A
 * client must pass both lists, and a list without a file refuses nobody.
 */
#include "admin/client_check.h"

#include <gtest/gtest.h>

#include "admin/ip_list.h"
#include "support/installation.h"

namespace lawsearch::admin {
namespace {

using test_support::Installation;

struct Answer {
  bool admitted;
  std::string body;
};

Answer Check(Installation& inst, const std::string& address) {
  frame::Request request;
  request.server_variables["REMOTE_ADDR"] = address;
  frame::Context ctx(request);
  bool admitted = CheckClientAddress(inst.ext(), ctx);
  return {admitted, ctx.TakeResponse().body};
}

const std::string kAllowRefusal = "您的IP(192.168.1.5)不在允许的范围内,请与管理员联系开放此IP范围!";
// The hyphen after IP is the only difference from the text above, and it shows which list refused.
const std::string kBaseRefusal = "您的IP-(192.168.1.5)不在允许的范围内,请与管理员联系开放此IP范围!";

TEST(ClientCheck, BothFilesMissingAdmitsEveryoneAndWritesNothing) {
  Installation inst;
  for (const char* address : {"192.168.1.5", "::1", ""}) {
    Answer a = Check(inst, address);
    EXPECT_TRUE(a.admitted) << address;
    EXPECT_EQ(a.body, "") << address;
  }
}

TEST(ClientCheck, RefusalNamesTheRawAddress) {
  Installation inst;
  ASSERT_TRUE(AddRange(inst.allow_list().string(), "192.168.000.001,192.168.000.255"));
  // The client's address comes unpadded and is matched as 192.168.000.077.
  EXPECT_TRUE(Check(inst, "192.168.0.77").admitted);
  Answer a = Check(inst, "192.168.1.5");
  EXPECT_FALSE(a.admitted);
  EXPECT_EQ(a.body, kAllowRefusal);
}

TEST(ClientCheck, BaseListIsTestedFirstAndCarriesTheHyphen) {
  Installation inst;
  // The base list's directory is made first, so that AddRange has somewhere to create the file.
  std::filesystem::create_directories(inst.base_list().parent_path());
  ASSERT_TRUE(AddRange(inst.base_list().string(), "010.000.000.000,010.255.255.255"));
  ASSERT_TRUE(AddRange(inst.allow_list().string(), "192.168.000.001,192.168.000.255"));
  // Refused by both: the base list answers.
  EXPECT_EQ(Check(inst, "192.168.1.5").body, kBaseRefusal);
  // Admitted by the allow list, refused by the base list.
  Answer a = Check(inst, "192.168.0.5");
  EXPECT_FALSE(a.admitted);
  EXPECT_EQ(a.body, "您的IP-(192.168.0.5)不在允许的范围内,请与管理员联系开放此IP范围!");
  // Admitted by the base list, refused by the allow list.
  a = Check(inst, "10.0.0.1");
  EXPECT_FALSE(a.admitted);
  EXPECT_EQ(a.body, "您的IP(10.0.0.1)不在允许的范围内,请与管理员联系开放此IP范围!");
}

TEST(ClientCheck, AddressThatIsNoDottedQuadIsRefusedByNonEmptyList) {
  Installation inst;
  // This range covers every dotted quad, so a refusal under it can only mean that the address is
  // not one. With no list file the same ::1 is admitted.
  ASSERT_TRUE(AddRange(inst.allow_list().string(), "000.000.000.000,255.255.255.255"));
  EXPECT_TRUE(Check(inst, "8.8.8.8").admitted);
  Answer a = Check(inst, "::1");
  EXPECT_FALSE(a.admitted);
  EXPECT_EQ(a.body, "您的IP(::1)不在允许的范围内,请与管理员联系开放此IP范围!");
}

}  // namespace
}  // namespace lawsearch::admin
