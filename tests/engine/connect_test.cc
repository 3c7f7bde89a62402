/*
 * Checks starting and connecting to an engine, parsing table schemas, and creating and removing
 * tables and views on disk. The tests that need a directory make their own temporary one, so no
 * registered table carries over between them. The administration calls take that directory's path
 * and need no connection; a schema is parsed first and then handed to table creation, and a view
 * can only name tables already registered. Failures there come back in an error string, while the
 * engine keeps its message for a later EngineErrorText call.
 */
#include <filesystem>
#include <thread>

#include <xapian.h>

#include <gtest/gtest.h>

#include "engine/engine_admin.h"
#include "engine/new_engine.h"
#include "engine/registry.h"
#include "engine/schema.h"
#include "engine_dir.h"

namespace lawsearch::engine {
namespace {

using testing::kAccess;
using testing::TempEngineDir;

TEST(EngineConnect, AccessStringIsCheckedAndStoredOnlyAsHash) {
  TempEngineDir dir;
  std::string stored;
  {
    std::FILE* f = std::fopen((dir.path() + "/system/access.hash").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buffer[512];
    stored.assign(buffer, std::fread(buffer, 1, sizeof buffer, f));
    std::fclose(f);
  }
  EXPECT_EQ(stored.find(kAccess), std::string::npos);

  auto engine = NewEngine();
  ASSERT_GE(engine->EngineInit(dir.path()), 0);
  // This string is as long as the right one, twelve characters, so a check of the length alone
  // would not refuse it.
  EXPECT_EQ(engine->EngineConnect("wrongwrong12"), 0);
  EXPECT_EQ(engine->EngineErrorText(256), "连接引擎失败：访问口令错误");
  EXPECT_EQ(engine->EngineConnect(""), 0);
  Handle c = engine->EngineConnect(kAccess);
  EXPECT_GT(c, 0);
  engine->EngineClose(c);
  Handle list = 0;
  // A closed handle must be refused, though it was valid a moment ago.
  EXPECT_LT(engine->ListObjects(c, &list, ObjectKind::kTables, "*", ""), 0);
}

// The reading threads make no failing call of their own, so the message cannot be kept only for
// the thread that failed. The text expected is that of the failed connect, which has replaced the
// one from EngineInit. Joining at once makes it safe to read the result here.
TEST(EngineConnect, FailedStartUpErrorIsSeenByOtherThreads) {
  auto engine = NewEngine();
  EXPECT_LT(engine->EngineInit("/nonexistent/engine/dir"), 0);
  EXPECT_EQ(engine->EngineConnect(kAccess), 0);
  std::string seen;
  std::thread([&] { seen = engine->EngineErrorText(256); }).join();
  EXPECT_EQ(seen, "引擎尚未初始化，无法连接");
  // Cut to the buffer without splitting a character: 2 bytes per character here.
  std::thread([&] { seen = engine->EngineErrorText(6); }).join();
  // Six bytes would hold three characters, but two are expected: with one byte kept for a
  // terminator five remain, and a third character would be split.
  EXPECT_EQ(seen, "引擎");
}

TEST(Schema, ParsesColumnsTypesAndKeys) {
  Schema schema;
  std::string error;
  ASSERT_TRUE(ParseSchema("唯一标志:number:key\n法规标题:char\n\n全文:text\n发布日期:date\nHtmGid:number:KEY\n",
                          &schema, &error))
      << error;
  ASSERT_EQ(schema.columns.size(), 5u);
  EXPECT_EQ(schema.columns[0].type, ColumnType::kNumber);
  EXPECT_TRUE(schema.columns[0].key);
  EXPECT_EQ(schema.columns[2].type, ColumnType::kText);
  EXPECT_EQ(schema.Find("htmgid"), 4);
  EXPECT_EQ(schema.KeyColumns(), (std::vector<int>{0, 4}));
  Schema again;
  ASSERT_TRUE(ParseSchema(FormatSchema(schema), &again, &error));
  EXPECT_EQ(FormatSchema(again), FormatSchema(schema));

  const std::string longest(kMaxColumnName, 'a');
  ASSERT_TRUE(ParseSchema(longest + ":char\n", &schema, &error)) << error;

  struct Bad {
    std::string text;
    std::string error;
  };
  const std::string bad_name = "表结构第1行的列名无效：";
  // Line numbers in the messages start at 1. Names that differ only in case are duplicates. The
  // byte \x81 opens a two-byte character that the colon cannot complete, and \xA1\x40 has the form
  // of a character but is still refused. Unprintable bytes are shown as escapes, and a name one
  // byte too long is shown cut to the limit.
  for (const Bad& bad : {Bad{"a:char\nb\n", "表结构第2行格式错误，应为 列名:类型[:key]"},
                         Bad{"a:blob\n", "表结构第1行的类型未知（应为 char、text、date 或 number）"},
                         Bad{"a:char\nA:text\n", "表结构第2行的列名重复"}, Bad{"\n", "表结构中没有列"},
                         Bad{"a b:char\n", bad_name + "列名含有空白或 ( ) = < > ! , 之一: a b"},
                         Bad{" :char\n", bad_name + "列名为空"},
                         Bad{"名\x01称:char\n", bad_name + "列名含有控制字符或不是 GBK 文字的字节: 名\\x01称"},
                         Bad{"\x81:char\n", bad_name + "列名含有控制字符或不是 GBK 文字的字节: \\x81"},
                         Bad{"\xA1\x40:char\n", bad_name + "列名含有控制字符或不是 GBK 文字的字节: \\xA1\\x40"},
                         Bad{longest + "b:char\n", bad_name + "列名过长（最多64字节）: " + longest + "..."}}) {
    EXPECT_FALSE(ParseSchema(bad.text, &schema, &error)) << bad.text;
    EXPECT_EQ(error, bad.error);
  }
}

TEST(EngineAdmin, TablesAndViewsAreRegistered) {
  TempEngineDir dir;
  Schema schema;
  std::string error;
  ASSERT_TRUE(ParseSchema("唯一标志:number:key\n标题:char\n", &schema, &error));
  EXPECT_TRUE(CreateTable(dir.path(), "chl", schema, &error)) << error;
  EXPECT_TRUE(CreateTable(dir.path(), "lar", schema, &error)) << error;
  // Table names ignore case, so this one is taken already; the next would lead out of the engine
  // directory.
  EXPECT_FALSE(CreateTable(dir.path(), "CHL", schema, &error));
  EXPECT_FALSE(CreateTable(dir.path(), "../x", schema, &error));
  EXPECT_TRUE(CreateView(dir.path(), "all", {"chl", "lar"}, &error)) << error;
  EXPECT_FALSE(CreateView(dir.path(), "bad", {"chl", "nope"}, &error));
  EXPECT_TRUE(TableExists(dir.path(), "chl"));
  EXPECT_TRUE(TableExists(dir.path(), "ALL"));
  EXPECT_FALSE(TableExists(dir.path(), "bad"));

  // A schema made in code gets the same check of its column names as a schema file.
  Schema made = schema;
  made.columns[1].name = "标\x7F题";
  EXPECT_FALSE(CreateTable(dir.path(), "cas", made, &error));
  // No line number precedes the message, as this schema did not come from a text.
  EXPECT_EQ(error, "列名含有控制字符或不是 GBK 文字的字节: 标\\x7F题");
  EXPECT_FALSE(TableExists(dir.path(), "cas"));
}

TEST(EngineAdmin, RemovedTablesLeaveRegistryAndDisk) {
  TempEngineDir dir;
  Schema schema;
  std::string error;
  ASSERT_TRUE(ParseSchema("唯一标志:number:key\n", &schema, &error));
  for (const char* name : {"chl", "lar", "fnl"}) ASSERT_TRUE(CreateTable(dir.path(), name, schema, &error)) << error;
  ASSERT_TRUE(CreateView(dir.path(), "all", {"chl", "lar"}, &error)) << error;

  EXPECT_FALSE(RemoveTable(dir.path(), "chl", &error));
  EXPECT_EQ(error, "表 chl 是视图 all 的成员表，不能删除");
  EXPECT_FALSE(RemoveTable(dir.path(), "all", &error));
  EXPECT_FALSE(RemoveTable(dir.path(), "nosuch", &error));
  {
    // An open writer holds Xapian's write lock, which makes the removal fail. The block closes it,
    // so that the removal below can succeed.
    Xapian::WritableDatabase writer(dir.path() + "/fnl/xapian", Xapian::DB_OPEN);
    EXPECT_FALSE(RemoveTable(dir.path(), "fnl", &error));
    EXPECT_EQ(error, "表 fnl 正在被另一个写操作更新，不能删除");
  }
  ASSERT_TRUE(RemoveTable(dir.path(), "FNL", &error)) << error;
  EXPECT_FALSE(TableExists(dir.path(), "fnl"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/fnl"));
  EXPECT_TRUE(TableExists(dir.path(), "chl"));
  EXPECT_TRUE(TableExists(dir.path(), "all"));
  // The name can be used again only if neither a registry entry nor a folder was left behind.
  EXPECT_TRUE(CreateTable(dir.path(), "fnl", schema, &error)) << error;
}

TEST(EngineAdmin, ARegistryThatCannotBeReadIsNotWrittenOver) {
  TempEngineDir dir;
  Schema schema;
  std::string error;
  ASSERT_TRUE(ParseSchema("唯一标志:number:key\n", &schema, &error));
  // A registry that is there but fails to read (here: a folder in its place).
  std::filesystem::create_directory(RegistryPath(dir.path()));
  // Starts as true so that the call has to clear it. An empty list alone would look like a
  // directory without tables, and saving a new entry over it would lose those registered.
  bool read = true;
  EXPECT_TRUE(ReadRegistry(dir.path(), &read).entries.empty());
  EXPECT_FALSE(read);
  EXPECT_FALSE(CreateTable(dir.path(), "chl", schema, &error));
  EXPECT_EQ(error, "无法读取表登记文件");
  EXPECT_TRUE(std::filesystem::is_directory(RegistryPath(dir.path())));
}

}  // namespace
}  // namespace lawsearch::engine
