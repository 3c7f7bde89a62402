// The search pages on the demo installation: the home page, single, classified,
// multi-library and case results, the hit-count pages, and what they show when nothing
// is found or the search fails. Every page is measured at desktop and phone width and
// kept as a screenshot; the links they draw carry what the next request needs.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { useDemo } from "./support/server.mjs";
import { kDesktop, kPhone, kWidths, keepScreenshot, newTab, queryOf, decoded } from "./support/browse.mjs";
import { assertLayout } from "./support/layout.mjs";

let demo;
let browser;

useDemo({}, (s, b) => { demo = s; browser = b; });

const kWord = "%u5408%u540C";  // 合同, as the pages encode it

async function open(query, viewport = kDesktop) {
  const tab = await newTab(browser, viewport);
  const response = await tab.page.goto(`${demo.module}?${query}`);
  assert.equal(response.status(), 200, query);
  return tab;
}

// Every page of the search at both widths: measured, kept, no script error, never blank.
const kPages = [
  ["home", "ShowSearchForm"],
  ["result-title", `ShowSearchResult&Db=chl&name=${kWord}`],
  ["result-fulltext", `ShowSearchResult&Db=chl&fulltext=${kWord}&zaiyao=on&zaiyaonum=3&PageSize=10`],
  ["result-classified", `ShowSearchResult&Db=chl&fulltext=${kWord}&orderby=1`],
  ["result-relevance", `ShowSearchResult&Db=lar&fulltext=${kWord}&orderby=2`],
  ["result-none", "ShowSearchResult&Db=chl&name=%u6CA1%u6709%u8FD9%u4E2A%u8BCD"],
  ["result-failed", "ShowSearchResult&Db=chl&fulltext=%28%u5408%u540C"],
  ["result-gone", "ShowSearchResult&Db=chl&PreSelectId=987654"],
  ["result-beyond", `ShowSearchResult&Db=chl&fulltext=${kWord}&Page=99`],
  ["result-multi", `ShowSearchResult&Db=chl%3Blar%3Bcas&name=${kWord}`],
  ["result-case", `ShowCaseSearchResult&Db=fnln&fulltext=${kWord}&sort_id_type=2&ALBD=1&ALBD=3`],
  ["count-multi", `LibInfoInMultiResult&Db=chl%3Blar%3Bfnln&fulltext=${kWord}`],
  ["count-complex", `NavInComplex&Db=chl%3Blar%3Bfnln&fulltext=${kWord}`],
];

describe("every search page at both widths", () => {
  for (const [name, query] of kPages) {
    for (const [width, viewport] of kWidths) {
      test(`${name} at ${width} width`, async () => {
        const { page, context, errors } = await open(query, viewport);
        assert.ok((await page.locator("main h1").innerText()).trim(), "the page has its heading");
        assert.ok((await page.locator("main").innerText()).length > 40, "the page is not blank");
        await keepScreenshot(page, `search-${name}-${width}`);
        await assertLayout(page, `${name} at ${width} width`);
        assert.deepEqual(errors, []);
        await context.close();
      });
    }
  }
});

describe("what a result page says", () => {
  test("the total, the rows and the listed fields as the variables give them", async () => {
    const { page, context } = await open(`ShowSearchResult&Db=chl&fulltext=${kWord}&PageSize=10`);
    const info = await page.evaluate(() => m_LibInfoList[0]);
    assert.match(await page.locator(".lr-total").innerText(), new RegExp(`共 ${info.totalrec} 篇，第 1 / ${Math.ceil(info.totalrec / 10)} 页`));
    const rows = await page.evaluate(() => m_LibRecList[0][0].map((r) => ({ gid: r[1], title: r[2], no: r[0] })));
    const titles = await page.locator(".lr-hit .lr-title > a").allInnerTexts();
    assert.deepEqual(titles, rows.map((r) => r.title));
    // Each title opens the record with the library, its place in the set, its Gid and the set.
    const selectId = await page.evaluate(() => m_SelectId);
    const first = queryOf(new URL(await page.locator(".lr-hit .lr-title > a").first().getAttribute("href"), demo.base).href);
    assert.equal(first.command, "ShowRecordText");
    assert.deepEqual([first.get("Db"), first.get("Id"), first.get("Gid"), first.get("PreSelectId")],
      ["chl", String(rows[0].no), String(rows[0].gid), String(selectId)]);
    // The listed fields: coded values as their texts from the code tables.
    const level = await page.evaluate(() => LX.codeText("chl", "xiaoli_id", m_LibRecList[0][0][0][7]));
    if (level) assert.match(await page.locator(".lr-hit .lr-fields").first().innerText(), new RegExp(level));
    await context.close();
  });

  test("nothing found, a failed search and a vanished result set say so in plain words", async () => {
    for (const [query, expected] of [
      ["ShowSearchResult&Db=chl&name=%u6CA1%u6709%u8FD9%u4E2A%u8BCD", /没有找到符合条件的文件/],
      ["ShowSearchResult&Db=chl&fulltext=%28%u5408%u540C", /查询失败chl/],
      ["ShowSearchResult&Db=chl&PreSelectId=987654", /查询失败chl/],
    ]) {
      const { page, context, errors } = await open(query);
      assert.match(await page.locator("main").innerText(), expected, query);
      const error = await page.evaluate(() => m_ErrorInfo);
      if (error) assert.equal(await page.locator("p.lx-error[role=alert]:not([hidden])").first().innerText(), error);
      assert.deepEqual(errors, [], query);
      await context.close();
    }
  });

  test("a page beyond the last says it shows the first", async () => {
    const { page, context } = await open(`ShowSearchResult&Db=chl&fulltext=${kWord}&Page=99`);
    assert.match(await page.locator(".lr-results").innerText(), /第 100 页超出了结果的范围，下面是第 1 页/);
    assert.equal((await page.locator(".lr-hit .lr-no").first().innerText()).trim(), "1.");
    await context.close();
  });

  test("paging, order and refinement links carry the search on", async () => {
    const { page, context } = await open(`ShowSearchResult&Db=chl&fulltext=${kWord}&PageSize=10&zaiyao=on&zaiyaonum=3`);
    const selectId = String(await page.evaluate(() => m_SelectId));
    const expression = await page.evaluate(() => m_PreWhere);
    const next = queryOf(new URL(await page.getByRole("link", { name: "下一页" }).getAttribute("href"), demo.base).href);
    assert.deepEqual(["Db", "fulltext", "PageSize", "zaiyao", "zaiyaonum", "PreSelectId", "Page"].map((n) => next.get(n)),
      ["chl", kWord, "10", "on", "3", selectId, "1"]);
    // A new order is a new search of the same expression, options kept.
    const relevance = queryOf(new URL(await page.locator(".lr-choice a", { hasText: "按相关度" }).getAttribute("href"), demo.base).href);
    assert.equal(relevance.get("orderby"), "2");
    assert.equal(decoded(relevance.get("PreSearchWhere")), expression);
    assert.equal(relevance.get("PageSize"), "10");
    assert.equal(relevance.get("Page"), undefined);
    // Values that hold expressions go last, so no field name inside them is read first.
    assert.equal(relevance.params.at(-2)[0], "PreSearchWhere");
    // Searching within: the new words, the expression so far and its set.
    await page.selectOption("#lr-refine-scope", "fulltext");
    await page.fill("#lr-refine", "违约");
    const request = page.waitForRequest((r) => r.url().includes("PreSearchWhere"));
    await page.locator(".lr-side button[type=submit]").click();
    const refine = queryOf((await request).url());
    assert.equal(decoded(refine.get("fulltext")), "违约");
    assert.equal(decoded(refine.get("PreSearchWhere")), expression);
    assert.equal(refine.get("PreSelectId"), selectId);
    assert.equal(refine.get("zaiyao"), "on");
    await context.close();
  });

  test("a classified list: categories with counts, rows linked through their category's set", async () => {
    const { page, context } = await open(`ShowSearchResult&Db=chl&fulltext=${kWord}&orderby=1`);
    const names = await page.evaluate(() => m_SortNameList[0]);
    const infos = await page.evaluate(() => m_SortInfoList[0].map((c) => c.totalrec));
    const heads = await page.locator(".lr-category-head").allInnerTexts();
    assert.deepEqual(heads.map((t) => t.replace(/\s+/g, " ").trim()), names.map((n, k) => `${n} ${infos[k]} 篇`));
    const k = infos.findIndex((n) => n > 0);
    const row = queryOf(new URL(await page.locator(".lr-category").nth(k).locator(".lr-title > a").first().getAttribute("href"), demo.base).href);
    assert.equal(row.get("SubSelectID"), String(await page.evaluate((i) => m_SubSelectId[0][i], k)));
    assert.equal(row.get("orderby"), "1");
    await context.close();
  });

  test("passages keep only the keyword marks of the record's markup", async () => {
    const { page, context } = await open(`ShowSearchResult&Db=chl&fulltext=${kWord}&zaiyao=on&zaiyaonum=2`);
    const passages = page.locator(".lr-summary");
    assert.ok(await passages.count() > 0);
    assert.ok(await page.locator(".lr-summary mark.lr-key").count() > 0);
    // Markup from a record's text is read, never run or loaded.
    const drawn = await page.evaluate(() => {
      const p = LR.passage('...<img src="x" onerror="window.__pwned=1"><script>window.__pwned=2<\/script><b>第一条</b>' +
        '<font class=font_key>合同</font>&lt;i&gt; ');
      return { html: p.innerHTML, pwned: window.__pwned };
    });
    assert.equal(drawn.html, '...第一条<mark class="lr-key">合同</mark>&lt;i&gt; ');
    await new Promise((r) => setTimeout(r, 0));
    assert.equal(await page.evaluate(() => window.__pwned), undefined);
    await context.close();
  });

  test("a request's text is shown as text", async () => {
    const { page, context, errors } = await open("ShowSearchResult&Db=chl&name=%22%3C/script%3E%3Cimg%20src=x%20onerror=window.__pwned=1%3E");
    assert.equal(await page.evaluate(() => window.__pwned), undefined);
    assert.equal(await page.locator("#lr-again").inputValue(), '"</script><img src=x onerror=window.__pwned=1>');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe("multi-library and count pages", () => {
  test("each library with its count, first hits and a link to its full list", async () => {
    const { page, context } = await open(`ShowSearchResult&Db=chl%3Blar%3Bcas&fulltext=${kWord}`);
    const infos = await page.evaluate(() => m_LibInfoList.map((i) => ({ name: i.name, total: i.totalrec })));
    const ids = await page.evaluate(() => m_SelectIdList);
    const counts = await page.locator(".lr-counts li").allInnerTexts();
    assert.equal(counts.length, 3);
    for (let i = 0; i < 3; i++) {
      assert.match(counts[i], new RegExp(`${infos[i].total} 篇`));
      const full = page.locator(".lr-library").nth(i).locator("a.lr-more");
      if (infos[i].total === 0) continue;
      const q = queryOf(new URL(await full.getAttribute("href"), demo.base).href);
      assert.deepEqual([q.get("Db"), q.get("PreSelectId"), q.get("fulltext")], [infos[i].name, String(ids[i]), kWord]);
    }
    // Searching within: the new words with the previous ones as SearchExp, over the same libraries.
    const previous = await page.evaluate(() => m_PrevSearchExp);
    await page.fill("#lr-refine", "违约");
    const request = page.waitForRequest((r) => r.url().includes("SearchExp"));
    await page.locator(".lr-side button[type=submit]").click();
    const refine = queryOf((await request).url());
    assert.equal(decoded(refine.get("Db")), "chl;lar;cas");
    assert.equal(decoded(refine.get("name")), "违约");
    assert.equal(decoded(refine.get("SearchExp")), previous);
    assert.equal(refine.params.at(-1)[0], "SearchExp");
    await context.close();
  });

  test("the count pages link each library to its result list for the same words", async () => {
    for (const command of ["LibInfoInMultiResult", "NavInComplex"]) {
      const { page, context } = await open(`${command}&Db=chl%3Blar%3Bfnln&fulltext=${kWord}&SearchExp=name=%u6CD5$$$$$fulltext=`);
      const infos = await page.evaluate(() => m_LibInfoList.map((i) => ({ name: i.name, total: i.totalrec })));
      const items = page.locator(".lr-counts li");
      assert.equal(await items.count(), infos.length);
      for (let i = 0; i < infos.length; i++) {
        assert.match(await items.nth(i).innerText(), new RegExp(`${infos[i].total} 篇`));
        if (!infos[i].total) continue;
        const q = queryOf(new URL(await items.nth(i).locator("a").first().getAttribute("href"), demo.base).href);
        // The result page has no SearchExp: the words of both steps go as its own.
        assert.deepEqual([q.command, q.get("Db"), decoded(q.get("name")), decoded(q.get("fulltext")), q.get("SearchExp")],
          ["ShowSearchResult", infos[i].name, "法", "合同", undefined]);
      }
      await context.close();
    }
  });
});

describe("the menu and the forms that lead here", () => {
  test("the menu offers only libraries the installation holds", async () => {
    const { page, context } = await open("ShowSearchForm");
    const held = await page.evaluate(() => LX.libraries().map((l) => l.code));
    const links = await page.locator(".lx-nav a").evaluateAll((as) => as.map((a) => [a.textContent, a.getAttribute("href")]));
    for (const [text, href] of links) {
      const q = queryOf(new URL(href, demo.base).href);
      const lib = q.get("Db") || q.get("lib");
      if (lib) assert.ok(held.includes(lib), `${text} leads to ${lib}, which the installation lacks`);
    }
    assert.equal(links.some(([t]) => t === "实务指南"), held.includes("jin"));
    await context.close();
  });

  test("the case form falls back to a case library the installation holds", async () => {
    // Without fnln in the library list the form opens on the first case library there is.
    const { page, context } = await newTab(browser, kDesktop);
    await page.route((u) => u.pathname.endsWith("/lexora.dll"), async (route) => {
      const response = await route.fetch();
      const body = (await response.body()).toString("latin1").replace(/"fnln","fnln","[^"]*",\d+,?/, "");
      return route.fulfill({ response, body: Buffer.from(body, "latin1") });
    });
    await page.goto(`${demo.module}?ShowCaseSearchForm`);
    assert.equal(await page.evaluate(() => m_CurLib), "fnln");
    assert.ok(!(await page.evaluate(() => LX.findLibrary("fnln"))));
    const shown = await page.locator('.lx-libnav [aria-current="page"]').innerText();
    assert.equal(shown, await page.evaluate(() => LX.libraryName(LX.heldLibrary(["fnl", "cas", "ping"]))));
    await context.close();
  });

  test("the home page starts with chl alone and sends the ticked libraries", async () => {
    const { page, context } = await open("ShowSearchForm", kPhone);
    assert.deepEqual(await page.locator(".lx-chip input:checked").evaluateAll((b) => b.map((x) => x.value)), ["chl"]);
    assert.equal(await page.locator(".lx-chip input").first().getAttribute("value"), "chl");
    await page.locator('.lx-chip input[value="lar"]').check({ force: true });
    await page.fill("#lx-words", "合同");
    await page.selectOption("#lx-scope", "fulltext");
    const request = page.waitForRequest((r) => r.url().includes("ShowSearchResult"));
    await page.locator("#lx-words").press("Enter");
    const sent = queryOf((await request).url());
    assert.deepEqual(sent.params, [["Db", "chl%3Blar"], ["fulltext", kWord], ["fold", "1"]]);
    // Nothing typed: it says so and sends nothing.
    await context.close();
    const again = await open("ShowSearchForm");
    await again.page.locator("form[role=search] button[type=submit]").click();
    assert.match(await again.page.locator("form[role=search] [role=alert]").innerText(), /请输入检索词/);
    await again.context.close();
  });
});
