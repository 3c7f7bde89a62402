// Snapshots made from the one before (appends, replacements by key, deletes) hold what a
// snapshot read from scratch holds, also when another process wrote, when the chain of
// changes is broken, and when a record's stored form is damaged.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <random>

#include <xapian.h>

#include <gtest/gtest.h>

#include "engine/layout.h"
#include "engine/snapshot_delta.h"
#include "engine/table.h"
#include "engine_fixture.h"

namespace lawsearch::engine {
namespace {

using testing::EngineFixture;

constexpr const char* kSchema = "唯一标志:number:key\n标题:char\n日期:date\n全文:text\n";

// Everything a reader uses of a snapshot, for comparison.
struct Seen {
  std::vector<Xapian::docid> docids;
  std::vector<std::string> titles;
  std::vector<double> numbers;
  std::vector<std::uint32_t> dates;
  std::vector<std::uint32_t> lengths;
  double average = 0;
  std::uint64_t live_bytes = 0, unreadable = 0;
};

Seen See(const TableSnapshot& s) {
  Seen seen;
  seen.docids = s.docids;
  const auto& numbers = s.Numbers(0);
  const auto& dates = s.Dates(2);
  const auto& lengths = s.Lengths(3);
  for (Xapian::docid d : s.docids) {
    seen.titles.emplace_back(s.Field(d, 1));
    seen.numbers.push_back(numbers[d]);
    seen.dates.push_back(dates[d]);
    seen.lengths.push_back(lengths.by_docid[d]);
  }
  seen.average = lengths.average;
  seen.live_bytes = s.live_bytes;
  seen.unreadable = s.unreadable;
  return seen;
}

void ExpectSame(const Seen& a, const Seen& b, const std::string& where) {
  EXPECT_EQ(a.docids, b.docids) << where;
  EXPECT_EQ(a.titles, b.titles) << where;
  EXPECT_EQ(a.numbers, b.numbers) << where;
  EXPECT_EQ(a.dates, b.dates) << where;
  EXPECT_EQ(a.lengths, b.lengths) << where;
  EXPECT_DOUBLE_EQ(a.average, b.average) << where;
  EXPECT_EQ(a.live_bytes, b.live_bytes) << where;
  EXPECT_EQ(a.unreadable, b.unreadable) << where;
}

// A snapshot read from scratch, by a table object with nothing made before.
Seen Fresh(const std::string& dir) {
  std::string error;
  auto table = Table::Open(dir, "t", &error);
  EXPECT_TRUE(table) << error;
  auto snapshot = table->Current(nullptr, &error);
  EXPECT_TRUE(snapshot) << error;
  return See(*snapshot);
}

std::vector<std::string> Values(int key, const std::string& title, int day, const std::string& text) {
  return {std::to_string(key), title, "2001.03." + std::to_string(10 + day % 18), text};
}

bool AddAll(Table& table, const std::vector<std::vector<std::string>>& rows, std::string* error) {
  return table.Write(
             [&](WriteSession& s, std::string* e) {
               for (const auto& r : rows) {
                 if (!s.Add(r, e)) return false;
               }
               return true;
             },
             1000, error) >= 0;
}

bool RemoveDocs(Table& table, const std::vector<Xapian::docid>& docs, std::string* error) {
  return table.Write(
             [&](WriteSession& s, std::string*) {
               for (Xapian::docid d : docs) s.Remove(d);
               return true;
             },
             1000, error) >= 0;
}

TEST(Snapshots, EachRevisionMadeFromThePreviousHoldsWhatAFreshReadHolds) {
  EngineFixture db;
  db.CreateTable("t", kSchema);
  std::string error;
  auto table = Table::Open(db.dir(), "t", &error);
  ASSERT_TRUE(table) << error;
  std::mt19937 rng(5);
  int next_key = 1;
  for (int round = 0; round < 12; ++round) {
    // Appends, replacements of existing keys (a remove and an add), and deletes, with
    // the per-column values asked for in between so that they are carried forward.
    std::vector<std::vector<std::string>> rows;
    int adds = 1 + static_cast<int>(rng() % 40);
    for (int i = 0; i < adds; ++i) {
      bool replace = next_key > 5 && rng() % 3 == 0;
      int key = replace ? 1 + static_cast<int>(rng() % (next_key - 1)) : next_key++;
      std::string text(2 * (1 + rng() % 30), '\xB0');
      rows.push_back(Values(key, "r" + std::to_string(round) + "-" + std::to_string(key), i, text));
    }
    auto previous = table->Current(nullptr, &error);
    ASSERT_TRUE(AddAll(*table, rows, &error)) << error;
    auto current = table->Current(nullptr, &error);
    ASSERT_TRUE(current) << error;
    if (round > 0) EXPECT_EQ(current->made_from, previous->revision);
    if (round % 2 == 0) See(*current);
    std::vector<Xapian::docid> gone;
    for (Xapian::docid d : current->docids) {
      if (rng() % 7 == 0) gone.push_back(d);
    }
    ASSERT_TRUE(RemoveDocs(*table, gone, &error)) << error;
    auto after = table->Current(nullptr, &error);
    ASSERT_TRUE(after) << error;
    EXPECT_EQ(after->made_from, current->revision);
    current = after;
    ExpectSame(See(*current), Fresh(db.dir()), "round " + std::to_string(round));
  }
}

TEST(Snapshots, AnotherWriterOrABrokenChainIsReadCorrectly) {
  EngineFixture db;
  db.CreateTable("t", kSchema);
  std::string error;
  auto reader = Table::Open(db.dir(), "t", &error);
  auto writer = Table::Open(db.dir(), "t", &error);  // as another process: its own snapshots
  ASSERT_TRUE(reader && writer) << error;
  ASSERT_TRUE(AddAll(*writer, {Values(1, "a", 1, "\xB0\xA1"), Values(2, "b", 2, "\xB0\xA2")}, &error)) << error;
  auto first = reader->Current(nullptr, &error);
  ASSERT_TRUE(first) << error;
  See(*first);

  // A few writes of the other process: the reader follows the chain of changes.
  ASSERT_TRUE(AddAll(*writer, {Values(2, "b2", 3, "\xB0\xA3"), Values(3, "c", 4, "\xB0\xA4")}, &error)) << error;
  ASSERT_TRUE(RemoveDocs(*writer, {first->docids[0]}, &error)) << error;
  auto second = reader->Current(nullptr, &error);
  ASSERT_TRUE(second) << error;
  EXPECT_EQ(second->made_from, first->revision);
  ExpectSame(See(*second), Fresh(db.dir()), "after the other writer");
  EXPECT_EQ(See(*second).titles, (std::vector<std::string>{"b2", "c"}));

  // More writes than the deltas kept: the reader's chain is broken and it reads anew.
  for (int i = 0; i < static_cast<int>(kKeptDeltas) + 2; ++i) {
    ASSERT_TRUE(AddAll(*writer, {Values(10 + i, "n" + std::to_string(i), i, "\xB1\xA1")}, &error)) << error;
  }
  auto third = reader->Current(nullptr, &error);
  ASSERT_TRUE(third) << error;
  EXPECT_EQ(third->made_from, 0u);
  ExpectSame(See(*third), Fresh(db.dir()), "after a broken chain");
  EXPECT_EQ(third->size(), 2u + kKeptDeltas + 2);

  // A change that tells no delta (a record deleted by hand in the index, and a delta
  // claiming nothing changed): the counts do not add up, and the reader reads anew.
  {
    Xapian::WritableDatabase index(IndexPath(TableDir(db.dir(), "t")), Xapian::DB_OPEN);
    SnapshotDelta none;
    none.base = index.get_revision();
    none.base_last = index.get_lastdocid();
    index.delete_document(third->docids[1]);
    StoreDelta(index, none);
    index.commit();
  }
  auto fourth = reader->Current(nullptr, &error);
  ASSERT_TRUE(fourth) << error;
  EXPECT_EQ(fourth->size(), third->size() - 1);
  EXPECT_EQ(fourth->made_from, 0u);
  ExpectSame(See(*fourth), Fresh(db.dir()), "after an untold change");
}

TEST(Snapshots, ARecordWhoseHeaderDoesNotReadIsCountedNotSilentlyDropped) {
  EngineFixture db;
  db.CreateTable("t", kSchema);
  std::string error;
  auto table = Table::Open(db.dir(), "t", &error);
  ASSERT_TRUE(AddAll(*table, {Values(1, "a", 1, "\xB0\xA1"), Values(2, "b", 2, "\xB0\xA2"), Values(3, "c", 3, "")},
                     &error))
      << error;
  auto before = table->Current(nullptr, &error);
  ASSERT_TRUE(before) << error;
  ASSERT_EQ(before->size(), 3u);
  // The second record's field count, made far larger than the record.
  std::uint64_t offset = before->offset_by_docid[before->docids[1]];
  int fd = ::open(RecordsPath(TableDir(db.dir(), "t")).c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  const unsigned char count[4] = {0xFF, 0xFF, 0xFF, 0x7F};
  ASSERT_EQ(::pwrite(fd, count, 4, static_cast<off_t>(offset + 4)), 4);
  ::close(fd);

  Seen fresh = Fresh(db.dir());
  EXPECT_EQ(fresh.titles, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(fresh.unreadable, 1u);
  // A search finds the others (the count of the unreadable goes to the log).
  auto found = db.Search("t", "", "", "标题");
  EXPECT_TRUE(found.ok) << found.error;
  EXPECT_EQ(found.ids, (std::vector<std::string>{"a", "c"}));
}

}  // namespace
}  // namespace lawsearch::engine
