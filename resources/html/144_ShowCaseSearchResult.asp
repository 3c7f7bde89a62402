<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="gbk">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>案例检索结果 · Lexora 法律检索</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="lexora.css">
<script src="js/ListFields.js" charset="gbk"></script>
<script src="js/catalogue.js" charset="gbk"></script>
<script src="lexora.js" charset="gbk"></script>
<script src="results.js" charset="gbk"></script>
<script>var m_CurLib = "", m_LibCount = 0, m_ShowType = "", m_ALBD = "", m_ErrorInfo = "";</script>
</head>
<body>
<div id="lx-app"><noscript><p>本页需要启用浏览器脚本才能显示。</p></noscript></div>
<!scriptcontent>
<script>
(function () {
  var lib = LX.get("m_CurLib", "");
  var main = LR.singlePage({
    command: "ShowCaseSearchResult", title: "案例检索结果",
    keep: { sort_id_type: 1, ALBD: 1 },
    formText: "修改案例检索条件",
    formUrl: LX.commandUrl("ShowCaseSearchForm", [["Db", lib]].concat(LX.get("m_ShowType", "") ? [["sort_id_type", LX.get("m_ShowType", "")]] : []))
  });
  LX.mount("case", main);
})();
</script>
</body>
</html>
