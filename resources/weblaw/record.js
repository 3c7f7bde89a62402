/* The record pages (ShowRecordText, ShowListText): one document drawn from the script
   variables of its command (m_Gid, m_CurLib, m_Lib, m_EGid, m_Tiao, m_HtmAnchor,
   m_SelectId, m_CurPage, m_CurPageSize, m_Id, m_AllRecNum, m_OrderById, m_ListID, the
   same-class list m_TongLei* and the citation list m_YinYong*Exc) and from the record
   HTML the server puts into <template id="rt-source">: its field table, then its text.
   Defines the page functions that the record HTML calls (SLC, SFLC2, SearchListField,
   DispEnglishContent). The cited articles carry data-article-gid and data-article-tiao,
   by which popup.js shows them in a pop-up. Needs lexora.js. */
var RT = (function () {
  "use strict";

  var h = LX.h;

  /* ---------- where the links lead ---------- */

  // SFLC2 groups: the library of the related material. Groups 6 to 8 are shown by
  // ShowSlcResult; the lists of citing documents (1 to 5) by ShowLinkNames, where the
  // subgroup of group 1 is the level of the citing laws (SubKm; 0: all).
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
  function relatedTarget(gid, tiao, group, subgroup) {
    var lib = kGroups[number(group)];
    if (!lib) return { missing: "这类相关资料" };
    if (!kSlcGroups[number(group)]) {
      var subkm = lib === "chl" ? Math.max(0, Math.min(5, number(subgroup))) : 0;
      // Without links.js (a page of the installation's own) the list page adds its keylist itself.
      var url = typeof LK !== "undefined" ? LK.pageUrl(number(gid), number(tiao), lib, subkm, 0)
        : LX.commandUrl("ShowLinkNames", [["GidHtm", number(gid)], ["HtmTiao", number(tiao)], ["SubKm", subkm], ["Db", lib], ["showrlink", "yes"]]);
      return { url: url, command: "ShowLinkNames" };
    }
    // The law's library is the page's own only when the article is of this document;
    // otherwise the server takes it from the law's Gid.
    var lawLib = number(gid) === number(LX.get("m_Gid", 0)) ? currentLibrary() : "";
    return { url: LX.commandUrl("ShowSlcResult", [["Db", lib], ["Lib", lawLib], ["Gid", number(gid)], ["Tiao", number(tiao)]]), command: "ShowSlcResult" };
  }

  // A download of this document: ExportDocument by format (1 Word, 2 HTML, 0 text), or
  // a command of its own (ExportDocumentSfx, ExportDocx) that takes the Gid alone.
  function exportUrl(command, made) {
    var args = [["gid", number(LX.get("m_Gid", 0))]];
    if (made !== undefined) args.push(["made", made]);
    return LX.commandUrl(command, args);
  }

  function printUrl() {
    return LX.commandUrl("ShowPrintRecordText", [["Db", currentLibrary()], ["Gid", number(LX.get("m_Gid", 0))]]);
  }

  /* ---------- notices ---------- */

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

  /* ---------- page functions called by the record HTML ---------- */

  function SLC(gid, tiao) { window.location.href = articleUrl(gid, tiao); }

  // (law Gid, article, group, subgroup); the subgroup only divides group 1.
  function SFLC2(gid, tiao, group, subgroup) {
    var t = relatedTarget(gid, tiao, group, subgroup);
    if (t.missing) missingNotice(t.missing);
    else window.location.href = t.url;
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

  var kDigits = { "零": 0, "〇": 0, "一": 1, "二": 2, "两": 2, "三": 3, "四": 4, "五": 5, "六": 6, "七": 7, "八": 8, "九": 9 };
  var kUnits = { "十": 10, "百": 100, "千": 1000 };

  // "第一百二十三条", "123", "一百二十三", "第12条" -> 123; 0 when it is none.
  function articleNumber(text) {
    var s = String(text || "").replace(/\s+/g, "").replace(/^第/, "").replace(/条$/, "");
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
      var m = /^\s*【([^】]*)】/.exec(cells[i].textContent);
      if (m) out.push({ label: m[1].replace(/[\s\u3000]/g, ""), cell: cells[i] });
    }
    return out;
  }

  function cellValue(cell) {
    return cell.textContent.replace(/^\s*【[^】]*】/, "").split("【英文译本】")[0].replace(/\u00a0/g, " ").trim();
  }

  var kTitleLabels = { "法规标题": 1, "案例标题": 1, "标题": 1, "释义标题": 1, "实务指南": 1, "文章标题": 1 };

  function titleOf(cells, text) {
    for (var i = 0; i < cells.length; i++) if (kTitleLabels[cells[i].label]) return cellValue(cells[i].cell);
    var centred = text.querySelector("p[align=center], p[align='center']");
    return centred ? centred.textContent.trim() : "";
  }

  function validityOf(cells) {
    for (var i = 0; i < cells.length; i++) if (cells[i].label === "时效性") return cellValue(cells[i].cell);
    return "";
  }

  // The field table as a compact description list; the title cell leaves it (the page
  // shows the title as its heading), its links stay.
  function fieldList(cells) {
    var dl = h("dl", { class: "rt-fields" });
    for (var i = 0; i < cells.length; i++) {
      var c = cells[i];
      if (kTitleLabels[c.label] || c.label === "全文") continue;
      var dd = h("dd");
      var nodes = Array.prototype.slice.call(c.cell.childNodes);
      var labelDone = false;
      for (var k = 0; k < nodes.length; k++) {
        var n = nodes[k];
        if (!labelDone && n.nodeType === 3) {
          var rest = n.nodeValue.replace(/^\s*【[^】]*】/, "");
          if (rest !== n.nodeValue) { labelDone = true; n.nodeValue = rest; }
        }
        dd.appendChild(n);
      }
      // The cell's trailing "&nbsp;" and a leading line break after the label go.
      while (dd.lastChild && dd.lastChild.nodeType === 3 && !dd.lastChild.nodeValue.replace(/[\s\u00a0]/g, "")) dd.removeChild(dd.lastChild);
      if (dd.lastChild && dd.lastChild.nodeType === 3) dd.lastChild.nodeValue = dd.lastChild.nodeValue.replace(/[\s\u00a0]+$/, "");
      while (dd.firstChild && (dd.firstChild.nodeName === "BR" || (dd.firstChild.nodeType === 3 && !dd.firstChild.nodeValue.trim()))) dd.removeChild(dd.firstChild);
      if (!dd.textContent.trim()) continue;  // an empty field takes no room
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
        var depth = /^第\S+编/.test(t) ? 0 : /^第\S+节/.test(t) ? 2 : 1;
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

  var kLongLaw = 10;  // articles from which a law gets its jump box

  function badge(validity) {
    if (!validity) return null;
    var kind = /现行有效|^有效/.test(validity) ? "rt-valid" : /失效|废止|废除/.test(validity) ? "rt-void" : "rt-changed";
    return h("span", { class: "rt-badge " + kind, title: "时效性" }, validity);
  }

  // Back to the list the reader came from: the list page itself when the browser says
  // it came from one, else the list rebuilt from the select id at the record's page.
  function backLink() {
    try {
      var ref = document.referrer ? new URL(document.referrer) : null;
      if (ref && ref.origin === window.location.origin && ref.pathname === window.location.pathname &&
          kListCommands[ref.search.slice(1).split("&")[0].toLowerCase()]) {
        return h("a", { class: "rt-act", href: ref.href }, "← 返回列表");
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
    return h("a", { class: "rt-act", href: LX.commandUrl(listPage ? "NavInList" : "ShowSearchResult", params) }, "← 返回列表");
  }

  // The keyword navigator: "3 / 17" with previous and next (buttons, n / p keys).
  function hitNavigator(text) {
    var anchors = markAnchors(text);
    if (!anchors.length) return null;
    var current = -1;
    var count = h("span", { class: "rt-hitcount", "aria-live": "polite" }, "关键词 " + anchors.length + " 处");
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
    var prev = h("button", { type: "button", class: "rt-act rt-btn", "aria-label": "上一处关键词（P）", onclick: function () { show(current < 0 ? anchors.length - 1 : current - 1); } }, "↑ 上一处");
    var next = h("button", { type: "button", class: "rt-act rt-btn", "aria-label": "下一处关键词（N）", onclick: function () { show(current + 1); } }, "↓ 下一处");
    document.addEventListener("keydown", function (e) {
      if (e.ctrlKey || e.metaKey || e.altKey) return;
      var t = e.target && e.target.nodeName;
      if (t === "INPUT" || t === "TEXTAREA" || t === "SELECT") return;
      if (e.key === "n" || e.key === "N" || e.key === "j") { e.preventDefault(); show(current + 1); }
      else if (e.key === "p" || e.key === "P" || e.key === "k") { e.preventDefault(); show(current < 0 ? anchors.length - 1 : current - 1); }
    });
    return h("div", { class: "rt-hits", role: "group", "aria-label": "关键词定位" }, prev, count, next);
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
    var input = h("input", { type: "text", class: "lx-input rt-jump-input", id: "rt-jump", inputmode: "text", placeholder: "如 12 或 第十二条", "aria-describedby": "rt-jump-msg" });
    var msg = h("span", { class: "rt-jump-msg", id: "rt-jump-msg", "aria-live": "polite" });
    var form = h("form", { class: "rt-jump", role: "search", "aria-label": "跳到条文" },
      h("label", { for: "rt-jump" }, "跳到条"), input, h("button", { type: "submit", class: "rt-act rt-btn" }, "跳转"), msg);
    form.addEventListener("submit", function (e) {
      e.preventDefault();
      var n = articleNumber(input.value);
      var last = articles.length ? articles[articles.length - 1].num : 0;
      if (!n) { msg.textContent = "请输入条号"; return; }
      if (!jumpTo(articleAnchor(text, n))) { msg.textContent = "本法没有第" + n + "条" + (last ? "（共 " + last + " 条）" : ""); return; }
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
        var copy = h("a", { class: "rt-copy", href: url, title: "复制本条链接", "aria-label": "复制第" + a.num + "条的链接" }, "#");
        copy.addEventListener("click", function (e) {
          if (e.ctrlKey || e.metaKey || e.shiftKey) return;
          e.preventDefault();
          var done = function () { notice("已复制第" + a.num + "条的链接：" + url); };
          if (navigator.clipboard && navigator.clipboard.writeText) {
            navigator.clipboard.writeText(url).then(done, function () { notice("本条链接：" + url); });
          } else {
            notice("本条链接：" + url);
          }
        });
        a.anchor.parentNode.insertBefore(copy, a.anchor.nextSibling);
      })(articles[i]);
    }
  }

  function tableOfContents(text, parts) {
    var nav = h("nav", { class: "rt-toc", "aria-label": "目录" });
    var list = h("ol", { class: "rt-toc-list" });
    function articleRow(nums) {
      if (!nums.length) return null;
      var row = h("span", { class: "rt-toc-articles" });
      for (var k = 0; k < nums.length; k++) {
        (function (num) {
          row.appendChild(h("a", { href: "#" + num, "aria-label": "第" + num + "条", onclick: function (e) { e.preventDefault(); jumpTo(articleAnchor(text, num)); } }, String(num)));
        })(nums[k]);
      }
      return row;
    }
    if (parts.headings.length) {
      for (var i = 0; i < parts.headings.length; i++) {
        (function (hd) {
          var nums = hd.articles;
          var range = nums.length ? "（第" + nums[0] + (nums.length > 1 ? "至" + nums[nums.length - 1] : "") + "条）" : "";
          list.appendChild(h("li", { class: "rt-toc-d" + hd.depth },
            h("a", { href: "#" + hd.id, onclick: function (e) { e.preventDefault(); jumpTo(LX.byId(hd.id)); } }, hd.text),
            range ? h("span", { class: "rt-toc-range" }, range) : null,
            nums.length ? h("details", { class: "rt-toc-more" }, h("summary", null, "条文"), articleRow(nums)) : null));
        })(parts.headings[i]);
      }
    } else {
      var nums = [];
      for (var j = 0; j < parts.articles.length; j++) nums.push(parts.articles[j].num);
      list.appendChild(h("li", null, articleRow(nums)));
    }
    // Beside the text the contents stay open; above it (narrow screens) they start closed.
    var fold = h("details", { open: !window.matchMedia("(max-width: 1100px)").matches }, h("summary", null, h("h2", null, "目录")), list);
    nav.appendChild(fold);
    return nav;
  }

  function relatedCounts(row, gid, tiao) {
    var kinds = [["chl1", "法律", 1, 1], ["chl2", "行政法规", 1, 2], ["chl3", "部门规章", 1, 3], ["chl4", "司法解释", 1, 4],
      ["chl5", "其他规范性文件", 1, 5], ["lar", "地方法规", 2, 0], ["cas", "公报案例", 3, 0], ["fnl", "裁判文书", 4, 0],
      ["art", "法学文献", 5, 0], ["his", "修订沿革", 7, 0], ["jin", "实务指南", 6, 0], ["siy", "条文释义", 8, 0]];
    var out = [];
    for (var i = 0; i < kinds.length; i++) {
      var n = number(row[kinds[i][0]]);
      if (n <= 0) continue;
      (function (k, count) {
        var label = k[1] + (k[2] >= 6 ? "" : " " + count + " 篇");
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
      var title = (/^《/.test(name) ? name : "《" + name + "》") + (tiao > 0 ? "第" + tiao + "条" : "");
      ul.appendChild(h("li", null,
        h("a", { href: articleUrl(gid, tiao), "data-article-gid": gid, "data-article-tiao": tiao }, title),
        r.htmfdate ? h("span", { class: "lx-meta" }, " " + LX.formatDate(r.htmfdate)) : null,
        relatedCounts(r, gid, tiao)));
    }
    var total = number(list.info.totalrec);
    return h("section", { class: "rt-side-box", "aria-labelledby": "rt-cite-h" },
      h("h2", { id: "rt-cite-h" }, "本文引用的法条", h("span", { class: "lx-meta" }, " " + (total > list.rows.length ? "前 " + list.rows.length + " 条，共 " + total : list.rows.length) + " 条")),
      ul);
  }

  function sameClassSection() {
    var list = listOf("m_TongLeiInfoList", "m_TongLeiFldList", "m_TongLeiRecList");
    if (!list || !list.rows.length) return null;
    var ul = h("ul", { class: "rt-list" });
    for (var i = 0; i < list.rows.length; i++) {
      var r = list.rows[i];
      ul.appendChild(h("li", null, h("a", { href: recordUrl(String(r.lib || list.info.name), number(r.gid)) }, String(r.name || "（无标题）"))));
    }
    return h("section", { class: "rt-side-box", "aria-labelledby": "rt-same-h" }, h("h2", { id: "rt-same-h" }, "同类文件"), ul);
  }

  /* ---------- the other dated versions of a law ---------- */

  // The importer keeps every dated version of a law as its own record with the same
  // title (without a leading 中华人民共和国); the newest is 现行有效. The page finds them with
  // a title search of its library, asked when the reader opens the list.
  var kVersioned = { chl: 1, lar: 1 };
  var kPrc = "中华人民共和国";

  function titleKey(title) {
    var t = String(title || "").replace(/^[\s\u3000]+|[\s\u3000]+$/g, "");
    if (t.indexOf(kPrc) === 0) t = t.slice(kPrc.length);
    return t.replace(/^[\s\u3000]+/, "");
  }

  // The script variables of a command's page, read from its script block.
  function versionRows(vars, key) {
    var fields = vars && vars.m_LibFldList && vars.m_LibFldList[0];
    var recs = vars && vars.m_LibRecList && vars.m_LibRecList[0] && vars.m_LibRecList[0][0];
    var out = [];
    if (!fields || !recs) return out;
    var col = function (row, name) { var i = fields.indexOf(name); return i >= 0 && row[i] !== undefined ? String(row[i]) : ""; };
    for (var i = 0; i < recs.length; i++) {
      if (!recs[i] || titleKey(col(recs[i], "name")) !== key) continue;
      out.push({ gid: col(recs[i], "gid"), title: col(recs[i], "name"), date: col(recs[i], "fdate"), validity: col(recs[i], "shixiao_id") });
    }
    out.sort(function (a, b) { return a.date < b.date ? 1 : a.date > b.date ? -1 : 0; });
    return out;
  }

  function versionSection(title) {
    var lib = currentLibrary();
    var key = titleKey(title);
    if (!kVersioned[lib] || !key) return null;
    var gid = String(number(LX.get("m_Gid", 0)));
    var body = h("div", { class: "rt-versions-body", "aria-live": "polite" }, h("p", { class: "lx-meta" }, "正在查找…"));
    var box = h("details", { class: "rt-side-box rt-versions" }, h("summary", null, h("h2", null, "本法的各个版本")), body);
    var asked = false;
    box.addEventListener("toggle", function () {
      if (!box.open || asked) return;
      asked = true;
      fetch(LX.commandUrl("ShowSearchResult", [["Db", lib], ["name", key], ["PageSize", 50]]), { credentials: "same-origin" })
        .then(function (r) { return LX.pageVariables(r, ["m_LibFldList", "m_LibRecList"]); })
        .then(function (vars) {
          var rows = versionRows(vars, key);
          body.textContent = "";
          if (rows.length < 2) { body.appendChild(h("p", { class: "lx-meta" }, "本库只收有这一个版本。")); return; }
          var ul = h("ol", { class: "rt-list" });
          for (var i = 0; i < rows.length; i++) {
            var r = rows[i];
            var when = (LX.formatDate(r.date) || LX.missing) + "版";
            var state = LX.codeText(lib, "shixiao_id", r.validity);
            ul.appendChild(h("li", r.gid === gid ? { "aria-current": "page", class: "rt-current" } : null,
              r.gid === gid ? h("strong", null, when) : h("a", { href: recordUrl(lib, r.gid) }, when),
              state ? " " : null, state ? badge(state) : null,
              r.gid === gid ? h("span", { class: "lx-meta" }, "（本页）") : null));
          }
          body.appendChild(ul);
        })
        .catch(function () { body.textContent = "暂时无法取得各个版本，请稍后再试。"; });
    });
    return box;
  }

  // The downloads of this document, one link each; the server names the file.
  var kDownloads = [
    { text: "Word", title: "Word 文档（.doc）", command: "ExportDocument", made: 1 },
    { text: "DOCX", title: "Word 文档（.docx，新版 Word、WPS、LibreOffice）", command: "ExportDocx" },
    { text: "HTML", title: "网页文件（.htm）", command: "ExportDocument", made: 2 },
    { text: "文本", title: "纯文本（.txt）", command: "ExportDocument", made: 0 },
    { text: "带题头文本", title: "纯文本，开头列出标题、分类、发文字号、发布部门和日期", command: "ExportDocumentSfx" },
  ];

  function downloads() {
    var group = h("span", { class: "rt-downloads", role: "group", "aria-label": "下载" }, h("span", { class: "rt-downloads-label" }, "下载"));
    kDownloads.forEach(function (d) {
      group.appendChild(h("a", { class: "rt-act rt-download", href: exportUrl(d.command, d.made), title: d.title }, d.text));
    });
    return group;
  }

  // The action bar: back, hits, jump box, export, print, English version.
  function actionBar(text, articles) {
    var gid = number(LX.get("m_Gid", 0));
    var egid = number(LX.get("m_EGid", 0));
    var bar = h("div", { class: "rt-bar", role: "toolbar", "aria-label": "文件操作" });
    var back = backLink();
    if (back) bar.appendChild(h("div", { class: "rt-bar-group" }, back));
    var hits = hitNavigator(text);
    if (hits) bar.appendChild(hits);
    if (articles.length >= kLongLaw) bar.appendChild(jumpBox(text, articles));
    var tools = h("div", { class: "rt-bar-group rt-tools" });
    if (gid > 0) {
      tools.appendChild(downloads());
      tools.appendChild(h("a", { class: "rt-act", href: printUrl(), target: "_blank", title: "打印视图（新窗口）" }, "打印"));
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
    if (title) document.title = title + " · Lexora 法律检索";
    var law = structure(text);
    // Contents for a text with headings or many articles; the jump box for many articles.
    var long = law.articles.length >= kLongLaw || law.headings.length > 0;

    main.appendChild(LX.errorMessage());
    main.appendChild(actionBar(text, law.articles));
    main.appendChild(h("p", { class: "rt-notice", id: "rt-notice", role: "status", hidden: true }));
    var head = h("div", { class: "rt-head" },
      h("h1", null, title || "（无标题）", " ", badge(validityOf(cells))),
      h("span", { class: "lx-meta" }, LX.libraryName(currentLibrary())));
    var english = parts.table && parts.table.querySelector("a[href*='DispEnglishContent']");
    if (english) head.appendChild(h("p", { class: "rt-subline" }, "英文译本：", english));
    main.appendChild(head);
    var fields = fieldList(cells);
    if (fields) main.appendChild(fields);

    if (law.articles.length) articleLinks(law.articles);
    var body = h("div", { class: "rt-body" + (long ? " rt-with-toc" : "") });
    if (long) body.appendChild(tableOfContents(text, law));
    body.appendChild(h("article", { class: "rt-doc", "aria-label": "正文" }, text));
    var versions = versionSection(title);
    if (versions) {
      // From the title to the versions, which on a phone stand below the text.
      head.appendChild(h("p", { class: "rt-subline" }, h("a", { href: "#rt-versions", onclick: function (e) {
        e.preventDefault();
        versions.open = true;
        versions.scrollIntoView({ block: "start" });
      } }, "查看本法的各个版本")));
      versions.id = "rt-versions";
    }
    var side = h("aside", { class: "rt-side", "aria-label": "相关文件" }, versions, citationSection(), sameClassSection());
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
