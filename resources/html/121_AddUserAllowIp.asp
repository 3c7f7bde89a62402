<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="gbk">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>允许访问的IP地址范围 · Lexora 法律检索</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="lexora.css">
<style>
[hidden] { display: none !important; }
.ip-table { width: 100%; border-collapse: collapse; font-variant-numeric: tabular-nums; }
.ip-table th, .ip-table td { text-align: left; padding: .5rem .75rem; border-bottom: 1px solid var(--lx-line, #d9d6cc); }
.ip-table th { font-size: .9rem; color: var(--lx-muted, #545e69); font-weight: 600; }
.ip-table .ip-ordinal { width: 4rem; color: var(--lx-muted, #545e69); }
.ip-table .ip-range { font-family: ui-monospace, "SFMono-Regular", Menlo, Consolas, monospace; }
.ip-form .lx-range { max-width: 40rem; align-items: flex-end; flex-wrap: wrap; }
.ip-form .lx-field { flex: 1 1 12rem; }
.ip-form .lx-input { font-family: ui-monospace, "SFMono-Regular", Menlo, Consolas, monospace; letter-spacing: .03em; }
.ip-form .lx-range > span { padding-bottom: .6rem; }
.ip-table th:last-child, .ip-table td:last-child { white-space: nowrap; text-align: right; }
.ip-table form { margin: 0; }
.ip-delete { font: inherit; color: var(--lx-accent, #174f6e); background: none; border: 0; padding: 0;
  text-decoration: underline; text-underline-offset: .18em; cursor: pointer; }
.ip-delete:hover { color: var(--lx-accent-hover, #0f3a52); }
.pack-table .pack-name { overflow-wrap: anywhere; }
.pack-table td:last-child, .pack-table th:last-child { white-space: nowrap; text-align: right; }
@media (max-width: 760px) {
  .ip-table th, .ip-table td { padding: .5rem .35rem; }
  .ip-table .ip-ordinal { width: 2.5rem; }
  .ip-form .lx-range > span { display: none; }
}
</style>
<!scriptcontent>
<script src="js/iplist.js" charset="gbk"></script>
</head>
<body data-del="DelAllowIp">
<a class="lx-skip" href="#main">跳到正文</a>
<header class="lx-header"><div class="lx-header-inner">
  <a class="lx-brand" href="?ShowLibInfo">Lexora 法律检索 <small>系统管理</small></a>
  <nav class="lx-nav" aria-label="管理">
    <a href="?AdminLink&amp;action=AddUserAllowIp" aria-current="page">允许IP范围</a>
    <a href="?AdminLink&amp;action=AddUserAllowIpList">基础IP范围</a>
    <a href="?AdminLink&amp;action=Logout">退出登录</a>
  </nav>
</div></header>
<main id="main" class="lx-main lx-narrow">
  <div class="lx-page-title"><h1>允许访问的IP地址范围</h1><span class="lx-meta" id="ip-count"></span></div>
  <p class="lx-message lx-error" id="ip-error" role="alert" hidden></p>
  <section class="lx-panel" aria-labelledby="ip-list-title">
    <h2 id="ip-list-title">已添加的范围</h2>
    <table class="ip-table" id="ip-table" hidden>
      <thead><tr><th scope="col">序号</th><th scope="col">IP地址范围</th><th scope="col">操作</th></tr></thead>
      <tbody id="ip-rows"></tbody>
    </table>
    <p class="lx-message" id="ip-empty" hidden>尚未添加任何范围：任何IP地址的用户都可以使用本系统。</p>
    <form class="lx-actions" id="ip-clear-form" method="post" action="?AdminLink" hidden>
      <input type="hidden" name="action" value="DelAllAllowIp">
      <button class="lx-button lx-secondary" id="ip-clear" type="submit">清空全部范围</button>
    </form>
  </section>
  <section class="lx-panel" aria-labelledby="ip-add-title">
    <h2 id="ip-add-title">添加范围</h2>
    <form class="ip-form" id="ip-form" method="post" action="?AdminLink" accept-charset="GBK" novalidate>
      <input type="hidden" name="action" value="AddUserAllowIp">
      <input type="hidden" name="Ip" id="ip-range" value="">
      <div class="lx-range">
        <div class="lx-field"><label for="BeginIP">开始IP地址</label>
          <input class="lx-input" id="BeginIP" name="BeginIP" size="15" maxlength="15" inputmode="decimal" autocomplete="off" placeholder="192.168.000.001" aria-describedby="ip-note"></div>
        <span aria-hidden="true">到</span>
        <div class="lx-field"><label for="EndIP">结束IP地址</label>
          <input class="lx-input" id="EndIP" name="EndIP" size="15" maxlength="15" inputmode="decimal" autocomplete="off" placeholder="192.168.000.255" aria-describedby="ip-note"></div>
      </div>
      <p class="lx-hint" id="ip-note">IP地址按 XXX.XXX.XXX.XXX 的格式输入，共15个字符：每段不足三位的在前面补0，例如 192.168.0.1 写作 192.168.000.001。</p>
      <div class="lx-actions"><button class="lx-button" type="submit">添加</button></div>
    </form>
  </section>
  <section class="lx-panel" aria-labelledby="pack-list-title">
    <h2 id="pack-list-title">已加载的更新包</h2>
    <table class="ip-table pack-table" id="pack-table" hidden>
      <thead><tr><th scope="col">包号</th><th scope="col">文件名</th><th scope="col">加载日期</th></tr></thead>
      <tbody id="pack-rows"></tbody>
    </table>
    <p class="lx-message" id="pack-empty" hidden>尚未加载任何更新包。</p>
  </section>
  <p class="lx-meta">说明：如果没有添加任何IP地址范围，任何IP地址的用户都可以使用本系统；添加范围后，只有范围内的IP地址可以使用。</p>
</main>
</body>
</html>
