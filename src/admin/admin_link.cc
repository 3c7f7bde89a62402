#include "admin/admin_link.h"

#include <string_view>

#include "admin/admin_login.h"
#include "admin/ip_list.h"
#include "admin/list_paths.h"
#include "frame/page_script.h"
#include "frame/page_template.h"

namespace lawsearch::admin {

namespace {

constexpr std::string_view kLogout = "Logout";
constexpr std::string_view kNotLoggedIn = "您没有登录不能进行管理<a href=login.asp>登录</a>";

// The logout page, three texts written as they stand.
constexpr std::string_view kLogoutPage[] = {
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">",
    "<link rel='stylesheet' href='lexora.css'>",
    "<title>退出法规检索系统</title><br><p align=center>非常感谢您的使用！您已经退出法规检索系统,"
    "<a href=javascript:window.close()>请点击关闭此窗口</a>。</p></body></html>",
};

enum class Edit { kAdd, kRemove, kClear };
enum class List { kAllow, kBase };

struct ActionRow {
  std::string_view action;
  List list;
  Edit edit;
};

constexpr ActionRow kActions[] = {
    {"AddUserAllowIp", List::kAllow, Edit::kAdd},
    {"DelAllowIp", List::kAllow, Edit::kRemove},
    {"DelAllAllowIp", List::kAllow, Edit::kClear},
    {"AddUserAllowIpList", List::kBase, Edit::kAdd},
    {"DelAllowIpList", List::kBase, Edit::kRemove},
    {"DelAllAllowIpList", List::kBase, Edit::kClear},
};

constexpr std::string_view kAllowListTemplate = "AddUserAllowIp.asp";
constexpr std::string_view kBaseListTemplate = "AddUserListAllowIp.asp";

void WriteLogout(frame::SearchExtension& ext, frame::Context& ctx) {
  // The logout ends the login: the server forgets its token, the browser drops the cookie.
  EndLogins(ext, ctx.ServerVariable("ALL_HTTP"));
  ctx.AddHeader("Set-Cookie", ExpiredAdminCookieHeader(ext));
  for (std::string_view part : kLogoutPage) ctx.Write(part);
}

}  // namespace

std::string IpListScript(const std::vector<IpRange>& records) {
  std::string script = "var m_IpList=new Array(";
  for (std::size_t i = 0; i < records.size(); ++i) {
    script += '"';
    script += frame::EscapeScriptString(records[i].start);
    script += ',';
    script += frame::EscapeScriptString(records[i].end);
    script += "\",\"";
    script += std::to_string(i);
    script += "\",";
  }
  if (!records.empty()) script.pop_back();
  script += ");";
  return script;
}

void AdminLink(frame::SearchExtension& ext, frame::Context& ctx, const std::string& action,
               const std::string& ip) {
  if (action == kLogout) {
    WriteLogout(ext, ctx);
    return;
  }
  if (!IsAdministrator(ext, ctx)) {
    ctx.Write(kNotLoggedIn);
    return;
  }
  for (const ActionRow& row : kActions) {
    if (action != row.action) continue;
    std::string path = row.list == List::kAllow ? AllowListPath(ext.m_strSetupPath)
                                                : BaseAllowListPath(ext.m_strSetupPath);
    // The outcome is not reported: the page shows the list as it now is.
    switch (row.edit) {
      case Edit::kAdd: AddRange(path, ip); break;
      case Edit::kRemove: RemoveRange(path, ip); break;
      case Edit::kClear: ClearList(path); break;
    }
    std::string_view name = row.list == List::kAllow ? kAllowListTemplate : kBaseListTemplate;
    ctx.Write(frame::BuildPage(frame::TemplatePath(ext, name), IpListScript(ReadListFile(path)),
                               frame::kScriptMarker, true));
    return;
  }
}

}  // namespace lawsearch::admin
