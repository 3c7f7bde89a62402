// The administrator's login page, served by the host at /weblaw/login.asp: a form
// that posts the password; on success a new login, its token in the administrator
// cookie, and a redirect to the allow-list page.
#pragma once

#include <memory>
#include <semaphore>
#include <string>
#include <string_view>

#include "admin/login_throttle.h"
#include "frame/context.h"
#include "frame/extension.h"

namespace lawsearch::admin {

inline constexpr std::string_view kLoginPagePath = "/weblaw/login.asp";

class LoginPage {
 public:
  struct Options {
    // Password hashes that may run at once (each takes tens of MiB); more are "busy".
    int concurrent_hashes = 2;
    LoginThrottle::Limits limits;
  };

  explicit LoginPage(frame::SearchExtension& ext) : LoginPage(ext, Options{}) {}
  LoginPage(frame::SearchExtension& ext, Options options);

  // GET shows the form; POST checks the field "password" (GBK form encoding, compared
  // as UTF-8). Every answer is immediate: a refused or busy attempt waits for nothing.
  frame::Response Handle(const frame::Request& request);

 private:
  frame::Response CheckPassword(const frame::Request& request);

  frame::SearchExtension& ext_;
  LoginThrottle throttle_;
  std::counting_semaphore<64> hashes_;
};

// The value of field `name` of a form body ("a=1&b=2", '+' a space, %XX a byte).
std::string FormField(std::string_view body, std::string_view name);

}  // namespace lawsearch::admin
