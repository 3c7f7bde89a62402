/*
 * Picks a library's sort expression from a fixed table of code lists, and asks the engine only for
 * chl. DefaultSort scans the rows in order and ListHas tests each row's codes. HasSortField makes
 * the engine query and answers false when it cannot, so without a connection chl sorts by -发布日期
 * alone.
 */
#include "catalogue/sort_order.h"

namespace lawsearch::catalogue {

namespace {

struct SortRow {
  std::string_view codes;  // comma-separated
  std::string_view sort;
};

// chl is decided apart (see DefaultSort).
constexpr SortRow kSortOrders[] = {
    {"cas,fnl,fnln,ping", "-终审日期"},
    {"chm,lar,eag,iel,hnt,clr,atr,rep,adm,bwhi,bqrd,blgg,bgov,blgf,blgj", "-发布日期"},
    {"lfbj", "-发布日期,+效力级别"},
    {"scs,fmt,con", "-唯一标志"},
    {"alf", "Gid"},
    {"eng", "-中文标志"},
    {"art", "-写作时间"},
    {"cou,hkd,twd", "-日期"},
    {"bleg", "-提出日期"},
    {"bela", "-报告日期"},
    {"bnew", "-发布会日期"},
    {"bmyg", "+效力级别"},
    {"aom", "-刊登日期"},
    {"bookmark,nearlaw,newlaw,userword", "-submitdate"},
    {"syitem", "+TGid,+CGid,+ItemNum"},
    {"sychapter", "+SortNum"},
    {"jin", "-Gid"},
    {"his", "-Id"},
    {"sylinklaw", "-SyGid"},
    {"jou", "+类别,-年份,-期号,+页码"},
    {"comp", "+DispType"},
};

// Compares whole items, so a code that is part of another does not match: in "cas,fnl,fnln,ping",
// fnln passes over cas and fnl and stops at the third item.
bool ListHas(std::string_view codes, std::string_view code) {
  while (!codes.empty()) {
    std::size_t comma = codes.find(',');
    if (codes.substr(0, comma) == code) return true;
    codes = comma == std::string_view::npos ? std::string_view() : codes.substr(comma + 1);
  }
  return false;
}

}  // namespace

std::string DefaultSort(std::string_view code, const frame::EngineConnection& connection) {
  if (code.empty()) return std::string();
  if (code == "chl") {
    return HasSortField("chl", connection) ? "-编著排序,-发布日期" : "-发布日期";
  }
  // The first row that holds the code wins, so a code listed in two rows would take the earlier
  // order.
  for (const SortRow& row : kSortOrders) {
    if (ListHas(row.codes, code)) return std::string(row.sort);
  }
  return std::string();
}

bool HasSortField(std::string_view table, const frame::EngineConnection& connection) {
  if (connection.m_hConnection == 0) return false;
  engine::Engine& engine = connection.engine();
  engine::Handle list = 0;
  int count = engine.ListObjects(connection.m_hConnection, &list, engine::ObjectKind::kFields, table,
                                 kEditionSortColumn);
  if (count < 0) return false;
  // The list is released even when the count is 0; only the count is needed.
  engine.FreeList(list);
  return count > 0;
}

}  // namespace lawsearch::catalogue
