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

  // The URL of a command of this module with its parameters.
  function commandUrl(command, params) {
    var url = window.location.pathname + "?" + command;
    var list = orderParams(params || []);
    for (var i = 0; i < list.length; i++) url += "&" + list[i][0] + "=" + encodeValue(String(list[i][1]));
    return url;
  }

  /* ---------- page variables ---------- */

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
    { id: "case", text: "案例检索", command: "ShowCaseSearchForm", param: "Db", libs: ["fnln", "fnl", "cas", "ping"] },
    { id: "jin", text: "实务指南", command: "ShowJinIndex", param: "Db", libs: ["jin"] },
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

  function footer() {
    var parts = [];
    if (get("m_UpdateTime", "")) parts.push(h("span", null, "数据更新至 " + formatDate(get("m_UpdateTime", ""))));
    if (defined("m_sPubVer")) parts.push(h("span", null, "版本 " + get("m_sPubVer", "")));
    if (defined("m_UpdateAuto")) parts.push(h("span", null, "自动更新：" + (Number(get("m_UpdateAuto", 0)) ? "已开启" : "未开启")));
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
    "唯一标志": "文件代码", "NAME": "标题", "SORT_ID": "实务类别", "ID": "编号", "GIDTIAOJOIN": "关联法条",
    "ItemContent": "法条内容", "Name": "标题", "CTitle": "章节标题", "Subject": "学科", "Fdate": "日期",
    "ItemNum": "条号", "ChapterNum": "章号", "ISBN": "ISBN"
  };
  var kNoCondition = { document: 1, list_link: 1, char_muti: 1 };
  var kVisibleControls = 12;

  function fieldLabel(f) {
    if (f.kind === "GSJG") return "公诉案件";
    return kLabels[f.column] || f.column || f.code;
  }

  // "2001", "2001-3", "2001/3/5", "2001年3月5日", "20010305" -> "2001.03.05"; the first or
  // last day of the year or month when only those are given (`end` says which).
  function normaliseDate(text, end) {
    var s = cleanValue(text).replace(/[年月\/\-]/g, ".").replace(/日/g, "").replace(/\s+/g, "");
    if (/^\d{8}$/.test(s)) s = s.slice(0, 4) + "." + s.slice(4, 6) + "." + s.slice(6, 8);
    var m = /^(\d{4})(?:\.(\d{1,2}))?(?:\.(\d{1,2}))?\.?$/.exec(s);
    if (!m) return s;
    var year = Number(m[1]);
    var month = m[2] ? Number(m[2]) : (end ? 12 : 1);
    var day = m[3] ? Number(m[3]) : (end ? new Date(year, month, 0).getDate() : 1);
    function two(n) { return (n < 10 ? "0" : "") + n; }
    return m[1] + "." + two(month) + "." + two(day);
  }

  var idCounter = 0;
  function nextId(code) { idCounter += 1; return "lx-f-" + code + "-" + idCounter; }

  function textInput(id, name, placeholder, extra) {
    var attrs = { id: id, name: name, class: "lx-input", type: "text", autocomplete: "off", placeholder: placeholder || null };
    for (var k in extra || {}) attrs[k] = extra[k];
    return h("input", attrs);
  }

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

  function checkboxes(name, entries, useText) {
    var box = h("div", { class: "lx-checks" + (entries.length > 8 ? " lx-choice-box" : "") });
    for (var i = 0; i < entries.length; i++) {
      box.appendChild(h("label", null,
        h("input", { type: "checkbox", name: name, value: useText ? entries[i].text : entries[i].code }), entries[i].text));
    }
    return box;
  }

  function checkedValues(container, name) {
    var inputs = container.querySelectorAll("input[type=checkbox]");
    var out = [];
    for (var i = 0; i < inputs.length; i++) if (inputs[i].name === name && inputs[i].checked) out.push(inputs[i].value);
    return out;
  }

  // The groups of the case type selector: 1 = categories 002-004, 2 = 001, 3 = 005.
  function sortTypeChoices(lib) {
    function names(codes, fallback) {
      var out = [];
      for (var i = 0; i < codes.length; i++) {
        var t = codeText(lib, "sort_id", codes[i]);
        if (t) out.push(t);
      }
      return out.length ? out.join("、") : fallback;
    }
    return [
      { code: "1", text: names(["002", "003", "004"], "民事、商事、行政案件") },
      { code: "2", text: names(["001"], "刑事案件") },
      { code: "3", text: names(["005"], "其他案件") }
    ];
  }

  // One control for field `f` of library `lib`: {el, wide, params()}, or null for kinds
  // that give no search condition. `preset` holds initial values by parameter name.
  function fieldControl(lib, f, preset) {
    var label = fieldLabel(f);
    var id = nextId(f.code);
    var kind = f.kind;
    var codes;
    if (kNoCondition[kind]) return null;

    function simple(input, hint, wide) {
      if (preset && preset[f.code]) input.value = preset[f.code];
      return {
        wide: !!wide,
        el: h("div", { class: "lx-field" + (wide ? " lx-wide" : "") }, h("label", { for: id }, label), input,
          hint ? h("span", { class: "lx-hint" }, hint) : null),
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
      var hint = null, placeholder = null;
      if (f.code === "name") { placeholder = "标题中的词，多个词用空格分隔"; }
      if (f.code === "fwzh") { placeholder = "如 国发〔2001〕12号"; }
      return simple(textInput(id, f.code, placeholder), hint, f.code === "name");
    }
    if (kind === "text") {
      var isFull = f.column === "全文";
      return simple(textInput(id, f.code, isFull ? "正文中的词，多个词用空格分隔" : null), null, isFull);
    }
    if (kind === "int") {
      return simple(textInput(id, f.code, null, { inputmode: "numeric", pattern: "[0-9]*" }));
    }
    if (kind === "datetime") {
      var from = textInput(id, "b" + f.code, "起始日期", { inputmode: "decimal" });
      var to = textInput(id + "-e", "e" + f.code, "截止日期", { inputmode: "decimal", "aria-label": label + " 止" });
      from.setAttribute("aria-label", label + " 起");
      if (preset) { from.value = preset["b" + f.code] || ""; to.value = preset["e" + f.code] || ""; }
      return {
        wide: false,
        el: h("fieldset", { class: "lx-field" }, h("legend", null, label),
          h("div", { class: "lx-range" }, from, h("span", { "aria-hidden": "true" }, "至"), to)),
        params: function () {
          var out = [];
          var b = cleanValue(from.value), e = cleanValue(to.value);
          if (b) out.push(["b" + f.code, normaliseDate(b, false)]);
          if (e) out.push(["e" + f.code, normaliseDate(e, true)]);
          return out;
        }
      };
    }
    if (kind === "list_Sorttype") {
      var radios = h("div", { class: "lx-checks", role: "radiogroup" });
      var choices = [{ code: "", text: "全部" }].concat(sortTypeChoices(lib));
      var current = preset && preset[f.code] !== undefined ? String(preset[f.code]) : "";
      for (var r = 0; r < choices.length; r++) {
        radios.appendChild(h("label", { class: "lx-radio" },
          h("input", { type: "radio", name: f.code, value: choices[r].code, checked: choices[r].code === current }), choices[r].text));
      }
      return {
        wide: true,
        el: h("fieldset", { class: "lx-field lx-wide" }, h("legend", null, "案件类型"), radios),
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
    codes = codeTable(lib, f.code);
    if (kind === "list_muti" || kind === "list_muti2" || kind === "list_laiyuan" || kind === "list_jingxuan") {
      if (!codes.length) {
        return simple(textInput(id, f.code, "多个值用逗号分隔"));
      }
      var useText = kind === "list_muti2";
      var box = checkboxes(f.code, codes, useText);
      return {
        wide: true,
        el: h("fieldset", { class: "lx-field lx-wide" }, h("legend", null, label), box),
        params: function () { var v = checkedValues(box, f.code); return v.length ? [[f.code, v.join(",")]] : []; }
      };
    }
    if (kind === "list" || kind === "list_nosign" || kind === "list_chengxu") {
      if (!codes.length) return simple(textInput(id, f.code, "分类代码"));
      if (kind === "list_chengxu") {
        var hasOther = false;
        for (var c = 0; c < codes.length; c++) if (codes[c].code === "04") hasOther = true;
        if (!hasOther) codes = codes.concat([{ code: "04", text: "其他" }]);
      }
      var select = selectOf(id, f.code, codes);
      if (preset && preset[f.code]) select.value = preset[f.code];
      var other = null;
      if (kind === "list_chengxu") {
        other = textInput(id + "-other", f.code + "_other", "其他程序的代码", { "aria-label": label + "（其他）" });
        other.hidden = select.value !== "04";
        select.addEventListener("change", function () { other.hidden = select.value !== "04"; });
      }
      return {
        wide: false,
        el: h("div", { class: "lx-field" }, h("label", { for: id }, label), select, other),
        params: function () {
          var out = [];
          if (select.value) out.push([f.code, select.value]);
          if (other && select.value === "04" && cleanValue(other.value)) out.push([f.code + "_other", cleanValue(other.value)]);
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

  // The advanced form of library `lib`: one control per field of its search field table,
  // in table order; submits to `command` with Db first.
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
    var form = h("form", { class: "lx-panel", method: "get", action: window.location.pathname, novalidate: true, "aria-label": libraryName(lib) + " 检索条件" },
      status, grid, options.el,
      h("div", { class: "lx-actions" },
        h("button", { class: "lx-button", type: "submit" }, "检索"),
        h("button", { class: "lx-button lx-secondary", type: "reset" }, "清空条件")));
    form.addEventListener("submit", function (event) {
      event.preventDefault();
      var params = [];
      for (var k = 0; k < controls.length; k++) params = params.concat(controls[k].params());
      if (!params.length) {
        status.textContent = "请至少填写一项检索条件。";
        status.hidden = false;
        return;
      }
      status.hidden = true;
      window.location.assign(commandUrl(command, [["Db", lib]].concat(params, options.params())));
    });
    form.addEventListener("reset", function () { status.hidden = true; });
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

  function categoryTree(lib, field, root, link) {
    var entries = codeTable(lib, field);
    function children(prefix) {
      var out = [];
      for (var i = 0; i < entries.length; i++) {
        var code = entries[i].code;
        if (code === prefix || code.indexOf(prefix) !== 0) continue;
        // a direct child: no other entry lies between prefix and code
        var direct = true;
        for (var k = 0; k < entries.length; k++) {
          var mid = entries[k].code;
          if (mid !== code && mid !== prefix && mid.length > prefix.length && mid.length < code.length && code.indexOf(mid) === 0) { direct = false; break; }
        }
        if (direct) out.push(entries[i]);
      }
      return out;
    }
    function build(prefix, depth) {
      var list = children(prefix);
      if (!list.length) return null;
      var ul = h("ul", depth === 0 ? { class: "lx-tree lx-tree-cols" } : null);
      for (var i = 0; i < list.length; i++) {
        ul.appendChild(h("li", null, h("a", { href: link(list[i].code) }, list[i].text), depth < 3 ? build(list[i].code, depth + 1) : null));
      }
      return ul;
    }
    return build(root || "", 0);
  }

  return {
    h: h, byId: byId, get: get, defined: defined,
    encodeValue: encodeValue, commandUrl: commandUrl, orderParams: orderParams,
    libraries: libraries, findLibrary: findLibrary, heldLibrary: heldLibrary, libraryName: libraryName,
    formatDate: formatDate, formatCount: formatCount, normaliseDate: normaliseDate,
    catalogue: catalogue, searchFields: searchFields, codeTable: codeTable, codeText: codeText,
    mount: mount, errorMessage: errorMessage, searchForm: searchForm, libraryNav: libraryNav,
    categoryTree: categoryTree, missing: kMissing
  };
})();
