/* The allow-list pages: draws m_IpList (pairs "begin,end", position) as a table with
   delete buttons, shows m_ErrorInfo when the server refused an edit, and posts new
   ranges; below them, the loaded update packages of m_PackList (number, file name,
   date, three items each). Every change is a form POST to the page's own site; the page's <body> names
   its delete action in data-del. */
(function () {
  "use strict";
  var WIDTH = 15;

  // A form that posts `action` with the range `range` to the administration command.
  function editForm(action, range, label) {
    var form = document.createElement("form");
    form.method = "post";
    form.action = "?AdminLink";
    form.acceptCharset = "GBK";
    [["action", action], ["Ip", range]].forEach(function (pair) {
      var input = document.createElement("input");
      input.type = "hidden";
      input.name = pair[0];
      input.value = pair[1];
      form.appendChild(input);
    });
    var button = document.createElement("button");
    button.type = "submit";
    button.className = "ip-delete";
    button.textContent = "删除";
    button.setAttribute("aria-label", label);
    form.appendChild(button);
    return form;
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
      cell.appendChild(editForm(body.getAttribute("data-del"), range, "删除 " + range.replace(",", " 到 ")));
      tr.appendChild(ordinal);
      tr.appendChild(text);
      tr.appendChild(cell);
      rows.appendChild(tr);
      count++;
    }
    document.getElementById("ip-table").hidden = count === 0;
    document.getElementById("ip-empty").hidden = count !== 0;
    document.getElementById("ip-clear-form").hidden = count === 0;
    document.getElementById("ip-count").textContent = "共 " + count + " 个范围";
    var error = document.getElementById("ip-error");
    if (typeof m_ErrorInfo !== "undefined" && m_ErrorInfo) {
      error.textContent = String(m_ErrorInfo);
      error.hidden = false;
    }
  }

  function cell(text, className) {
    var td = document.createElement("td");
    if (className) td.className = className;
    td.textContent = text;
    return td;
  }

  function drawPackages() {
    var list = (typeof m_PackList !== "undefined" && m_PackList) ? m_PackList : [];
    var rows = document.getElementById("pack-rows");
    var count = 0;
    for (var i = 0; i + 2 < list.length; i += 3) {
      var tr = document.createElement("tr");
      tr.appendChild(cell(String(list[i]), "ip-ordinal"));
      tr.appendChild(cell(String(list[i + 1]), "pack-name"));
      tr.appendChild(cell(String(list[i + 2]), ""));
      rows.appendChild(tr);
      count++;
    }
    document.getElementById("pack-table").hidden = count === 0;
    document.getElementById("pack-empty").hidden = count !== 0;
  }

  function wire() {
    document.getElementById("ip-clear-form").addEventListener("submit", function (e) {
      if (!window.confirm("确定要清空全部范围吗？清空后任何IP地址的用户都可以使用本系统。")) e.preventDefault();
    });
    document.getElementById("ip-form").addEventListener("submit", function (e) {
      var begin = document.getElementById("BeginIP");
      var end = document.getElementById("EndIP");
      if (begin.value.length !== WIDTH) {
        e.preventDefault();
        alert("开始IP地址输入格式有错误，请重新输入!");
        begin.focus();
        return;
      }
      if (end.value.length !== WIDTH) {
        e.preventDefault();
        alert("结束IP地址输入格式有错误，请重新输入!");
        end.focus();
        return;
      }
      document.getElementById("ip-range").value = begin.value + "," + end.value;
    });
  }

  document.addEventListener("DOMContentLoaded", function () {
    draw(document.body);
    drawPackages();
    wire();
  });
})();
