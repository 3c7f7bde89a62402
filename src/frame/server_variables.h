// A request's server variables (REMOTE_ADDR, ALL_HTTP and the like): a few dozen
// names and values in one vector, each name once, looked up by a scan. A request
// builds them once and handlers read a handful, so this costs one allocation where a
// tree would cost one per variable.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lawsearch::frame {

class ServerVariables {
 public:
  using value_type = std::pair<std::string, std::string>;
  using const_iterator = std::vector<value_type>::const_iterator;
  using iterator = std::vector<value_type>::iterator;

  ServerVariables() = default;
  explicit ServerVariables(std::vector<value_type> vars) : vars_(std::move(vars)) {}

  const_iterator find(std::string_view name) const {
    for (auto it = vars_.begin(); it != vars_.end(); ++it) {
      if (it->first == name) return it;
    }
    return vars_.end();
  }
  iterator find(std::string_view name) { return vars_.begin() + (std::as_const(*this).find(name) - vars_.cbegin()); }
  // The value of `name`; std::out_of_range when missing, as a map's at().
  const std::string& at(std::string_view name) const {
    auto it = find(name);
    if (it == vars_.end()) throw std::out_of_range("no server variable " + std::string(name));
    return it->second;
  }
  bool contains(std::string_view name) const { return find(name) != vars_.end(); }

  // The value of `name`, added empty when missing.
  std::string& operator[](std::string_view name) {
    auto it = find(name);
    if (it != vars_.end()) return it->second;
    return vars_.emplace_back(std::string(name), std::string()).second;
  }

  const_iterator begin() const { return vars_.begin(); }
  const_iterator end() const { return vars_.end(); }
  std::size_t size() const { return vars_.size(); }

 private:
  std::vector<value_type> vars_;
};

}  // namespace lawsearch::frame
