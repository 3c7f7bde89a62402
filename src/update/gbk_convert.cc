// Conversion through glibc iconv ("CP936"): a converter per call keeps it thread-safe;
// opening one costs microseconds against the megabytes it converts.
#include "update/gbk_convert.h"

#include <cerrno>
#include <iconv.h>

namespace lawsearch::update {
namespace {

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts `in`; on a sequence it cannot convert calls `on_bad(in_left)`, which
  // appends a stand-in and returns how many input bytes to skip.
  template <typename OnBad>
  std::string Run(std::string_view in, OnBad on_bad) {
    std::string out;
    out.resize(in.size() + 16);
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    std::size_t done = 0;
    while (src_left > 0) {
      char* dst = out.data() + done;
      std::size_t dst_left = out.size() - done;
      std::size_t rc = iconv(cd_, &src, &src_left, &dst, &dst_left);
      done = out.size() - dst_left;
      if (rc != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) {
        out.resize(out.size() * 2 + 16);
        continue;
      }
      // EILSEQ or EINVAL (a cut sequence at the end): replace and skip it.
      std::string stand_in;
      std::size_t skip = on_bad(std::string_view(src, src_left), &stand_in);
      if (skip > src_left) skip = src_left;
      if (out.size() - done < stand_in.size()) out.resize(out.size() * 2 + stand_in.size());
      out.replace(done, stand_in.size(), stand_in);
      done += stand_in.size();
      src += skip;
      src_left -= skip;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(done);
    return out;
  }

 private:
  iconv_t cd_;
};

}  // namespace

GbkText Utf8ToGbk(std::string_view utf8) {
  GbkText result;
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  Converter converter("CP936", "UTF-8");
  if (!converter.ok()) {
    result.text = std::string(utf8);
    return result;
  }
  result.text = converter.Run(utf8, [&](std::string_view rest, std::string* stand_in) {
    ++result.replaced;
    *stand_in = kGbkReplacement;
    std::size_t n = Utf8SequenceLength(static_cast<unsigned char>(rest[0]));
    // A malformed sequence: skip only the bytes that belong to it.
    for (std::size_t i = 1; i < n; ++i) {
      if (i >= rest.size() || (static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80) return i;
    }
    return n;
  });
  return result;
}

std::string GbkToUtf8(std::string_view gbk) {
  Converter converter("UTF-8", "CP936");
  if (!converter.ok()) return std::string(gbk);
  return converter.Run(gbk, [](std::string_view rest, std::string* stand_in) {
    *stand_in = "?";
    unsigned char lead = static_cast<unsigned char>(rest[0]);
    return (lead >= 0x81 && lead <= 0xFE && rest.size() > 1) ? std::size_t{2} : std::size_t{1};
  });
}

}  // namespace lawsearch::update
