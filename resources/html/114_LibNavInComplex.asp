<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="gbk">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>选择数据库 · Lexora 法律检索</title>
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
  var main = h("main", { class: "lx-main lx-narrow" });
  main.appendChild(h("div", { class: "lx-page-title" }, h("h1", null, "选择数据库"),
    lib ? h("span", { class: "lx-meta" }, "当前：" + LX.libraryName(lib)) : null));
  main.appendChild(LX.errorMessage());
  var nav = LX.libraryNav(lib, "ShowComplexSearchForm", "lib", "数据库");
  nav.className = "lx-panel";
  main.appendChild(nav);
  LX.mount("complex", main);
})();
</script>
</body>
</html>
