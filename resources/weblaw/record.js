/* The record pages (ShowRecordText, ShowListText): one document drawn from the script
   variables of its command (m_Gid, m_CurLib, m_Lib, m_EGid, m_Tiao, m_HtmAnchor,
   m_SelectId, m_CurPage, m_CurPageSize, m_Id, m_AllRecNum, m_OrderById, m_ListID, the
   same-class list m_TongLei* and the citation list m_YinYong*Exc) and from the record
   HTML the server puts into <template id="rt-source">: its field table, then its text.
   Defines the page functions that the record HTML calls (SLC, SFLC2, SearchListField,
   DispEnglishContent). Needs lexora.js. */
var RT = (function () {
  "use strict";

  var h = LX.h;

  /* ---------- where the links lead ---------- */

  // SFLC2 groups: the library of the related material. Groups 6 to 8 are shown by
  // ShowSlcResult; the lists of citing documents (1 to 5) have no command of their own.
  var kGroups = { 1: "chl", 2: "lar", 3: "cas", 4: "fnl", 5: "art", 6: "jin", 7: "his", 8: "siy" };
  var kSlcGroups = { 6: 1, 7: 1, 8: 1 };
  var kListCommands = { showsearchresult: 1, showcasesearchresult: 1, navinlist: 1, showjinlist: 1, libinfoinmultiresult: 1, showlistlib: 1 };

  function number(value) {
    var n = Number(value);
    return isFinite(n) ? Math.floor(n) : 0;
  }

  // The law `gid` opened at its article `tiao` (0: at its start).
  function articleUrl(gid, tiao) {
    var params = [["Gid", number(gid)], ["Id", 0], ["PreSelectId", 0]];
    if (number(tiao) > 0) params.push(["GidHtm", number(gid)], ["HtmTiao", number(tiao)]);
    return LX.commandUrl("ShowRecordText", params);
  }

  function recordUrl(lib, gid) {
    return LX.commandUrl("ShowRecordText", [["Db", lib], ["Gid", gid], ["Id", 0], ["PreSelectId", 0]]);
  }

  // The related material of an article: {url} or {missing: what is not offered yet}.
  function relatedTarget(gid, tiao, group, sub) {
    var lib = kGroups[number(group)];
    if (!lib) return { missing: "这类相关资料" };
    if (!kSlcGroups[number(group)]) return { missing: "引用本条的文件列表" };
    return { url: LX.commandUrl("ShowSlcResult", [["Db", lib], ["Lib", currentLibrary()], ["Gid", number(gid)], ["Tiao", number(tiao)]]), command: "ShowSlcResult" };
  }

  function exportUrl(made) {
    return LX.commandUrl("ExportDocument", [["gid", number(LX.get("m_Gid", 0))], ["made", made]]);
  }

  function printUrl() {
    return LX.commandUrl("ShowPrintRecordText", [["Db", currentLibrary()], ["Gid", number(LX.get("m_Gid", 0))]]);
  }

  /* ---------- commands that are not built yet ---------- */

  // Commands the links of this page lead to that the server does not offer yet; a link
  // to one says so in the page. An entry leaves this table when its command is built.
  var kPending = { ExportDocument: 1, ShowPrintRecordText: 1, ShowSlcResult: 1 };

  function notice(text) {
    var box = LX.byId("rt-notice");
    if (!box) return;
    box.textContent = text;
    box.hidden = false;
    clearTimeout(notice.timer);
    notice.timer = setTimeout(function () { box.hidden = true; }, 8000);
  }

  function missingNotice(what) {
    notice(what + "暂未开通：本站尚未提供这项功能。");
  }

  // Goes to `url` of `command`, or says in the page that the command is not offered yet.
  function go(url, command, what) {
    if (command && kPending[command]) missingNotice(what);
    else window.location.href = url;
  }

  // A link to a command that may not be built yet: a real link, checked on click.
  function commandLink(attrs, text, command, what) {
    var a = h("a", attrs, text);
    a.addEventListener("click", function (e) {
      if (e.ctrlKey || e.metaKey || e.shiftKey || e.button !== 0) return;
      e.preventDefault();
      go(a.href, command, what);
    });
    return a;
  }

  /* ---------- page functions called by the record HTML ---------- */

  function SLC(gid, tiao) { window.location.href = articleUrl(gid, tiao); }

  function SFLC2(gid, tiao, group, sub) {
    var t = relatedTarget(gid, tiao, group, sub);
    if (t.missing) missingNotice(t.missing);
    else go(t.url, t.command, "条文相关资料");
  }

  function SearchListField(el, lib, field, code) {
    if (!lib || !field || !code) return;
    window.location.href = LX.commandUrl("ShowSearchResult", [["Db", lib], [field, code]]);
  }

  function DispEnglishContent(egid) {
    if (number(egid) > 0) window.location.href = recordUrl("eng", number(egid));
  }

  /* ---------- the page's values ---------- */

  function currentLibrary() {
    return String(LX.get("m_Lib", "") || LX.get("m_CurLib", ""));
  }

  // A list family's first list as {fields, rows}, or null.
  function listOf(infoName, fldName, recName) {
    var info = LX.get(infoName, null), flds = LX.get(fldName, null), recs = LX.get(recName, null);
    if (!info || !info[0] || !flds || !flds[0] || !recs || !recs[0]) return null;
    var fields = flds[0], out = [];
    for (var i = 0; i < recs[0].length; i++) {
      var row = recs[0][i];
      if (!row) continue;
      var o = {};
      for (var k = 0; k < fields.length; k++) o[fields[k]] = row[k] === undefined ? "" : row[k];
      out.push(o);
    }
    return { info: info[0], rows: out };
  }

  // Keyword marks: the anchors m_font_N (first keyword) and m_K_N (keyword K), each
  // followed by its link around the marked word, in text order.
  function markAnchors(root) {
    var out = [];
    var anchors = root.querySelectorAll("a[name]");
    for (var i = 0; i < anchors.length; i++) {
      if (/^m_(font|\d+)_\d+$/.test(anchors[i].getAttribute("name"))) out.push(anchors[i]);
    }
    return out;
  }

  /* ---------- article numbers ---------- */

  var kDigits = { "\u96f6": 0, "\u3007": 0, "\u4e00": 1, "\u4e8c": 2, "\u4e24": 2, "\u4e09": 3, "\u56db": 4, "\u4e94": 5, "\u516d": 6, "\u4e03": 7, "\u516b": 8, "\u4e5d": 9 };
  var kUnits = { "\u5341": 10, "\u767e": 100, "\u5343": 1000 };

  // "第一百二十三条", "123", "一百二十三", "第12条" -> 123; 0 when it is none.
  function articleNumber(text) {
    var s = String(text || "").replace(/\s+/g, "").replace(/^\u7b2c/, "").replace(/\u6761$/, "");
    s = s.replace(/[\uff10-\uff19]/g, function (c) { return String.fromCharCode(c.charCodeAt(0) - 0xfee0); });
    if (/^\d+$/.test(s)) return Number(s);
    if (!s) return 0;
    var total = 0, digit = -1;
    for (var i = 0; i < s.length; i++) {
      var c = s.charAt(i);
      if (kDigits[c] !== undefined) {
        digit = kDigits[c];
      } else if (kUnits[c]) {
        total += (digit < 0 ? 1 : digit) * kUnits[c];
        digit = -1;
      } else {
        return 0;
      }
    }
    if (digit > 0) total += digit;
    return total;
  }

  /* ---------- the document ---------- */

  // Splits the record HTML into its field table and its text.
  function sourceParts() {
    var tpl = LX.byId("rt-source");
    var frag = tpl && tpl.content ? document.importNode(tpl.content, true) : document.createDocumentFragment();
    var table = frag.querySelector("table.td3");
    if (table) table.parentNode.removeChild(table);
    return { table: table, text: frag };
  }

  // The field table's cells as {label, cell}: "【label】value".
  function fieldCells(table) {
    var out = [];
    if (!table) return out;
    var cells = table.querySelectorAll("td");
    for (var i = 0; i < cells.length; i++) {
      var m = /^\s*\u3010([^\u3011]*)\u3011/.exec(cells[i].textContent);
      if (m) out.push({ label: m[1].replace(/[\s\u3000]/g, ""), cell: cells[i] });
    }
    return out;
  }

  function cellValue(cell) {
    return cell.textContent.replace(/^\s*\u3010[^\u3011]*\u3011/, "").split("\u3010\u82f1\u6587\u8bd1\u672c\u3011")[0].replace(/\u00a0/g, " ").trim();
  }

  var kTitleLabels = { "\u6cd5\u89c4\u6807\u9898": 1, "\u6848\u4f8b\u6807\u9898": 1, "\u6807\u9898": 1, "\u91ca\u4e49\u6807\u9898": 1, "\u5b9e\u52a1\u6307\u5357": 1, "\u6587\u7ae0\u6807\u9898": 1 };

  function titleOf(cells, text) {
    for (var i = 0; i < cells.length; i++) if (kTitleLabels[cells[i].label]) return cellValue(cells[i].cell);
    var centred = text.querySelector("p[align=center], p[align='center']");
    return centred ? centred.textContent.trim() : "";
  }

  function validityOf(cells) {
    for (var i = 0; i < cells.length; i++) if (cells[i].label === "\u65f6\u6548\u6027") return cellValue(cells[i].cell);
    return "";
  }

  // The field table as a compact description list; the title cell leaves it (the page
  // shows the title as its heading), its links stay.
  function fieldList(cells) {
    var dl = h("dl", { class: "rt-fields" });
    for (var i = 0; i < cells.length; i++) {
      var c = cells[i];
      if (kTitleLabels[c.label] || c.label === "\u5168\u6587") continue;
      var dd = h("dd");
      var nodes = Array.prototype.slice.call(c.cell.childNodes);
      var labelDone = false;
      for (var k = 0; k < nodes.length; k++) {
        var n = nodes[k];
        if (!labelDone && n.nodeType === 3) {
          var rest = n.nodeValue.replace(/^\s*\u3010[^\u3011]*\u3011/, "");
          if (rest !== n.nodeValue) { labelDone = true; n.nodeValue = rest; }
        }
        dd.appendChild(n);
      }
      // The cell's trailing "&nbsp;" and a leading line break after the label go.
      while (dd.lastChild && dd.lastChild.nodeType === 3 && !dd.lastChild.nodeValue.replace(/[\s\u00a0]/g, "")) dd.removeChild(dd.lastChild);
      if (dd.lastChild && dd.lastChild.nodeType === 3) dd.lastChild.nodeValue = dd.lastChild.nodeValue.replace(/[\s\u00a0]+$/, "");
      while (dd.firstChild && (dd.firstChild.nodeName === "BR" || (dd.firstChild.nodeType === 3 && !dd.firstChild.nodeValue.trim()))) dd.removeChild(dd.firstChild);
      if (!dd.textContent.trim()) dd.textContent = LX.missing;
      var wide = c.cell.getAttribute("colspan") === "2" || dd.textContent.length > 40;
      dl.appendChild(h("div", { class: "rt-field" + (wide ? " rt-wide" : "") }, h("dt", null, c.label), dd));
    }
    return dl.childNodes.length ? dl : null;
  }

  // Headings (编, 章, 节 and the like) and articles of a law text, in order.
  function structure(text) {
    var out = { headings: [], articles: [] };
    var nodes = text.querySelectorAll("p.zhang, a[name]");
    var current = null;
    for (var i = 0; i < nodes.length; i++) {
      var n = nodes[i];
      if (n.nodeName === "P") {
        var t = n.textContent.trim();
        var depth = /^\u7b2c\S+\u7f16/.test(t) ? 0 : /^\u7b2c\S+\u8282/.test(t) ? 2 : 1;
        var id = "rt-h" + out.headings.length;
        n.id = id;
        current = { text: t, id: id, depth: depth, articles: [] };
        out.headings.push(current);
      } else if (/^\d+$/.test(n.getAttribute("name"))) {
        var num = Number(n.getAttribute("name"));
        out.articles.push({ num: num, anchor: n });
        if (current) current.articles.push(num);
      }
    }
    return out;
  }

  function articleAnchor(text, num) {
    return text.querySelector("a[name='" + num + "']");
  }

  /* ---------- drawing ---------- */

  function badge(validity) {
    if (!validity) return null;
    var kind = /\u73b0\u884c\u6709\u6548|^\u6709\u6548/.test(validity) ? "rt-valid" : /\u5931\u6548|\u5e9f\u6b62|\u5e9f\u9664/.test(validity) ? "rt-void" : "rt-changed";
    return h("span", { class: "rt-badge " + kind, title: "\u65f6\u6548\u6027" }, validity);
  }

  // Back to the list the reader came from: the list page itself when the browser says
  // it came from one, else the list rebuilt from the select id at the record's page.
  function backLink() {
    try {
      var ref = document.referrer ? new URL(document.referrer) : null;
      if (ref && ref.origin === window.location.origin && ref.pathname === window.location.pathname &&
          kListCommands[ref.search.slice(1).split("&")[0].toLowerCase()]) {
        return h("a", { class: "rt-act", href: ref.href }, "\u2190 \u8fd4\u56de\u5217\u8868");
      }
    } catch (e) { /* no usable referrer */ }
    var selectId = number(LX.get("m_SelectId", 0));
    if (!selectId) return null;
    var size = number(LX.get("m_CurPageSize", 20)) || 20;
    var page = number(LX.get("m_CurPage", 0));
    var id = number(LX.get("m_Id", -1));
    if (id >= 0 && (id < page * size || id >= (page + 1) * size)) page = Math.floor(id / size);
    var listPage = LX.defined("m_Lib");
    var params = [["Db", String(LX.get("m_CurLib", ""))], ["PreSelectId", selectId]];
    if (page > 0) params.push(["Page", page]);
    if (size !== 20) params.push(["PageSize", size]);
    if (LX.defined("m_OrderById")) params.push(["orderby", number(LX.get("m_OrderById", 0))]);
    return h("a", { class: "rt-act", href: LX.commandUrl(listPage ? "NavInList" : "ShowSearchResult", params) }, "\u2190 \u8fd4\u56de\u5217\u8868");
  }

  // The keyword navigator: "3 / 17" with previous and next (buttons, n / p keys).
  function hitNavigator(text) {
    var anchors = markAnchors(text);
    if (!anchors.length) return null;
    var current = -1;
    var count = h("span", { class: "rt-hitcount", "aria-live": "polite" }, "\u5173\u952e\u8bcd " + anchors.length + " \u5904");
    function show(i) {
      if (current >= 0 && anchors[current].nextElementSibling) anchors[current].nextElementSibling.classList.remove("rt-hit-current");
      current = (i + anchors.length) % anchors.length;
      var mark = anchors[current].nextElementSibling || anchors[current];
      mark.classList.add("rt-hit-current");
      mark.scrollIntoView({ block: "center" });
      count.textContent = (current + 1) + " / " + anchors.length;
      if (mark.focus) mark.focus({ preventScroll: true });
    }
    // The marks' own links lead to the next mark of their keyword: follow them here too.
    for (var i = 0; i < anchors.length; i++) {
      var link = anchors[i].nextElementSibling;
      if (!link || link.nodeName !== "A") continue;
      link.classList.add("rt-hit");
      link.addEventListener("click", function (e) {
        var to = (this.getAttribute("href") || "").slice(1);
        for (var k = 0; k < anchors.length; k++) {
          if (anchors[k].getAttribute("name") === to) { e.preventDefault(); show(k); return; }
        }
      });
    }
    var prev = h("button", { type: "button", class: "rt-act rt-btn", "aria-label": "\u4e0a\u4e00\u5904\u5173\u952e\u8bcd\uff08P\uff09", onclick: function () { show(current < 0 ? anchors.length - 1 : current - 1); } }, "\u2191 \u4e0a\u4e00\u5904");
    var next = h("button", { type: "button", class: "rt-act rt-btn", "aria-label": "\u4e0b\u4e00\u5904\u5173\u952e\u8bcd\uff08N\uff09", onclick: function () { show(current + 1); } }, "\u2193 \u4e0b\u4e00\u5904");
    document.addEventListener("keydown", function (e) {
      if (e.ctrlKey || e.metaKey || e.altKey) return;
      var t = e.target && e.target.nodeName;
      if (t === "INPUT" || t === "TEXTAREA" || t === "SELECT") return;
      if (e.key === "n" || e.key === "N" || e.key === "j") { e.preventDefault(); show(current + 1); }
      else if (e.key === "p" || e.key === "P" || e.key === "k") { e.preventDefault(); show(current < 0 ? anchors.length - 1 : current - 1); }
    });
    return h("div", { class: "rt-hits", role: "group", "aria-label": "\u5173\u952e\u8bcd\u5b9a\u4f4d" }, prev, count, next);
  }

  // Scrolls to an anchor and marks the line it starts for a moment.
  function jumpTo(el) {
    if (!el) return false;
    el.scrollIntoView({ block: "start" });
    var target = el.nextElementSibling && el.nextElementSibling.classList.contains("rt-copy") ? el.nextElementSibling : el;
    target.classList.add("rt-target");
    setTimeout(function () { target.classList.remove("rt-target"); }, 2500);
    return true;
  }

  // The jump box: 第N条, N or the Chinese numeral.
  function jumpBox(text, articles) {
    var input = h("input", { type: "text", class: "lx-input rt-jump-input", id: "rt-jump", inputmode: "text", placeholder: "\u5982 12 \u6216 \u7b2c\u5341\u4e8c\u6761", "aria-describedby": "rt-jump-msg" });
    var msg = h("span", { class: "rt-jump-msg", id: "rt-jump-msg", "aria-live": "polite" });
    var form = h("form", { class: "rt-jump", role: "search", "aria-label": "\u8df3\u5230\u6761\u6587" },
      h("label", { for: "rt-jump" }, "\u8df3\u5230\u6761"), input, h("button", { type: "submit", class: "rt-act rt-btn" }, "\u8df3\u8f6c"), msg);
    form.addEventListener("submit", function (e) {
      e.preventDefault();
      var n = articleNumber(input.value);
      var last = articles.length ? articles[articles.length - 1].num : 0;
      if (!n) { msg.textContent = "\u8bf7\u8f93\u5165\u6761\u53f7"; return; }
      if (!jumpTo(articleAnchor(text, n))) { msg.textContent = "\u672c\u6cd5\u6ca1\u6709\u7b2c" + n + "\u6761" + (last ? "\uff08\u5171 " + last + " \u6761\uff09" : ""); return; }
      msg.textContent = "";
      if (history.replaceState) history.replaceState(null, "", "#" + n);
    });
    return form;
  }

  // The copyable link of each article, put beside its number.
  function articleLinks(articles) {
    var gid = number(LX.get("m_Gid", 0));
    for (var i = 0; i < articles.length; i++) {
      (function (a) {
        var url = new URL(articleUrl(gid, a.num), window.location.href).href;
        var copy = h("a", { class: "rt-copy", href: url, title: "\u590d\u5236\u672c\u6761\u94fe\u63a5", "aria-label": "\u590d\u5236\u7b2c" + a.num + "\u6761\u7684\u94fe\u63a5" }, "#");
        copy.addEventListener("click", function (e) {
          if (e.ctrlKey || e.metaKey || e.shiftKey) return;
          e.preventDefault();
          var done = function () { notice("\u5df2\u590d\u5236\u7b2c" + a.num + "\u6761\u7684\u94fe\u63a5\uff1a" + url); };
          if (navigator.clipboard && navigator.clipboard.writeText) {
            navigator.clipboard.writeText(url).then(done, function () { notice("\u672c\u6761\u94fe\u63a5\uff1a" + url); });
          } else {
            notice("\u672c\u6761\u94fe\u63a5\uff1a" + url);
          }
        });
        a.anchor.parentNode.insertBefore(copy, a.anchor.nextSibling);
      })(articles[i]);
    }
  }

  function tableOfContents(text, parts) {
    var nav = h("nav", { class: "rt-toc", "aria-label": "\u76ee\u5f55" });
    var list = h("ol", { class: "rt-toc-list" });
    function articleRow(nums) {
      if (!nums.length) return null;
      var row = h("span", { class: "rt-toc-articles" });
      for (var k = 0; k < nums.length; k++) {
        (function (num) {
          row.appendChild(h("a", { href: "#" + num, "aria-label": "\u7b2c" + num + "\u6761", onclick: function (e) { e.preventDefault(); jumpTo(articleAnchor(text, num)); } }, String(num)));
        })(nums[k]);
      }
      return row;
    }
    if (parts.headings.length) {
      for (var i = 0; i < parts.headings.length; i++) {
        (function (hd) {
          var nums = hd.articles;
          var range = nums.length ? "\uff08\u7b2c" + nums[0] + (nums.length > 1 ? "\u81f3" + nums[nums.length - 1] : "") + "\u6761\uff09" : "";
          list.appendChild(h("li", { class: "rt-toc-d" + hd.depth },
            h("a", { href: "#" + hd.id, onclick: function (e) { e.preventDefault(); jumpTo(LX.byId(hd.id)); } }, hd.text),
            range ? h("span", { class: "rt-toc-range" }, range) : null,
            nums.length ? h("details", { class: "rt-toc-more" }, h("summary", null, "\u6761\u6587"), articleRow(nums)) : null));
        })(parts.headings[i]);
      }
    } else {
      var nums = [];
      for (var j = 0; j < parts.articles.length; j++) nums.push(parts.articles[j].num);
      list.appendChild(h("li", null, articleRow(nums)));
    }
    nav.appendChild(h("h2", null, "\u76ee\u5f55"));
    nav.appendChild(list);
    return nav;
  }

  function relatedCounts(row, gid, tiao) {
    var kinds = [["chl1", "\u6cd5\u5f8b", 1, 1], ["chl2", "\u884c\u653f\u6cd5\u89c4", 1, 2], ["chl3", "\u90e8\u95e8\u89c4\u7ae0", 1, 3], ["chl4", "\u53f8\u6cd5\u89e3\u91ca", 1, 4],
      ["chl5", "\u5176\u4ed6\u89c4\u8303\u6027\u6587\u4ef6", 1, 5], ["lar", "\u5730\u65b9\u6cd5\u89c4", 2, 0], ["cas", "\u516c\u62a5\u6848\u4f8b", 3, 0], ["fnl", "\u88c1\u5224\u6587\u4e66", 4, 0],
      ["art", "\u6cd5\u5b66\u6587\u732e", 5, 0], ["his", "\u4fee\u8ba2\u6cbf\u9769", 7, 0], ["jin", "\u5b9e\u52a1\u6307\u5357", 6, 0], ["siy", "\u6761\u6587\u91ca\u4e49", 8, 0]];
    var out = [];
    for (var i = 0; i < kinds.length; i++) {
      var n = number(row[kinds[i][0]]);
      if (n <= 0) continue;
      (function (k, count) {
        var label = k[1] + (k[2] >= 6 ? "" : " " + count + " \u7bc7");
        out.push(h("a", { href: "#", class: "rt-count", onclick: function (e) { e.preventDefault(); SFLC2(gid, tiao, k[2], k[3]); } }, label));
      })(kinds[i], n);
    }
    return out.length ? h("span", { class: "rt-counts" }, out) : null;
  }

  function citationSection() {
    var list = listOf("m_YinYongInfoListExc", "m_YinYongFldListExc", "m_YinYongRecListExc");
    if (!list || !list.rows.length) return null;
    var ul = h("ul", { class: "rt-list" });
    for (var i = 0; i < list.rows.length; i++) {
      var r = list.rows[i];
      var gid = number(r.htmgid), tiao = number(r.tiao);
      var name = String(r.htmname || "");
      var title = (/^\u300a/.test(name) ? name : "\u300a" + name + "\u300b") + (tiao > 0 ? "\u7b2c" + tiao + "\u6761" : "");
      ul.appendChild(h("li", null,
        h("a", { href: articleUrl(gid, tiao) }, title),
        r.htmfdate ? h("span", { class: "lx-meta" }, " " + LX.formatDate(r.htmfdate)) : null,
        relatedCounts(r, gid, tiao)));
    }
    var total = number(list.info.totalrec);
    return h("section", { class: "rt-side-box", "aria-labelledby": "rt-cite-h" },
      h("h2", { id: "rt-cite-h" }, "\u672c\u6587\u5f15\u7528\u7684\u6cd5\u6761", h("span", { class: "lx-meta" }, " " + (total > list.rows.length ? "\u524d " + list.rows.length + " \u6761\uff0c\u5171 " + total : list.rows.length) + " \u6761")),
      ul);
  }

  function sameClassSection() {
    var list = listOf("m_TongLeiInfoList", "m_TongLeiFldList", "m_TongLeiRecList");
    if (!list || !list.rows.length) return null;
    var ul = h("ul", { class: "rt-list" });
    for (var i = 0; i < list.rows.length; i++) {
      var r = list.rows[i];
      ul.appendChild(h("li", null, h("a", { href: recordUrl(String(r.lib || list.info.name), number(r.gid)) }, String(r.name || "\uff08\u65e0\u6807\u9898\uff09"))));
    }
    return h("section", { class: "rt-side-box", "aria-labelledby": "rt-same-h" }, h("h2", { id: "rt-same-h" }, "\u540c\u7c7b\u6587\u4ef6"), ul);
  }

  // The action bar: back, hits, jump box, export, print, English version.
  function actionBar(text, articles, long) {
    var gid = number(LX.get("m_Gid", 0));
    var egid = number(LX.get("m_EGid", 0));
    var bar = h("div", { class: "rt-bar", role: "toolbar", "aria-label": "\u6587\u4ef6\u64cd\u4f5c" });
    bar.appendChild(h("div", { class: "rt-bar-group" }, backLink()));
    var hits = hitNavigator(text);
    if (hits) bar.appendChild(hits);
    if (long) bar.appendChild(jumpBox(text, articles));
    var tools = h("div", { class: "rt-bar-group rt-tools" });
    if (gid > 0) {
      tools.appendChild(commandLink({ class: "rt-act", href: exportUrl(1) }, "Word", "ExportDocument", "Word \u4e0b\u8f7d"));
      tools.appendChild(commandLink({ class: "rt-act", href: exportUrl(2) }, "HTML", "ExportDocument", "HTML \u4e0b\u8f7d"));
      tools.appendChild(commandLink({ class: "rt-act", href: exportUrl(0) }, "\u6587\u672c", "ExportDocument", "\u6587\u672c\u4e0b\u8f7d"));
      tools.appendChild(commandLink({ class: "rt-act", href: printUrl(), target: "_blank" }, "\u6253\u5370", "ShowPrintRecordText", "\u6253\u5370\u89c6\u56fe"));
    }
    if (egid > 0) tools.appendChild(h("a", { class: "rt-act", href: recordUrl("eng", egid), lang: "en" }, "English"));
    bar.appendChild(tools);
    return bar;
  }

  // Opens the page where the reader is led: a cited article of another document, an
  // article of this law, or a "#N" in the address.
  function openAt(text) {
    var anchor = String(LX.get("m_HtmAnchor", ""));
    if (anchor && anchor !== "m_font_0") {
      var el = text.querySelector("a[name='" + anchor.replace(/[^\w]/g, "") + "']");
      if (el && jumpTo(el)) return;
    }
    var hash = decodeURIComponent(window.location.hash.slice(1));
    var tiao = articleNumber(hash) || articleNumber(String(LX.get("m_Tiao", "")));
    if (tiao > 0) jumpTo(articleAnchor(text, tiao));
  }

  function recordPage() {
    var main = h("main", { class: "lx-main rt-page" });
    var parts = sourceParts();
    var cells = fieldCells(parts.table);
    var text = h("div", { class: "rt-text", lang: "zh-CN" });
    text.appendChild(parts.text);
    var title = titleOf(cells, text);
    if (title) document.title = title + " \u00b7 Lexora \u6cd5\u5f8b\u68c0\u7d22";
    var law = structure(text);
    var long = law.articles.length >= 10 || law.headings.length > 0;

    main.appendChild(LX.errorMessage());
    main.appendChild(actionBar(text, law.articles, long));
    main.appendChild(h("p", { class: "rt-notice", id: "rt-notice", role: "status", hidden: true }));
    var head = h("div", { class: "rt-head" },
      h("h1", null, title || "\uff08\u65e0\u6807\u9898\uff09", " ", badge(validityOf(cells))),
      h("span", { class: "lx-meta" }, LX.libraryName(currentLibrary())));
    var english = parts.table && parts.table.querySelector("a[href*='DispEnglishContent']");
    if (english) head.appendChild(h("p", { class: "rt-english" }, "\u82f1\u6587\u8bd1\u672c\uff1a", english));
    main.appendChild(head);
    var fields = fieldList(cells);
    if (fields) main.appendChild(fields);

    if (law.articles.length) articleLinks(law.articles);
    var body = h("div", { class: "rt-body" + (long ? " rt-with-toc" : "") });
    if (long) body.appendChild(tableOfContents(text, law));
    body.appendChild(h("article", { class: "rt-doc", "aria-label": "\u6b63\u6587" }, text));
    var side = h("aside", { class: "rt-side", "aria-label": "\u76f8\u5173\u6587\u4ef6" }, citationSection(), sameClassSection());
    if (side.childNodes.length) body.appendChild(side);
    main.appendChild(body);
    LX.mount("", main);
    openAt(text);
  }

  window.SLC = SLC;
  window.SFLC2 = SFLC2;
  window.SearchListField = SearchListField;
  window.DispEnglishContent = DispEnglishContent;

  return { recordPage: recordPage, articleNumber: articleNumber, articleUrl: articleUrl };
})();
