<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="gbk">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>最新法规 · Lexora 法律检索</title>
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
  var libs = LX.libraries();
  var main = h("main", { class: "lx-main lx-narrow" });
  main.appendChild(h("div", { class: "lx-page-title" }, h("h1", null, "最新法规")));
  main.appendChild(LX.errorMessage());
  var ul = h("ul", { class: "lx-libnav" });
  var offered = {};
  function add(code, name) {
    if (!code || offered[code]) return;
    offered[code] = true;
    ul.appendChild(h("li", null, h("a", { href: LX.commandUrl("ShowListLib", [["Db", code]]), target: "_top",
      "aria-current": code === lib ? "page" : null }, "浏览" + (name || LX.libraryName(code)) + "的最新文件")));
  }
  for (var i = 0; i < libs.length; i++) add(libs[i].code, libs[i].name);
  add(lib, "");
  main.appendChild(h("nav", { class: "lx-panel", "aria-label": "最新法规" },
    ul.children.length ? ul : h("p", { class: "lx-meta" }, "暂无可浏览的最新文件。")));
  LX.mount("newest", main);
})();
</script>
</body>
</html>
