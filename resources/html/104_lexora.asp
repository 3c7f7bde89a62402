<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="gbk">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Lexora 法律检索</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="lexora.css">
<script src="js/ListFields.js" charset="gbk"></script>
<script src="js/catalogue.js" charset="gbk"></script>
<script src="lexora.js" charset="gbk"></script>
<script src="results.js" charset="gbk"></script>
<script>var m_ModuleUrl = "lexora.dll", m_CurLib = "", m_LibCount = 0, m_ErrorInfo = "";</script>
<style>
.lw-sections { margin-top: .5rem; }
.lw-sections .lx-card h3 a::after { content: " \2192"; color: var(--lx-accent); }
</style>
</head>
<body>
<div id="lx-app"><noscript><p>本页需要启用浏览器脚本才能显示。请直接打开 <a href="lexora.dll?ShowSearchForm">法律检索首页</a>。</p></noscript></div>
<script>
// The entrance of the web site: one search box over the installation's libraries and
// the ways into every part of the service. No command writes this page; the library
// list comes from the library overview.
(function () {
  var h = LX.h;
  function section(href, text, note) {
    return h("li", { class: "lx-card" }, h("h3", null, h("a", { href: href }, text)), h("span", { class: "lx-count" }, note));
  }
  LX.loadLibraries(function (loaded) {
    var main = h("main", { class: "lx-main lr-home" });
    main.appendChild(h("section", { class: "lr-hero", "aria-labelledby": "lw-title" },
      h("h1", { id: "lw-title" }, "Lexora 法律检索"),
      h("p", { class: "lx-meta" }, loaded ? LX.updateNote() : "法律法规 · 司法案例 · 法学文献"),
      LR.homeSearch("lexora")));
    if (!loaded) {
      main.appendChild(h("p", { class: "lx-message lx-error", role: "alert" },
        "暂时无法读取数据库列表。可以稍后刷新本页，或从下面的入口进入。"));
    }
    main.appendChild(h("div", { class: "lx-section-head" }, h("h2", null, "从这里开始")));
    var libs = LX.libraries();
    var held = function (code) { return !loaded || LX.findLibrary(code); };
    var cards = h("ul", { class: "lx-cards lw-sections" },
      section(LX.commandUrl("ShowSearchForm"), "法律检索首页", "一框检索，并浏览最新的法律、行政法规和司法解释"),
      section("ShowMultiLibResult.asp", "多库检索", "勾选几个数据库，一次检索，结果按数据库分列"),
      section("ShowComplex.asp", "高级检索", "先选数据库，再按标题、文号、发布部门、日期等字段组合检索"),
      section(LX.commandUrl("ShowLibInfo"), "数据库一览", "全部数据库及其收录数量"));
    if (held("chl")) cards.appendChild(section(LX.commandUrl("ShowListLib", [["Db", "chl"]]), "分类浏览", "按效力级别、发布部门等分类浏览法律法规"));
    if (held("fnln")) cards.appendChild(section(LX.commandUrl("ShowCaseSearchForm", [["Db", "fnln"]]), "案例检索", "按案由、法院、审理程序、当事人等检索裁判文书"));
    if (held("jin")) cards.appendChild(section(LX.commandUrl("ShowJinIndex", [["Db", "jin"]]), "实务指南", "按类别浏览实务指南"));
    if (held("chl")) cards.appendChild(section(LX.commandUrl("NavInList", [["Db", "chl"]]), "最新法规", "浏览各库最新收录的文件"));
    if (!loaded || libs.length) main.appendChild(cards);
    else main.appendChild(h("p", { class: "lx-message" }, "目前还没有可检索的数据库。数据装入后即可从这里检索。"));
    LX.mount("home", main);
  });
})();
</script>
</body>
</html>
