/* Lexora: drawing of the result pages (search results, case results, hit counts and
   the home page's preview) from the result-list variables their commands write:
   m_LibInfoList, m_LibFldList, m_LibRecList, m_SortInfoList, m_SortNameList,
   m_SubSelectId, m_SelectIdList, m_PreWhereList, m_ZaiYaoContent and the page-level
   values (m_CurLib, m_PreLibList, m_PreWhere, m_SelectId, m_Orderby, ...). Needs lexora.js. */
var LR = (function () {
  "use strict";

  var h = LX.h;

  // Parameters that only say how a list is shown, kept when the search itself changes.
  var kViewParams = { orderby: 1, zaiyao: 1, zaiyaonum: 1, PageSize: 1, PageSortListSize: 1, extend: 1, fold: 1 };
  // Parameters that name an earlier result set or a page of it.
  var kSetParams = { Page: 1, PreSelectId: 1, PreSearchWhere: 1, SearchExp: 1 };
  var kSummaryCount = 3;
  var kPageSizes = [10, 20, 50];
  var kPagerSpan = 2;  // page links on either side of the current page

  /* ---------- reading the variables ---------- */

  function item(name, i) {
    var list = LX.get(name, null);
    return list && list[i] !== undefined && list[i] !== null ? list[i] : null;
  }

  // The rows of one category as objects: {no, gid, values: {code: text}, hits, engGid}.
  function rowsOf(fields, raw) {
    var out = [];
    for (var r = 0; raw && r < raw.length; r++) {
      var row = raw[r];
      if (!row) continue;
      var values = {};
      for (var c = 2; c < fields.length - 1 && c < row.length; c++) values[fields[c]] = row[c] === undefined ? "" : String(row[c]);
      out.push({
        no: Number(row[0]) || 0, gid: String(row[1]), values: values,
        hits: Number(row[fields.length - 1]) || 0, engGid: String(row[fields.length] === undefined ? "0" : row[fields.length])
      });
    }
    return out;
  }

  // The list of library i, or null when its search failed (the command wrote only its
  // failure line): {code, info, fields, selectId, expression, mark, categories: [...]}.
  function libraryList(i) {
    var info = item("m_LibInfoList", i);
    if (!info) return null;
    var fields = item("m_LibFldList", i) || ["id", "gid", "hitcount"];
    var count = Number(item("m_SortRecNum", i)) || 0;
    var infos = item("m_SortInfoList", i) || [];
    var recs = item("m_LibRecList", i) || [];
    var names = item("m_SortNameList", i) || [];
    var subIds = item("m_SubSelectId", i) || [];
    var summaries = item("m_ZaiYaoContent", i) || [];
    var categories = [];
    for (var k = 0; k < count; k++) {
      if (!infos[k]) break;  // a category search failed: the list ends before it
      var texts = [];
      for (var r = 0; summaries[k] && r < summaries[k].length; r++) texts.push(summaries[k][r] ? String(summaries[k][r][0] || "") : "");
      categories.push({
        index: k, name: count > 1 && names[k] ? String(names[k]) : "", info: infos[k],
        rows: rowsOf(fields, recs[k]), summaries: texts, selectId: Number(subIds[k]) || 0
      });
    }
    return {
      index: i, code: String(info.name), info: info, fields: fields,
      selectId: Number(item("m_SelectIdList", i)) || 0,
      expression: String(item("m_PreWhereList", i) || ""),
      mark: Number(item("m_SortFieldMark", i)) || 0,
      classified: count > 1, categories: categories
    };
  }

  // The form echo m_PreSearchFieldValue as {field: value}.
  function echo() {
    var out = {};
    var list = LX.get("m_PreSearchFieldValue", []);
    for (var i = 0; i < list.length; i++) {
      if (list[i] && list[i].field !== undefined && out[list[i].field] === undefined) out[list[i].field] = String(list[i].fieldvalue);
    }
    return out;
  }

  // The words the user searched for: title words and full-text words.
  function searchWords() {
    var values = echo();
    var name = LX.get("m_PreName", "") || values.name || "";
    var full = LX.get("m_PreFulltext", "") || values.fulltext || "";
    return { name: String(name), fulltext: String(full) };
  }

  function wordItems(words) {
    var out = [];
    if (words.name) out.push(["name", words.name]);
    if (words.fulltext) out.push(["fulltext", words.fulltext]);
    return out;
  }

  // The words of the text conditions of an engine expression (法规标题=%合同% and
  // 全文=违约 or 租赁): the values of columns of library `lib` that hold text, so that the
  // words of every step of a refinement are marked, not codes or dates.
  function expressionWords(expression, lib) {
    var textColumns = {};
    var fields = LX.searchFields(lib);
    for (var i = 0; i < fields.length; i++) if (fields[i].kind === "char" || fields[i].kind === "text") textColumns[fields[i].column] = true;
    var out = [], column = "";
    var tokens = expressionTokens(expression);
    for (var t = 0; t < tokens.length; t++) {
      var tok = tokens[t];
      if (!tok || /^(and|or|not)$/i.test(tok)) continue;
      var m = /^([^=<>!]+)(=|!=|>=|<=|>|<)(.*)$/.exec(tok);
      var value = tok;
      if (m) { column = m[2] === "=" ? m[1] : ""; value = m[3]; }
      if (!column || !textColumns[column] || value.charAt(0) === "%" && value.charAt(1) === "#") continue;
      value = value.replace(/^%+|%+$/g, "");
      if (value) out.push(value);
    }
    return out;
  }

  // The tokens of an engine expression, split at blanks and parentheses; a character
  // after a backslash belongs to its token as itself (国发\(2001\)12号 is one word).
  function expressionTokens(expression) {
    var text = String(expression || ""), out = [], tok = "";
    for (var i = 0; i < text.length; i++) {
      var c = text.charAt(i);
      if (c === "\\" && i + 1 < text.length) { tok += text.charAt(++i); continue; }
      if (/[\s()]/.test(c)) { if (tok) out.push(tok); tok = ""; continue; }
      tok += c;
    }
    if (tok) out.push(tok);
    return out;
  }

  // The plain words of a keyword expression, for marking them in titles; the words in
  // `whole` (the values of the searched expression) are marked as they are.
  function keywords(texts, whole) {
    var out = [];
    var seen = {};
    for (var t = 0; t < texts.length; t++) {
      var parts = String(texts[t] || "").split(/[\s()（）"“”+*\-,，;；]+/);
      for (var i = 0; i < parts.length; i++) {
        var w = parts[i];
        if (!w || /^(and|or|not)$/i.test(w) || seen[w]) continue;
        seen[w] = true;
        out.push(w);
      }
    }
    for (var k = 0; whole && k < whole.length; k++) {
      if (whole[k] && !seen[whole[k]]) { seen[whole[k]] = true; out.push(whole[k]); }
    }
    // Longer words first, so that a word inside another does not split its mark.
    out.sort(function (a, b) { return b.length - a.length; });
    return out;
  }

  /* ---------- links ---------- */

  // The parameters of this page's own request, values as sent (still encoded).
  function ownParams() {
    var query = window.location.search.replace(/^\?/, "");
    var parts = query ? query.split("&") : [];
    var out = [];
    for (var i = 1; i < parts.length; i++) {
      if (!parts[i]) continue;
      var at = parts[i].indexOf("=");
      if (at <= 0) continue;
      out.push({ name: parts[i].slice(0, at), raw: parts[i].slice(at + 1) });
    }
    return out;
  }

  function ownCommand() {
    var query = window.location.search.replace(/^\?/, "");
    return query.split("&")[0] || "ShowSearchResult";
  }

  // A command URL from [name, value, isRaw] items. The server takes the first "name=" it
  // finds, also inside another parameter's value, so the parameters whose values hold
  // whole expressions or queries (PreSearchWhere, SearchExp) go last.
  function link(command, items) {
    var plain = [], last = [];
    for (var i = 0; i < items.length; i++) (kSetParams[items[i][0]] && items[i][0] !== "Page" ? last : plain).push(items[i]);
    var ordered = LX.orderParams(plain).concat(last);
    var url = LX.moduleUrl() + "?" + command;
    for (var k = 0; k < ordered.length; k++) {
      var v = ordered[k][2] ? ordered[k][1] : LX.encodeValue(String(ordered[k][1]));
      url += "&" + ordered[k][0] + "=" + v;
    }
    return url;
  }

  // This request's parameters without the names in `drop`, as raw link items.
  // (A repeated parameter, such as the case sources ALBD, stays repeated.)
  function keptParams(drop) {
    var own = ownParams(), out = [];
    for (var i = 0; i < own.length; i++) if (!drop[own[i].name]) out.push([own[i].name, own[i].raw, true]);
    return out;
  }

  function merge(a, b) {
    var out = {};
    for (var k in a) out[k] = a[k];
    for (var j in b) out[j] = b[j];
    return out;
  }

  function without(items, names) {
    var out = [];
    for (var i = 0; i < items.length; i++) if (!names[items[i][0]]) out.push(items[i]);
    return out;
  }

  function recordLink(lib, list, category, row) {
    var params = [["Db", lib], ["Id", row.no], ["Gid", row.gid], ["PreSelectId", list.selectId]];
    if (list.classified && category.selectId) {
      params.push(["SubSelectID", category.selectId]);
      params.push(["orderby", list.mark]);
    }
    return LX.commandUrl("ShowRecordText", params);
  }

  /* ---------- text ---------- */

  // `text` with every keyword wrapped in <mark>, as nodes.
  function marked(text, words) {
    var out = [];
    text = String(text);
    if (!words.length) return [text];
    var pos = 0;
    while (pos < text.length) {
      var best = -1, word = "";
      for (var i = 0; i < words.length; i++) {
        var at = text.indexOf(words[i], pos);
        if (at >= 0 && (best < 0 || at < best)) { best = at; word = words[i]; }
      }
      if (best < 0) break;
      if (best > pos) out.push(text.slice(pos, best));
      out.push(h("mark", { class: "lr-key" }, word));
      pos = best + word.length;
    }
    if (pos < text.length) out.push(text.slice(pos));
    return out;
  }

  // A keyword passage as the command writes it (record HTML with the keywords in
  // <font class=font_key>): its text, with only the keyword marks kept as elements. The
  // markup is read by an inert parser and never put into the page as HTML.
  function passage(html) {
    var doc = new DOMParser().parseFromString("<div>" + String(html) + "</div>", "text/html");
    var box = h("p", { class: "lr-summary" });
    function walk(node, into) {
      for (var c = node.firstChild; c; c = c.nextSibling) {
        if (c.nodeType === 3) {
          into.appendChild(document.createTextNode(c.nodeValue));
        } else if (c.nodeType === 1) {
          var tag = c.nodeName.toLowerCase();
          if (tag === "script" || tag === "style") continue;
          if (tag === "br") { into.appendChild(document.createTextNode(" ")); continue; }
          if (tag === "font" && /(^|\s)font_key(\s|$)/.test(c.className)) {
            var mark = h("mark", { class: "lr-key" });
            walk(c, mark);
            into.appendChild(mark);
          } else {
            walk(c, into);
          }
        }
      }
    }
    walk(doc.body, box);
    return box.textContent.replace(/\s+/g, "") ? box : null;
  }

  /* ---------- one hit ---------- */

  function fieldInfo(lib) {
    var list = LX.searchFields(lib), out = {};
    for (var i = 0; i < list.length; i++) if (!out[list[i].code]) out[list[i].code] = list[i];
    return out;
  }

  // The shown text of a listed value: the code table's texts for coded fields, whose
  // values may hold several codes between "#" ("#001#0102#").
  function shownValue(lib, f, value) {
    if (!f || !value) return value;
    if (f.kind === "char") return LX.codeText(lib, f.code, value) || value;
    if (f.kind.indexOf("list") !== 0) return value;
    var codes = value.split(/[#,;]+/), out = [];
    for (var i = 0; i < codes.length; i++) if (codes[i]) out.push(LX.codeText(lib, f.code, codes[i]) || codes[i]);
    return out.join("、");
  }

  // The field that is the title of a row: "name", else the first listed text field.
  function titleField(fields, info) {
    if (fields.indexOf("name") >= 0) return "name";
    for (var i = 2; i < fields.length - 1; i++) if (info[fields[i]] && info[fields[i]].kind === "char") return fields[i];
    return fields.length > 3 ? fields[2] : "";
  }

  // The text of record markup (a listed long text such as a case summary), read by an
  // inert parser.
  function plainText(html) {
    var doc = new DOMParser().parseFromString("<div>" + String(html) + "</div>", "text/html");
    return (doc.body.textContent || "").replace(/\s+/g, " ").replace(/^ | $/g, "");
  }

  var kValidityClass = [[/现行有效|有效/, "lr-valid"], [/失效|废止|废除|已被修改|已修订/, "lr-invalid"]];

  function validityBadge(text) {
    var cls = "lr-state";
    for (var i = 0; i < kValidityClass.length; i++) if (kValidityClass[i][0].test(text)) { cls += " " + kValidityClass[i][1]; break; }
    return h("span", { class: cls }, text);
  }

  function hitItem(lib, list, category, r, words, info) {
    var row = category.rows[r];
    var fields = list.fields;
    var titleCode = titleField(fields, info);
    var title = row.values[titleCode] || "（无标题）";
    var meta = h("ul", { class: "lr-fields" });
    var texts = [];
    for (var c = 2; c < fields.length - 1; c++) {
      var code = fields[c];
      if (code === titleCode) continue;
      var f = info[code];
      var value = shownValue(lib, f, row.values[code] || "");
      if (!value) continue;
      var label = f ? (f.label || f.column || code) : code;
      if (f && f.kind === "text") {
        // Long texts (a case's summary, its legal basis with "@" between the items) below the line.
        var plain = plainText(value.replace(/@/g, "；"));
        if (plain) texts.push(h("p", { class: "lr-text" }, h("span", { class: "lr-label" }, label + "："), marked(plain, words)));
        continue;
      }
      if (code === "shixiao_id") meta.appendChild(h("li", null, h("span", { class: "lx-visually-hidden" }, label + "："), validityBadge(value)));
      else meta.appendChild(h("li", null, h("span", { class: "lr-label" }, label), " ", value));
    }
    if (row.hits > 0) meta.appendChild(h("li", null, h("span", { class: "lr-label" }, "命中"), " " + row.hits + " 处"));
    var english = row.engGid && row.engGid !== "0"
      ? h("a", { class: "lr-extra", href: LX.commandUrl("ShowRecordText", [["Db", "eng"], ["Gid", row.engGid], ["Id", 0], ["PreSelectId", 0]]), lang: "en" }, "English")
      : null;
    var summary = category.summaries[r] ? passage(category.summaries[r]) : null;
    return h("li", { class: "lr-hit" },
      h("h3", { class: "lr-title" },
        h("span", { class: "lr-no" }, (row.no + 1) + "."),
        h("a", { href: recordLink(lib, list, category, row) }, marked(title, words)), english),
      meta.children.length ? meta : null,
      texts, summary);
  }

  function hitList(list, category, words, start) {
    var info = fieldInfo(list.code);
    var ol = h("ol", { class: "lr-hits", start: start + 1 });
    for (var r = 0; r < category.rows.length; r++) ol.appendChild(hitItem(list.code, list, category, r, words, info));
    return ol;
  }

  /* ---------- paging and views ---------- */

  function pages(total, size) {
    size = Number(size) > 0 ? Number(size) : 20;
    return Math.max(1, Math.ceil(Number(total || 0) / size));
  }

  // Page links around the current page; `url(n)` gives page n (from 0).
  function pager(current, count, url) {
    if (count <= 1) return null;
    var nav = h("nav", { class: "lr-pager", "aria-label": "分页" });
    function add(n, text, label) {
      if (n < 0 || n >= count) {
        nav.appendChild(h("span", { class: "lr-page lr-off", "aria-hidden": "true" }, text));
      } else if (n === current && !label) {
        nav.appendChild(h("span", { class: "lr-page lr-current", "aria-current": "page" }, text));
      } else {
        nav.appendChild(h("a", { class: "lr-page", href: url(n), "aria-label": label || ("第 " + (n + 1) + " 页") }, text));
      }
    }
    add(current - 1, "← 上一页", "上一页");
    var from = Math.max(0, current - kPagerSpan), to = Math.min(count - 1, current + kPagerSpan);
    if (from > 0) add(0, "1");
    if (from > 1) nav.appendChild(h("span", { class: "lr-gap", "aria-hidden": "true" }, "…"));
    for (var n = from; n <= to; n++) add(n, String(n + 1));
    if (to < count - 2) nav.appendChild(h("span", { class: "lr-gap", "aria-hidden": "true" }, "…"));
    if (to < count - 1) add(count - 1, String(count));
    add(current + 1, "下一页 →", "下一页");
    return nav;
  }

  // A group of links of which one is the current choice.
  function choices(label, entries) {
    var group = h("div", { class: "lr-choice", role: "group", "aria-label": label }, h("span", { class: "lr-label", "aria-hidden": "true" }, label));
    for (var i = 0; i < entries.length; i++) {
      var e = entries[i];
      group.appendChild(e.current
        ? h("span", { class: "lr-option lr-on", "aria-current": "true" }, e.text)
        : h("a", { class: "lr-option", href: e.href }, e.text));
    }
    return group;
  }

  /* ---------- search boxes ---------- */

  function cleanWords(text) {
    return String(text).replace(/&/g, " ").replace(/^\s+|\s+$/g, "");
  }

  // A search box with title/full-text scope. `send(scope, words)` gives the URL to open;
  // `opts`: {id, label, words, scope, placeholder, button, extra (nodes after the button)}.
  function searchBox(opts, send) {
    var id = opts.id || "lr-words";
    var scope = h("select", { id: opts.scopeId || id + "-scope", class: "lx-select", "aria-label": (opts.label || "检索") + "范围" },
      h("option", { value: "name" }, "标题"), h("option", { value: "fulltext" }, "全文"));
    scope.value = opts.scope === "fulltext" ? "fulltext" : "name";
    var words = h("input", { id: id, class: "lx-input", type: "search", autocomplete: "off",
      placeholder: opts.placeholder || "名称、文号或正文中的词", "aria-label": opts.label || "检索词" });
    words.value = opts.words || "";
    var status = h("p", { class: "lx-message lx-error", role: "alert", hidden: true });
    var form = h("form", { class: "lr-search", role: "search", novalidate: true, "aria-label": opts.label || "检索" },
      status,
      h("div", { class: "lx-searchbar" }, scope, words, h("button", { class: "lx-button", type: "submit" }, opts.button || "检索"), opts.extra || null));
    form.addEventListener("submit", function (event) {
      event.preventDefault();
      var text = cleanWords(words.value);
      var url = text ? send(scope.value, text) : null;
      if (!text) { status.textContent = "请输入检索词。"; }
      else if (typeof url !== "string") { status.textContent = url && url.error ? url.error : "无法检索。"; }
      if (!text || typeof url !== "string") { status.hidden = false; words.focus(); return; }
      status.hidden = true;
      window.location.assign(url);
    });
    return { form: form, scope: scope, words: words, status: status };
  }

  // The libraries as chips, several at once; `ticked` says which start ticked.
  function libraryChips(libs, ticked, legend) {
    var box = h("fieldset", { class: "lx-chips" }, h("legend", null, legend || "在以下数据库中检索"));
    for (var i = 0; i < libs.length; i++) {
      box.appendChild(h("label", { class: "lx-chip" },
        h("input", { type: "checkbox", name: "Db", value: libs[i].code, checked: !!ticked[libs[i].code] }),
        h("span", null, libs[i].name || libs[i].code)));
    }
    box.chosen = function () {
      var out = [], boxes = box.querySelectorAll("input:checked");
      for (var k = 0; k < boxes.length; k++) out.push(boxes[k].value);
      return out;
    };
    return box;
  }

  // The library a new search starts with: chl when the installation has it, else its
  // first library.
  function defaultLibrary() {
    var libs = LX.libraries();
    if (LX.findLibrary("chl")) return "chl";
    return libs.length ? libs[0].code : "";
  }

  // The home page's search: words by title or full text over the ticked libraries (chl
  // alone at first), a link to the advanced form of the first ticked library. What was
  // typed comes back after Back, kept under `key`.
  function homeSearch(key) {
    var first = defaultLibrary();
    var libs = [], rest = LX.libraries();
    for (var i = 0; i < rest.length; i++) (rest[i].code === first ? libs.unshift : libs.push).call(libs, rest[i]);
    var ticked = {};
    if (first) ticked[first] = true;
    var chips = libraryChips(libs, ticked);
    var advanced = h("a", { class: "lx-button lx-secondary", href: "#" }, "高级检索");
    function updateAdvanced() {
      advanced.href = LX.commandUrl("ShowComplexSearchForm", [["lib", chips.chosen()[0] || first || "chl"]]);
    }
    chips.addEventListener("change", updateAdvanced);
    updateAdvanced();
    var box = searchBox({ id: "lx-words", scopeId: "lx-scope", label: "检索词", extra: advanced }, function (scope, text) {
      var dbs = chips.chosen();
      if (!dbs.length) return { error: "请至少选择一个数据库。" };
      return LX.commandUrl("ShowSearchResult", [["Db", dbs.join(";")], [scope, text], ["fold", 1]]);
    });
    if (libs.length) box.form.appendChild(chips);
    box.form.addEventListener("lx-sync", updateAdvanced);
    LX.rememberForm(box.form, key);
    return box.form;
  }

  /* ---------- result pages ---------- */

  // The note above a list that says what was searched.
  function searchedFor(words) {
    var parts = [];
    if (words.name) parts.push("标题含“" + words.name + "”");
    if (words.fulltext) parts.push("全文含“" + words.fulltext + "”");
    return parts.join("，");
  }

  var kNothingFound = "没有找到符合条件的文件。可以减少检索词、改用全文检索，或换一个数据库再试。";

  // The forms of the keywords that were searched besides the typed ones (m_FoldInfo:
  // pairs of typed keyword and form), each once.
  function foldedForms() {
    var pairs = LX.get("m_FoldInfo", []), out = [], seen = {};
    for (var i = 0; pairs && i < pairs.length; i++) {
      var form = pairs[i] && pairs[i][1] !== undefined ? String(pairs[i][1]) : "";
      if (form && !seen[form]) { seen[form] = true; out.push(form); }
    }
    return out;
  }

  // The note that says which other forms were searched, with a link that repeats the
  // search with the keywords as typed; null when nothing was folded.
  function foldNote(unfoldedUrl) {
    var forms = foldedForms();
    if (!forms.length) return null;
    return h("p", { class: "lx-meta lr-fold", role: "note" }, "同时检索了：" + forms.join("、"), " ",
      h("a", { class: "lr-unfold", href: unfoldedUrl }, "只检索输入的词"));
  }

  // A new search from a built-in box: keywords folded, whatever this page did.
  function folded(items) {
    return without(items, { fold: 1 }).concat([["fold", 1]]);
  }

  // The single-library page (ShowSearchResult with one library, ShowCaseSearchResult).
  function singlePage(opts) {
    var command = opts.command || ownCommand();
    var lib = String(LX.get("m_CurLib", ""));
    var list = libraryList(0);
    var words = searchWords();
    var orderby = Number(LX.get("m_Orderby", 0)) || 0;
    var summaries = Number(LX.get("m_ZaiYaoNum", 0)) > 0;
    var selectId = Number(LX.get("m_SelectId", 0)) || 0;
    var expression = String(LX.get("m_PreWhere", ""));
    var marks = keywords([words.name, words.fulltext], expressionWords(expression, lib));
    // Passages come from the full text, so they are offered when the search has full-text words.
    var fullText = /全文[=#]/.test(expression);
    var main = h("main", { class: "lx-main" });

    // Links: a page of this result set (reopened by its select id); a new search for a
    // different order (the final expression carried as PreSearchWhere); a new search
    // within these results.
    function pageUrl(n, change) {
      var items = without(keptParams(kSetParams), change || {});
      if (selectId) items.push(["PreSelectId", selectId]);
      if (n > 0) items.push(["Page", n]);
      for (var k in change || {}) if (change[k] !== null) items.push([k, change[k]]);
      return link(command, items);
    }
    function orderUrl(value) {
      var items = keptParams(merge(kSetParams, { orderby: 1 }));
      if (expression) {
        items = [["Db", lib]].concat(viewOnly(items));
        items.push(["PreSearchWhere", expression]);
        if (selectId) items.push(["PreSelectId", selectId]);
      }
      if (value) items.push(["orderby", value]);
      return link(command, items);
    }
    // The parameters that say how the list is shown (and those the page keeps besides).
    function viewOnly(items) {
      var out = [];
      for (var i = 0; i < items.length; i++) if (kViewParams[items[i][0]] || (opts.keep && opts.keep[items[i][0]])) out.push(items[i]);
      return out;
    }
    function refineUrl(scope, text) {
      var items = [["Db", lib]].concat(viewOnly(keptParams(kSetParams)), [[scope, text]]);
      if (expression) items.push(["PreSearchWhere", expression]);
      if (selectId) items.push(["PreSelectId", selectId]);
      return link(command, items);
    }

    var title = opts.title || "检索结果";
    var head = h("div", { class: "lx-page-title" }, h("h1", null, title),
      h("span", { class: "lx-meta" }, LX.libraryName(lib) + (searchedFor(words) ? " · " + searchedFor(words) : "")));
    main.appendChild(head);

    // The search that led here, kept in the form: a new search in this library.
    var again = searchBox({ id: "lr-again", label: "检索词", words: words.name || words.fulltext,
      scope: words.name ? "name" : (words.fulltext ? "fulltext" : "name"),
      extra: h("a", { class: "lx-button lx-secondary", href: opts.formUrl || LX.commandUrl("ShowComplexSearchForm", [["lib", lib]]) }, opts.formText || "高级检索") },
      function (scope, text) {
        return link(command, folded([["Db", lib]].concat(viewOnly(keptParams(kSetParams)), [[scope, text]])));
      });
    main.appendChild(h("section", { class: "lx-panel lr-again", "aria-label": "重新检索" }, again.form));
    main.appendChild(LX.errorMessage());

    if (!list) {
      main.appendChild(h("p", { class: "lx-message" },
        "这次检索没有完成，上面是服务器给出的原因。可以修改检索词后重试，或",
        h("a", { href: link(command, keptParams({ Page: 1, PreSelectId: 1 })) }, "重新执行这次检索"), "。"));
      return main;
    }

    var total = Number(list.info.totalrec) || 0;
    var cat0 = list.categories[0];
    var size = Number(list.info.pagesize) || 20;
    var current = cat0 && !list.classified ? Number(cat0.info.pageno) || 0 : 0;
    var pageCount = pages(total, size);

    var bar = h("div", { class: "lr-bar" },
      h("p", { class: "lr-total", role: "status" }, "共 ", h("strong", null, LX.formatCount(total)), " 篇",
        !list.classified && total > 0 ? "，第 " + (current + 1) + " / " + pageCount + " 页" : ""),
      choices("排序", [
        { text: "按日期", current: orderby === 0, href: orderUrl(0) },
        { text: "按相关度", current: orderby === 2, href: orderUrl(2) }
      ].concat(opts.classes ? [{ text: opts.classes.text, current: orderby === opts.classes.mark, href: orderUrl(opts.classes.mark) }] : [])),
      list.classified || total <= kPageSizes[0] ? null : choices("每页", kPageSizes.map(function (n) {
        return { text: n + " 篇", current: n === size, href: pageUrl(0, { PageSize: n === 20 ? null : n }) };
      })),
      fullText || summaries ? h("a", { class: "lr-option lr-toggle", href: pageUrl(current, summaries ? { zaiyao: null, zaiyaonum: null } : { zaiyao: "on", zaiyaonum: kSummaryCount }) },
        summaries ? "隐藏摘要" : "显示摘要") : null);

    // The same search with the keywords as typed: a new search, not this result set.
    var results = h("section", { class: "lr-results", "aria-label": "检索结果列表" }, bar,
      foldNote(link(command, keptParams({ Page: 1, PreSelectId: 1, fold: 1 }).concat([["fold", 0]]))));
    var requested = Number(list.info.pageno) || 0;
    if (!list.classified && cat0 && requested !== current && total > 0) {
      results.appendChild(h("p", { class: "lx-message" }, "第 " + (requested + 1) + " 页超出了结果的范围，下面是第 1 页。"));
    }
    if (total === 0) {
      results.appendChild(h("p", { class: "lx-message", role: "status" }, kNothingFound));
    } else if (list.classified) {
      for (var k = 0; k < list.categories.length; k++) {
        var cat = list.categories[k];
        var n = Number(cat.info.totalrec) || 0;
        var sec = h("section", { class: "lr-category", "aria-label": cat.name },
          h("div", { class: "lr-category-head" }, h("h2", null, cat.name || "其他"), h("span", { class: "lx-meta" }, LX.formatCount(n) + " 篇")));
        if (n === 0) {
          sec.appendChild(h("p", { class: "lx-meta" }, "本类没有符合条件的文件。"));
        } else {
          sec.appendChild(hitList(list, cat, marks, 0));
          if (n > cat.rows.length && cat.selectId) {
            var whole = without(keptParams(kSetParams), { orderby: 1, PageSortListSize: 1 });
            sec.appendChild(h("a", { class: "lr-more", href: link(command, whole.concat([["PreSelectId", cat.selectId]])) },
              "查看" + (cat.name || "本类") + "全部 " + LX.formatCount(n) + " 篇 →"));
          }
        }
        results.appendChild(sec);
      }
      if (list.categories.length < (Number(item("m_SortRecNum", 0)) || list.categories.length)) {
        results.appendChild(h("p", { class: "lx-meta" }, "其余类别未能检索。"));
      }
    } else if (cat0) {
      if (cat0.rows.length) results.appendChild(hitList(list, cat0, marks, current * size));
      var paging = pager(current, pageCount, function (p) { return pageUrl(p); });
      if (paging) results.appendChild(paging);
    }

    var refine = searchBox({ id: "lr-refine", label: "在结果中检索", placeholder: "在这些结果中再找", button: "在结果中检索" }, refineUrl);
    var side = h("aside", { class: "lr-side", "aria-label": "在结果中检索" },
      h("section", { class: "lx-panel" }, h("h2", null, "在结果中检索"),
        h("p", { class: "lx-meta" }, "在上面的 " + LX.formatCount(total) + " 篇中，再按标题或全文检索。"), refine.form));
    main.appendChild(h("div", { class: "lr-layout" }, results, side));
    return main;
  }

  // The multi-library overview: each library with its count, first hits and a link to
  // its full list.
  function multiPage() {
    var count = Number(LX.get("m_LibCount", 0)) || 0;
    var libs = String(LX.get("m_PreLibList", "")).split(";");
    var words = searchWords();
    var marks = keywords([words.name, words.fulltext]);
    var orderby = Number(LX.get("m_Orderby", 0)) || 0;
    var main = h("main", { class: "lx-main" });
    var codes = [];
    for (var c = 0; c < libs.length; c++) if (libs[c]) codes.push(libs[c]);

    var lists = [], total = 0;
    for (var i = 0; i < count; i++) {
      var list = libraryList(i);
      lists.push(list);
      if (list) total += Number(list.info.totalrec) || 0;
    }
    main.appendChild(h("div", { class: "lx-page-title" }, h("h1", null, "检索结果"),
      h("span", { class: "lx-meta" }, count + " 个数据库" + (searchedFor(words) ? " · " + searchedFor(words) : ""))));

    // The parameters that say how the lists are shown.
    function viewItems() {
      var items = keptParams(kSetParams), out = [];
      for (var i = 0; i < items.length; i++) if (kViewParams[items[i][0]]) out.push(items[i]);
      return out;
    }
    var dbs = [["Db", codes.join(";")]];
    var again = searchBox({ id: "lr-again", label: "检索词", words: words.name || words.fulltext,
      scope: words.name ? "name" : (words.fulltext ? "fulltext" : "name") },
      function (scope, text) { return link("ShowSearchResult", folded(dbs.concat(viewItems(), [[scope, text]]))); });
    main.appendChild(h("section", { class: "lx-panel lr-again", "aria-label": "重新检索" }, again.form));
    main.appendChild(LX.errorMessage());

    // The count panel: every library with its count, a jump to its block.
    var panel = h("ul", { class: "lr-counts" });
    for (var p = 0; p < count; p++) {
      var code = lists[p] ? lists[p].code : (codes[p] || "");
      panel.appendChild(h("li", null, h("a", { href: "#lr-lib-" + p }, LX.libraryName(code)),
        h("span", { class: "lr-count" }, lists[p] ? LX.formatCount(lists[p].info.totalrec) + " 篇" : "检索失败")));
    }
    // A new search of the same words in another order.
    function orderUrl(value) {
      var items = keptParams({ Page: 1, PreSelectId: 1, PreSearchWhere: 1, orderby: 1 });
      if (value) items.push(["orderby", value]);
      return link("ShowSearchResult", items);
    }
    var bar = h("div", { class: "lr-bar" },
      h("p", { class: "lr-total", role: "status" }, "共 ", h("strong", null, LX.formatCount(total)), " 篇"),
      choices("排序", [{ text: "按日期", current: orderby !== 2, href: orderUrl(0) }, { text: "按相关度", current: orderby === 2, href: orderUrl(2) }]));
    var results = h("section", { class: "lr-results", "aria-label": "各数据库检索结果" }, bar,
      foldNote(link("ShowSearchResult", keptParams({ Page: 1, PreSelectId: 1, fold: 1 }).concat([["fold", 0]]))),
      h("nav", { class: "lr-overview", "aria-label": "各库命中数" }, h("h2", null, "各库命中数"), panel));

    for (var j = 0; j < count; j++) {
      var l = lists[j];
      var name = LX.libraryName(l ? l.code : (codes[j] || ""));
      var sec = h("section", { class: "lr-library", id: "lr-lib-" + j, "aria-label": name });
      var n = l ? Number(l.info.totalrec) || 0 : 0;
      sec.appendChild(h("div", { class: "lr-category-head" }, h("h2", null, name), h("span", { class: "lx-meta" }, l ? LX.formatCount(n) + " 篇" : "")));
      if (!l) {
        sec.appendChild(h("p", { class: "lx-message lx-error" }, "这个数据库的检索没有完成。"));
      } else if (n === 0 || !l.categories[0]) {
        sec.appendChild(h("p", { class: "lx-meta" }, "没有找到符合条件的文件。"));
      } else {
        sec.appendChild(hitList(l, l.categories[0], marks, 0));
        // The library's own list: its result set reopened, with the words for the marks.
        var full = [["Db", l.code], ["PreSelectId", l.selectId]].concat(wordItems(words), without(viewItems(), { PageSize: 1, orderby: 1 }));
        sec.appendChild(h("a", { class: "lr-more", href: link("ShowSearchResult", full) }, "查看" + name + "全部 " + LX.formatCount(n) + " 篇 →"));
      }
      results.appendChild(sec);
    }

    var prev = String(LX.get("m_PrevSearchExp", ""));
    var refine = searchBox({ id: "lr-refine", label: "在结果中检索", placeholder: "在这些结果中再找", button: "在结果中检索" },
      function (scope, text) {
        var items = dbs.concat(viewItems(), [[scope, text]]);
        if (prev) items.push(["SearchExp", prev]);
        return link("ShowSearchResult", items);
      });
    var side = h("aside", { class: "lr-side", "aria-label": "在结果中检索" },
      h("section", { class: "lx-panel" }, h("h2", null, "在结果中检索"),
        h("p", { class: "lx-meta" }, "在这 " + count + " 个数据库的结果中，再按标题或全文检索。"), refine.form));
    main.appendChild(h("div", { class: "lr-layout" }, results, side));
    return main;
  }

  // The count pages (LibInfoInMultiResult, NavInComplex): every library with its count,
  // each a link to its result list for the same search.
  function countPage(opts) {
    var count = Number(LX.get("m_LibCount", 0)) || 0;
    var words = searchWords();
    var main = h("main", { class: "lx-main lx-narrow" });
    main.appendChild(h("div", { class: "lx-page-title" }, h("h1", null, opts.title),
      searchedFor(words) ? h("span", { class: "lx-meta" }, searchedFor(words)) : null));
    main.appendChild(LX.errorMessage());
    // A library's result page runs the words of every step at once (the page has no
    // SearchExp), with the other fields of this request.
    var search = wordItems(words).concat(keptParams({ Db: 1, Page: 1, PreSelectId: 1, PreSearchWhere: 1, SearchExp: 1, name: 1, fulltext: 1 }));
    var ul = h("ul", { class: "lr-counts lr-counts-page" });
    var total = 0, codes = [];
    for (var i = 0; i < count; i++) {
      var info = item("m_LibInfoList", i);
      if (!info) continue;
      var n = Number(info.totalrec) || 0;
      total += n;
      codes.push(String(info.name));
      var to = link("ShowSearchResult", [["Db", String(info.name)]].concat(search));
      ul.appendChild(h("li", null,
        n > 0 ? h("a", { href: to, target: "_top" }, LX.libraryName(String(info.name))) : h("span", null, LX.libraryName(String(info.name))),
        h("span", { class: "lr-count" }, LX.formatCount(n) + " 篇"),
        opts.form ? h("a", { class: "lr-extra", href: LX.commandUrl("ShowComplexSearchForm", [["lib", String(info.name)]]), target: "_top",
          "aria-label": "高级检索：" + LX.libraryName(String(info.name)) }, "高级检索") : null));
    }
    var panel = h("section", { class: "lx-panel", "aria-label": opts.title });
    if (!count) {
      panel.appendChild(h("p", { class: "lx-message" }, "没有要统计的数据库。请在检索页选择数据库后再看各库命中数。"));
    } else {
      panel.appendChild(h("p", { class: "lr-total" }, "共 ", h("strong", null, LX.formatCount(total)), " 篇，分布在 " + codes.length + " 个数据库"));
      panel.appendChild(ul);
      if (codes.length > 1 && total > 0) {
        panel.appendChild(h("div", { class: "lx-actions" },
          h("a", { class: "lx-button", href: link("ShowSearchResult", [["Db", codes.join(";")]].concat(search)), target: "_top" }, "查看各库结果")));
      }
    }
    main.appendChild(panel);
    return main;
  }

  /* ---------- the home page's preview ---------- */

  // The newest national laws, four groups by level of authority (entries 0..3).
  function preview(groups) {
    var sec = h("section", { class: "lr-preview", "aria-labelledby": "lr-preview-title" },
      h("div", { class: "lx-section-head" }, h("h2", { id: "lr-preview-title" }, "最新法律法规"),
        h("a", { href: LX.commandUrl("ShowSearchResult", [["Db", "chl"], ["orderby", 1]]) }, "按效力级别查看全部")));
    var grid = h("div", { class: "lr-preview-grid" });
    for (var k = 0; k < groups.length; k++) {
      var g = groups[k];
      var list = libraryList(k);
      var box = h("section", { class: "lx-panel lr-group", "aria-label": g.name });
      var n = list ? Number(list.info.totalrec) || 0 : 0;
      box.appendChild(h("div", { class: "lr-category-head" }, h("h3", null, g.name), list ? h("span", { class: "lx-meta" }, LX.formatCount(n) + " 篇") : null));
      if (!list) {
        box.appendChild(h("p", { class: "lx-meta" }, "暂时无法读取这一组的文件。"));
      } else if (!list.categories[0] || !list.categories[0].rows.length) {
        box.appendChild(h("p", { class: "lx-meta" }, "暂无文件。"));
      } else {
        var ul = h("ul", { class: "lr-newest" });
        var rows = list.categories[0].rows;
        var info = fieldInfo(list.code);
        var titleCode = titleField(list.fields, info);
        for (var r = 0; r < rows.length; r++) {
          var date = rows[r].values.fdate || "";
          ul.appendChild(h("li", null,
            h("a", { href: LX.commandUrl("ShowRecordText", [["Db", list.code], ["Id", rows[r].no], ["Gid", rows[r].gid], ["PreSelectId", 0]]) }, rows[r].values[titleCode] || "（无标题）"),
            date ? h("span", { class: "lr-date" }, date) : null));
        }
        box.appendChild(ul);
        if (g.more) box.appendChild(h("a", { class: "lr-more", href: LX.commandUrl("ShowSearchResult", g.more) }, "更多" + g.name + " →"));
      }
      grid.appendChild(box);
    }
    sec.appendChild(grid);
    return sec;
  }

  return {
    libraryList: libraryList, passage: passage, searchBox: searchBox, homeSearch: homeSearch,
    singlePage: singlePage, multiPage: multiPage, countPage: countPage, preview: preview,
    pager: pager, shownValue: shownValue, titleField: titleField, validityBadge: validityBadge
  };
})();
