// The record page (ShowRecordText.asp, ShowListText.asp and record.js) on hand-written
// answers in the formats the commands write: the built-in template with a script block
// and record HTML of a law with chapters, articles, keyword marks, a citation and the
// coded-value links of its field table. The page runs against the demo server for its
// scripts and for the commands its links lead to.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { artifacts, useDemo } from "./support/server.mjs";
import { kWidths, keepScreenshot, newTab, queryOf, decoded, inView } from "./support/browse.mjs";
import { assertLayout } from "./support/layout.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const templates = {
  ShowRecordText: readFileSync(join(here, "..", "..", "resources", "html", "109_ShowRecordText.asp"), "utf8"),
  ShowListText: readFileSync(join(here, "..", "..", "resources", "html", "142_ShowListText.asp"), "utf8"),
};

let site;
let browser;

useDemo({}, (s, b) => { site = s; browser = b; });

const kLawGid = 16777217;
const kEngGid = 1811939329;

// A law of 3 chapters and 14 articles; "合同" marked 3 times, "责任" once (keyword 1).
function lawText({ citation = false } = {}) {
  const mark = (kw, n, k, next) => `<a name=m_${k === 0 ? "font" : k}_${n}></a><a href=#m_${k === 0 ? "font" : k}_${next}><font color=#ff0000>${kw}</font></a>`;
  const lines = ["<p align='center'>中华人民共和国示例合同法</p>", "（2020年5月28日第十三届全国人民代表大会第三次会议通过）<br>"];
  let article = 0;
  for (const [chapter, count] of [["第一章 总则", 4], ["第二章 合同的订立", 6], ["第三章 法律责任", 4]]) {
    lines.push(`<p class='zhang' align=center>${chapter}</p>`);
    for (let i = 0; i < count; i++) {
      article += 1;
      let body = "当事人应当遵循诚信原则，按照约定全面履行自己的义务，不得擅自变更或者解除。";
      if (article === 2) body = `本法所称${mark("合同", 0, 0, 1)}，是民事主体之间设立、变更、终止民事法律关系的协议。`;
      if (article === 5) body = `依法成立的${mark("合同", 1, 0, 2)}，对当事人具有法律约束力。`;
      if (article === 9) body = `${mark("合同", 2, 0, 0)}不生效的，当事人应当承担相应的${mark("责任", 0, 1, 0)}。`;
      if (article === 12 && citation) body = `依照<a href=javascript:SLC(${kLawGid + 1},52)>《中华人民共和国民法典》第五十二条</a>的规定处理。`;
      lines.push(`<a name='${article}'></a>第${["", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二", "十三", "十四"][article]}条　${body}<br>`);
    }
  }
  return lines.join("\n");
}

function fieldTable() {
  return [
    '<TABLE width="100%" border="0" align="center" cellpadding="2" cellspacing="0" class="td3">',
    `<TR class="top-td5"><td width="50%"  colspan="2" >【法规标题】中华人民共和国示例合同法<br>【英文译本】<a href="javascript:DispEnglishContent(${kEngGid});">Example Contract Law</a>&nbsp;</td>`,
    "</TR>",
    '<TR class="left-beijing"><td width="50%" >【发布部门】',
    '<a href=javascript:SearchListField(this,"chl","fdep_id","0101")>全国人民代表大会</a>&nbsp;</td>',
    '<td width="50%" >【发文字号】中华人民共和国主席令第45号&nbsp;</td>',
    "</TR>",
    '<TR class="top-td5"><td width="50%" >【发布日期】2020.05.28&nbsp;</td>',
    '<td width="50%" >【时效性】现行有效&nbsp;</td>',
    "</TR>",
    '<TR class="left-beijing"><td width="50%" >【效力级别】法律&nbsp;</td>',
    "</TABLE>",
  ].join("\r\n");
}

const q = (s) => JSON.stringify(s);

// The script block: the record page's lines, then the same-class and citation lists.
function recordScript({ command = "ShowRecordText", selectId = 0, id = 0, page = 0, pageSize = 20, tiao = "", anchor = "m_font_0", error = "" } = {}) {
  const lines = [
    'var m_ShowLibList = new Array("chl", "chl", "中央法规", 120, "eng", "eng", "英文译本", 10);',
    `var m_EGid=${kEngGid};`, "var m_ShowLink=false;", `var m_Gid="${kLawGid}";`,
  ];
  if (command === "ShowListText") lines.push('var m_Lib="chl";');
  lines.push(`var m_Id="${id}";`, `var m_Tiao=${q(tiao)};`, 'm_CurLib="chl";');
  if (command === "ShowListText") lines.push('m_ListID="7";');
  lines.push(`var m_CurPage=${page};`, `var m_CurPageSize=${pageSize};`, `var m_SelectId=${selectId};`, "var m_AllRecNum=1;");
  if (error) lines.push(`m_ErrorInfo=${q(error)};`);
  lines.push(
    "var m_TongLeiInfoList = new Array(1);", "var m_TongLeiFldList = new Array(1);", "var m_TongLeiRecList = new Array(1);",
    'm_TongLeiInfoList[0] = {name: "chl", totalrec: 25, totalkey: 0, pagesize: 0, pageno: 0, reccount: 2};',
    'm_TongLeiFldList[0] = new Array("id", "gid", "name","lib");', "m_TongLeiRecList[0] = new Array(2);",
    `m_TongLeiRecList[0][0] = new Array(0, ${kLawGid + 5}, "中华人民共和国示例物权法", "chl");`,
    `m_TongLeiRecList[0][1] = new Array(1, ${kLawGid + 6}, "示例\\"担保\\"规定", "chl");`,
    "var m_YinYongInfoListExc = new Array(1);", "var m_YinYongFldListExc = new Array(1);", "var m_YinYongRecListExc = new Array(1);",
    'm_YinYongInfoListExc[0] = {name: "chl", totalrec: 1, totalkey: 0, pagesize: 0, pageno: 0, reccount: 1};',
    'm_YinYongFldListExc[0] = new Array("id", "htmgid", "tiao", "lib", "htmname", "htmfdate", "subkm", "cas", "fnl", "lar", "art", "his", "jin", "siy", "chl1", "chl2", "chl3", "chl4", "chl5");',
    "m_YinYongRecListExc[0] = new Array(1)",
    `m_YinYongRecListExc[0][0] = new Array(0, ${kLawGid + 1}, "52", "chl", "中华人民共和国民法典", "20200528", "1", "0", "3", "0", "0", "0", "0", "1", "2", "0", "0", "0", "0");`,
    `var m_HtmAnchor=${q(anchor)};`);
  return lines.join("\r\n") + "\r\n";
}

function recordPage(options = {}) {
  const command = options.command || "ShowRecordText";
  const html = options.html !== undefined ? options.html : fieldTable() + lawText(options);
  return templates[command].replace('<meta charset="gbk">', '<meta charset="utf-8">')
    .replace("<!scriptcontent>", `<script>\n${recordScript(options)}</script>\n`)
    .replace("<!recordtext>", html);
}

// A tab whose record command answers `options`' page; every other request goes to the server.
async function openRecord(viewport, options = {}) {
  const tab = await newTab(browser, viewport);
  const command = options.command || "ShowRecordText";
  await tab.page.route((url) => url.search.startsWith(`?${command}`) && !url.searchParams.has("real"), (route) =>
    route.fulfill({ status: 200, contentType: "text/html; charset=utf-8", body: recordPage(options) }));
  await tab.page.goto(`${site.module}?${command}&Db=chl&Gid=${kLawGid}${options.hash || ""}`);
  await tab.page.locator(".rt-doc").waitFor();
  return tab;
}

describe("record page", () => {
  for (const [width, viewport] of kWidths) {
    test(`draws the law with fields, badge, contents and lists at ${width} width`, async () => {
      const { page, context, errors } = await openRecord(viewport, { selectId: 5, id: 25 });
      try {
        await assert.doesNotReject(page.locator("h1", { hasText: "中华人民共和国示例合同法" }).waitFor());
        assert.equal(await page.locator("h1 .rt-badge").textContent(), "现行有效");
        assert.equal(await page.title(), "中华人民共和国示例合同法 · Lexora 法律检索");
        // The field list keeps the server's links and texts.
        assert.equal(await page.locator(".rt-field", { hasText: "发布部门" }).locator("dd").textContent(), "全国人民代表大会");
        assert.equal(await page.locator(".rt-field", { hasText: "时效性" }).locator("dd").textContent(), "现行有效");
        assert.equal(await page.locator(".rt-field", { hasText: "法规标题" }).count(), 0);
        // Contents: three chapters with their article ranges.
        assert.deepEqual(await page.locator(".rt-toc-list > li > a").allTextContents(), ["第一章 总则", "第二章 合同的订立", "第三章 法律责任"]);
        assert.deepEqual(await page.locator(".rt-toc-range").allTextContents(), ["（第1至4条）", "（第5至10条）", "（第11至14条）"]);
        assert.equal(await page.locator(".rt-copy").count(), 14);
        // Lists, each entry a link on.
        const same = page.locator(".rt-side-box", { hasText: "同类文件" }).locator("li a");
        assert.deepEqual(await same.allTextContents(), ["中华人民共和国示例物权法", "示例\"担保\"规定"]);
        const sameUrl = queryOf(new URL(await same.first().getAttribute("href"), site.base).href);
        assert.equal(sameUrl.command, "ShowRecordText");
        assert.equal(sameUrl.get("Gid"), String(kLawGid + 5));
        const cite = page.locator(".rt-side-box", { hasText: "本文引用的法条" });
        const citeUrl = queryOf(new URL(await cite.locator("li > a").first().getAttribute("href"), site.base).href);
        assert.equal(await cite.locator("li > a").first().textContent(), "《中华人民共和国民法典》第52条");
        assert.deepEqual([citeUrl.get("Gid"), citeUrl.get("GidHtm"), citeUrl.get("HtmTiao")], [String(kLawGid + 1), String(kLawGid + 1), "52"]);
        assert.deepEqual(await cite.locator(".rt-count").allTextContents(), ["法律 2 篇", "裁判文书 3 篇", "条文释义"]);
        // Back to the result list at the page that holds record 25 (20 a page).
        const back = queryOf(new URL(await page.locator(".rt-bar a", { hasText: "返回列表" }).getAttribute("href"), site.base).href);
        assert.deepEqual([back.command, back.get("Db"), back.get("PreSelectId"), back.get("Page")], ["ShowSearchResult", "chl", "5", "1"]);
        assert.equal(await page.locator(".rt-tools a[lang=en]").count(), 1);
        await assertLayout(page, `record page at ${width} width`);
        await keepScreenshot(page, `record-fixture-${width}`);
        // The actions stay in reach while the reader is deep in the text.
        await page.locator("a[name='13']").scrollIntoViewIfNeeded();
        assert.ok(await inView(page.locator(".rt-bar")), "the action bar stays in view");
        const bar = await page.locator(".rt-bar").boundingBox();
        assert.ok(bar.height <= 60, `the action bar is one row (${bar.height}px)`);
        await page.screenshot({ path: join(artifacts, `record-fixture-${width}-scrolled.png`) });
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }

  test("moves through the keyword marks by buttons, keys and the marks themselves", async () => {
    const { page, context, errors } = await openRecord(kWidths[0][1]);
    try {
      const count = page.locator(".rt-hitcount");
      assert.equal(await count.textContent(), "关键词 4 处");
      const next = page.getByRole("button", { name: /下一处/ });
      const prev = page.getByRole("button", { name: /上一处/ });
      const current = () => page.locator(".rt-hit-current").evaluate((el) => el.previousElementSibling.getAttribute("name"));
      await next.click();
      assert.equal(await count.textContent(), "1 / 4");
      assert.equal(await current(), "m_font_0");
      await next.click();
      await next.click();
      await next.click();
      assert.equal(await count.textContent(), "4 / 4");
      assert.equal(await current(), "m_1_0");
      await next.click();  // wraps to the first
      assert.equal(await count.textContent(), "1 / 4");
      await prev.click();  // and back to the last
      assert.equal(await count.textContent(), "4 / 4");
      await page.locator("body").click({ position: { x: 5, y: 5 } });
      await page.keyboard.press("p");
      assert.equal(await count.textContent(), "3 / 4");
      assert.equal(await current(), "m_font_2");
      assert.ok(await inView(page.locator(".rt-hit-current")));
      await page.keyboard.press("n");
      assert.equal(await count.textContent(), "4 / 4");
      // A mark's own link leads to the next mark of its keyword.
      await page.locator("a[name=m_font_1] + a").click();
      assert.equal(await count.textContent(), "3 / 4");
      assert.equal(await current(), "m_font_2");
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test("jumps to an article by 第N条, N or the Chinese numeral, and says when there is none", async () => {
    const { page, context, errors } = await openRecord(kWidths[1][1]);
    try {
      const box = page.getByRole("textbox", { name: "跳到条" });
      for (const [typed, article] of [["第十二条", 12], ["7", 7], ["十四", 14], ["第3条", 3], ["１１", 11]]) {
        await box.fill(typed);
        await box.press("Enter");
        assert.ok(await inView(page.locator(`a[name='${article}'] + .rt-copy`)), `${typed} shows article ${article}`);
      }
      await box.fill("第九十九条");
      await box.press("Enter");
      assert.equal(await page.locator(".rt-jump-msg").textContent(), "本法没有第99条（共 14 条）");
      await box.fill("总则");
      await box.press("Enter");
      assert.equal(await page.locator(".rt-jump-msg").textContent(), "请输入条号");
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test("reads article numbers as the jump box does", async () => {
    const { page, context } = await openRecord(kWidths[0][1]);
    try {
      const cases = [["12", 12], ["第12条", 12], ["十", 10], ["十二", 12], ["二十", 20], ["一百零五", 105], ["一百二十三", 123],
        ["第一千二百六十条", 1260], ["两百", 200], ["零", 0], ["", 0], ["第条", 0], ["12a", 0], ["总则", 0]];
      const got = await page.evaluate((list) => list.map(([t]) => RT.articleNumber(t)), cases);
      assert.deepEqual(got, cases.map(([, n]) => n));
    } finally {
      await context.close();
    }
  });

  test("opens at the article followed into the law, and at the anchor of a citing document", async () => {
    let tab = await openRecord(kWidths[0][1], { tiao: "12", anchor: "" });
    try {
      assert.ok(await inView(tab.page.locator("a[name='12'] + .rt-copy")));
      assert.deepEqual(tab.errors, []);
    } finally {
      await tab.context.close();
    }
    // A document opened from the related material of article 52 of the law it cites.
    const html = fieldTable() + lawText({ citation: true }).replace(`<a href=javascript:SLC(${kLawGid + 1},52)>`, `<a name=htm_${kLawGid + 1}_52></a>$&`);
    tab = await openRecord(kWidths[0][1], { html, anchor: `htm_${kLawGid + 1}_52` });
    try {
      assert.ok(await inView(tab.page.locator(`a[name=htm_${kLawGid + 1}_52]`)));
      assert.deepEqual(tab.errors, []);
    } finally {
      await tab.context.close();
    }
  });

  test("an article link of the text shows its article in a pop-up whose links act in the page", async () => {
    const { page, context, errors } = await openRecord(kWidths[0][1], { citation: true });
    try {
      // The pop-up's requests: the hand-written law is not in the demo, so each is
      // answered by a fragment of a sample law (GBK bytes as the server sends them).
      const asked = [];
      let answer = "Gid=10&TiaoNum=11";
      await page.route((url) => url.search.startsWith("?ShowAjaxItem"), async (route) => {
        asked.push(queryOf(route.request().url()));
        route.fulfill({ response: await route.fetch({ url: `${site.module}?ShowAjaxItem&${answer}` }) });
      });
      const pop = page.locator(".lx-pop");
      await page.locator(`.rt-text a[href^="javascript:SLC"] + button.lx-pop-button`).click();
      await page.locator(".lx-pop-text").waitFor();
      assert.deepEqual([asked[0].get("Gid"), asked[0].get("TiaoNum")], [String(kLawGid + 1), "52"]);
      assert.match(await page.locator(".lx-pop-text").innerText(), /^第十一条 /);
      await page.keyboard.press("Escape");
      await pop.waitFor({ state: "detached" });

      // A law that has no such record: the pop-up says so.
      answer = "Gid=999999&TiaoNum=3";
      await page.evaluate((gid) => window.AJI(gid, 3), kLawGid + 1);
      await assert.doesNotReject(page.locator(".lx-pop-message", { hasText: "没有找到对应的内容!" }).waitFor());
      await page.getByRole("button", { name: "关闭条文预览" }).click();

      // The law as a whole: its field table, whose coded values search in the page itself.
      answer = "Gid=10";
      await page.evaluate((gid) => window.AJI(gid, 0), kLawGid + 1);
      const coded = page.locator(".lx-pop-text a[href*='SearchListField3']").first();
      await coded.waitFor();
      const [request] = await Promise.all([page.waitForRequest((r) => r.isNavigationRequest()), coded.click()]);
      assert.equal(queryOf(request.url()).command, "ShowSearchResult");
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test("the page functions of the record HTML lead to their commands", async () => {
    const cases = [
      [`.rt-text a[href^="javascript:SLC"]`, null, "ShowRecordText", { Gid: String(kLawGid + 1), GidHtm: String(kLawGid + 1), HtmTiao: "52" }],
      [".rt-field a", "全国人民代表大会", "ShowSearchResult", { Db: "chl", fdep_id: "0101" }],
      [".rt-head a", "Example Contract Law", "ShowRecordText", { Db: "eng", Gid: String(kEngGid) }],
    ];
    for (const [selector, text, command, params] of cases) {
      const { page, context, errors } = await openRecord(kWidths[0][1], { citation: true });
      try {
        const link = page.locator(selector, text ? { hasText: text } : undefined);
        const [request] = await Promise.all([page.waitForRequest((r) => r.isNavigationRequest()), link.click()]);
        const got = queryOf(request.url());
        assert.equal(got.command, command);
        for (const [name, value] of Object.entries(params)) assert.equal(decoded(got.get(name)), value, `${command} ${name}`);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    }
  });

  test("the download buttons lead to the export commands of this document", async () => {
    const { page, context, errors } = await openRecord(kWidths[0][1]);
    try {
      const expected = [
        ["Word", "ExportDocument", "1"], ["DOCX", "ExportDocx", undefined], ["HTML", "ExportDocument", "2"],
        ["文本", "ExportDocument", "0"], ["带题头文本", "ExportDocumentSfx", undefined],
      ];
      const links = page.locator(".rt-downloads a");
      assert.equal(await links.count(), expected.length);
      for (let i = 0; i < expected.length; i++) {
        const [text, command, made] = expected[i];
        assert.equal((await links.nth(i).innerText()).trim(), text);
        const got = queryOf(await links.nth(i).evaluate((a) => a.href));
        assert.equal(got.command, command, text);
        assert.equal(got.get("gid"), String(kLawGid), text);
        assert.equal(got.get("made"), made, text);
      }
      // The server sends them as files named after the document (the demo's record of this Gid).
      for (const [text, name] of [["文本", "北京市合同条例.txt"], ["带题头文本", "北京市合同条例.doc"], ["Word", "北京市合同条例.doc"]]) {
        const [download] = await Promise.all([page.waitForEvent("download"), page.locator(".rt-downloads a", { hasText: new RegExp(`^${text}$`) }).click()]);
        assert.equal(download.suggestedFilename(), name, text);
        assert.equal(await download.failure(), null, text);
      }
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test("leads each kind of related material to its page and says so for a kind without one", async () => {
    const { page, context, errors } = await openRecord(kWidths[0][1]);
    try {
      const notice = page.locator("#rt-notice");
      // A kind of related material the page does not know says so, and stays on the page.
      await page.evaluate(() => window.SFLC2(1, 1, 9, 0));
      await assert.doesNotReject(page.locator("#rt-notice:not([hidden])", { hasText: "这类相关资料" }).waitFor());
      assert.match(await notice.textContent(), /暂未开通/);
      assert.equal(new URL(page.url()).search.split("&")[0], "?ShowRecordText");
      // The documents citing an article have their list, by library.
      await Promise.all([page.waitForNavigation(), page.locator(".rt-count", { hasText: "裁判文书" }).first().click()]);
      const cited = queryOf(page.url());
      assert.equal(cited.command, "ShowLinkNames");
      assert.equal(decoded(cited.get("Db")), "fnl");
      assert.equal(decoded(cited.get("SubKm")), "0");
      assert.ok(Number(decoded(cited.get("HtmTiao"))) > 0);
      await page.goBack();
      // The material of an article (guides, history, interpretations) has its page.
      await Promise.all([page.waitForNavigation(), page.locator(".rt-count", { hasText: "条文释义" }).first().click()]);
      const sent = new URL(page.url()).search.split("&");
      assert.equal(sent[0], "?ShowSlcResult");
      assert.ok(sent.includes("Db=siy"), sent.join("&"));
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test("lists the other dated versions of the law with this one marked", async () => {
    const { page, context, errors } = await openRecord(kWidths[0][1]);
    try {
      const rows = [
        [0, kLawGid - 3, "中华人民共和国示例合同法", "", "2012.10.26", "", "02", "XA01", 0, 0],
        [1, kLawGid + 9, "示例合同法实施条例", "", "2021.01.01", "", "01", "XC02", 0, 0],
        [2, kLawGid, "中华人民共和国示例合同法", "", "2020.05.28", "", "01", "XA01", 0, 0],
        [3, kLawGid - 7, "示例合同法", "", "1999.03.15", "", "02", "XA01", 0, 0],
      ];
      const script = ['var m_ShowLibList = new Array("chl", "chl", "中央法规", 120);', "var m_LibFldList=new Array(1);",
        'm_LibFldList[0]=new Array("id","gid","name","fwzh","fdate","sdate","shixiao_id","xiaoli_id","hitcount");',
        "var m_LibRecList=new Array(1);", "m_LibRecList[0]=new Array(1);", `m_LibRecList[0][0]=new Array(${rows.length});`,
        ...rows.map((r, i) => `m_LibRecList[0][0][${i}] = new Array(${r.map((v) => JSON.stringify(v)).join(",")});`)].join("\r\n");
      let asked = null;
      await page.route((url) => url.search.startsWith("?ShowSearchResult"), (route) => {
        asked = route.request().url();
        return route.fulfill({ status: 200, contentType: "text/html; charset=utf-8", body: `<html><body><script>\n${script}\r\n</script>\n</body></html>` });
      });
      const box = page.locator(".rt-versions");
      assert.equal(asked, null, "nothing is asked before the reader opens the list");
      await page.getByRole("link", { name: "查看本法的各个版本" }).click();
      await box.locator("li").first().waitFor();
      assert.ok(await inView(box.locator("summary")), "the link leads to the list");
      const sent = queryOf(asked);
      assert.deepEqual([sent.get("Db"), decoded(sent.get("name"))], ["chl", "示例合同法"]);
      // Newest first; the title that only begins the same way is no version.
      assert.deepEqual(await box.locator("li").evaluateAll((items) => items.map((li) => li.innerText.replace(/\s+/g, " ").trim())),
        ["2020年5月28日版 现行有效（本页）", "2012年10月26日版 已被修改", "1999年3月15日版 已被修改"]);
      assert.equal(await box.locator("li[aria-current=page] a").count(), 0);
      const other = queryOf(new URL(await box.locator("li a").first().getAttribute("href"), site.base).href);
      assert.equal(other.get("Gid"), String(kLawGid - 3));
      await assertLayout(page, "versions list");
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test("a text that holds </script> stays text and the page still draws", async () => {
    const { page, context, errors } = await openRecord(kWidths[0][1], { html: fieldTable() + "<p>见</script>附件一</p>" });
    try {
      assert.equal((await page.locator(".rt-text").innerText()).trim(), "见附件一");
      assert.equal(await page.locator(".rt-field", { hasText: "发布部门" }).count(), 1);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test("the list page, a failure text and a record without articles", async () => {
    const { page, context, errors } = await openRecord(kWidths[1][1], {
      command: "ShowListText", selectId: 9, error: "要查询的记录不存在",
      html: "<font color=red>没有找到这条记录。</font>",
    });
    try {
      assert.equal(await page.locator(".lx-error").textContent(), "要查询的记录不存在");
      assert.equal(await page.locator(".rt-text").textContent(), "没有找到这条记录。");
      assert.equal(await page.locator(".rt-toc").count(), 0);
      assert.equal(await page.locator(".rt-jump").count(), 0);
      const back = queryOf(new URL(await page.locator(".rt-bar a", { hasText: "返回列表" }).getAttribute("href"), site.base).href);
      assert.deepEqual([back.command, back.get("PreSelectId")], ["NavInList", "9"]);
      await assertLayout(page, "list text page with a failure");
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});
