<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="gbk">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>导航 · Lexora 法律检索</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="lexora.css">
<script src="js/ListFields.js" charset="gbk"></script>
<script src="js/catalogue.js" charset="gbk"></script>
<script src="lexora.js" charset="gbk"></script>
<script>var m_CurLib = "", m_LibCount = 0, m_ShowType = "", m_ErrorInfo = "";</script>
</head>
<body>
<div id="lx-app"><noscript><p>本页需要启用浏览器脚本才能显示。</p></noscript></div>
<script>
(function () {
  var h = LX.h;
  function item(command, params, text, note) {
    return h("li", { class: "lx-card" }, h("h3", null, h("a", { href: LX.commandUrl(command, params), target: "_top" }, text)),
      h("span", { class: "lx-count" }, note));
  }
  // A page of the web site beside the module, under /weblaw/.
  function page(name, text, note) {
    return h("li", { class: "lx-card" }, h("h3", null, h("a", { href: "/weblaw/" + name, target: "_top" }, text)),
      h("span", { class: "lx-count" }, note));
  }
  var main = h("main", { class: "lx-main" });
  main.appendChild(h("div", { class: "lx-page-title" }, h("h1", null, "导航")));
  main.appendChild(h("ul", { class: "lx-cards" },
    page("lexora.asp", "网站首页", "一框检索，以及进入各部分的入口"),
    item("ShowLibInfo", [], "数据库一览", "全部数据库及收录数量，一框检索多个数据库"),
    page("ShowMultiLibResult.asp", "多库检索", "勾选几个数据库，一次检索，结果按数据库分列"),
    item("ShowComplexSearchForm", [["lib", "chl"]], "高级检索", "按标题、文号、发布部门、日期等字段组合检索"),
    item("ShowCaseSearchForm", [], "案例检索", "按案由、法院、审理程序、当事人等检索裁判文书"),
    item("ShowJinIndex", [["Db", "jin"]], "实务指南", "按类别浏览实务指南"),
    item("NavInList", [["Db", "chl"]], "最新法规", "浏览各库最新收录的文件")));
  LX.mount("", main);
})();
</script>
</body>
</html>
