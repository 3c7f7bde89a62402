<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="gbk">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>检索结果 · Lexora 法律检索</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="lexora.css">
<script src="js/ListFields.js" charset="gbk"></script>
<script src="js/catalogue.js" charset="gbk"></script>
<script src="lexora.js" charset="gbk"></script>
<script src="results.js" charset="gbk"></script>
<script>var m_CurLib = "", m_LibCount = 0, m_PreLibList = "", m_ErrorInfo = "";</script>
</head>
<body>
<div id="lx-app"><noscript><p>本页需要启用浏览器脚本才能显示。</p></noscript></div>
<!scriptcontent>
<script>
(function () {
  // Several libraries (Db with ";"): the overview; one library: its list.
  var multi = LX.get("m_PreLibList", "") !== "";
  var lib = LX.get("m_CurLib", "");
  var main = multi ? LR.multiPage() : LR.singlePage({
    classes: lib === "chl" || lib === "lar" ? { mark: 1, text: "按效力级别分类" } : (lib === "lfbj" ? { mark: 3, text: "按类别分类" } : null)
  });
  LX.mount("", main);
})();
</script>
</body>
</html>
