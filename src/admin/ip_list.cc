/*
 * Answers whether an address is in a list, and edits that list, on top of the file functions of
 * list_file.h. Lookups read the file without a lock. AddRange and RemoveRange hold a ListEditLock
 * from before the read until after the write, so two edits at once cannot undo each other.
 * AddRange cuts its text at fixed offsets only after CheckRange has confirmed them.
 */
#include "admin/ip_list.h"

#include "admin/address.h"

namespace lawsearch::admin {

namespace {
bool Occurs(std::string_view within, std::string_view text) {
  return within.find(text) != std::string_view::npos;
}
}  // namespace

bool ListAdmits(const std::vector<IpRange>& records, std::string_view normalised) {
  if (records.empty()) return true;
  for (const IpRange& r : records) {
    if (std::string_view(r.start) <= normalised && std::string_view(r.end) >= normalised) return true;
  }
  return false;
}

bool ListContains(const std::string& path, std::string_view address) {
  return ListAdmits(ReadListFile(path), NormaliseAddress(address));
}

RangeFault CheckRange(std::string_view range) {
  // The first comma must stand at index 15 of 31 characters, so both substr calls below stay in
  // bounds and give 15 characters each.
  if (range.size() != kRangeTextLength || range.find(',') != kAddressWidth) return RangeFault::kShape;
  std::string_view begin = range.substr(0, kAddressWidth);
  std::string_view end = range.substr(kAddressWidth + 1);
  if (!IsListAddress(begin)) return RangeFault::kBegin;
  if (!IsListAddress(end)) return RangeFault::kEnd;
  // Equal ends pass: such a range holds one address.
  if (begin > end) return RangeFault::kReversed;
  return RangeFault::kNone;
}

bool AddRange(const std::string& path, std::string_view range) {
  if (CheckRange(range) != RangeFault::kNone) return false;
  std::string_view begin = range.substr(0, kAddressWidth);
  std::string_view end = range.substr(kAddressWidth + 1);

  ListEditLock lock(path);
  if (!lock.held()) return false;
  std::vector<IpRange> records = ReadListFile(path);
  for (const IpRange& r : records) {
    if (Occurs(r.start, begin) && Occurs(r.end, end)) return true;
  }
  records.push_back({std::string(begin), std::string(end)});
  return WriteListFile(path, records);
}

bool RemoveRange(const std::string& path, std::string_view range) {
  ListEditLock lock(path);
  if (!lock.held()) return false;
  std::vector<IpRange> records = ReadListFile(path);
  for (auto it = records.begin(); it != records.end(); ++it) {
    if (Occurs(range, it->start) && Occurs(range, it->end)) {
      // Erasing invalidates the iterator, so the loop must not go on after it.
      records.erase(it);
      return WriteListFile(path, records);
    }
  }
  return false;
}

bool ClearList(const std::string& path) {
  ListEditLock lock(path);
  if (!lock.held()) return false;
  return WriteListFile(path, {});
}

}  // namespace lawsearch::admin
