#include "admin/admin_link.h"

#include <string_view>

#include "admin/admin_login.h"
#include "admin/ip_list.h"
#include "admin/list_paths.h"
#include "admin/loaded_packages.h"
#include "admin/request_origin.h"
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

// Edits come as a form POST from the site's own pages; any other request changes nothing.
constexpr std::string_view kEditMethod = "POST";
constexpr std::string_view kNotPosted = "列表只能通过管理页面上的按钮修改，本次请求没有修改列表。";
constexpr std::string_view kCrossSite =
    "拒绝执行：该请求来自其他网站的页面。请在本站的管理页面上修改IP地址范围。";

// Why a range was not added, shown on the list page.
std::string_view RangeFaultText(RangeFault fault) {
  switch (fault) {
    case RangeFault::kNone: break;
    case RangeFault::kShape:
      return "IP地址范围格式有错误：应为开始IP地址、逗号、结束IP地址，各15个字符。范围没有添加。";
    case RangeFault::kBegin:
      return "开始IP地址格式有错误：应为 XXX.XXX.XXX.XXX，每段三位数字，从 000 到 255。范围没有添加。";
    case RangeFault::kEnd:
      return "结束IP地址格式有错误：应为 XXX.XXX.XXX.XXX，每段三位数字，从 000 到 255。范围没有添加。";
    case RangeFault::kReversed:
      return "开始IP地址大于结束IP地址，这个范围不含任何地址。范围没有添加。";
  }
  return {};
}

// Makes the edit. The outcome is not reported (the page shows the list as it now is),
// except why a range could not be added.
std::string_view ApplyEdit(Edit edit, const std::string& path, const std::string& range) {
  switch (edit) {
    case Edit::kAdd:
      if (RangeFault fault = CheckRange(range); fault != RangeFault::kNone) return RangeFaultText(fault);
      AddRange(path, range);
      break;
    case Edit::kRemove: RemoveRange(path, range); break;
    case Edit::kClear: ClearList(path); break;
  }
  return {};
}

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
  // No answer is kept by a cache or shown inside another site's page.
  ctx.AddHeader("Cache-Control", "no-store");
  ctx.AddHeader("X-Frame-Options", "DENY");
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
    std::string_view message;
    // The add action with no range is how the pages open a list: it changes nothing.
    if (row.edit != Edit::kAdd || !ip.empty()) {
      if (ctx.request().method != kEditMethod) {
        ctx.SendHeaders(405, {{"Content-Type", std::string(frame::kPageContentType)},
                              {"Allow", std::string(kEditMethod)}});
        message = kNotPosted;
      } else if (IsCrossSite(ctx)) {
        ctx.SendHeaders(403, {{"Content-Type", std::string(frame::kPageContentType)}});
        ctx.Write(kCrossSite);
        return;
      } else {
        message = ApplyEdit(row.edit, path, ip);
      }
    }
    std::string script = IpListScript(ReadListFile(path));
    if (!message.empty()) script += "var m_ErrorInfo=\"" + frame::EscapeScriptString(message) + "\";";
    std::string_view name = row.list == List::kAllow ? kAllowListTemplate : kBaseListTemplate;
    // The loaded packages follow in a block of their own.
    std::string blocks = "<script>\n" + script + "</script>\n<script>\n" +
                         PackListScript(ReadLoadedPackages(ext.m_engine)) + "</script>\n";
    ctx.Write(frame::BuildPage(frame::TemplatePath(ext, name), blocks, frame::kScriptMarker, false));
    return;
  }
}

}  // namespace lawsearch::admin
