<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="gbk">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>数据库一览 · Lexora 法律检索</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="lexora.css">
<script src="js/ListFields.js" charset="gbk"></script>
<script src="js/catalogue.js" charset="gbk"></script>
<script src="lexora.js" charset="gbk"></script>
<script src="results.js" charset="gbk"></script>
<script>var m_CurLib = "", m_LibCount = 0, m_ShowType = "", m_ErrorInfo = "";</script>
</head>
<body>
<div id="lx-app"><noscript><p>本页需要启用浏览器脚本才能显示。</p></noscript></div>
<!scriptcontent>
<script>
(function () {
  var h = LX.h;
  var libs = LX.libraries();
  var main = h("main", { class: "lx-main" });
  var total = 0;
  for (var i = 0; i < libs.length; i++) total += libs[i].count;

  main.appendChild(h("div", { class: "lx-page-title" },
    h("h1", null, "法律数据库"),
    h("span", { class: "lx-meta" }, "数据更新至 " + LX.formatDate(LX.get("m_UpdateTime", "")))));
  main.appendChild(LX.errorMessage());

  // One search box over the chosen libraries, by title or full text.
  main.appendChild(h("section", { class: "lx-panel" }, h("h2", null, "检索"), LR.homeSearch()));

  // The libraries that hold data.
  main.appendChild(h("div", { class: "lx-section-head" },
    h("h2", null, "数据库一览"),
    h("span", { class: "lx-meta" }, libs.length ? "共 " + libs.length + " 个数据库，收录 " + LX.formatCount(total) + " 篇" : "")));
  if (!libs.length) {
    main.appendChild(h("p", { class: "lx-message" }, "目前还没有可检索的数据库。数据装入后，这里会列出每个数据库及其收录数量。"));
  } else {
    var cards = h("ul", { class: "lx-cards" });
    for (var j = 0; j < libs.length; j++) {
      var lib = libs[j];
      var count = lib.count > 0 ? h("span", { class: "lx-count" }, "收录 ", h("strong", null, LX.formatCount(lib.count)), " 篇")
        : (lib.table !== lib.code ? h("span", { class: "lx-count" }, "属于" + LX.libraryName(lib.table)) : h("span", { class: "lx-count" }, "暂无文件"));
      cards.appendChild(h("li", { class: "lx-card" },
        h("h3", null, h("a", { href: LX.commandUrl("ShowComplexSearchForm", [["lib", lib.code]]) }, lib.name || lib.code)),
        h("div", null, h("span", { class: "lx-badge" }, lib.code), " ", count),
        h("div", { class: "lx-links" },
          h("a", { href: LX.commandUrl("ShowComplexSearchForm", [["lib", lib.code]]), "aria-label": "高级检索：" + (lib.name || lib.code) }, "高级检索"),
          h("a", { href: LX.commandUrl("ShowListLib", [["Db", lib.code]]), "aria-label": "浏览：" + (lib.name || lib.code) }, "浏览文件"))));
    }
    main.appendChild(cards);
  }
  LX.mount("libinfo", main);
})();
</script>
</body>
</html>
