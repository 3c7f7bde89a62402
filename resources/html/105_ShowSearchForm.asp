<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="gbk">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>法律检索 · Lexora 法律检索</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="lexora.css">
<script src="js/ListFields.js" charset="gbk"></script>
<script src="js/catalogue.js" charset="gbk"></script>
<script src="lexora.js" charset="gbk"></script>
<script src="results.js" charset="gbk"></script>
<script>var m_CurLib = "", m_LibCount = 0, m_ErrorInfo = "";</script>
</head>
<body>
<div id="lx-app"><noscript><p>本页需要启用浏览器脚本才能显示。</p></noscript></div>
<!scriptcontent>
<script>
(function () {
  var h = LX.h;
  var main = h("main", { class: "lx-main lr-home" });
  main.appendChild(h("section", { class: "lr-hero", "aria-labelledby": "lr-home-title" },
    h("h1", { id: "lr-home-title" }, "检索法律法规、案例与文献"),
    h("p", { class: "lx-meta" }, LX.updateNote()),
    LR.homeSearch("ShowSearchForm"),
    h("p", { class: "lr-browse" }, h("a", { href: LX.commandUrl("ShowListLib", [["Db", "chl"], ["navfield", "xiaoli_id"]]) },
      "按效力级别分类浏览法律法规 →"))));
  main.appendChild(LX.errorMessage());
  // The four groups the command writes as library entries 0 to 3, all of chl.
  function level(code, name) {
    return [["Db", "chl"], ["xiaoli_id", code], ["txt_xiaoli_id", name]];
  }
  if (LX.get("m_LibInfoList", null)) {
    main.appendChild(LR.preview([
      { name: "法律", more: level("XA01", "法律") },
      { name: "行政法规", more: level("XC02", "行政法规") },
      { name: "司法解释", more: level("XG04", "司法解释") },
      { name: "部门规章及其他", more: null }
    ]));
  }
  LX.mount("home", main);
})();
</script>
</body>
</html>
