<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="gbk">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>案例检索 · Lexora 法律检索</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="lexora.css">
<script src="js/ListFields.js" charset="gbk"></script>
<script src="js/catalogue.js" charset="gbk"></script>
<script src="lexora.js" charset="gbk"></script>
<script>var m_CurLib = "", m_LibCount = 0, m_ShowType = "", m_ErrorInfo = "";</script>
</head>
<body>
<div id="lx-app"><noscript><p>本页需要启用浏览器脚本才能显示。</p></noscript></div>
<!scriptcontent>
<script>
(function () {
  var h = LX.h;
  // The library asked for (fnln by default); one the installation lacks gives way to the
  // first case library it holds.
  var lib = LX.get("m_CurLib", "") || "fnln";
  if (!LX.findLibrary(lib)) lib = LX.heldLibrary(["fnln", "fnl", "cas", "ping"]) || lib;
  var main = h("main", { class: "lx-main" });
  var shown = LX.findLibrary(lib);
  main.appendChild(h("div", { class: "lx-page-title" }, h("h1", null, "案例检索"),
    h("span", { class: "lx-meta" }, LX.libraryName(lib) + (shown && shown.count > 0 ? " · 收录 " + LX.formatCount(shown.count) + " 篇" : ""))));
  main.appendChild(LX.errorMessage());

  // The case libraries that hold data, to switch between.
  var caseLibs = { fnln: 1, fnl: 1, cas: 1, ping: 1 };
  var libs = LX.libraries(), tabs = h("ul", { class: "lx-libnav" });
  for (var i = 0; i < libs.length; i++) {
    if (!caseLibs[libs[i].code]) continue;
    tabs.appendChild(h("li", null, h("a", { href: LX.commandUrl("ShowCaseSearchForm", [["Db", libs[i].code]]),
      "aria-current": libs[i].code === lib ? "page" : null }, libs[i].name || libs[i].code)));
  }
  var built = LX.searchForm(lib, "ShowCaseSearchResult", { sort_id_type: LX.get("m_ShowType", "1") });
  var body = h("div", null,
    built.count ? h("p", { class: "lx-meta" }, "填写一项或多项条件，各项条件同时满足。日期写作 2001.01.01，也可只填年份或年月。") : null,
    built.count ? built.form : h("p", { class: "lx-message" }, "数据库“" + lib + "”没有可供检索的字段。"));
  main.appendChild(h("div", { class: "lx-layout" },
    h("nav", { class: "lx-side", "aria-label": "案例数据库" }, h("h2", null, "案例数据库"),
      tabs.children.length ? tabs : h("p", { class: "lx-meta" }, LX.libraryName(lib))),
    body));
  LX.mount("case", main);
})();
</script>
</body>
</html>
