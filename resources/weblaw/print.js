/* The print view (ShowPrintRecordText): the document's text alone. The print button
   opens the browser's print dialog; the way back leads to the document's record page.
   The text's own links (SLC and the like) are those of record.js. Needs lexora.js. */
(function () {
  "use strict";

  // A parameter of this page's address, as it was sent.
  function param(name) {
    var pairs = window.location.search.slice(1).split("&");
    for (var i = 1; i < pairs.length; i++) {
      var at = pairs[i].indexOf("=");
      if (at > 0 && pairs[i].slice(0, at) === name) return pairs[i].slice(at + 1);
    }
    return "";
  }

  var gid = Number(param("Gid").replace(/\D/g, "")) || 0;
  var db = param("Db").replace(/[^A-Za-z0-9_]/g, "");

  var back = document.getElementById("pv-back");
  if (back && gid > 0) {
    var params = [["Gid", gid], ["Id", 0], ["PreSelectId", 0]];
    if (db) params.unshift(["Db", db]);
    back.href = LX.commandUrl("ShowRecordText", params);
  }

  var button = document.getElementById("pv-print");
  if (button) button.addEventListener("click", function () { window.print(); });

  // A failure of the search that read the text sets m_ErrorInfo inside the text.
  var error = String(LX.get("m_ErrorInfo", ""));
  var box = document.getElementById("pv-error");
  if (error && box) {
    box.textContent = error;
    box.hidden = false;
  }

  // The document's title: its first centred paragraph.
  var doc = document.getElementById("pv-doc");
  var heading = doc && doc.querySelector("p[align=center], p[align='center'], center");
  var title = heading ? heading.textContent.replace(/\s+/g, " ").trim() : "";
  if (title) {
    heading.classList.add("pv-title");
    document.title = title + " · 打印";
  }
})();
