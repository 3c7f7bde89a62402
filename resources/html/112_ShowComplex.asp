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
<script>var m_ModuleUrl = "lexora.dll", m_CurLib = "", m_LibCount = 0, m_ErrorInfo = "";</script>
</head>
<body>
<div id="lx-app"><noscript><p>本页需要启用浏览器脚本才能显示。请直接打开 <a href="lexora.dll?ShowComplexSearchForm&amp;lib=chl">高级检索</a>。</p></noscript></div>
<script>
// The entrance of the advanced search: the installation's libraries, each with the
// fields its form offers; choosing one opens its form. A link that names its library
// (lib=chl) opens that form at once.
(function () {
  var h = LX.h;
  var lib = (/(?:^\?|&)lib=([^&]*)/.exec(window.location.search) || [])[1] || "";
  if (lib) {
    window.location.replace(LX.moduleUrl() + "?ShowComplexSearchForm&lib=" + lib);
    return;
  }
  // The first few labels of the fields a library's form offers.
  function fieldNote(code) {
    var fields = LX.searchFields(code), names = [];
    for (var i = 0; i < fields.length && names.length < 5; i++) {
      var label = String(fields[i].label || fields[i].column || "");
      // Internal columns and ids (唯一标志, CGid ...) say nothing to a reader.
      if (/[\u4e00-\u9fff]/.test(label) && names.indexOf(label) < 0 && !/标志$/.test(label)) names.push(label);
    }
    return names.length ? "可按" + names.join("、") + "等检索" : "按本库的字段组合检索";
  }
  LX.loadLibraries(function (loaded) {
    var main = h("main", { class: "lx-main" });
    main.appendChild(h("div", { class: "lx-page-title" }, h("h1", null, "高级检索"),
      h("span", { class: "lx-meta" }, "先选择数据库，再按字段组合检索")));
    var libs = LX.libraries();
    if (!loaded) {
      main.appendChild(h("p", { class: "lx-message lx-error", role: "alert" },
        "暂时无法读取数据库列表，请稍后刷新本页，或直接打开 ",
        h("a", { href: LX.commandUrl("ShowComplexSearchForm", [["lib", "chl"]]) }, "法律法规的高级检索"), "。"));
    } else if (!libs.length) {
      main.appendChild(h("p", { class: "lx-message" }, "目前还没有可检索的数据库。数据装入后，这里会列出每个数据库的高级检索。"));
    } else {
      var cards = h("ul", { class: "lx-cards" });
      for (var i = 0; i < libs.length; i++) {
        var l = libs[i];
        var name = l.name || l.code;
        cards.appendChild(h("li", { class: "lx-card" },
          h("h3", null, h("a", { href: LX.commandUrl("ShowComplexSearchForm", [["lib", l.code]]) }, name)),
          h("span", { class: "lx-count" }, fieldNote(l.code)),
          l.count > 0 ? h("span", { class: "lx-count" }, "收录 ", h("strong", null, LX.formatCount(l.count)), " 篇") : null));
      }
      main.appendChild(cards);
    }
    LX.mount("complex", main);
  });
})();
</script>
</body>
</html>
