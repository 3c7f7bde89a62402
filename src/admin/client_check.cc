#include "admin/client_check.h"

#include "admin/ip_list.h"
#include "admin/list_paths.h"

namespace lawsearch::admin {

namespace {
// The address is read into a 32-byte buffer with its terminator.
constexpr std::size_t kAddressBuffer = 32;

// The two refusals differ only in the hyphen, which tells which list refused; the
// raw address goes between the parentheses.
constexpr std::string_view kBaseListRefusalHead = "您的IP-(";
constexpr std::string_view kAllowListRefusalHead = "您的IP(";
constexpr std::string_view kRefusalTail = ")不在允许的范围内,请与管理员联系开放此IP范围!";

std::string RawAddress(const frame::Context& ctx) {
  std::string address = ctx.ServerVariable("REMOTE_ADDR");
  address = address.substr(0, address.find('\0'));
  if (address.size() > kAddressBuffer - 1) address.resize(kAddressBuffer - 1);
  return address;
}
}  // namespace

bool CheckClientAddress(frame::SearchExtension& ext, frame::Context& ctx) {
  std::string address = RawAddress(ctx);
  if (!ListContains(BaseAllowListPath(ext.m_strSetupPath), address)) {
    ctx.Write(std::string(kBaseListRefusalHead) + address + std::string(kRefusalTail));
    return false;
  }
  if (!ListContains(AllowListPath(ext.m_strSetupPath), address)) {
    ctx.Write(std::string(kAllowListRefusalHead) + address + std::string(kRefusalTail));
    return false;
  }
  return true;
}

}  // namespace lawsearch::admin
