<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="gbk">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>实务指南 · Lexora 法律检索</title>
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
  var lib = LX.get("m_CurLib", "") || "jin";

  // The category field of the library: its first list field (SORT_ID for the guides).
  function categoryField(lib) {
    var fields = LX.searchFields(lib);
    for (var i = 0; i < fields.length; i++) if (fields[i].kind === "list_nosign" || fields[i].kind === "list") return fields[i].code;
    return "fcourt_id";
  }
  function searchBox(lib, extra, label) {
    var words = h("input", { class: "lx-input", type: "search", name: "name", autocomplete: "off", "aria-label": label, placeholder: "输入标题中的词" });
    var status = h("p", { class: "lx-message lx-error", role: "alert", hidden: true });
    var form = h("form", { class: "lx-searchbar", role: "search", novalidate: true }, words, h("button", { class: "lx-button", type: "submit" }, "检索"));
    form.addEventListener("submit", function (event) {
      event.preventDefault();
      var text = words.value.replace(/&/g, " ").replace(/^\s+|\s+$/g, "");
      if (!text) { status.textContent = "请输入检索词。"; status.hidden = false; words.focus(); return; }
      window.location.assign(LX.commandUrl("ShowSearchResult", [["Db", lib]].concat(extra, [["name", text], ["fold", 1]])));
    });
    LX.rememberForm(form, "ShowJinIndex:" + lib);
    return h("div", null, status, form);
  }
  var field = categoryField(lib);
  var main = h("main", { class: "lx-main" });
  main.appendChild(h("div", { class: "lx-page-title" }, h("h1", null, LX.libraryName(lib)),
    h("span", { class: "lx-meta" }, "按类别浏览")));
  main.appendChild(LX.errorMessage());
  main.appendChild(h("section", { class: "lx-panel", "aria-label": "检索" }, h("h2", null, "在" + LX.libraryName(lib) + "中检索"), searchBox(lib, [], "检索词")));
  var tree = LX.categoryTree(lib, field, "", function (code) {
    return LX.commandUrl("ShowJinList", [["Db", lib], ["sort_id", code]]);
  });
  main.appendChild(h("section", { class: "lx-panel" }, h("h2", null, "类别"),
    tree || h("p", { class: "lx-meta" }, "暂无类别目录。可直接检索，或浏览全部文件："),
    tree ? null : h("a", { href: LX.commandUrl("ShowListLib", [["Db", lib]]) }, "浏览全部文件")));
  LX.mount("jin", main);
})();
</script>
</body>
</html>
