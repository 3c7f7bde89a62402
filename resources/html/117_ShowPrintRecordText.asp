<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="gbk">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>打印 · Lexora 法律检索</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="print.css">
<script src="lexora.js" charset="gbk"></script>
<script src="record.js" charset="gbk"></script>
<script>var m_ErrorInfo = "";</script>
</head>
<body>
<div class="pv-bar" role="toolbar" aria-label="打印操作">
<a class="pv-act" id="pv-back" href="javascript:history.back()">← 返回全文</a>
<button type="button" class="pv-act pv-print" id="pv-print">打印</button>
<span class="pv-hint">只打印正文；可在打印对话框中选择“另存为 PDF”。</span>
</div>
<p class="pv-error" id="pv-error" role="alert" hidden></p>
<main class="pv-doc" id="pv-doc" lang="zh-CN">
<!recordtext>
</main>
<script src="print.js" charset="gbk"></script>
</body>
</html>
