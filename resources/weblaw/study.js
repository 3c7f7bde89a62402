/* The study pages of a law article and of the interpretation works:
   ShowSlcResult (the practice guides, revision history or interpretation of one article,
   as tabs: m_CurLib, m_Lib, m_Gid, m_Tiao, m_HtmName, m_ResultNum and the material HTML
   in <template id="st-source">), ShowSiyList (the table of contents of one work: m_TGid
   and the contents HTML) and ShowSiyIndex (the entry page: the library list).
   Defines the page functions the material HTML calls: SyDetail, ShowSiyText, and SLC and
   SFLC2 for the article links inside guides and interpretations. Needs lexora.js. */
var ST = (function () {
  "use strict";

  var h = LX.h;

  function number(value) {
    var n = Number(value);
    return isFinite(n) ? Math.floor(n) : 0;
  }

  /* ---------- where the links lead ---------- */

  // The tabs of an article: the material library of each and what it holds.
  var kTabs = [
    { db: "jin", text: "实务指南", none: "本条暂无实务指南。" },
    { db: "his", text: "修订沿革", none: "本条暂无修订沿革。" },
    { db: "siy", text: "条文释义", none: "本条暂无条文释义。" }
  ];
  var kGroups = { 6: "jin", 7: "his", 8: "siy" };

  function slcUrl(db, lib, gid, tiao, extra) {
    var params = [["Db", db], ["Lib", lib || ""], ["Gid", number(gid)], ["Tiao", number(tiao)]];
    return LX.commandUrl("ShowSlcResult", params.concat(extra || []));
  }

  // The law `gid` opened at its article `tiao` (0: at its start).
  function articleUrl(gid, tiao) {
    var params = [["Gid", number(gid)], ["Id", 0], ["PreSelectId", 0]];
    if (number(tiao) > 0) params.push(["GidHtm", number(gid)], ["HtmTiao", number(tiao)]);
    return LX.commandUrl("ShowRecordText", params);
  }

  function itemUrl(lib, gid) {
    return LX.commandUrl("ShowRecordText", [["Db", lib || "syitem"], ["Gid", number(gid)], ["Id", 0], ["PreSelectId", 0]]);
  }

  function contentsUrl(lib, work) {
    return LX.commandUrl("ShowSiyList", [["Db", lib || "syitem"], ["TGid", number(work)]]);
  }

  /* ---------- page functions called by the material HTML ---------- */

  // One chapter of the interpretation work of law `lawGid`.
  function SyDetail(el, lib, lawGid, chapterGid) {
    window.location.href = slcUrl("sychapter", lib, lawGid, 0, [["CGid", number(chapterGid)]]);
  }

  // One interpreted article: its record.
  function ShowSiyText(lib, gid) {
    window.location.href = itemUrl(lib, gid);
    return false;
  }

  function SLC(gid, tiao) { window.location.href = articleUrl(gid, tiao); }

  // (law Gid, article, group, subgroup): the material groups open here; the lists of
  // citing documents open the law at its article, where the page lists them.
  function SFLC2(gid, tiao, group) {
    var db = kGroups[number(group)];
    window.location.href = db ? slcUrl(db, "", gid, tiao) : articleUrl(gid, tiao);
  }

  /* ---------- pieces ---------- */

  function source() {
    var tpl = LX.byId("st-source");
    return tpl && tpl.content ? document.importNode(tpl.content, true) : document.createDocumentFragment();
  }

  function message(text, error) {
    return h("p", { class: "lx-message" + (error ? " lx-error" : ""), role: error ? "alert" : "status" }, text);
  }

  function articleName(tiao) { return "第" + number(tiao) + "条"; }

  /* ---------- ShowSlcResult ---------- */

  function currentTab(db) { return db === "sychapter" ? "siy" : db; }

  function countBadge(n) {
    return h("span", { class: "st-count" + (n > 0 ? "" : " st-none") }, LX.formatCount(n));
  }

  // The number of items behind another tab, read from the m_ResultNum line of its page
  // (not the template's declaration) once it has come; the tab keeps its bare name when
  // the page cannot be read.
  function fillCount(link) {
    if (!window.fetch || !window.TextDecoder) return;
    fetch(link.href).then(function (r) { return r.arrayBuffer(); }).then(function (buf) {
      var m = /^m_ResultNum = "(\d+)"/m.exec(new TextDecoder("gbk").decode(buf));
      if (m) link.appendChild(countBadge(Number(m[1])));
    }).catch(function () {});
  }

  function tabs(db, lib, gid, tiao, count) {
    var nav = h("nav", { class: "st-tabs", "aria-label": "条文资料" });
    for (var i = 0; i < kTabs.length; i++) {
      var t = kTabs[i], current = t.db === currentTab(db);
      var link = h("a", { class: "st-tab", href: slcUrl(t.db, lib, gid, tiao), "aria-current": current ? "page" : null }, t.text);
      if (current && db !== "sychapter") link.appendChild(countBadge(count));
      else if (!current && gid > 0) fillCount(link);
      nav.appendChild(link);
    }
    return nav;
  }

  // Splits the guides at their rules so that each is a block of its own.
  function guideBlocks(frag) {
    var holder = h("div");
    holder.appendChild(frag);
    var parts = holder.innerHTML.split(/<hr[^>]*>/i);
    var list = h("div", { class: "st-items" });
    for (var i = 0; i < parts.length; i++) {
      var block = h("article", { class: "st-item" });
      block.innerHTML = parts[i];
      list.appendChild(block);
    }
    return list;
  }

  function emptyText(db, tiao) {
    if (db === "sychapter") return "没有找到这一章的释义。";
    if (db === "siy" && number(tiao) <= 0) return "这部法规暂无条文释义。";
    for (var i = 0; i < kTabs.length; i++) if (kTabs[i].db === db) return kTabs[i].none;
    return "没有这类条文资料。";
  }

  function slcPage() {
    var db = String(LX.get("m_CurLib", "")), lib = String(LX.get("m_Lib", ""));
    var gid = number(LX.get("m_Gid", 0)), tiao = number(LX.get("m_Tiao", 0));
    var count = number(LX.get("m_ResultNum", 0)), title = String(LX.get("m_HtmName", ""));
    var error = String(LX.get("m_ErrorInfo", ""));
    var main = h("main", { class: "lx-main st-page" });

    var heading = title || (gid > 0 ? "未找到这部法规" : "条文资料");
    var head = h("div", { class: "lx-page-title st-head" },
      h("h1", null, heading, tiao > 0 ? h("span", { class: "st-article" }, articleName(tiao)) : null));
    main.appendChild(head);
    if (title) {
      main.appendChild(h("p", { class: "st-back" }, h("a", { href: articleUrl(gid, tiao) },
        tiao > 0 ? "返回法规原文" + articleName(tiao) : "返回法规原文")));
    }
    main.appendChild(tabs(db, lib, gid, tiao, count));

    var panel = h("section", { class: "lx-panel st-panel", "aria-label": heading });
    if (db === "sychapter") {
      panel.appendChild(h("p", { class: "st-back" }, h("a", { href: slcUrl("siy", lib, gid, 0) }, "返回释义章节目录")));
    }
    var frag = source();
    var hasContent = frag.textContent.replace(/[\s\u3000]/g, "") !== "" || frag.querySelector("a");
    if (error) panel.appendChild(message(error, true));
    else if (!hasContent) panel.appendChild(message(emptyText(db, tiao), false));
    else if (db === "jin") panel.appendChild(guideBlocks(frag));
    else {
      if (db === "siy" && tiao <= 0) {
        panel.appendChild(h("h2", null, "释义章节"));
        panel.appendChild(h("p", { class: "lx-meta" }, "本法释义共解读 " + LX.formatCount(count) + " 条，可按章查看。"));
      }
      panel.appendChild(h("div", { class: "st-material st-" + db }, frag));
    }
    if (!error && db === "siy" && tiao > 0) {
      panel.appendChild(h("p", { class: "st-more" }, h("a", { href: slcUrl("siy", lib, gid, 0) }, "本法释义的全部章节")));
    }
    main.appendChild(panel);
    LX.mount("", main);
    document.title = heading + (tiao > 0 ? articleName(tiao) : "") + " · 条文资料 · Lexora 法律检索";
  }

  /* ---------- ShowSiyList ---------- */

  // The contents HTML as {title, chapters: [{title, items: [{text, lib, gid}]}], error, empty}.
  function readContents(frag) {
    var out = { title: "", chapters: [], error: "", empty: false };
    var hidden = frag.querySelector("input[type=hidden]");
    if (hidden) { out.error = hidden.getAttribute("value") || "目录读取失败。"; return out; }
    var title = frag.querySelector(".biaoti");
    out.title = title ? title.textContent.replace(/^[\s\u3000]+|[\s\u3000]+$/g, "") : "";
    var tables = frag.querySelectorAll("table");
    for (var i = 0; i < tables.length; i++) {
      var head = tables[i].querySelector(".left-beijing");
      if (!head) continue;
      var chapter = { title: head.textContent.replace(/^[\s\u3000]+|[\s\u3000]+$/g, ""), items: [] };
      var links = tables[i].querySelectorAll("a[onclick]");
      for (var k = 0; k < links.length; k++) {
        var m = /ShowSiyText\("([^"]*)","([^"]*)"\)/.exec(links[k].getAttribute("onclick"));
        if (m) chapter.items.push({ text: links[k].textContent.replace(/^·/, ""), lib: m[1], gid: m[2] });
      }
      out.chapters.push(chapter);
    }
    out.empty = !out.chapters.length;
    return out;
  }

  function siyList() {
    var work = number(LX.get("m_TGid", 0));
    var error = String(LX.get("m_ErrorInfo", ""));
    var contents = readContents(source());
    var main = h("main", { class: "lx-main st-page" });
    var title = contents.title || "条文释义目录";
    main.appendChild(h("div", { class: "lx-page-title" }, h("h1", null, title), h("span", { class: "lx-meta" }, "目录")));
    main.appendChild(h("p", { class: "st-back" }, h("a", { href: LX.commandUrl("ShowSiyIndex", [["Db", "syitem"]]) }, "全部条文释义")));
    if (error || contents.error) {
      main.appendChild(message(error || "目录读取失败：" + contents.error, true));
    } else if (contents.empty) {
      main.appendChild(message(work > 0 ? "没有找到这部释义的条文。" : "未指明释义作品。", false));
    } else {
      var nav = h("nav", { class: "st-contents", "aria-label": title + "目录" });
      for (var i = 0; i < contents.chapters.length; i++) {
        var c = contents.chapters[i];
        var list = h("ol", { class: "st-item-links" });
        for (var k = 0; k < c.items.length; k++) {
          list.appendChild(h("li", null, h("a", { href: itemUrl(c.items[k].lib, c.items[k].gid) }, c.items[k].text)));
        }
        nav.appendChild(h("section", { class: "lx-panel st-chapter" }, h("h2", null, c.title || "（无章名）"), list));
      }
      main.appendChild(nav);
    }
    LX.mount("siy", main);
    document.title = title + " · 条文释义 · Lexora 法律检索";
  }

  /* ---------- ShowSiyIndex ---------- */

  // The interpretation works, found from their first chapters (the chapter library lists
  // the work's Gid in TGid), each named by the title of its table of contents.
  function findWorks(done) {
    if (!window.fetch || !window.TextDecoder) { done([]); return; }
    var url = LX.commandUrl("ShowListLib", [["Db", "sychapter"], ["ChapterNum", "1"], ["PageSize", "500"]]);
    fetch(url)
      .then(function (r) { return LX.pageVariables(r, ["m_LibFldList", "m_LibRecList"]); })
      .then(function (vars) {
        var flds = vars && vars.m_LibFldList && vars.m_LibFldList[0];
        var rows = (vars && vars.m_LibRecList && vars.m_LibRecList[0]) || [];
        var at = -1, works = [], seen = {};
        for (var i = 0; flds && i < flds.length; i++) if (String(flds[i]).toLowerCase() === "tgid") at = i;
        for (var r = 0; at >= 0 && r < rows.length; r++) {
          var work = number(rows[r] && rows[r][at]);
          if (work > 0 && !seen[work]) { seen[work] = 1; works.push(work); }
        }
        done(works);
      })
      .catch(function () { done([]); });
  }

  // The title of a work, from the first lines of its table of contents.
  function nameWork(work, link) {
    if (!window.fetch || !window.TextDecoder) return;
    fetch(contentsUrl("syitem", work)).then(function (r) { return r.arrayBuffer(); }).then(function (buf) {
      var text = new TextDecoder("gbk").decode(buf);
      var m = /class="biaoti"><b>\s*([^<]*)</.exec(text);
      var name = m ? m[1].replace(/^[\s\u3000]+|[\s\u3000]+$/g, "") : "";
      if (name) link.textContent = name;
    }).catch(function () {});
  }

  function searchBox(lib) {
    var words = h("input", { class: "lx-input", type: "search", name: "name", autocomplete: "off", "aria-label": "释义检索词", placeholder: "输入释义标题中的词，例如 合同" });
    var status = h("p", { class: "lx-message lx-error", role: "alert", hidden: true });
    var form = h("form", { class: "lx-searchbar", role: "search", novalidate: true }, words, h("button", { class: "lx-button", type: "submit" }, "检索"));
    form.addEventListener("submit", function (event) {
      event.preventDefault();
      var text = words.value.replace(/&/g, " ").replace(/^\s+|\s+$/g, "");
      if (!text) { status.textContent = "请输入检索词。"; status.hidden = false; words.focus(); return; }
      window.location.assign(LX.commandUrl("ShowSearchResult", [["Db", lib], ["name", text], ["fold", 1]]));
    });
    return h("div", null, status, form);
  }

  function siyIndex() {
    var lib = "syitem";
    var held = LX.findLibrary("syitem") || LX.findLibrary("siy");
    var main = h("main", { class: "lx-main st-page" });
    main.appendChild(h("div", { class: "lx-page-title" }, h("h1", null, "条文释义"),
      h("span", { class: "lx-meta" }, held ? "共 " + LX.formatCount(held.count) + " 条释义" : "逐条解读法律条文")));
    main.appendChild(LX.errorMessage());
    main.appendChild(h("section", { class: "lx-panel", "aria-label": "检索" }, h("h2", null, "在条文释义中检索"), searchBox(lib)));
    var works = h("section", { class: "lx-panel", "aria-live": "polite" }, h("h2", null, "释义书目"));
    var waiting = message("正在查找释义作品…", false);
    works.appendChild(waiting);
    main.appendChild(works);
    LX.mount("siy", main);
    findWorks(function (found) {
      works.removeChild(waiting);
      if (!found.length) { works.appendChild(message("暂无释义作品。", false)); return; }
      var list = h("ul", { class: "st-works" });
      for (var i = 0; i < found.length; i++) {
        var link = h("a", { href: contentsUrl(lib, found[i]) }, "释义作品 " + found[i]);
        list.appendChild(h("li", null, link, h("span", { class: "lx-meta" }, " · 目录")));
        nameWork(found[i], link);
      }
      works.appendChild(list);
    });
  }

  window.SyDetail = SyDetail;
  window.ShowSiyText = ShowSiyText;
  if (typeof window.SLC !== "function") window.SLC = SLC;
  if (typeof window.SFLC2 !== "function") window.SFLC2 = SFLC2;

  return { slcPage: slcPage, siyList: siyList, siyIndex: siyIndex, slcUrl: slcUrl };
})();
