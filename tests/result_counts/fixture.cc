/*
 * Builds a small body of law texts together with the records a correct import of them should
 * yield. Two constant tables drive both sides: WriteFixture turns them into input, Markdown files
 * in the corpus layout plus one file of tagged records, and FixtureRecords turns the same rows
 * into the expected records. A changed title or body line therefore reaches both sides, but the
 * expected date, level, issuing bodies and document number are written by hand and must be kept in
 * step with the path and info lines.
 */
#include "result_counts/fixture.h"

#include <filesystem>
#include <fstream>

#include "text/convert.h"

namespace lawsearch::testing {
namespace {

namespace fs = std::filesystem;

// One law text: its place in the corpus layout, its lines, and what it is stored as.
struct FixtureLaw {
  const char* path;  // in the corpus layout; the folder gives library and level
  const char* title;
  std::vector<std::string> info;  // info lines: dates, issuer, document number
  std::vector<std::string> body;
  // Filled by position: library, title, document number, date, level, issuing bodies, text. Title
  // and text stay empty in the table because FixtureRecords derives them.
  TruthRecord stored;             // library, date, level, bodies and document number
};

// Built on the first call and shared afterwards. In each row the stored part restates the rest:
// the folder 行政法规 goes with "#XC02#", 2012年1月6日 becomes "2012.01.06", and two issuers joined by
// "、" become two codes, as in "#201#202#". The case rows have neither level nor issuer code.
const std::vector<FixtureLaw>& Laws() {
  static const std::vector<FixtureLaw> laws = {
      {"民法商法/中华人民共和国合同法.md", "中华人民共和国合同法",
       {"（1999年3月15日第九届全国人民代表大会第二次会议通过）"},
       {"第一条　为了保护合同当事人的合法权益，制定本法。", "第二条　当事人一方不履行合同义务的，应当承担违约责任。"},
       {"chl", "", "", "1999.03.15", "#XA01#", "#101#", ""}},
      // The date of the version in the file name is the issue date.
      {"民法商法/中华人民共和国担保法(2005-01-01).md", "中华人民共和国担保法",
       {"（1995年6月30日第八届全国人民代表大会常务委员会第十四次会议通过）"},
       {"第一条　债务人不履行债务的，应当赔偿损失。"},
       {"chl", "", "", "2005.01.01", "#XA01#", "#102#", ""}},
      // No info lines: no date.
      {"民法商法/无日期的合同规则.md", "无日期的合同规则", {}, {"第一条　本规则适用于合同。"},
       {"chl", "", "", "", "#XA01#", "#101#", ""}},
      {"行政法规/合同登记管理条例.md", "合同登记管理条例", {"（2012年1月6日国务院发布）", "国发〔2012〕3号"},
       {"第一条　合同登记机关发现违约行为的，责令赔偿。"},
       {"chl", "", "国发〔2012〕3号", "2012.01.06", "#XC02#", "#201#", ""}},
      {"行政法规/技术合同条例.md", "技术合同条例", {"（2012年12月31日国务院发布）", "国发〔2012〕13号"},
       {"第一条　技术合同的订立，适用本条例。"},
       {"chl", "", "国发〔2012〕13号", "2012.12.31", "#XC02#", "#201#", ""}},
      {"行政法规/劳动保障监察条例.md", "劳动保障监察条例",
       {"（2013年2月1日国务院、中央军事委员会发布）", "国发〔2013〕2号"}, {"第一条　用人单位违约的，依法赔偿。"},
       {"chl", "", "国发〔2013〕2号", "2013.02.01", "#XC02#", "#201#202#", ""}},
      {"行政法规/国务院办公厅关于合同示范文本的通知.md", "国务院办公厅关于合同示范文本的通知",
       {"（2004年12月31日国务院办公厅发布）", "国办发〔2012〕3号"}, {"第一条　合同示范文本供当事人参照。"},
       {"chl", "", "国办发〔2012〕3号", "2004.12.31", "#XC02#", "#201#", ""}},
      {"司法解释/最高人民法院关于审理买卖合同纠纷案件适用法律问题的解释.md",
       "最高人民法院关于审理买卖合同纠纷案件适用法律问题的解释",
       {"（2021年1月1日最高人民法院发布）", "法释〔2021〕11号"}, {"第一条　买卖合同当事人违约的，应当赔偿。"},
       {"chl", "", "法释〔2021〕11号", "2021.01.01", "#XG04#", "#301#", ""}},
      {"司法解释/最高人民法院最高人民检察院关于办理诈骗刑事案件的解释.md",
       "最高人民法院最高人民检察院关于办理诈骗刑事案件的解释",
       {"（2011年3月1日最高人民法院、最高人民检察院发布）", "法释〔2011〕21号"},
       {"第一条　诈骗公私财物的，依法处罚。"},
       {"chl", "", "法释〔2011〕21号", "2011.03.01", "#XG04#", "#301#302#", ""}},
      {"部门规章/公安部/公安机关办理行政案件程序规定.md", "公安机关办理行政案件程序规定",
       {"（2018年11月25日发布）", "公安部令第149号"}, {"第一条　为了规范程序，制定本规定。"},
       {"chl", "", "公安部令第149号", "2018.11.25", "#XE03#", "#402#", ""}},
      {"部门规章/商务部/对外贸易合同备案办法.md", "对外贸易合同备案办法", {"（2008年5月1日发布）", "商务部令第3号"},
       {"第一条　对外贸易合同应当备案。", "第二条　当事人违约的，依照合同约定处理。"},
       {"chl", "", "商务部令第3号", "2008.05.01", "#XE03#", "#408#", ""}},
      {"DLC/北京地方法规/地方性法规/北京/北京市合同监督条例.md", "北京市合同监督条例",
       {"（2010年6月1日北京市人民代表大会常务委员会通过）"}, {"第一条　合同违约的，依法赔偿。"},
       {"lar", "", "", "2010.06.01", "#XM07#", "#5011#", ""}},
      {"DLC/上海地方法规/地方政府规章/上海/上海市房屋租赁办法.md", "上海市房屋租赁办法",
       {"（2015年3月1日上海市人民政府发布）"}, {"第一条　承租人违约的，出租人可以解除合同。"},
       {"lar", "", "", "2015.03.01", "#XO08#", "#5022#", ""}},
      {"案例/合同纠纷/某公司诉某公司买卖合同违约案.md", "某公司诉某公司买卖合同违约案",
       {"（2016年5月20日最高人民法院发布）"}, {"裁判要点：当事人违约的，应当承担赔偿责任。"},
       {"cas", "", "", "2016.05.20", "", "", ""}},
      {"案例/劳动争议/某劳动者诉某公司劳动争议案.md", "某劳动者诉某公司劳动争议案",
       {"（2017年8月8日最高人民法院发布）"}, {"裁判要点：用人单位解除劳动关系的，应当支付经济补偿。"},
       {"cas", "", "", "2017.08.08", "", "", ""}},
  };
  return laws;
}

// chl records with levels outside the corpus folders: two of the fifth category of
// the classified list, one of a level none of its categories names, one without level.
struct DataRecordLaw {
  // Goes into the data file only; the expected record has no place for it.
  const char* gid;
  // Unlike the rows of Laws, this one carries its own title and text.
  TruthRecord stored;
};

const std::vector<DataRecordLaw>& DataRecords() {
  static const std::vector<DataRecordLaw> records = {
      {"16776961", {"chl", "军队合同管理规定", "", "2006.06.06", "#XK06#", "", "第一条　违约的，应当赔偿。"}},
      {"16776962", {"chl", "行业合同自律公约", "", "2009.09.09", "#XS10#", "", "第一条　会员应当诚信。"}},
      {"16776963", {"chl", "某地方合同条例", "", "2011.01.01", "#XM07#", "", "第一条　违约金不得过高。"}},
      {"16776964", {"chl", "无效力级别的合同文件", "", "2014.04.04", "", "", "第一条　本文件没有效力级别。"}},
  };
  return records;
}

// The literals in this file are GBK, while the corpus files and their names are written in UTF-8.
std::string Utf8(const std::string& gbk) { return text::GbkToUtf8(gbk).text; }

}  // namespace

// Creates the folders under corpus_dir as needed, but not the folder of data_file, which has to
// exist already.
void WriteFixture(const std::string& corpus_dir, const std::string& data_file) {
  for (const FixtureLaw& law : Laws()) {
    fs::path path = fs::path(corpus_dir) / fs::path(Utf8(law.path));
    fs::create_directories(path.parent_path());
    std::string md = "# " + std::string(law.title) + "\n\n";
    for (const std::string& line : law.info) md += line + "\n\n";
    // The marker closes the info lines, so a law without them goes straight from title to body.
    if (!law.info.empty()) md += "<!-- INFO END -->\n\n";
    for (const std::string& line : law.body) md += line + "\n\n";
    std::ofstream(path, std::ios::binary) << Utf8(md);
  }
  std::string data;
  for (const DataRecordLaw& r : DataRecords()) {
    data += "<REC>\n<唯一标志>=" + std::string(r.gid) + "\n<法规标题>=" + r.stored.title + "\n<发布日期>=" +
            r.stored.date + "\n";
    // A record without a level gets no such line at all, rather than an empty value; 16776964 is
    // that case.
    if (!r.stored.level.empty()) data += "<效力级别>=" + r.stored.level + "\n";
    data += "<全文>=" + r.stored.text + "\n";
  }
  // Written as it stands, in GBK, unlike the Markdown files.
  std::ofstream(data_file, std::ios::binary) << data;
}

// Returns the laws first and the data records after them, each group in table order.
std::vector<TruthRecord> FixtureRecords() {
  std::vector<TruthRecord> records;
  for (const FixtureLaw& law : Laws()) {
    // A copy, since the table is shared and must keep its blank title and text.
    TruthRecord r = law.stored;
    r.title = law.title;
    // The full text holds the title, the info lines and the body.
    r.text = r.title;
    // Lines are joined by single line feeds, without the "# ", the blank lines or the marker of
    // the Markdown file.
    for (const std::string& line : law.info) r.text += "\n" + line;
    for (const std::string& line : law.body) r.text += "\n" + line;
    records.push_back(std::move(r));
  }
  // Taken unchanged: the text of these records is what <全文> holds, with no title line in front.
  for (const DataRecordLaw& r : DataRecords()) records.push_back(r.stored);
  return records;
}

}  // namespace lawsearch::testing
