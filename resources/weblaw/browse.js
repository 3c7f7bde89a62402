/* Lexora: browsing a library by its classification. The list page (ShowListLib) from
   m_LibInfoList[0], m_LibFldList[0], m_LibRecList[0] and m_SelectId; the navigation
   pages (ShowNavField, ShowCaseNavName) from m_CurLib, m_CurNavField, m_CurNavFieldVal
   and m_MatchNavField. The trees are drawn from the code tables of js/ListFields.js.
   Needs lexora.js and results.js. */
var LB = (function () {
  "use strict";

  var h = LX.h;
  var kDefaultPageSize = 20;
  // Trees with at most this many entries open whole.
  var kOpenTreeEntries = 12;
  // The classification offered first where a library has it.
  var kPreferredFields = ["xiaoli_id", "fcourt_id", "sort_id"];
  // Kinds whose condition matches a code and the codes beneath it.
  var kTreeKinds = { list: 1, list_nosign: 1 };
  var kLabels = { SORT_ID: "实务类别" };

  /* ---------- the request ---------- */

  // The value of parameter `name` of this page's own request, decoded ("" when absent).
  function param(name) {
    var parts = window.location.search.replace(/^\?/, "").split("&");
    for (var i = 1; i < parts.length; i++) {
      var at = parts[i].indexOf("=");
      if (at > 0 && parts[i].slice(0, at) === name) return decode(parts[i].slice(at + 1));
    }
    return "";
  }
  function decode(raw) {
    return raw.replace(/\+/g, " ")
      .replace(/%u([0-9A-Fa-f]{4})/g, function (m, code) { return String.fromCharCode(parseInt(code, 16)); })
      .replace(/%([0-9A-Fa-f]{2})/g, function (m, code) { return String.fromCharCode(parseInt(code, 16)); });
  }

  /* ---------- classification fields ---------- */

  function fieldLabel(f) {
    return f.label || kLabels[f.column] || f.column || f.code;
  }

  // The fields of `lib` that a list can be narrowed by: coded list fields of its search
  // field table that have a code table. [{code, label, kind}]
  function treeFields(lib) {
    var fields = LX.searchFields(lib), out = [], seen = {};
    for (var i = 0; i < fields.length; i++) {
      var f = fields[i];
      if (!kTreeKinds[f.kind] || seen[f.code] || !LX.codeTable(lib, f.code).length) continue;
      seen[f.code] = 1;
      out.push({ code: f.code, label: fieldLabel(f), kind: f.kind });
    }
    return out;
  }

  function findField(fields, code) {
    for (var i = 0; i < fields.length; i++) if (fields[i].code === code) return fields[i];
    return null;
  }

  function defaultField(fields) {
    for (var i = 0; i < kPreferredFields.length; i++) {
      var f = findField(fields, kPreferredFields[i]);
      if (f) return f;
    }
    return fields.length ? fields[0] : null;
  }

  /* ---------- links ---------- */

  // The list of `lib`, restricted to `code` of `field` when given; the tree shown beside
  // it is `field`'s.
  function listUrl(lib, field, code) {
    var params = [["Db", lib]];
    if (field && code) params.push([field, code]);
    if (field) params.push(["navfield", field]);
    return LX.commandUrl("ShowListLib", params);
  }

  /* ---------- the tree ---------- */

  var treeCounter = 0;

  // The codes of `field` as a tree of links; `chosen` is expanded to and marked,
  // `matched` marks it as the value the list is restricted to. `link(code)` gives a
  // node's address ("" for the whole library). Branches open and close with their
  // buttons (keyboard: Tab to the button, Enter or Space).
  function tree(lib, field, chosen, matched, link) {
    var entries = LX.codeTable(lib, field.code);
    var roots = LX.codeHierarchy(entries);
    var openAll = entries.length <= kOpenTreeEntries;
    treeCounter += 1;
    var prefix = "lb-tree-" + treeCounter + "-";
    var counter = 0;

    function onPath(node) {
      return chosen !== "" && chosen.indexOf(node.code) === 0 && chosen !== node.code;
    }
    function nodeLink(node, depth) {
      var isChosen = chosen !== "" && node.code === chosen;
      var cls = "lb-node" + (isChosen ? " lb-chosen" : "") + (isChosen && matched ? " lb-matched" : "") + (depth === 0 ? " lb-top" : "");
      return h("a", { class: cls, href: link(node.code), "aria-current": isChosen && matched ? "true" : null },
        node.text, isChosen && matched ? h("span", { class: "lb-mark" }, "当前") : null);
    }
    function build(nodes, depth) {
      var ul = h("ul", { class: depth === 0 ? "lx-tree lb-tree" : null });
      for (var i = 0; i < nodes.length; i++) {
        var node = nodes[i];
        var row = h("div", { class: "lx-tree-row" });
        var li = h("li", null, row);
        if (node.children.length) {
          var open = openAll || onPath(node) || node.code === chosen;
          var sub = build(node.children, depth + 1);
          counter += 1;
          sub.id = prefix + counter;
          sub.hidden = !open;
          row.appendChild(h("button", { type: "button", class: "lx-tree-toggle", "aria-expanded": open ? "true" : "false",
            "aria-controls": sub.id, "aria-label": (open ? "收起" : "展开") + node.text + "的下级" }));
          row.appendChild(nodeLink(node, depth));
          li.appendChild(sub);
        } else {
          row.appendChild(h("span", { class: "lx-tree-leaf", "aria-hidden": "true" }));
          row.appendChild(nodeLink(node, depth));
        }
        ul.appendChild(li);
      }
      return ul;
    }

    var all = h("a", { class: "lb-node lb-all" + (chosen === "" && matched ? " lb-matched" : ""), href: link(""),
      "aria-current": chosen === "" && matched ? "true" : null }, "全部");
    var box = h("nav", { class: "lb-treebox", "aria-label": field.label + "分类" },
      h("div", { class: "lx-tree-row lb-all-row" }, h("span", { class: "lx-tree-leaf", "aria-hidden": "true" }), all),
      roots.length ? build(roots, 0) : h("p", { class: "lx-meta" }, "本字段没有代码表。"));
    box.addEventListener("click", function (event) {
      var toggle = event.target.closest(".lx-tree-toggle");
      if (!toggle) return;
      var expanded = toggle.getAttribute("aria-expanded") === "true";
      toggle.setAttribute("aria-expanded", expanded ? "false" : "true");
      toggle.setAttribute("aria-label", toggle.getAttribute("aria-label").replace(/^(展开|收起)/, expanded ? "展开" : "收起"));
      LX.byId(toggle.getAttribute("aria-controls")).hidden = expanded;
    });
    return box;
  }

  // The choice of classification: one link per field, the current one marked.
  function fieldChoice(fields, current, url) {
    if (fields.length < 2) return null;
    var group = h("div", { class: "lr-choice lb-fields", role: "group", "aria-label": "分类方式" },
      h("span", { class: "lr-label" }, "分类方式"));
    for (var i = 0; i < fields.length; i++) {
      var on = current && fields[i].code === current.code;
      group.appendChild(h("a", { class: "lr-option" + (on ? " lr-on" : ""), href: url(fields[i].code), "aria-current": on ? "true" : null },
        fields[i].label));
    }
    return group;
  }

  // The tree in its panel: open beside the list on a wide screen, folded above it on a
  // phone (its summary says what the list is restricted to).
  function treePanel(lib, fields, field, chosen, choiceUrl) {
    var chosenText = chosen ? (LX.codeText(lib, field.code, chosen) || chosen) : "";
    var details = h("details", { class: "lb-panel" },
      h("summary", null, h("span", { class: "lb-summary-field" }, "按" + field.label + "浏览"),
        h("span", { class: "lb-summary-value" }, chosenText || "全部")),
      fieldChoice(fields, field, choiceUrl),
      tree(lib, field, chosen, true, function (code) { return listUrl(lib, field.code, code); }));
    details.open = !window.matchMedia || !window.matchMedia("(max-width: 760px)").matches;
    return h("aside", { class: "lb-side", "aria-label": "分类" }, details);
  }

  /* ---------- the list page ---------- */

  function rowsOf(fields, raw, withGid) {
    var out = [];
    var first = withGid ? 2 : 1;
    for (var r = 0; raw && r < raw.length; r++) {
      var row = raw[r];
      if (!row) continue;
      var values = {};
      for (var c = first; c < fields.length - 1 && c < row.length; c++) values[fields[c]] = row[c] === undefined ? "" : String(row[c]);
      out.push({ no: Number(row[0]) || 0, gid: withGid ? String(row[1]) : "", values: values,
        engGid: String(row[fields.length] === undefined ? "0" : row[fields.length]) });
    }
    return out;
  }

  var kValueChars = 160;

  function rowItem(lib, fields, info, row, selectId, titleCode) {
    var title = row.values[titleCode] || "（无标题）";
    var meta = h("ul", { class: "lr-fields" });
    for (var c = 1; c < fields.length - 1; c++) {
      var code = fields[c];
      if (code === "gid" || code === titleCode || !(code in row.values)) continue;
      var f = info[code];
      var value = LR.shownValue(lib, f, row.values[code] || "");
      if (!value) continue;
      if (f && f.kind === "text") value = value.length > kValueChars ? value.slice(0, kValueChars) + "…" : value;
      var label = f ? (f.label || f.column || code) : code;
      if (code === "shixiao_id") meta.appendChild(h("li", null, h("span", { class: "lx-visually-hidden" }, label + "："), LR.validityBadge(value)));
      else if (code === "fdate" || code === "sdate") meta.appendChild(h("li", null, h("span", { class: "lr-label" }, label), " ", LX.formatDate(value)));
      else meta.appendChild(h("li", null, h("span", { class: "lr-label" }, label), " ", value));
    }
    var opened = row.gid
      ? h("a", { href: LX.commandUrl("ShowRecordText", [["Db", lib], ["Gid", row.gid], ["Id", row.no], ["PreSelectId", selectId]]) }, title)
      : h("span", null, title);
    var english = row.engGid && row.engGid !== "0"
      ? h("a", { class: "lr-extra", href: LX.commandUrl("ShowRecordText", [["Db", "eng"], ["Gid", row.engGid], ["Id", 0], ["PreSelectId", 0]]), lang: "en" }, "English")
      : null;
    return h("li", { class: "lr-hit" },
      h("h3", { class: "lr-title" }, h("span", { class: "lr-no" }, (row.no + 1) + "."), opened, english),
      meta.children.length ? meta : null);
  }

  function listPage() {
    var lib = String(LX.get("m_CurLib", ""));
    var main = h("main", { class: "lx-main lb-page" });
    var known = !!(LX.catalogue() && LX.catalogue().library(lib));
    main.appendChild(h("div", { class: "lx-page-title" }, h("h1", null, "分类浏览"),
      lib ? h("span", { class: "lx-meta" }, known ? LX.libraryName(lib) : lib) : null));
    main.appendChild(LX.errorMessage());

    var info = LX.get("m_LibInfoList", [])[0];
    if (!info) {
      main.appendChild(h("p", { class: "lx-message" }, "这个列表没有显示出来，上面是服务器给出的原因。可以",
        h("a", { href: LX.commandUrl("ShowLibInfo") }, "从数据库一览中选择要浏览的库"), "。"));
      return main;
    }
    var fields = treeFields(lib);
    var asked = param("navfield");
    var field = null;
    // The list is restricted by the first classification the request names.
    var chosen = "";
    for (var i = 0; i < fields.length && !chosen; i++) {
      var v = param(fields[i].code);
      if (v) { field = fields[i]; chosen = v; }
    }
    if (!field) field = findField(fields, asked) || defaultField(fields);

    var recs = LX.get("m_LibRecList", [])[0] || [];
    var fieldCodes = LX.get("m_LibFldList", [])[0] || ["id", "gid", "hitcount"];
    var withGid = fieldCodes[1] === "gid";
    var rows = rowsOf(fieldCodes, recs, withGid);
    var total = Number(info.totalrec) || 0;
    var size = Number(info.pagesize) || kDefaultPageSize;
    var current = Number(info.pageno) || 0;
    var pageCount = Math.max(1, Math.ceil(total / size));
    var selectId = Number(LX.get("m_SelectId", 0)) || 0;

    var results = h("section", { class: "lb-results", "aria-label": "文件列表" });
    var chosenText = chosen && field ? (LX.codeText(lib, field.code, chosen) || chosen) : "";
    results.appendChild(h("div", { class: "lr-bar" },
      h("p", { class: "lr-total", role: "status" }, "共 ", h("strong", null, LX.formatCount(total)), " 篇",
        total > 0 ? "，第 " + (current + 1) + " / " + pageCount + " 页" : ""),
      chosenText ? h("p", { class: "lb-filter" }, h("span", { class: "lr-label" }, field.label + "："), chosenText, " ",
        h("a", { href: listUrl(lib, field.code, ""), class: "lb-clear" }, "显示全部")) : null));
    var requested = Number(param("Page")) || 0;
    if (requested !== current && total > 0) {
      results.appendChild(h("p", { class: "lx-message" }, "第 " + (requested + 1) + " 页超出了列表的范围，下面是第 1 页。"));
    }
    if (!rows.length) {
      results.appendChild(h("p", { class: "lx-message", role: "status" }, total > 0 ? "这一页没有文件。" : "没有符合条件的文件。"));
    } else {
      var fieldInfo = {};
      var list = LX.searchFields(lib);
      for (var k = 0; k < list.length; k++) if (!fieldInfo[list[k].code]) fieldInfo[list[k].code] = list[k];
      var titleCode = LR.titleField(fieldCodes, fieldInfo);
      var ol = h("ol", { class: "lr-hits", start: current * size + 1 });
      for (var r = 0; r < rows.length; r++) ol.appendChild(rowItem(lib, fieldCodes, fieldInfo, rows[r], selectId, titleCode));
      results.appendChild(ol);
    }
    // Paging reopens this list's result set; the restriction stays in the address so
    // that the tree still marks it.
    var paging = LR.pager(current, pageCount, function (p) {
      var params = [["Db", lib]];
      if (field && chosen) params.push([field.code, chosen]);
      if (field) params.push(["navfield", field.code]);
      if (size !== kDefaultPageSize) params.push(["PageSize", size]);
      if (selectId) params.push(["PreSelectId", selectId]);
      if (p > 0) params.push(["Page", p]);
      return LX.commandUrl("ShowListLib", params);
    });
    if (paging) results.appendChild(paging);

    if (!field) {
      main.appendChild(results);
      return main;
    }
    main.appendChild(h("div", { class: "lb-layout" },
      treePanel(lib, fields, field, chosen, function (code) { return listUrl(lib, code, ""); }),
      results));
    return main;
  }

  /* ---------- the navigation pages ---------- */

  // The libraries that can be browsed by a classification, as links to `command`.
  function libraryChoice(command) {
    var list = LX.libraries(), ul = h("ul", { class: "lb-libraries" });
    for (var i = 0; i < list.length; i++) {
      if (!treeFields(list[i].code).length) continue;
      ul.appendChild(h("li", null, h("a", { href: LX.commandUrl(command, [["Db", list[i].code]]) }, list[i].name || list[i].code)));
    }
    return ul.children.length ? h("section", { class: "lx-panel" }, h("h2", null, "选择要浏览的库"), ul) : null;
  }

  function navPage(command) {
    var lib = String(LX.get("m_CurLib", ""));
    var asked = String(LX.get("m_CurNavField", ""));
    var value = String(LX.get("m_CurNavFieldVal", ""));
    var matched = LX.get("m_MatchNavField", false) === true;
    var main = h("main", { class: "lx-main lb-page lb-nav-page" });
    var known = !!(LX.catalogue() && LX.catalogue().library(lib));
    main.appendChild(h("div", { class: "lx-page-title" }, h("h1", null, "分类导航"),
      known ? h("span", { class: "lx-meta" }, LX.libraryName(lib)) : null));
    main.appendChild(LX.errorMessage());
    var fields = known ? treeFields(lib) : [];
    if (!fields.length) {
      main.appendChild(h("p", { class: "lx-message lx-error", role: "alert" },
        !lib ? "没有指定要浏览的库。" : (!known ? "“" + lib + "”不是本系统的库。" : "“" + LX.libraryName(lib) + "”没有可以分类浏览的字段。")));
      main.appendChild(libraryChoice(command));
      return main;
    }
    var field = findField(fields, asked);
    if (asked && !field) {
      main.appendChild(h("p", { class: "lx-message lx-error", role: "alert" },
        "“" + asked + "”不是本库可以分类浏览的字段，下面按" + defaultField(fields).label + "显示。"));
    }
    if (!field) field = defaultField(fields);
    var valueKnown = value === "" || LX.codeText(lib, field.code, value) !== "";
    if (!valueKnown) {
      main.appendChild(h("p", { class: "lx-message", role: "status" }, "代码“" + value + "”不在" + field.label + "的代码表中。"));
    }
    var panel = h("section", { class: "lx-panel lb-nav" },
      h("h2", null, "按" + field.label + "浏览"),
      fieldChoice(fields, field, function (code) { return LX.commandUrl(command, [["Db", lib], ["navfield", code]]); }),
      tree(lib, field, valueKnown ? value : "", matched, function (code) { return listUrl(lib, field.code, code); }),
      h("p", { class: "lb-whole" }, h("a", { class: "lr-more", href: listUrl(lib, field.code, "") }, "浏览本库全部文件 →")));
    main.appendChild(panel);
    return main;
  }

  return { listPage: listPage, navPage: navPage, treeFields: treeFields, tree: tree, param: param };
})();
