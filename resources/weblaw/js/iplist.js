/* The allow-list pages: draws m_IpList (pairs "begin,end", position) as a table with
   delete links, and sends new ranges. The page's <body> names its three actions in
   data-add, data-del and data-clear. */
(function () {
  "use strict";
  var WIDTH = 15;

  function command(action, range) {
    var url = "?AdminLink&action=" + action;
    if (range !== undefined) url += "&Ip=" + encodeURIComponent(range);
    return url;
  }

  function draw(body) {
    var list = (typeof m_IpList !== "undefined" && m_IpList) ? m_IpList : [];
    var rows = document.getElementById("ip-rows");
    var count = 0;
    for (var i = 0; i + 1 < list.length; i += 2) {
      var range = String(list[i]);
      var position = parseInt(list[i + 1], 10);
      var tr = document.createElement("tr");
      var ordinal = document.createElement("td");
      ordinal.className = "ip-ordinal";
      ordinal.textContent = String((isNaN(position) ? count : position) + 1);
      var text = document.createElement("td");
      text.className = "ip-range";
      text.textContent = range.replace(",", " 到 ");
      var cell = document.createElement("td");
      var del = document.createElement("a");
      del.href = command(body.getAttribute("data-del"), range);
      del.textContent = "删除";
      del.setAttribute("aria-label", "删除 " + range.replace(",", " 到 "));
      cell.appendChild(del);
      tr.appendChild(ordinal);
      tr.appendChild(text);
      tr.appendChild(cell);
      rows.appendChild(tr);
      count++;
    }
    document.getElementById("ip-table").hidden = count === 0;
    document.getElementById("ip-empty").hidden = count !== 0;
    document.getElementById("ip-clear").hidden = count === 0;
    document.getElementById("ip-count").textContent = "共 " + count + " 个范围";
  }

  function wire(body) {
    var clear = document.getElementById("ip-clear");
    clear.href = command(body.getAttribute("data-clear"));
    clear.addEventListener("click", function (e) {
      if (!window.confirm("确定要清空全部范围吗？清空后任何IP地址的用户都可以使用本系统。")) e.preventDefault();
    });
    document.getElementById("ip-form").addEventListener("submit", function (e) {
      e.preventDefault();
      var begin = document.getElementById("BeginIP");
      var end = document.getElementById("EndIP");
      if (begin.value.length !== WIDTH) {
        alert("开始IP地址输入格式有错误，请重新输入!");
        begin.focus();
        return;
      }
      if (end.value.length !== WIDTH) {
        alert("结束IP地址输入格式有错误，请重新输入!");
        end.focus();
        return;
      }
      window.location.href = command(body.getAttribute("data-add"), begin.value + "," + end.value);
    });
  }

  document.addEventListener("DOMContentLoaded", function () {
    draw(document.body);
    wire(document.body);
  });
})();
