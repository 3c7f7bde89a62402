/* The page of the documents that cite one article of a law (ShowLinkNames): the counts
   per category (m_LinkLibInfoList) as tabs with a bar each, the records of the chosen
   category page by page (m_LibInfoList, m_LibFldList, m_LibRecList, m_CurLib), each
   opening its record. The page asks the server for its lists through the keylist it
   sends; a bare address is reloaded with it. Needs lexora.js. */
var LK = (function () {
  "use strict";

  var h = LX.h;
  var kPageSize = 20;  // records a page, unless the page's address asks for another number

  // The categories of the counts, in the server's order: library, SubKm, name.
  var kCategories = [
    ["chl", 1, "法律"], ["chl", 2, "行政法规"], ["chl", 3, "部门规章"], ["chl", 4, "司法解释"],
    ["chl", 5, "其他规范性文件"], ["lar", 0, "地方法规"], ["cas", 0, "公报案例"], ["fnl", 0, "裁判文书"],
    ["art", 0, "法学文献"]];
  // The fields listed per library: title and date.
  var kFields = { chl: "name,fdate", lar: "name,fdate", cas: "name,fdate", fnl: "name,fdate", art: "name,wdate" };
  var kLibraries = ["chl", "lar", "cas", "fnl", "art"];

  function number(value) {
    var n = Number(value);
    return isFinite(n) ? Math.floor(n) : 0;
  }

  // A parameter of this page's own address (the page writes only ASCII values).
  function param(name) {
    var parts = window.location.search.slice(1).split("&");
    for (var i = 1; i < parts.length; i++) {
      var eq = parts[i].indexOf("=");
      // unescape, not decodeURIComponent: an edited address may hold "%uXXXX" or a lone "%".
      if (eq > 0 && parts[i].slice(0, eq) === name) return unescape(parts[i].slice(eq + 1));
    }
    return "";
  }

  function keylist() {
    var entries = [];
    for (var i = 0; i < kLibraries.length; i++) {
      entries.push(kLibraries[i] + "(0,0," + kPageSize + ",0)(" + kFields[kLibraries[i]] + ")");
    }
    return "<lib>" + entries.join(";") + "</lib>";
  }

  function pageSize() {
    var asked = number(param("PageSize"));
    return asked > 0 && asked <= 1000 ? asked : kPageSize;
  }

  function pageUrl(gid, tiao, lib, subkm, page) {
    return LX.commandUrl("ShowLinkNames", [["GidHtm", gid], ["HtmTiao", tiao], ["SubKm", subkm], ["Db", lib],
      ["showrlink", "yes"], ["Page", page], ["PageSize", pageSize()], ["keylist", keylist()]]);
  }

  function recordUrl(lib, gid) {
    return LX.commandUrl("ShowRecordText", [["Db", lib], ["Gid", gid], ["Id", 0], ["PreSelectId", 0]]);
  }

  function articleUrl(gid, tiao) {
    return LX.commandUrl("ShowRecordText", [["Gid", gid], ["Id", 0], ["PreSelectId", 0], ["GidHtm", gid], ["HtmTiao", tiao]]);
  }

  function counts() {
    var list = LX.get("m_LinkLibInfoList", []);
    var out = [];
    for (var i = 0; i < kCategories.length; i++) {
      var c = list[i] || {};
      out.push({ lib: kCategories[i][0], subkm: kCategories[i][1], text: kCategories[i][2],
        records: number(c.totalrec), refs: number(c.totalkey) });
    }
    return out;
  }

  // The tab of the page's own list: the one its address names, else the first with records.
  function chosen(categories) {
    var lib = param("Db"), subkm = number(param("SubKm"));
    for (var i = 0; i < categories.length; i++) {
      if (categories[i].lib === lib && (lib !== "chl" || categories[i].subkm === subkm)) return i;
    }
    for (var k = 0; k < categories.length; k++) if (categories[k].records > 0) return k;
    return -1;
  }

  function tabs(categories, current, gid, tiao) {
    var most = 1;
    for (var i = 0; i < categories.length; i++) most = Math.max(most, categories[i].records);
    var nav = h("nav", { class: "lk-tabs", "aria-label": "引用本条的文件类别" });
    for (var k = 0; k < categories.length; k++) {
      var c = categories[k];
      var width = c.records > 0 ? Math.max(4, Math.round(100 * c.records / most)) : 0;
      var label = h("span", { class: "lk-tab-label" }, c.text,
        h("span", { class: "st-count" + (c.records > 0 ? "" : " st-none") }, LX.formatCount(c.records)));
      var bar = h("span", { class: "lk-bar", "aria-hidden": "true" }, h("span", { style: "width:" + width + "%" }));
      var attrs = { class: "lk-tab", title: c.text + " " + c.records + " 篇，引用 " + c.refs + " 次" };
      var tab;
      if (k === current) {
        attrs["aria-current"] = "page";
        tab = h("span", attrs, label, bar);
      } else if (c.records > 0) {
        attrs.href = pageUrl(gid, tiao, c.lib, c.subkm, 0);
        tab = h("a", attrs, label, bar);
      } else {
        attrs.class += " lk-empty";
        tab = h("span", attrs, label, bar);
      }
      nav.appendChild(tab);
    }
    return nav;
  }

  // The listed library's entry of m_LibInfoList and its records.
  function listed() {
    var cur = String(LX.get("m_CurLib", "")), infos = LX.get("m_LibInfoList", []), recs = LX.get("m_LibRecList", []);
    for (var i = 0; i < infos.length; i++) {
      if (infos[i] && infos[i].name === cur) return { lib: cur, info: infos[i], rows: recs[i] || [] };
    }
    return null;
  }

  function pager(current, pages, url) {
    if (pages <= 1) return null;
    var nav = h("nav", { class: "lr-pager", "aria-label": "分页" });
    function add(n, text, label) {
      if (n < 0 || n >= pages) nav.appendChild(h("span", { class: "lr-page lr-off", "aria-hidden": "true" }, text));
      else if (n === current && !label) nav.appendChild(h("span", { class: "lr-page lr-current", "aria-current": "page" }, text));
      else nav.appendChild(h("a", { class: "lr-page", href: url(n), "aria-label": label || ("第 " + (n + 1) + " 页") }, text));
    }
    add(current - 1, "← 上一页", "上一页");
    var from = Math.max(0, current - 3), to = Math.min(pages - 1, current + 3);
    if (from > 0) add(0, "1");
    if (from > 1) nav.appendChild(h("span", { class: "lr-gap", "aria-hidden": "true" }, "…"));
    for (var n = from; n <= to; n++) add(n, String(n + 1));
    if (to < pages - 2) nav.appendChild(h("span", { class: "lr-gap", "aria-hidden": "true" }, "…"));
    if (to < pages - 1) add(pages - 1, String(pages));
    add(current + 1, "下一页 →", "下一页");
    return nav;
  }

  function recordList(list, category, gid, tiao) {
    var section = h("section", { class: "lx-panel lk-panel", "aria-label": category.text });
    var total = number(list.info.totalrec), size = Math.max(1, number(list.info.pagesize)), page = number(list.info.pageno);
    var pages = Math.ceil(total / size);
    section.appendChild(h("h2", null, category.text, h("span", { class: "lx-meta lk-total" },
      "共 " + LX.formatCount(total) + " 篇，引用 " + LX.formatCount(number(list.info.totalkey)) + " 次" +
      (pages > 1 ? "，第 " + (page + 1) + " / " + pages + " 页" : ""))));
    var ol = h("ol", { class: "lk-list", start: page * size + 1 });
    for (var i = 0; i < list.rows.length; i++) {
      var row = list.rows[i] || [];
      var id = number(row[1]), title = String(row[2] || "") || ("文件 " + id), date = LX.formatDate(row[3]);
      var refs = number(row[row.length - 1]);
      ol.appendChild(h("li", null,
        h("a", { class: "lk-title", href: recordUrl(list.lib, id) }, title),
        h("span", { class: "lk-meta" }, date ? h("span", null, date) : null, h("span", null, "引用 " + refs + " 次"))));
    }
    section.appendChild(ol);
    var nav = pager(page, pages, function (n) { return pageUrl(gid, tiao, category.lib, category.subkm, n); });
    if (nav) section.appendChild(nav);
    return section;
  }

  function message(text, error) {
    return h("p", { class: "lx-message" + (error ? " lx-error" : ""), role: error ? "alert" : null }, text);
  }

  function page() {
    var gid = number(LX.get("m_HtmGid", 0)), tiao = number(LX.get("m_HtmTiao", 0));
    // A bare address (no keylist): ask again with the page's own, the law and article as
    // the address gives them, so that the server judges them.
    if (!String(LX.get("m_KeyList", "")) && gid > 0 && !LX.get("m_ErrorInfo", "")) {
      window.location.replace(pageUrl(param("GidHtm"), param("HtmTiao"), param("Db"), param("SubKm") || "0", 0));
      return;
    }
    var categories = counts();
    var current = chosen(categories);
    // No category asked for: the first that has records.
    if (!param("Db") && current >= 0) {
      window.location.replace(pageUrl(gid, tiao, categories[current].lib, categories[current].subkm, 0));
      return;
    }
    var title = String(LX.get("m_HtmName", ""));
    var article = "第" + tiao + "条";
    var main = h("main", { class: "lx-main lk-page" });
    main.appendChild(h("div", { class: "lx-page-title" },
      h("h1", null, "引用本条的文件"),
      h("span", { class: "lx-meta" }, (title || "未找到这部法规") + " " + article)));
    if (title) main.appendChild(h("p", { class: "st-back" }, h("a", { href: articleUrl(gid, tiao) }, "返回法规原文" + article)));

    var error = String(LX.get("m_ErrorInfo", ""));
    main.appendChild(tabs(categories, current, gid, tiao));
    var list = listed();
    if (error) main.appendChild(message(error, true));
    else if (current < 0) main.appendChild(message("没有文件引用" + article + "。", false));
    else if (!list || !list.rows.length) main.appendChild(message("这一类中没有引用" + article + "的文件。", false));
    else main.appendChild(recordList(list, categories[current], gid, tiao));
    LX.mount("", main);
    document.title = (title ? title + article + " · " : "") + "引用本条的文件 · Lexora 法律检索";
  }

  return { page: page, pageUrl: pageUrl };
})();
