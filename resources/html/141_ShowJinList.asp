<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="gbk">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>实务指南类别 · Lexora 法律检索</title>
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
  var sort = LX.get("m_Sort_id", "");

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
    LX.rememberForm(form, "ShowJinList:" + lib + ":" + sort);
    return h("div", null, status, form);
  }
  var field = categoryField(lib);
  var main = h("main", { class: "lx-main" });
  var crumbs = h("ol", { class: "lx-crumbs", "aria-label": "位置" },
    h("li", null, h("a", { href: LX.commandUrl("ShowJinIndex", [["Db", lib]]) }, LX.libraryName(lib))));
  var table = LX.codeTable(lib, field);
  var title = "";
  for (var i = 0; i < table.length; i++) {
    var code = table[i].code;
    if (sort && code.length <= sort.length && sort.indexOf(code) === 0) {
      if (code === sort) title = table[i].text;
      else crumbs.appendChild(h("li", null, h("a", { href: LX.commandUrl("ShowJinList", [["Db", lib], ["sort_id", code]]) }, table[i].text)));
    }
  }
  // A code the category table does not list has no name to show: the page says so
  // instead of putting the bare code in the heading.
  var unlisted = sort && !title;
  if (!title) title = sort ? "未列入目录的类别" : "全部类别";
  crumbs.appendChild(h("li", { "aria-current": "page" }, title));
  main.appendChild(h("nav", { "aria-label": "位置" }, crumbs));
  main.appendChild(h("div", { class: "lx-page-title" }, h("h1", null, title)));
  main.appendChild(LX.errorMessage());
  if (unlisted) {
    main.appendChild(h("p", { class: "lx-message" }, "类别目录中没有代码为“" + sort + "”的类别。下面的检索和浏览仍只在这一代码的文件中进行；也可回到",
      h("a", { href: LX.commandUrl("ShowJinIndex", [["Db", lib]]) }, "类别目录"), "另选类别。"));
  }
  var extra = sort ? [[field, sort]] : [];
  main.appendChild(h("section", { class: "lx-panel" },
    h("h2", null, "在本类中检索"), searchBox(lib, extra, "在本类中检索"),
    h("div", { class: "lx-actions" },
      h("a", { class: "lx-button lx-secondary", href: LX.commandUrl("ShowListLib", [["Db", lib]].concat(extra)) }, "浏览本类全部文件"))));
  var tree = LX.categoryTree(lib, field, sort, function (code) {
    return LX.commandUrl("ShowJinList", [["Db", lib], ["sort_id", code]]);
  });
  if (tree) main.appendChild(h("section", { class: "lx-panel" }, h("h2", null, "下级类别"), tree));
  LX.mount("jin", main);
})();
</script>
</body>
</html>
