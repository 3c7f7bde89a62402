<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="gbk">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>多库检索 · Lexora 法律检索</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="lexora.css">
<script src="js/ListFields.js" charset="gbk"></script>
<script src="js/catalogue.js" charset="gbk"></script>
<script src="lexora.js" charset="gbk"></script>
<script src="results.js" charset="gbk"></script>
<script>var m_ModuleUrl = "lexora.dll", m_CurLib = "", m_LibCount = 0, m_ErrorInfo = "";</script>
<style>
.lw-all { display: flex; gap: .5rem; flex-wrap: wrap; margin: .9rem 0 0; }
.lw-all .lx-button { min-height: 2.25rem; padding: .2rem .9rem; font-size: .95rem; }
.lw-steps { margin: 0; padding-left: 1.5em; }
.lw-steps li { margin: .25rem 0; }
</style>
</head>
<body>
<div id="lx-app"><noscript><p>本页需要启用浏览器脚本才能显示。请直接打开 <a href="lexora.dll?ShowLibInfo">数据库一览</a>。</p></noscript></div>
<script>
// A search over several libraries at once: the libraries of the installation to tick,
// the words by title or full text; the results page lists each library with its count
// and first hits. A link that already carries its search (Db=chl;lar&name=...) goes
// straight to the results.
(function () {
  var h = LX.h;
  var query = window.location.search.replace(/^\?/, "");
  if (/(^|&)Db=/.test(query) && /(^|&)(name|fulltext)=/.test(query)) {
    window.location.replace(LX.moduleUrl() + "?ShowSearchResult&" + query);
    return;
  }
  LX.loadLibraries(function (loaded) {
    var main = h("main", { class: "lx-main lx-narrow" });
    main.appendChild(h("div", { class: "lx-page-title" }, h("h1", null, "多库检索"),
      h("span", { class: "lx-meta" }, loaded ? LX.updateNote() : "")));
    var libs = LX.libraries();
    if (!loaded) {
      main.appendChild(h("p", { class: "lx-message lx-error", role: "alert" },
        "暂时无法读取数据库列表，请稍后刷新本页。也可以打开 ", h("a", { href: LX.commandUrl("ShowLibInfo") }, "数据库一览"), "。"));
    } else if (!libs.length) {
      main.appendChild(h("p", { class: "lx-message" }, "目前还没有可检索的数据库。数据装入后，这里可以同时检索多个数据库。"));
    } else {
      var panel = h("section", { class: "lx-panel", "aria-label": "多库检索" });
      var form = LR.homeSearch("ShowMultiLibResult");
      panel.appendChild(form);
      // Every library at once, or none to start over.
      var setAll = function (on) {
        var boxes = form.querySelectorAll("input[name=Db]");
        for (var i = 0; i < boxes.length; i++) boxes[i].checked = on;
        var first = form.querySelector("input[name=Db]");
        if (first) first.dispatchEvent(new Event("change", { bubbles: true }));
      };
      panel.appendChild(h("div", { class: "lw-all" },
        h("button", { class: "lx-button lx-secondary", type: "button", onclick: function () { setAll(true); } }, "全部选中"),
        h("button", { class: "lx-button lx-secondary", type: "button", onclick: function () { setAll(false); } }, "全部取消")));
      main.appendChild(panel);
      main.appendChild(h("section", { class: "lx-panel", "aria-labelledby": "lw-how" },
        h("h2", { id: "lw-how" }, "怎样检索"),
        h("ol", { class: "lw-steps" },
          h("li", null, "勾选要检索的数据库，可以多选。"),
          h("li", null, "选择按标题或按全文检索，输入检索词；多个词用空格分隔，也可以用 AND、OR、NOT 组合。"),
          h("li", null, "结果页按数据库列出命中数和前几条结果，点开一个数据库可看它的全部结果。"))));
    }
    LX.mount("", main);
  });
})();
</script>
</body>
</html>
