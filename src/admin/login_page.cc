/*
 * Shows the password form and turns a correct password into an administrator login. A POST goes
 * through a fixed order: settings, the throttle for its address, a free hash slot, the password
 * check, then the new login and its cookie. The cheap refusals thus come before the costly hash.
 * Once throttle_.Begin has returned 0, each return must come after Finish or Cancel, or the
 * address stays refused as in flight.
 */
#include "admin/login_page.h"

#include <algorithm>
#include <optional>

#include "admin/admin_login.h"
#include "admin/admin_token.h"
#include "frame/module_url.h"
#include "frame/query_params.h"
#include "resources/resources.h"
#include "text/convert.h"

namespace lawsearch::admin {

namespace {

constexpr std::string_view kPageResource = "admin/login.html";
constexpr std::string_view kMessageMarker = "<!loginmessage>";
constexpr std::string_view kAfterLogin = "?AdminLink&action=AddUserAllowIp";

constexpr std::string_view kNoPassword =
    "尚未设置管理员密码。请在服务器上运行 lawsearch admin-password --settings 设置文件 设置密码。";
constexpr std::string_view kNoToken = "服务器暂时无法完成登录，请稍后再试。";
constexpr std::string_view kWrongPassword = "密码不正确，请重新输入。";
constexpr std::string_view kBusy = "系统正忙，请稍后再试。";
constexpr std::string_view kTooManyHead = "登录失败次数过多，请 ";
constexpr std::string_view kTooManyTail = " 秒后再试。";

// Puts the message in place of the page's marker, or just removes the marker when the message is
// empty. The message goes in as HTML without escaping, so callers must pass only fixed texts and
// numbers. Without the page resource the body is empty, but the status and headers still go out.
frame::Response Page(int status, std::string_view message) {
  frame::Response r;
  r.status = status;
  r.headers = {{"Content-Type", std::string(frame::kPageContentType)},
               {"Cache-Control", "no-store"},
               {"X-Frame-Options", "DENY"}};
  auto page = resources::Find(kPageResource);
  r.body = page ? std::string(*page) : std::string();
  std::string html;
  if (!message.empty()) html = "<p class=\"login-message\" role=\"alert\">" + std::string(message) + "</p>";
  std::size_t at = r.body.find(kMessageMarker);
  if (at != std::string::npos) r.body.replace(at, kMessageMarker.size(), html);
  return r;
}

// Frees one hash slot when it goes out of scope.
class HashSlot {
 public:
  // try_acquire does not wait: when no slot is free, held() is false at once and the caller can
  // answer.
  explicit HashSlot(std::counting_semaphore<64>& s) : s_(s), held_(s.try_acquire()) {}
  ~HashSlot() {
    // Releasing a slot that was not taken would raise the count above the limit.
    if (held_) s_.release();
  }
  HashSlot(const HashSlot&) = delete;
  HashSlot& operator=(const HashSlot&) = delete;
  bool held() const { return held_; }

 private:
  std::counting_semaphore<64>& s_;
  bool held_;
};

std::string RemoteAddress(const frame::Request& request) {
  auto it = request.server_variables.find("REMOTE_ADDR");
  // Requests without the variable share one throttle entry, that of the empty address.
  return it == request.server_variables.end() ? std::string() : it->second;
}

}  // namespace

std::string FormField(std::string_view body, std::string_view name) {
  std::size_t pos = 0;
  while (pos <= body.size()) {
    std::size_t end = body.find('&', pos);
    if (end == std::string_view::npos) end = body.size();
    std::string_view pair = body.substr(pos, end - pos);
    std::size_t eq = pair.find('=');
    if (eq != std::string_view::npos && pair.substr(0, eq) == name) {
      std::string value(pair.substr(eq + 1));
      // Plus signs are turned into spaces before the percent-decoding, so an encoded plus
      // survives: "a%2Bb+c" becomes "a+b c".
      std::replace(value.begin(), value.end(), '+', ' ');
      return frame::PercentDecode(value);
    }
    pos = end + 1;
  }
  return {};
}

// The clamp keeps the count within the semaphore's maximum of 64, and above 0, with which every
// login would be answered as busy.
LoginPage::LoginPage(frame::SearchExtension& ext, Options options)
    : ext_(ext), throttle_(options.limits), hashes_(std::clamp(options.concurrent_hashes, 1, 64)) {}

frame::Response LoginPage::Handle(const frame::Request& request) {
  if (request.method == "POST") return CheckPassword(request);
  // Say at once when no password is set, rather than after the first attempt.
  std::vector<std::string> values = ext_.ReadSettings({kPasswordHashSetting, kLoginMarkerSetting});
  bool unset = values[0].empty() || values[1].empty();
  return Page(200, unset ? kNoPassword : "");
}

frame::Response LoginPage::CheckPassword(const frame::Request& request) {
  // The marker that goes with the password hash: both from one version of the settings.
  std::vector<std::string> values = ext_.ReadSettings({kPasswordHashSetting, kLoginMarkerSetting});
  const std::string& password_hash = values[0];
  const std::string& marker = values[1];
  if (password_hash.empty() || marker.empty()) return Page(503, kNoPassword);

  std::string address = RemoteAddress(request);
  long long wait = throttle_.Begin(address, LoginThrottle::Now());
  if (wait > 0) {
    frame::Response r = Page(429, std::string(kTooManyHead) + std::to_string(wait) + std::string(kTooManyTail));
    r.headers.emplace_back("Retry-After", std::to_string(wait));
    return r;
  }
  HashSlot slot(hashes_);
  if (!slot.held()) {
    throttle_.Cancel(address);
    frame::Response r = Page(503, kBusy);
    r.headers.emplace_back("Retry-After", "1");
    return r;
  }

  // The form is GBK; the hash was made from the password as typed in a terminal (UTF-8).
  text::Converted typed = text::GbkToUtf8(FormField(request.body, "password"));
  std::string& password = typed.text;
  // A password whose conversion replaced something is refused without computing the hash, and
  // counts as a failed attempt like a wrong one.
  bool ok = typed.replaced == 0 && VerifyPassword(password, password_hash);
  if (!ok) {
    throttle_.Finish(address, false, LoginThrottle::Now());
    return Page(403, kWrongPassword);
  }
  throttle_.Finish(address, true, LoginThrottle::Now());
  // A new login replaces the one this browser may still hold.
  auto all_http = request.server_variables.find("ALL_HTTP");
  if (all_http != request.server_variables.end()) EndLogins(ext_, all_http->second);
  // The marker is the copy read beside the checked hash; reading it again here could pair this
  // login with a password set while the hash ran.
  std::optional<std::string> token = BeginLogin(ext_, marker);
  if (!token) return Page(500, kNoToken);

  std::string module_url = ext_.ReadSetting("moduleurl");
  if (module_url.empty()) module_url = frame::kDefaultModuleUrl;
  frame::Response r;
  // 303 makes the browser fetch the target with GET, so reloading that page does not send the
  // password again.
  r.status = 303;
  r.headers = {{"Location", module_url + std::string(kAfterLogin)},
               {"Set-Cookie", AdminCookieHeader(ext_, *token)},
               {"Cache-Control", "no-store"},
               {"Content-Type", std::string(frame::kPageContentType)}};
  return r;
}

}  // namespace lawsearch::admin
