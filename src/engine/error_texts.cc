/*
 * Rethrows the exception being handled to read its text; outside a catch block the bare throw ends
 * the process.
 */
#include "engine/error_texts.h"

#include <xapian.h>

#include <exception>

namespace lawsearch::engine::error_texts {

std::string CurrentExceptionMessage() {
  try {
    throw;
  } catch (const Xapian::Error& e) {
    return e.get_msg();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "未知的错误";
  }
}

}  // namespace lawsearch::engine::error_texts
