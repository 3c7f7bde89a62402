/* The article pop-up of the record pages: an article a page links to (a link of the
   record HTML that calls SLC(gid, tiao), or a link with data-article-gid and
   data-article-tiao) is shown in a small window beside the link, from the fragment of
   ShowAjaxItem, on hover (after a short delay) or by its preview button (click, tap,
   keyboard). Escape and the close button close it. Defines the pop-up variants of the
   page functions that the fragment's links call: SLC3, SFLC3, AJI, AJI_Stop,
   DispEnglishContent3 and SearchListField3. Needs lexora.js; any page may load it and
   call Popup.attach(root) for content it draws later. */
var Popup = (function () {
  "use strict";

  var h = LX.h;
  var kHoverDelay = 450;   // ms the pointer rests on a link before its pop-up opens
  var kLeaveDelay = 300;   // ms before a hover pop-up closes once the pointer leaves
  var kSlcHref = /^javascript:\s*SLC\(\s*(\d+)\s*,\s*(\d+)\s*\)/;

  function number(value) {
    var n = Number(value);
    return isFinite(n) ? Math.floor(n) : 0;
  }

  function articleUrl(gid, tiao) {
    if (window.RT && RT.articleUrl) return RT.articleUrl(gid, tiao);
    var params = [["Gid", number(gid)], ["Id", 0], ["PreSelectId", 0]];
    if (number(tiao) > 0) params.push(["GidHtm", number(gid)], ["HtmTiao", number(tiao)]);
    return LX.commandUrl("ShowRecordText", params);
  }

  /* ---------- the pop-up window ---------- */

  var box = null;       // the pop-up element while one is shown
  var opener = null;    // the link or button it belongs to
  var byHover = false;  // opened by hover: it closes when the pointer leaves
  var leaveTimer = 0;
  var request = 0;      // the number of the newest fetch; older answers are dropped

  // The fragment as nodes, without scripts or handlers of its own.
  function fragmentNodes(html) {
    var tpl = document.createElement("template");
    tpl.innerHTML = html;
    var bad = tpl.content.querySelectorAll("script, style, iframe, object, embed, link, meta");
    for (var i = 0; i < bad.length; i++) bad[i].parentNode.removeChild(bad[i]);
    var all = tpl.content.querySelectorAll("*");
    for (var k = 0; k < all.length; k++) {
      var attrs = all[k].attributes;
      for (var a = attrs.length - 1; a >= 0; a--) {
        if (/^on/i.test(attrs[a].name)) all[k].removeAttribute(attrs[a].name);
      }
    }
    return tpl.content;
  }

  function close(restoreFocus) {
    clearTimeout(leaveTimer);
    request += 1;
    if (!box) return;
    var was = opener;
    box.parentNode.removeChild(box);
    box = null;
    opener = null;
    if (restoreFocus && was && was.focus) was.focus();
  }

  // Beside the link: below it when there is room, else above; never wider than the
  // window. On a narrow screen it stands at the bottom of the window.
  function place() {
    if (!box || !opener) return;
    var vw = document.documentElement.clientWidth, vh = window.innerHeight;
    if (vw < 600) {
      box.classList.add("lx-pop-sheet");
      box.style.left = box.style.top = "";
      return;
    }
    box.classList.remove("lx-pop-sheet");
    var r = opener.getBoundingClientRect();
    var w = box.offsetWidth, ht = box.offsetHeight;
    var left = Math.max(8, Math.min(r.left, vw - w - 8));
    var top = r.bottom + 6;
    if (top + ht > vh - 8 && r.top - ht - 6 >= 8) top = r.top - ht - 6;
    box.style.left = left + "px";
    box.style.top = Math.max(8, top) + "px";
  }

  function title(gid, tiao, label) {
    var text = String(label || "").replace(/\s+/g, " ").trim();
    if (text.length > 40) text = text.slice(0, 40) + "…";
    return text || (number(tiao) > 0 ? "第" + number(tiao) + "条" : "法规");
  }

  // Shows the pop-up of article `tiao` of law `gid` for `from` (a link or button).
  function open(from, gid, tiao, hover, label) {
    close(false);
    gid = number(gid);
    tiao = number(tiao);
    if (gid <= 0) return;
    opener = from;
    byHover = hover;
    var heading = title(gid, tiao, label);
    var body = h("div", { class: "lx-pop-body", "aria-live": "polite" }, h("p", { class: "lx-meta" }, "正在读取条文…"));
    var closer = h("button", { type: "button", class: "lx-pop-close", "aria-label": "关闭条文预览" }, "×");
    closer.addEventListener("click", function () { close(true); });
    var full = h("a", { class: "lx-pop-more", href: articleUrl(gid, tiao) }, tiao > 0 ? "在全文中查看本条" : "打开全文");
    box = h("div", { class: "lx-pop", role: "dialog", "aria-label": "条文预览：" + heading, tabindex: "-1" },
      h("div", { class: "lx-pop-head" }, h("strong", { class: "lx-pop-title" }, heading), closer),
      body,
      h("div", { class: "lx-pop-foot" }, full));
    box.addEventListener("mouseenter", function () { clearTimeout(leaveTimer); });
    box.addEventListener("mouseleave", function () { if (byHover) leaveSoon(); });
    // Once the reader works inside it, it stays until closed.
    box.addEventListener("focusin", function () { byHover = false; });
    box.addEventListener("pointerdown", function () { byHover = false; });
    // Right after its opener, so that the keyboard reaches it next and leaves it for
    // what follows the link; it is drawn fixed beside the link.
    if (from && from !== document.body && from.parentNode) from.parentNode.insertBefore(box, from.nextSibling);
    else document.body.appendChild(box);
    box.addEventListener("focusout", function (e) {
      var to = e.relatedTarget;
      if (box && to && !box.contains(to) && to !== opener) close(false);
    });
    place();
    if (!hover) closer.focus();

    var mine = ++request;
    fetch(LX.commandUrl("ShowAjaxItem", [["Gid", gid], ["TiaoNum", tiao]]), { credentials: "same-origin" })
      .then(function (r) {
        if (!r.ok) throw new Error(String(r.status));
        return r.arrayBuffer();
      })
      .then(function (bytes) {
        if (mine !== request || !box) return;
        var html = new TextDecoder("gbk").decode(bytes);
        body.textContent = "";
        if (!/</.test(html)) {
          // A message of the server ("参数错误", "没有找到对应的内容!") in words.
          body.appendChild(h("p", { class: "lx-pop-message" }, html.trim() || "没有找到对应的内容!"));
        } else {
          body.appendChild(h("div", { class: "lx-pop-text" }, fragmentNodes(html)));
        }
        place();
      })
      .catch(function () {
        if (mine !== request || !box) return;
        body.textContent = "";
        body.appendChild(h("p", { class: "lx-pop-message" }, "暂时无法读取条文，请稍后再试。"));
      });
  }

  function leaveSoon() {
    clearTimeout(leaveTimer);
    leaveTimer = setTimeout(function () { if (byHover) close(false); }, kLeaveDelay);
  }

  document.addEventListener("keydown", function (e) {
    if (box && (e.key === "Escape" || e.key === "Esc")) {
      e.preventDefault();
      close(!byHover || box.contains(document.activeElement));
    }
  });
  document.addEventListener("pointerdown", function (e) {
    if (box && !box.contains(e.target) && e.target !== opener && !(opener && opener.contains(e.target))) close(false);
  });
  window.addEventListener("resize", function () { place(); });
  window.addEventListener("scroll", function () {
    if (byHover) close(false);
    else place();
  }, { passive: true });

  /* ---------- the links that show it ---------- */

  var canHover = window.matchMedia ? window.matchMedia("(hover: hover) and (pointer: fine)").matches : true;

  // The law Gid and article a link points at, or null.
  function target(a) {
    if (a.hasAttribute("data-article-gid")) {
      return { gid: number(a.getAttribute("data-article-gid")), tiao: number(a.getAttribute("data-article-tiao")) };
    }
    var m = kSlcHref.exec(a.getAttribute("href") || "");
    return m ? { gid: number(m[1]), tiao: number(m[2]) } : null;
  }

  function attachLink(a) {
    if (a.hasAttribute("data-popup")) return;
    var t = target(a);
    if (!t || t.gid <= 0) return;
    a.setAttribute("data-popup", "1");
    var label = a.textContent;
    if (canHover) {
      var timer = 0;
      a.addEventListener("mouseenter", function () {
        clearTimeout(leaveTimer);
        if (box && opener === a) return;
        timer = setTimeout(function () { open(a, t.gid, t.tiao, true, label); }, kHoverDelay);
      });
      a.addEventListener("mouseleave", function () {
        clearTimeout(timer);
        if (box && opener === a && byHover) leaveSoon();
      });
    }
    var name = "预览" + title(t.gid, t.tiao, label);
    var button = h("button", { type: "button", class: "lx-pop-button", "aria-label": name, title: name, "aria-haspopup": "dialog" }, "预览");
    button.addEventListener("click", function (e) {
      e.preventDefault();
      if (box && opener === button) close(true);
      else open(button, t.gid, t.tiao, false, label);
    });
    a.parentNode.insertBefore(button, a.nextSibling);
  }

  // Gives every article link under `root` its pop-up.
  function attach(root) {
    var links = (root || document).querySelectorAll("a[href^='javascript:SLC('], a[href^='javascript:SLC ('], a[data-article-gid]");
    for (var i = 0; i < links.length; i++) attachLink(links[i]);
  }

  /* ---------- the page functions the fragment's links call ---------- */

  // An article link of the pop-up opens the article in the page itself.
  function SLC3(gid, tiao) {
    close(false);
    window.location.href = articleUrl(gid, tiao);
  }

  function SFLC3(gid, tiao, group, sub) {
    close(false);
    if (typeof window.SFLC2 === "function") window.SFLC2(gid, tiao, group, sub);
  }

  // A pop-up opened by a page link of the form AJI(gid, tiao).
  function AJI(gid, tiao) {
    var from = document.activeElement && document.activeElement !== document.body ? document.activeElement : document.body;
    open(from, gid, tiao, false, "");
  }

  // Inside a pop-up: no further pop-up; the article opens in the page.
  function AJI_Stop(gid, tiao) { SLC3(gid, tiao); }

  function DispEnglishContent3(egid) {
    close(false);
    if (typeof window.DispEnglishContent === "function") window.DispEnglishContent(egid);
  }

  function SearchListField3(el, lib, field, code) {
    close(false);
    if (typeof window.SearchListField === "function") window.SearchListField(el, lib, field, code);
  }

  window.SLC3 = SLC3;
  window.SFLC3 = SFLC3;
  window.AJI = AJI;
  window.AJI_Stop = AJI_Stop;
  window.DispEnglishContent3 = DispEnglishContent3;
  window.SearchListField3 = SearchListField3;

  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", function () { attach(document); });
  else attach(document);

  return { attach: attach, open: open, close: close };
})();
