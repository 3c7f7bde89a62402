// needs: corpus
// A new user's journeys through the search pages on an installation loaded from the law
// corpus, at desktop and phone width: from the home page a title search, paging forward
// and back, relevance order, the classified view, full-text passages, a search within
// the results, a search over three libraries and a case search. Every page is measured
// (support/layout.mjs), kept as a screenshot and must run without a script error; the
// counts it shows are checked against the engine's own count of the page's expression.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { corpusDir, engineCount, useDemo } from "./support/server.mjs";
import { kWidths, keepScreenshot, newTab, queryOf, decoded } from "./support/browse.mjs";
import { assertLayout } from "./support/layout.mjs";

let site;
let browser;

useDemo({ corpus: corpusDir }, (s, b) => { site = s; browser = b; });


const pageVar = (page, name) => page.evaluate((n) => window[n], name);

// Opens the link and waits for the page it leads to.
async function follow(page, locator) {
  await Promise.all([page.waitForNavigation(), locator.click()]);
}

async function submit(page, form) {
  await Promise.all([page.waitForNavigation(), form.locator("button[type=submit]").click()]);
}

// The numbers in front of the titles of the list.
async function rowNumbers(page) {
  return (await page.locator(".lr-hit .lr-no").allInnerTexts()).map((t) => Number.parseInt(t, 10));
}

async function shownTotal(page) {
  const text = await page.locator(".lr-total strong").first().innerText();
  return Number(text.replace(/,/g, ""));
}

for (const [width, viewport] of kWidths) {
  describe(`journeys at ${width} width`, () => {
    let tab;
    const step = async (name) => {
      assert.equal(await pageVar(tab.page, "m_ErrorInfo"), "", `${name}: the page reports an error`);
      await keepScreenshot(tab.page, `journey-${name}-${width}`);
      await assertLayout(tab.page, `${name} at ${width} width`);
      assert.deepEqual(tab.errors, [], `${name}: script errors`);
    };

    before(async () => { tab = await newTab(browser, viewport); });
    after(async () => { if (tab) await tab.context.close(); });

    test("the home page offers one search box, chl alone ticked, and the newest laws by level", async () => {
      const { page } = tab;
      await page.goto(`${site.base}/`);
      assert.equal(queryOf(page.url()).command, "ShowSearchForm");
      const ticked = await page.locator(".lx-chip input:checked").evaluateAll((boxes) => boxes.map((b) => b.value));
      assert.deepEqual(ticked, ["chl"]);
      assert.match(await page.locator("a", { hasText: "高级检索" }).last().getAttribute("href"), /ShowComplexSearchForm&lib=chl$/);
      // Four groups by level, each with at most five of the newest laws and the group's count.
      const groups = page.locator(".lr-group");
      assert.equal(await groups.count(), 4);
      for (let k = 0; k < 4; k++) {
        const count = await page.evaluate((i) => m_LibInfoList[i].totalrec, k);
        assert.ok(count > 0, `group ${k} is empty`);
        assert.match(await groups.nth(k).innerText(), new RegExp(`${count.toLocaleString("zh-CN")} 篇`));
        const items = await groups.nth(k).locator(".lr-newest li").count();
        assert.equal(items, Math.min(5, count));
      }
      // The menu leads only to libraries the installation holds: no practice guides, and
      // the case search opens a case library that is there.
      const menu = await page.locator(".lx-nav a").allInnerTexts();
      assert.ok(!menu.includes("实务指南"), menu.join(" "));
      assert.match(await page.locator(".lx-nav a", { hasText: "案例检索" }).getAttribute("href"), /ShowCaseSearchForm&Db=cas$/);
      await step("home");
    });

    test("a title search in chl, paged forward and back", async () => {
      const { page } = tab;
      await page.fill("#lx-words", "合同");
      await page.selectOption("#lx-scope", "name");
      await submit(page, page.locator("form[role=search]").first());
      const sent = queryOf(page.url());
      assert.equal(sent.command, "ShowSearchResult");
      assert.equal(sent.get("Db"), "chl");
      assert.equal(decoded(sent.get("name")), "合同");
      const total = await page.evaluate(() => m_LibInfoList[0].totalrec);
      assert.equal(total, engineCount(site, "chl", "法规标题=%合同%"));
      assert.equal(await shownTotal(page), total);
      // Every title has the word marked.
      const titles = page.locator(".lr-hit .lr-title > a");
      assert.equal(await titles.count(), Math.min(20, total));
      assert.equal(await page.locator(".lr-hit .lr-title > a mark.lr-key").count(), await titles.count());
      await step("titles");

      // Ten to a page gives the corpus's title hits more than one page.
      assert.ok(total > 10, "the corpus has more than ten laws with 合同 in the title");
      await follow(page, page.locator(".lr-choice a", { hasText: "10 篇" }));
      assert.deepEqual(await rowNumbers(page), Array.from({ length: 10 }, (_, i) => i + 1));
      const selectId = await pageVar(page, "m_SelectId");
      await follow(page, page.getByRole("link", { name: "下一页" }));
      const second = queryOf(page.url());
      assert.equal(second.get("Page"), "1");
      assert.equal(second.get("PreSelectId"), String(selectId), "the next page reopens the same result set");
      assert.equal(second.get("PageSize"), "10");
      assert.deepEqual(await rowNumbers(page), Array.from({ length: Math.min(10, total - 10) }, (_, i) => i + 11));
      assert.equal(await shownTotal(page), total);
      assert.equal(await page.locator("#lr-again").inputValue(), "合同", "the search stays in the form");
      await step("page2");
      await follow(page, page.getByRole("link", { name: "上一页" }));
      assert.deepEqual(await rowNumbers(page), Array.from({ length: 10 }, (_, i) => i + 1));
      assert.equal(await shownTotal(page), total);
    });

    test("relevance order and the classified view of the same search", async () => {
      const { page } = tab;
      const total = await shownTotal(page);
      await follow(page, page.locator(".lr-choice a", { hasText: "按相关度" }));
      assert.equal(await pageVar(page, "m_Orderby"), 2);
      assert.equal(await shownTotal(page), total);
      assert.equal(await page.locator(".lr-choice [aria-current]", { hasText: "按相关度" }).count(), 1);
      await step("relevance");

      await follow(page, page.locator(".lr-choice a", { hasText: "按效力级别分类" }));
      assert.equal(await pageVar(page, "m_Orderby"), 1);
      const cats = page.locator(".lr-category");
      assert.equal(await cats.count(), await page.evaluate(() => m_SortRecNum[0]));
      // Every law of the corpus has one of the levels, so the categories add up to the total.
      const counts = await page.evaluate(() => m_SortInfoList[0].map((c) => c.totalrec));
      assert.equal(counts.reduce((a, b) => a + b, 0), total);
      for (let k = 0; k < counts.length; k++) {
        assert.match(await cats.nth(k).locator(".lr-category-head").innerText(), new RegExp(`${counts[k]} 篇`));
      }
      await step("classified");
      // The largest category has more laws than it shows; its "more" link opens its whole list.
      const k = counts.indexOf(Math.max(...counts));
      const shown = await cats.nth(k).locator(".lr-hit").count();
      assert.ok(counts[k] > shown, `the largest category shows ${shown} of ${counts[k]}`);
      await follow(page, cats.nth(k).locator("a.lr-more"));
      assert.equal(await shownTotal(page), counts[k]);
      assert.equal(await pageVar(page, "m_Orderby"), undefined);
      const size = await page.evaluate(() => m_LibInfoList[0].pagesize);
      assert.equal(await page.locator(".lr-hit").count(), Math.min(counts[k], size));
      await step("category");
    });

    test("a full-text search with passages, then a search within its results", async () => {
      const { page } = tab;
      await page.selectOption("#lr-again-scope", "fulltext");
      await page.fill("#lr-again", "合同");
      await submit(page, page.locator(".lr-again form"));
      const total = await shownTotal(page);
      assert.equal(total, engineCount(site, "chl", "全文=合同"));
      await follow(page, page.locator("a.lr-toggle", { hasText: "显示摘要" }));
      assert.equal(await pageVar(page, "m_ZaiYaoNum"), 3);
      const passages = page.locator(".lr-hit .lr-summary");
      assert.ok(await passages.count() > 0, "passages are shown");
      for (const text of await passages.locator("mark.lr-key").allInnerTexts()) assert.equal(text, "合同");
      await step("summaries");

      await page.selectOption("#lr-refine-scope", "fulltext");
      await page.fill("#lr-refine", "违约");
      await submit(page, page.locator(".lr-side form"));
      const sent = queryOf(page.url());
      assert.equal(decoded(sent.get("fulltext")), "违约");
      assert.ok(decoded(sent.get("PreSearchWhere")).includes("全文=合同"), sent.get("PreSearchWhere"));
      const narrowed = await shownTotal(page);
      const expression = await pageVar(page, "m_PreWhere");
      assert.match(expression, /违约/);
      assert.match(expression, /合同/);
      assert.equal(narrowed, engineCount(site, "chl", expression));
      assert.ok(narrowed > 0 && narrowed < total, `${narrowed} of ${total}`);
      // Passages stay on, and both steps' words are marked.
      const marks = new Set(await page.locator(".lr-hit mark.lr-key").allInnerTexts());
      assert.ok(marks.has("违约"), [...marks].join(" "));
      await step("refined");
    });

    test("a title search over chl, lar and cas", async () => {
      const { page } = tab;
      await follow(page, page.locator(".lx-nav a", { hasText: "首页" }));
      await page.fill("#lx-words", "合同");
      for (const code of ["lar", "cas"]) await page.locator(`.lx-chip input[value="${code}"]`).check({ force: true });
      await submit(page, page.locator("form[role=search]").first());
      // chl, the first chip, leads; the others follow in the order of the chips.
      const dbs = decoded(queryOf(page.url()).get("Db")).split(";");
      assert.equal(dbs[0], "chl");
      assert.deepEqual([...dbs].sort(), ["cas", "chl", "lar"]);
      const sections = page.locator(".lr-library");
      assert.equal(await sections.count(), 3);
      const infos = await page.evaluate(() => m_LibInfoList.map((i) => ({ name: i.name, total: i.totalrec })));
      const columns = { chl: "法规标题", lar: "法规标题", cas: "案例标题" };
      let sum = 0;
      for (let i = 0; i < 3; i++) {
        assert.equal(infos[i].total, engineCount(site, infos[i].name, `${columns[infos[i].name]}=%合同%`), infos[i].name);
        assert.match(await sections.nth(i).locator(".lr-category-head").innerText(), new RegExp(`${infos[i].total} 篇`));
        assert.equal(await sections.nth(i).locator(".lr-hit").count(), Math.min(5, infos[i].total));
        sum += infos[i].total;
      }
      assert.equal(await shownTotal(page), sum);
      await step("multi");
      // Each library's full list: the lar block's link.
      const lar = infos.findIndex((i) => i.name === "lar");
      await follow(page, sections.nth(lar).locator("a.lr-more"));
      assert.equal(await pageVar(page, "m_CurLib"), "lar");
      assert.equal(await shownTotal(page), infos[lar].total);
      await step("multi-lar");
    });

    test("a case search", async () => {
      const { page } = tab;
      await follow(page, page.locator(".lx-nav a", { hasText: "案例检索" }));
      assert.equal(await page.locator("main h1").innerText(), "案例检索");
      await page.getByLabel("案例标题").fill("劳动");
      await submit(page, page.locator("main form").first());
      const sent = queryOf(page.url());
      assert.equal(sent.command, "ShowCaseSearchResult");
      assert.equal(sent.get("Db"), "cas");
      const total = await shownTotal(page);
      assert.equal(total, engineCount(site, "cas", "案例标题=%劳动%"));
      assert.equal(await page.locator(".lr-hit").count(), Math.min(20, total));
      await step("case");
    });
  });
}
