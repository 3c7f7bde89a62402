/* Lexora: the shared scripts of the built-in pages.
   Every page is drawn from the script variables its command writes (m_ShowLibList,
   m_CurLib, ...), the field tables of the catalogue (js/catalogue.js) and the code
   tables of js/ListFields.js. Values go back to the server encoded the way it decodes
   them: "%uXXXX" above U+007F, "%XX" for other signs. */
var LX = (function () {
  "use strict";

  var kMissing = "\u2014";  // shown where a value is missing

  function defined(name) {
    return typeof window[name] !== "undefined" && window[name] !== null;
  }
  function get(name, fallback) {
    return defined(name) ? window[name] : fallback;
  }

  /* ---------- DOM ---------- */

  // h("a", {href: "#"}, "text", child, ...): an element; text children become text nodes.
  function h(tag, attrs) {
    var el = document.createElement(tag);
    if (attrs) {
      for (var key in attrs) {
        if (!Object.prototype.hasOwnProperty.call(attrs, key)) continue;
        var v = attrs[key];
        if (v === null || v === undefined || v === false) continue;
        if (key === "class") el.className = v;
        else if (key === "text") el.textContent = v;
        else if (key.slice(0, 2) === "on" && typeof v === "function") el.addEventListener(key.slice(2), v);
        else el.setAttribute(key, v === true ? "" : String(v));
      }
    }
    for (var i = 2; i < arguments.length; i++) append(el, arguments[i]);
    return el;
  }
  function append(el, child) {
    if (child === null || child === undefined || child === false) return;
    if (Array.isArray(child)) {
      for (var i = 0; i < child.length; i++) append(el, child[i]);
    } else if (typeof child === "object") {
      el.appendChild(child);
    } else {
      el.appendChild(document.createTextNode(String(child)));
    }
  }
  function byId(id) { return document.getElementById(id); }

  /* ---------- request encoding ---------- */

  function hex(n, width) {
    var s = n.toString(16).toUpperCase();
    while (s.length < width) s = "0" + s;
    return s;
  }

  // escape()-style: letters, digits and @*_-./ stay; other ASCII signs become %XX;
  // everything above U+007F becomes %uXXXX, which the server converts to GBK ("+" is
  // encoded too, since the server reads a bare "+" as a space).
  function encodeValue(text) {
    var out = "";
    for (var i = 0; i < text.length; i++) {
      var c = text.charCodeAt(i);
      var ch = text.charAt(i);
      if ((c >= 48 && c <= 57) || (c >= 65 && c <= 90) || (c >= 97 && c <= 122) || "@*_-./".indexOf(ch) >= 0) {
        out += ch;
      } else if (c < 0x80) {
        out += "%" + hex(c, 2);
      } else {
        out += "%u" + hex(c, 4);
      }
    }
    return out;
  }

  // The server decodes the whole query before it splits it at "&", so an "&" inside a
  // value would start a new parameter; it is searched as a space instead.
  function cleanValue(text) {
    return String(text).replace(/&/g, " ").replace(/^\s+|\s+$/g, "");
  }

  // The server finds a parameter by the first "<name>=" in the query, which also
  // matches the end of a longer name ("name=" inside "eng_name="). Every parameter is
  // therefore put before the parameters whose names end with its own.
  function orderParams(params) {
    var out = [];
    for (var i = 0; i < params.length; i++) {
      var name = params[i][0];
      var at = out.length;
      for (var k = 0; k < out.length; k++) {
        var other = out[k][0];
        if (other !== name && other.length > name.length && other.slice(-name.length) === name) { at = k; break; }
      }
      out.splice(at, 0, params[i]);
    }
    return out;
  }

  // The module's URL: the page's own path on a command page; a page of the web site
  // that no command writes names it in m_ModuleUrl.
  function moduleUrl() {
    return String(get("m_ModuleUrl", "") || window.location.pathname);
  }

  // The URL of a command of this module with its parameters.
  function commandUrl(command, params) {
    var url = moduleUrl() + "?" + command;
    var list = orderParams(params || []);
    for (var i = 0; i < list.length; i++) url += "&" + list[i][0] + "=" + encodeValue(String(list[i][1]));
    return url;
  }

  /* ---------- page variables ---------- */

  // On a page that no command writes: the installation's library list (m_ShowLibList,
  // m_UpdateTime) taken from the script block of the library overview, then done().
  // A page that has the list already goes on at once; when the list cannot be had,
  // done(false) and the page says so.
  function loadLibraries(done) {
    if (defined("m_ShowLibList")) { done(true); return; }
    var failed = function () { done(false); };
    if (typeof window.fetch !== "function") { failed(); return; }
    window.fetch(commandUrl("ShowLibInfo"), { credentials: "same-origin" }).then(function (reply) {
      if (!reply.ok) throw new Error(String(reply.status));
      return reply.arrayBuffer();
    }).then(function (bytes) {
      var html = new TextDecoder("gbk").decode(bytes);
      var doc = new DOMParser().parseFromString(html, "text/html");
      var scripts = doc.querySelectorAll("script:not([src])");
      for (var i = 0; i < scripts.length; i++) {
        var text = scripts[i].textContent;
        if (text.indexOf("m_ShowLibList") < 0) continue;
        // The block holds assignments only; run apart, it hands back what it defines.
        var values = new Function(text + "\n;return {list: typeof m_ShowLibList === \"undefined\" ? null : m_ShowLibList," +
          " time: typeof m_UpdateTime === \"undefined\" ? null : m_UpdateTime};")();
        if (!values.list) continue;
        window.m_ShowLibList = values.list;
        if (values.time !== null) window.m_UpdateTime = values.time;
        done(true);
        return;
      }
      failed();
    }).catch(failed);
  }

  // m_ShowLibList: code, engine table, display name, record count, four at a time.
  function libraries() {
    var raw = get("m_ShowLibList", []);
    var out = [];
    for (var i = 0; i + 3 < raw.length; i += 4) {
      out.push({ code: String(raw[i]), table: String(raw[i + 1]), name: String(raw[i + 2] || ""), count: Number(raw[i + 3]) || 0 });
    }
    return out;
  }

  function findLibrary(code) {
    var list = libraries();
    for (var i = 0; i < list.length; i++) if (list[i].code === code) return list[i];
    return null;
  }

  // "20091231" -> "2009年12月31日"; other texts unchanged.
  function formatDate(text) {
    var s = String(text || "").replace(/\./g, "");
    if (/^\d{8}$/.test(s)) return s.slice(0, 4) + "年" + Number(s.slice(4, 6)) + "月" + Number(s.slice(6, 8)) + "日";
    return String(text || "");
  }

  function formatCount(n) {
    return Number(n || 0).toLocaleString("zh-CN");
  }

  /* ---------- catalogue (js/catalogue.js) ---------- */

  // LexoraCatalogue, generated from the server's own catalogue: libraries with their
  // display names and search field tables ({code, column, kind, width, shown, label}).
  function catalogue() {
    var c = get("LexoraCatalogue", null);
    return c && typeof c.searchFields === "function" ? c : null;
  }

  function searchFields(code) {
    var c = catalogue();
    return (c && c.searchFields(code)) || [];
  }

  function libraryName(code) {
    var shown = findLibrary(code);
    if (shown && shown.name) return shown.name;
    var c = catalogue();
    return (c && c.displayName(code)) || code;
  }

  /* ---------- code tables (js/ListFields.js) ---------- */

  // The code table of a field: [{code, text}] in file order. fnln and ping use fnl's.
  function codeTable(lib, field) {
    var tables = get("ListFields", {});
    var section = tables[(lib === "fnln" || lib === "ping") ? "fnl" : lib];
    var flat = section && section[field];
    var out = [];
    for (var i = 0; flat && i + 1 < flat.length; i += 2) out.push({ code: String(flat[i]), text: String(flat[i + 1]) });
    return out;
  }

  // Codes are hierarchical by prefix ("01", "0102"): the depth of each entry.
  function withDepth(entries) {
    var out = [];
    for (var i = 0; i < entries.length; i++) {
      var depth = 0;
      for (var k = 0; k < entries.length; k++) {
        var other = entries[k].code;
        if (k !== i && other.length < entries[i].code.length && entries[i].code.indexOf(other) === 0) depth++;
      }
      out.push({ code: entries[i].code, text: entries[i].text, depth: depth });
    }
    return out;
  }

  // The entries as a tree by prefix: [{code, text, children}] in file order; an entry's
  // parent is the longest other code that begins it.
  function codeHierarchy(entries) {
    var nodes = [], roots = [];
    for (var i = 0; i < entries.length; i++) nodes.push({ code: entries[i].code, text: entries[i].text, children: [] });
    for (var j = 0; j < nodes.length; j++) {
      var parent = null;
      for (var k = 0; k < nodes.length; k++) {
        var other = nodes[k].code;
        if (k !== j && other.length < nodes[j].code.length && nodes[j].code.indexOf(other) === 0 &&
            (!parent || other.length > parent.code.length)) parent = nodes[k];
      }
      (parent ? parent.children : roots).push(nodes[j]);
    }
    return roots;
  }

  function codeText(lib, field, code) {
    var table = codeTable(lib, field);
    for (var i = 0; i < table.length; i++) if (table[i].code === code) return table[i].text;
    return "";
  }

  /* ---------- page frame ---------- */

  // The main menu. An entry with `libs` leads to the first of those libraries that the
  // installation holds (its library list), and is left out when it holds none; `any`
  // falls back to the installation's first library.
  var kNav = [
    { id: "home", text: "首页", command: "ShowSearchForm" },
    { id: "libinfo", text: "数据库", command: "ShowLibInfo" },
    { id: "complex", text: "高级检索", command: "ShowComplexSearchForm", param: "lib", libs: ["chl"], any: true },
    { id: "browse", text: "分类浏览", command: "ShowListLib", param: "Db", libs: ["chl"], any: true },
    { id: "case", text: "案例检索", command: "ShowCaseSearchForm", param: "Db", libs: ["fnln", "fnl", "cas", "ping"] },
    { id: "jin", text: "实务指南", command: "ShowJinIndex", param: "Db", libs: ["jin"] },
    { id: "siy", text: "条文释义", command: "ShowSiyIndex", param: "Db", libs: ["syitem", "siy"] },
    { id: "newest", text: "最新法规", command: "NavInList", param: "Db", libs: ["chl"] }
  ];

  // The first of `codes` that the installation holds; with `any`, else its first library.
  function heldLibrary(codes, any) {
    for (var i = 0; i < codes.length; i++) if (findLibrary(codes[i])) return codes[i];
    var list = libraries();
    return any && list.length ? list[0].code : "";
  }

  function header(active) {
    var nav = h("nav", { class: "lx-nav", "aria-label": "主导航" });
    for (var i = 0; i < kNav.length; i++) {
      var item = kNav[i];
      var params = [];
      if (item.libs) {
        var lib = heldLibrary(item.libs, item.any);
        if (!lib) continue;
        params.push([item.param, lib]);
      }
      nav.appendChild(h("a", { href: commandUrl(item.command, params), "aria-current": item.id === active ? "page" : null }, item.text));
    }
    return h("header", { class: "lx-header" },
      h("div", { class: "lx-header-inner" },
        h("a", { class: "lx-brand", href: commandUrl("ShowSearchForm") }, "Lexora 法律检索", h("small", null, "法律法规 · 司法案例 · 法学文献")),
        nav));
  }

  // The date the server writes when it reaches no engine, which knows no update.
  var kNoUpdateDate = "20030101";

  // The data update date of the library list (m_UpdateTime) in words, or that the page
  // knows none (no date, or the server reached no engine).
  function updateNote() {
    var date = String(get("m_UpdateTime", ""));
    if (!/^\d{8}$/.test(date) || date === kNoUpdateDate) return "数据更新日期不详";
    return "数据更新至 " + formatDate(date);
  }

  function footer() {
    var parts = [];
    if (defined("m_UpdateTime")) parts.push(h("span", null, updateNote()));
    if (defined("m_sPubVer")) parts.push(h("span", null, "版本 " + get("m_sPubVer", "")));
    if (defined("m_UpdateAuto")) parts.push(h("span", null, "自动更新：" + (Number(get("m_UpdateAuto", 0)) ? "已开启" : "未开启")));
    // Ways on from every page, also from those whose command writes no variables.
    var here = window.location.search.slice(1).split("&")[0].toLowerCase();
    parts.push(h("nav", { class: "lx-footer-links", "aria-label": "网站" },
      h("a", { href: commandUrl("ShowWebNav"), "aria-current": here === "showwebnav" ? "page" : null }, "网站导航"),
      h("a", { href: commandUrl("ShowLibInfo"), "aria-current": here === "showlibinfo" ? "page" : null }, "数据库一览")));
    return h("footer", { class: "lx-footer" }, h("div", { class: "lx-footer-inner" }, parts));
  }

  // The error text of the command, in plain words where the content would be.
  function errorMessage() {
    var text = get("m_ErrorInfo", "");
    return text ? h("p", { class: "lx-message lx-error", role: "alert" }, String(text)) : document.createTextNode("");
  }

  // Replaces the body's content by the page: header, main, footer.
  function mount(active, main) {
    var root = byId("lx-app") || document.body;
    root.textContent = "";
    root.appendChild(h("a", { class: "lx-skip", href: "#lx-main" }, "跳到正文"));
    root.appendChild(header(active));
    main.id = "lx-main";
    main.setAttribute("tabindex", "-1");
    root.appendChild(main);
    root.appendChild(footer());
    // A library strip that scrolls sideways (phone width) starts at the current library.
    var current = root.querySelectorAll(".lx-libnav [aria-current]");
    for (var i = 0; i < current.length; i++) {
      var strip = current[i].closest(".lx-libnav");
      if (strip.scrollWidth <= strip.clientWidth) continue;
      strip.scrollLeft += current[i].getBoundingClientRect().left - strip.getBoundingClientRect().left;
    }
  }

  /* ---------- search form controls ---------- */

  var kLabels = {
    "NAME": "标题", "SORT_ID": "实务类别", "ItemContent": "法条内容", "Name": "标题", "CTitle": "章节标题",
    "Subject": "学科", "Fdate": "日期", "ItemNum": "条号", "ChapterNum": "章号", "ISBN": "ISBN"
  };
  var kNoCondition = { document: 1, list_link: 1, char_muti: 1 };
  // Columns that hold the system's own record ids (文件代码, 共同标志, 中文标志 and the
  // ids that tie guides and commentaries to laws): no condition a reader can know.
  var kInternalColumns = { "唯一标志": 1, "共同标志": 1, "中文标志": 1, "ID": 1, "GIDTIAOJOIN": 1, "TGid": 1, "CGid": 1 };
  var kMultiKinds = { list_muti: 1, list_muti2: 1, list_laiyuan: 1, list_jingxuan: 1 };
  var kSingleKinds = { list: 1, list_nosign: 1, list_chengxu: 1 };
  var kVisibleControls = 12;
  // The choice of list_chengxu whose code the server takes from "<field>_other".
  var kOtherChoice = "04";

  function fieldLabel(f) {
    if (f.kind === "GSJG") return "公诉案件";
    return kLabels[f.column] || f.column || f.code;
  }

  function two(n) { return (n < 10 ? "0" : "") + n; }
  function daysIn(year, month) {
    if (month === 2) return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0 ? 29 : 28;
    return [31, 0, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][month - 1];
  }

  // A date as typed: "2001", "2001-3", "2001/3/5", "2001年3月5日", "20010305", also in
  // full-width digits, gives {value: "2001.03.05"}; a year or a month alone stands for
  // its first or last day (`end` says which). Anything else gives {error: what is wrong}.
  function parseDate(text, end) {
    var typed = cleanValue(text);
    var s = typed.replace(/[\uFF10-\uFF19]/g, function (c) { return String.fromCharCode(c.charCodeAt(0) - 0xFEE0); })
      .replace(/[年月\/\-\uFF0E\u3002]/g, ".").replace(/日/g, "").replace(/\s+/g, "");
    if (/^\d{8}$/.test(s)) s = s.slice(0, 4) + "." + s.slice(4, 6) + "." + s.slice(6, 8);
    var m = /^(\d{4})(?:\.(\d{1,2}))?(?:\.(\d{1,2}))?\.?$/.exec(s);
    if (!m) return { error: "“" + typed + "”不是日期，请写成 2001.01.01 这样，也可只写年份或年月" };
    var year = Number(m[1]);
    var month = m[2] ? Number(m[2]) : (end ? 12 : 1);
    if (month < 1 || month > 12) return { error: "“" + typed + "”的月份应在 1 到 12 之间" };
    var last = daysIn(year, month);
    var day = m[3] ? Number(m[3]) : (end ? last : 1);
    if (day < 1 || day > last) return { error: "“" + typed + "”不存在：" + year + "年" + month + "月只有 " + last + " 天" };
    return { value: m[1] + "." + two(month) + "." + two(day) };
  }

  // The date as the server takes it, or the text as typed when it is none.
  function normaliseDate(text, end) {
    return parseDate(text, end).value || cleanValue(text);
  }

  var idCounter = 0;
  function nextId(code) { idCounter += 1; return "lx-f-" + code + "-" + idCounter; }

  function textInput(id, name, placeholder, extra) {
    var attrs = { id: id, name: name, class: "lx-input", type: "text", autocomplete: "off", placeholder: placeholder || null };
    for (var k in extra || {}) attrs[k] = extra[k];
    return h("input", attrs);
  }

  // A select of the codes of a table; a code under another one is indented beneath it.
  function selectOf(id, name, entries, emptyText) {
    var select = h("select", { id: id, name: name, class: "lx-select" }, h("option", { value: "" }, emptyText || "不限"));
    var list = withDepth(entries);
    for (var i = 0; i < list.length; i++) {
      var pad = "";
      for (var d = 0; d < list[i].depth; d++) pad += "\u3000";
      select.appendChild(h("option", { value: list[i].code }, pad + list[i].text));
    }
    return select;
  }

  // Check boxes for the codes of a table: flat, or a tree where the codes are
  // hierarchical. A ticked code stands for the codes beneath it (the server matches
  // codes by prefix), which are then shown ticked and cannot be unticked alone.
  // {el, picked() -> [{value, text}], sync()}.
  function codeChoices(name, entries, useText) {
    var roots = codeHierarchy(entries);
    var tree = false;
    for (var r = 0; r < roots.length; r++) if (roots[r].children.length) tree = true;
    var boxes = [];
    function box(entry) {
      var input = h("input", { type: "checkbox", name: name, value: useText ? entry.text : entry.code });
      boxes.push({ input: input, text: entry.text });
      return h("label", null, input, entry.text);
    }
    var el;
    if (!tree) {
      el = h("div", { class: "lx-checks" + (entries.length > 8 ? " lx-choice-box" : "") });
      for (var i = 0; i < roots.length; i++) el.appendChild(box(roots[i]));
    } else {
      var open = entries.length <= kVisibleControls;
      var build = function (nodes) {
        var ul = h("ul", { class: "lx-tree" });
        for (var k = 0; k < nodes.length; k++) {
          var node = nodes[k];
          var row = h("div", { class: "lx-tree-row" });
          var li = h("li", null, row);
          if (node.children.length) {
            var sub = build(node.children);
            sub.id = nextId(name + "-tree");
            sub.hidden = !open;
            row.appendChild(h("button", { type: "button", class: "lx-tree-toggle", "aria-expanded": open ? "true" : "false",
              "aria-controls": sub.id, "aria-label": node.text + "的下级" }));
            row.appendChild(box(node));
            li.appendChild(sub);
          } else {
            row.appendChild(h("span", { class: "lx-tree-leaf", "aria-hidden": "true" }));
            row.appendChild(box(node));
          }
          ul.appendChild(li);
        }
        return ul;
      };
      el = h("div", { class: "lx-tree-choice lx-choice-box" }, build(roots));
      el.addEventListener("click", function (event) {
        var toggle = event.target.closest(".lx-tree-toggle");
        if (!toggle) return;
        var expanded = toggle.getAttribute("aria-expanded") === "true";
        toggle.setAttribute("aria-expanded", expanded ? "false" : "true");
        byId(toggle.getAttribute("aria-controls")).hidden = expanded;
      });
    }
    // The boxes beneath a ticked one follow it.
    function sync() {
      var i, below;
      for (i = 0; i < boxes.length; i++) boxes[i].input.disabled = false;
      for (i = 0; i < boxes.length; i++) {
        var input = boxes[i].input;
        if (input.disabled || !input.checked) continue;
        below = input.closest("li") ? input.closest("li").querySelectorAll(":scope ul input[type=checkbox]") : [];
        for (var k = 0; k < below.length; k++) { below[k].checked = true; below[k].disabled = true; }
      }
      // A branch holding a code ticked for itself stays open.
      var subs = el.querySelectorAll(":scope ul ul");
      for (i = 0; i < subs.length; i++) {
        if (!subs[i].querySelector("input:checked:not(:disabled)")) continue;
        subs[i].hidden = false;
        var toggle = el.querySelector('[aria-controls="' + subs[i].id + '"]');
        if (toggle) toggle.setAttribute("aria-expanded", "true");
      }
    }
    el.addEventListener("change", function (event) {
      var input = event.target;
      if (input.type !== "checkbox" || !input.closest("li")) return;
      if (!input.checked) {
        var below = input.closest("li").querySelectorAll(":scope ul input[type=checkbox]");
        for (var k = 0; k < below.length; k++) below[k].checked = false;
      }
      sync();
    });
    return {
      el: el,
      sync: sync,
      picked: function () {
        var out = [];
        for (var i = 0; i < boxes.length; i++) {
          if (boxes[i].input.checked && !boxes[i].input.disabled) out.push({ value: boxes[i].input.value, text: boxes[i].text });
        }
        return out;
      }
    };
  }

  // The groups of the case type selector: 1 = categories 002-004, 2 = 001, 3 = 005.
  function sortTypeChoices(lib) {
    function names(codes, fallback) {
      var out = [];
      for (var i = 0; i < codes.length; i++) {
        var t = codeText(lib, "sort_id", codes[i]);
        if (t) out.push(t);
      }
      return out.length ? out.join("、") + "案件" : fallback;
    }
    return [
      { code: "1", text: names(["002", "003", "004"], "民事、商事、行政案件") },
      { code: "2", text: names(["001"], "刑事案件") },
      { code: "3", text: names(["005"], "其他案件") }
    ];
  }

  // Shows `text` under a control (empty: nothing is wrong) and marks `bad` among its inputs.
  function fieldError(box, inputs, bad, text) {
    box.textContent = text;
    box.hidden = !text;
    for (var i = 0; i < inputs.length; i++) {
      if (text && inputs[i] === bad) inputs[i].setAttribute("aria-invalid", "true");
      else inputs[i].removeAttribute("aria-invalid");
    }
  }

  // One control for field `f` of library `lib`: {el, wide, params(), check(), sync(), what},
  // or null for fields that give no condition a reader can use: kinds without one,
  // internal ids, and code fields whose library has no code table to choose from.
  // `preset` holds initial values by parameter name. check() shows what is wrong and
  // returns the first input to correct, or null (`what` names what it checks: 日期,
  // 数字); sync() redraws what depends on the values after they were put back or reset.
  function fieldControl(lib, f, preset) {
    var label = fieldLabel(f);
    var id = nextId(f.code);
    var kind = f.kind;
    if (kNoCondition[kind] || kInternalColumns[f.column]) return null;

    function simple(input, wide) {
      if (preset && preset[f.code]) input.value = preset[f.code];
      return {
        wide: !!wide,
        el: h("div", { class: "lx-field" + (wide ? " lx-wide" : "") }, h("label", { for: id }, label), input),
        params: function () { var v = cleanValue(input.value); return v ? [[f.code, v]] : []; }
      };
    }

    if (kind === "char") {
      // A short text with a code table (validity, level): its codes to choose from.
      var known = codeTable(lib, f.code);
      if (known.length && f.code !== "name" && f.code !== "fwzh") {
        var chooser = selectOf(id, f.code, known);
        if (preset && preset[f.code]) chooser.value = preset[f.code];
        return {
          wide: false,
          el: h("div", { class: "lx-field" }, h("label", { for: id }, label), chooser),
          params: function () { return chooser.value ? [[f.code, chooser.value]] : []; }
        };
      }
      var placeholder = null;
      if (f.code === "name") placeholder = "标题中的词，多个词用空格分隔";
      if (f.code === "fwzh") placeholder = "如 国发〔2001〕12号";
      return simple(textInput(id, f.code, placeholder), f.code === "name");
    }
    if (kind === "text") {
      var isFull = f.column === "全文";
      return simple(textInput(id, f.code, isFull ? "正文中的词，多个词用空格分隔" : null), isFull);
    }
    if (kind === "int") {
      // A number field takes a number only; the server drops anything else from the search.
      var numberBox = h("p", { class: "lx-field-error", id: id + "-error", "aria-live": "polite", hidden: true });
      var numberInput = textInput(id, f.code, null, { inputmode: "decimal", "aria-describedby": numberBox.id });
      var plain = simple(numberInput);
      var numberCheck = function () {
        var v = cleanValue(numberInput.value);
        var wrong = v !== "" && !/^[+-]?(\d+\.?\d*|\.\d+)$/.test(v);
        fieldError(numberBox, [numberInput], numberInput, wrong ? label + "只能填写数字" : "");
        return wrong ? numberInput : null;
      };
      numberInput.addEventListener("input", function () { if (!numberBox.hidden) numberCheck(); });
      plain.el.appendChild(numberBox);
      plain.check = numberCheck;
      plain.what = "数字";
      plain.sync = numberCheck;
      return plain;
    }
    if (kind === "datetime") {
      var errorBox = h("p", { class: "lx-field-error", id: id + "-error", "aria-live": "polite", hidden: true });
      var from = textInput(id, "b" + f.code, "起始日期", { inputmode: "decimal", "aria-label": label + " 起", "aria-describedby": errorBox.id });
      var to = textInput(id + "-e", "e" + f.code, "截止日期", { inputmode: "decimal", "aria-label": label + " 止", "aria-describedby": errorBox.id });
      if (preset) { from.value = preset["b" + f.code] || ""; to.value = preset["e" + f.code] || ""; }
      // The first bound that is wrong, with what is wrong: a date that is none, or a
      // range whose start lies after its end.
      var problem = function () {
        var b = cleanValue(from.value) ? parseDate(from.value, false) : {};
        var e = cleanValue(to.value) ? parseDate(to.value, true) : {};
        if (b.error) return { input: from, text: "起始日期" + b.error };
        if (e.error) return { input: to, text: "截止日期" + e.error };
        if (b.value && e.value && b.value > e.value) {
          return { input: from, text: "起始日期 " + b.value + " 晚于截止日期 " + e.value + "，请对调或改正" };
        }
        return null;
      };
      var check = function () {
        var p = problem();
        fieldError(errorBox, [from, to], p && p.input, p ? p.text : "");
        return p ? p.input : null;
      };
      // Checked when the field is left for another one; not when it is left for a button
      // of the form, which checks on submit itself: a message appearing then would move
      // the button away from under the pointer and lose the click.
      var leave = function (event) {
        var next = event.relatedTarget;
        if (next && next.form && (next.type === "submit" || next.type === "reset")) return;
        check();
      };
      from.addEventListener("focusout", leave);
      to.addEventListener("focusout", leave);
      // While typing, a mark goes as soon as the value is right; it is not put up before the field is left.
      var recheck = function () { if (!errorBox.hidden && !problem()) check(); };
      from.addEventListener("input", recheck);
      to.addEventListener("input", recheck);
      return {
        wide: false,
        el: h("fieldset", { class: "lx-field" }, h("legend", null, label),
          h("div", { class: "lx-range" }, from, h("span", { "aria-hidden": "true" }, "至"), to), errorBox),
        check: check,
        sync: check,
        what: "日期",
        params: function () {
          var out = [];
          if (cleanValue(from.value)) out.push(["b" + f.code, normaliseDate(from.value, false)]);
          if (cleanValue(to.value)) out.push(["e" + f.code, normaliseDate(to.value, true)]);
          return out;
        }
      };
    }
    if (kind === "list_Sorttype") {
      // The case type narrows every search of the form; a preselected one says so.
      var radios = h("div", { class: "lx-checks", role: "radiogroup", "aria-label": "案件类型" });
      var choices = [{ code: "", text: "全部" }].concat(sortTypeChoices(lib));
      var current = preset && preset[f.code] !== undefined ? String(preset[f.code]) : "";
      for (var r = 0; r < choices.length; r++) {
        radios.appendChild(h("label", { class: "lx-radio" },
          h("input", { type: "radio", name: f.code, value: choices[r].code, checked: choices[r].code === current }), choices[r].text));
      }
      var note = h("p", { class: "lx-filter-note", id: id + "-note", "aria-live": "polite" });
      radios.setAttribute("aria-describedby", note.id);
      var typeSet = h("fieldset", { class: "lx-field lx-wide lx-filter" }, h("legend", null, "案件类型"), radios, note);
      var describe = function () {
        var picked = radios.querySelector("input:checked");
        var choice = null;
        for (var c = 0; c < choices.length; c++) if (picked && choices[c].code === picked.value && choices[c].code) choice = choices[c];
        note.textContent = choice ? "只在" + choice.text + "中检索。选“全部”可检索所有案件。" : "";
        note.hidden = !choice;
        typeSet.classList.toggle("lx-filtered", !!choice);
      };
      radios.addEventListener("change", describe);
      describe();
      return {
        wide: true,
        el: typeSet,
        sync: describe,
        params: function () {
          var picked = radios.querySelector("input:checked");
          return picked && picked.value ? [[f.code, picked.value]] : [];
        }
      };
    }
    if (kind === "GSJG") {
      var gs = h("select", { id: id, name: f.code, class: "lx-select" },
        h("option", { value: "" }, "不限"), h("option", { value: "1" }, "检察院提起公诉的案件"), h("option", { value: "0" }, "其他案件"));
      return simple(gs);
    }
    var codes = codeTable(lib, f.code);
    if (kMultiKinds[kind]) {
      if (!codes.length) return null;
      var useText = kind === "list_muti2";
      var choice = codeChoices(f.code, codes, useText);
      return {
        wide: true,
        el: h("fieldset", { class: "lx-field lx-wide" }, h("legend", null, label), choice.el),
        sync: choice.sync,
        params: function () {
          var picked = choice.picked();
          if (!picked.length) return [];
          var values = [], texts = [];
          for (var i = 0; i < picked.length; i++) { values.push(picked[i].value); texts.push(picked[i].text); }
          // The display texts go along for the form echo of the next page (txt_<field>).
          return useText ? [[f.code, values.join(",")]] : [[f.code, values.join(",")], ["txt_" + f.code, texts.join(",")]];
        }
      };
    }
    if (kSingleKinds[kind]) {
      if (!codes.length) return null;
      var select = selectOf(id, f.code, codes);
      if (preset && preset[f.code]) select.value = preset[f.code];
      return {
        wide: false,
        el: h("div", { class: "lx-field" }, h("label", { for: id }, label), select),
        params: function () {
          if (!select.value) return [];
          var out = [[f.code, select.value], ["txt_" + f.code, codeText(lib, f.code, select.value)]];
          // That choice means "the code in <field>_other" to the server.
          if (kind === "list_chengxu" && select.value === kOtherChoice) out.push([f.code + "_other", kOtherChoice]);
          return out;
        }
      };
    }
    // A kind this page does not know: a plain text box still lets the server decide.
    return simple(textInput(id, f.code));
  }

  // The result options: order, page size, summaries.
  function resultOptions(lib) {
    var order = h("select", { id: "lx-orderby", class: "lx-select" },
      h("option", { value: "" }, "按日期（默认）"),
      h("option", { value: "2" }, "按相关度"),
      (lib === "chl" || lib === "lar") ? h("option", { value: "1" }, "按效力级别分类") : null,
      lib === "lfbj" ? h("option", { value: "3" }, "按类别分类") : null);
    var size = h("select", { id: "lx-pagesize", class: "lx-select" },
      h("option", { value: "" }, "20 篇"), h("option", { value: "50" }, "50 篇"), h("option", { value: "100" }, "100 篇"));
    var summary = h("input", { id: "lx-zaiyao", type: "checkbox" });
    return {
      el: h("div", { class: "lx-options" },
        h("div", { class: "lx-field" }, h("label", { for: "lx-orderby" }, "结果排序"), order),
        h("div", { class: "lx-field" }, h("label", { for: "lx-pagesize" }, "每页显示"), size),
        h("div", { class: "lx-field lx-checks" }, h("label", null, summary, "显示命中摘要"))),
      params: function () {
        var out = [];
        if (order.value) out.push(["orderby", order.value]);
        if (size.value) out.push(["PageSize", size.value]);
        if (summary.checked) { out.push(["zaiyao", "on"]); out.push(["zaiyaonum", "3"]); }
        return out;
      }
    };
  }

  function fireEvent(target, name) {
    var event;
    try { event = new Event(name); } catch (e) { event = document.createEvent("Event"); event.initEvent(name, false, false); }
    target.dispatchEvent(event);
  }

  var kFormKeys = "lx-form-keys";
  var kKeptForms = 40;

  // Keeps what is typed into `form` in the tab's session storage, under `key` and the
  // history entry, and puts it back when the entry is shown again (Back, Forward,
  // reload), so that a search can be changed without typing it again. A form reached
  // anew starts empty. The form gets the event "lx-sync" after values were put back
  // or reset, for what its controls draw from them.
  function rememberForm(form, key) {
    var store = null;
    try { store = window.sessionStorage; } catch (e) { store = null; }
    if (!store) return;
    var entry = history.state && history.state.lxForm;
    if (!entry) {
      entry = Date.now().toString(36) + Math.random().toString(36).slice(2, 8);
      var state = {};
      for (var name in history.state || {}) state[name] = history.state[name];
      state.lxForm = entry;
      try { history.replaceState(state, ""); } catch (e) { /* an entry that cannot keep state keeps no form */ }
    }
    var storeKey = "lx-form:" + key + ":" + entry;
    function controls() {
      var out = [], all = form.querySelectorAll("input, select, textarea");
      for (var i = 0; i < all.length; i++) {
        var el = all[i];
        if ((el.name || el.id) && !/^(submit|reset|button)$/.test(el.type)) out.push(el);
      }
      return out;
    }
    function save() {
      var values = {}, list = controls();
      for (var i = 0; i < list.length; i++) {
        var el = list[i], k = el.name || el.id;
        if (el.type === "checkbox") {
          if (!values[k]) values[k] = [];
          if (el.checked) values[k].push(el.value);
        } else if (el.type === "radio") {
          if (el.checked || !(k in values)) values[k] = el.checked ? el.value : null;
        } else {
          values[k] = el.value;
        }
      }
      try {
        var keys = JSON.parse(store.getItem(kFormKeys) || "[]");
        if (keys.indexOf(storeKey) < 0) keys.push(storeKey);
        while (keys.length > kKeptForms) store.removeItem(keys.shift());
        store.setItem(kFormKeys, JSON.stringify(keys));
        store.setItem(storeKey, JSON.stringify(values));
      } catch (e) { /* a full or closed storage keeps nothing */ }
    }
    function restore() {
      var values;
      try { values = JSON.parse(store.getItem(storeKey) || "null"); } catch (e) { values = null; }
      if (!values) return;
      var list = controls();
      for (var i = 0; i < list.length; i++) {
        var el = list[i], k = el.name || el.id;
        if (!Object.prototype.hasOwnProperty.call(values, k)) continue;
        if (el.type === "checkbox") el.checked = Array.isArray(values[k]) && values[k].indexOf(el.value) >= 0;
        else if (el.type === "radio") el.checked = el.value === values[k];
        else el.value = values[k];
      }
      // A condition kept behind "more conditions" is shown.
      var more = form.querySelectorAll("details");
      for (var m = 0; m < more.length; m++) {
        var inside = more[m].querySelectorAll("input, select");
        for (var n = 0; n < inside.length; n++) {
          var v = inside[n];
          if ((v.type === "checkbox" || v.type === "radio") ? v.checked && !v.disabled : v.value) { more[m].open = true; break; }
        }
      }
      fireEvent(form, "lx-sync");
    }
    form.addEventListener("input", save);
    form.addEventListener("change", save);
    form.addEventListener("submit", save);
    form.addEventListener("reset", function () {
      // The reset itself happens after this event.
      setTimeout(function () { fireEvent(form, "lx-sync"); save(); }, 0);
    });
    restore();
  }

  // The advanced form of library `lib`: one control per field of its search field table,
  // in table order; submits to `command` with Db first. What was typed comes back after
  // Back (rememberForm).
  function searchForm(lib, command, preset) {
    var fields = searchFields(lib);
    var controls = [];
    var grid = h("div", { class: "lx-form-grid" });
    // Long tables (the case libraries) keep their later fields, still in table order,
    // behind "more conditions", so the common ones stay in view.
    var moreGrid = h("div", { class: "lx-form-grid" });
    var more = h("details", { class: "lx-more" }, h("summary", null, "更多条件"), moreGrid);
    for (var i = 0; i < fields.length; i++) {
      var control = fieldControl(lib, fields[i], preset);
      if (!control) continue;
      controls.push(control);
      (controls.length > kVisibleControls ? moreGrid : grid).appendChild(control.el);
    }
    if (moreGrid.children.length) {
      more.firstChild.textContent = "更多条件（" + moreGrid.children.length + " 项）";
      grid.appendChild(more);
    }
    var options = resultOptions(lib);
    var status = h("p", { class: "lx-message lx-error", role: "alert", hidden: true });
    var form = h("form", { class: "lx-panel", method: "get", action: moduleUrl(), novalidate: true, "aria-label": libraryName(lib) + " 检索条件" },
      status, grid, options.el,
      h("div", { class: "lx-actions" },
        h("button", { class: "lx-button", type: "submit" }, "检索"),
        h("button", { class: "lx-button lx-secondary", type: "reset" }, "清空条件")));
    form.addEventListener("submit", function (event) {
      event.preventDefault();
      var wrong = null, what = "";
      for (var c = 0; c < controls.length; c++) {
        var bad = controls[c].check ? controls[c].check() : null;
        if (bad && !wrong) { wrong = bad; what = controls[c].what || "条件"; }
      }
      if (wrong) {
        status.textContent = "有" + what + "填写得不对，请按字段下的提示改正后再检索。";
        status.hidden = false;
        if (more.contains(wrong)) more.open = true;
        wrong.focus();
        return;
      }
      var params = [];
      for (var k = 0; k < controls.length; k++) params = params.concat(controls[k].params());
      if (!params.length) {
        status.textContent = "请至少填写一项检索条件。";
        status.hidden = false;
        return;
      }
      status.hidden = true;
      // Keywords are also searched in their other forms (article numbers, brackets, widths).
      window.location.assign(commandUrl(command, [["Db", lib]].concat(params, options.params(), [["fold", 1]])));
    });
    form.addEventListener("reset", function () { status.hidden = true; });
    form.addEventListener("lx-sync", function () {
      for (var k = 0; k < controls.length; k++) if (controls[k].sync) controls[k].sync();
    });
    rememberForm(form, command + ":" + lib);
    return { form: form, count: controls.length };
  }

  /* ---------- library navigation ---------- */

  function libraryNav(current, command, paramName, title) {
    var list = libraries();
    var ul = h("ul", { class: "lx-libnav" });
    for (var i = 0; i < list.length; i++) {
      var lib = list[i];
      ul.appendChild(h("li", null, h("a", {
        href: commandUrl(command, [[paramName, lib.code]]),
        "aria-current": lib.code === current ? "page" : null, target: "_top"
      }, lib.name || lib.code)));
    }
    return h("nav", { class: "lx-side", "aria-label": title }, h("h2", null, title),
      list.length ? ul : h("p", { class: "lx-meta" }, "暂无可检索的数据库。"));
  }

  /* ---------- category trees (practice guides) ---------- */

  // The tree of category codes below `root` ("" for the whole table), as links.
  function categoryTree(lib, field, root, link) {
    var nodes = codeHierarchy(codeTable(lib, field));
    if (root) {
      var found = null, all = nodes.slice();
      while (all.length && !found) {
        var n = all.shift();
        if (n.code === root) found = n;
        all = all.concat(n.children);
      }
      nodes = found ? found.children : [];
    }
    function build(list, depth) {
      if (!list.length) return null;
      var ul = h("ul", depth === 0 ? { class: "lx-tree lx-tree-cols" } : null);
      for (var i = 0; i < list.length; i++) {
        ul.appendChild(h("li", null, h("a", { href: link(list[i].code) }, list[i].text),
          depth < 3 ? build(list[i].children, depth + 1) : null));
      }
      return ul;
    }
    return build(nodes, 0);
  }

  // The script variables `names` of another command's page, fetched as `response`: the
  // page's script block (it starts with the library list) run apart from this page's own.
  // Null when the page has no such block.
  function pageVariables(response, names) {
    var charset = (/charset=([\w-]+)/i.exec(response.headers.get("content-type") || "") || [])[1] || "gbk";
    return response.arrayBuffer().then(function (bytes) {
      var html = new TextDecoder(charset).decode(bytes);
      var start = html.indexOf("<script>\nvar m_ShowLibList");
      if (start < 0) return null;
      var block = html.slice(start + 9, html.indexOf("</script>", start));
      var read = "return {" + names.map(function (n) { return n + ": typeof " + n + " === 'undefined' ? null : " + n; }).join(", ") + "};";
      return new Function(block + "\n" + read)();
    });
  }

  return {
    h: h, byId: byId, get: get, defined: defined,
    encodeValue: encodeValue, moduleUrl: moduleUrl, commandUrl: commandUrl, orderParams: orderParams, loadLibraries: loadLibraries,
    libraries: libraries, findLibrary: findLibrary, heldLibrary: heldLibrary, libraryName: libraryName,
    formatDate: formatDate, formatCount: formatCount, normaliseDate: normaliseDate, parseDate: parseDate,
    updateNote: updateNote,
    catalogue: catalogue, searchFields: searchFields, codeTable: codeTable, codeText: codeText, codeHierarchy: codeHierarchy,
    mount: mount, errorMessage: errorMessage, searchForm: searchForm, rememberForm: rememberForm, libraryNav: libraryNav,
    categoryTree: categoryTree, pageVariables: pageVariables, missing: kMissing
  };
})();
