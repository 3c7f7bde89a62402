#include "admin/address.h"

#include <gtest/gtest.h>

namespace lawsearch::admin {
namespace {

TEST(NormaliseAddress, Table) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"192.168.0.1", "192.168.000.001"},
      {"192.168.000.001", "192.168.000.001"},
      {"1.2.3.4", "001.002.003.004"},
      {"10.0.0.255", "010.000.000.255"},
      {"1.2.3.", "001.002.003.000"},        // empty last part is padded like any other
      {"1..3.4", "001.000.003.004"},
      {"1234.5.6.7", "1234.005.006.007"},   // long parts stay as they are
      {"a.b.c.d", "00a.00b.00c.00d"},       // parts are not checked for digits
      {"1.2.3.4.5", "001.002.003.4.5"},     // everything after the third dot is the last part
      {"1.2.3", ""},                        // two dots
      {".1.2.3", ""},                       // first dot at position 0
      {"1.2.4", ""},
      {"1.2.", ""},                         // shorter than 6
      {"", ""},
      {"::1", ""},
      {"fe80::1234:5678", ""},              // IPv6
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NormaliseAddress(c.in), c.out) << "address " << c.in;
  }
}

TEST(NormaliseAddress, OrdersNumerically) {
  EXPECT_LT(NormaliseAddress("192.168.0.9"), NormaliseAddress("192.168.0.10"));
  EXPECT_LT(NormaliseAddress("9.255.255.255"), NormaliseAddress("10.0.0.0"));
}

TEST(IsListAddress, Table) {
  for (const char* yes : {"192.168.000.001", "000.000.000.000", "255.255.255.255", "010.200.099.250"}) {
    EXPECT_TRUE(IsListAddress(yes)) << yes;
  }
  for (const char* no : {"", "192.168.0.1", "192.168.000.01", "192.168.000.0010", "256.000.000.000",
                         "000.000.000.260", "192.168.000.00a", "192,168,000,001", "192.168.000. 01",
                         "+92.168.000.001", "192.168.0000.01", "192.168.000.001\n"}) {
    EXPECT_FALSE(IsListAddress(no)) << no;
  }
  // Every address NormaliseAddress makes of a dotted quad is one.
  EXPECT_TRUE(IsListAddress(NormaliseAddress("1.2.3.4")));
}

}  // namespace
}  // namespace lawsearch::admin
