<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="gbk">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>高级检索 · Lexora 法律检索</title>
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
  var lib = LX.get("m_CurLib", "");
  var main = h("main", { class: "lx-main" });
  var body = h("div", null);
  main.appendChild(h("div", { class: "lx-layout" },
    LX.libraryNav(lib, "ShowComplexSearchForm", "lib", "选择数据库"), body));

  if (!lib) {
    body.appendChild(h("div", { class: "lx-page-title" }, h("h1", null, "高级检索")));
    body.appendChild(LX.errorMessage());
    body.appendChild(h("p", { class: "lx-message" }, "请先在数据库列表中选择要检索的数据库。"));
  } else {
    var shown = LX.findLibrary(lib);
    body.appendChild(h("div", { class: "lx-page-title" },
      h("h1", null, LX.libraryName(lib)),
      h("span", { class: "lx-meta" }, shown && shown.count > 0 ? "收录 " + LX.formatCount(shown.count) + " 篇 · 高级检索" : "高级检索")));
    body.appendChild(LX.errorMessage());
    var built = LX.searchForm(lib, "ShowSearchResult");
    if (built.count) {
      body.appendChild(h("p", { class: "lx-meta" }, "填写一项或多项条件，各项条件同时满足。日期写作 2001.01.01，也可只填年份或年月。"));
      body.appendChild(built.form);
    } else {
      body.appendChild(h("p", { class: "lx-message" }, "数据库“" + lib + "”没有可供检索的字段，请在数据库列表中选择其他数据库。"));
    }
  }
  LX.mount("complex", main);
})();
</script>
</body>
</html>
