// needs: corpus
// A reader's way to the documents that cite an article, over an installation loaded from
// the law corpus, at desktop and phone width: a judicial interpretation found by its
// title, the most cited article of its citation list followed to the list of the
// documents citing it, the counts per category as tabs, the list page by page, one citing
// document opened, and an article number of letters answered in the page. Every page is
// measured (support/layout.mjs), kept as a screenshot and must run without a script error.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { corpusDir, useDemo } from "./support/server.mjs";
import { kWidths, keepScreenshot, newTab, queryOf, decoded, follow, pageVar } from "./support/browse.mjs";
import { assertLayout } from "./support/layout.mjs";

// An interpretation of the corpus that cites an article cited by several others.
const kStart = "最高人民法院关于内地与香港特别行政区法院就仲裁程序相互协助保全的安排";
const kPageSize = 3;

let site;
let browser;

useDemo({ corpus: corpusDir }, (s, b) => { site = s; browser = b; });

const titleOf = async (page) => (await page.locator("h1").innerText()).replace(/\s*(现行有效|已被修改|已失效)$/, "").trim();

for (const [width, viewport] of kWidths) {
  describe(`linked names at ${width} width`, () => {
    let tab;
    let listUrl = "";
    let cited = null;
    const step = async (name) => {
      assert.equal(await pageVar(tab.page, "m_ErrorInfo"), "", `${name}: the page reports an error`);
      await tab.page.evaluate(() => window.scrollTo(0, 0));
      await keepScreenshot(tab.page, `linknames-${name}-${width}`);
      await assertLayout(tab.page, `${name} at ${width} width`);
      assert.deepEqual(tab.errors, [], `${name}: script errors`);
    };

    before(async () => { tab = await newTab(browser, viewport); });
    after(async () => { if (tab) await tab.context.close(); });

    test("the citing count of a cited article leads to the documents that cite it", async () => {
      const { page } = tab;
      await page.goto(`${site.base}/weblaw/lexora.dll?ShowSearchResult&Db=chl&name=${escape(kStart)}`);
      await follow(page, page.locator(".lr-hit .lr-title > a", { hasText: kStart }).first());
      assert.equal(await titleOf(page), kStart);
      // The largest citing count of the citation list.
      const counts = page.locator(".rt-side-box", { hasText: "本文引用的法条" }).locator("a.rt-count", { hasText: /\d+ 篇$/ });
      const labels = await counts.allInnerTexts();
      assert.ok(labels.length > 0, "the citation list shows citing counts");
      const numbers = labels.map((t) => Number(/(\d+) 篇$/.exec(t)[1]));
      const most = numbers.indexOf(Math.max(...numbers));
      const item = counts.nth(most).locator("xpath=ancestor::li[1]");
      cited = { label: labels[most].replace(/\s*\d+ 篇$/, ""), count: numbers[most], article: /第(\d+)条/.exec(await item.innerText())[1] };
      await follow(page, counts.nth(most));
      const sent = queryOf(page.url());
      assert.equal(sent.command, "ShowLinkNames");
      assert.equal(decoded(sent.get("HtmTiao")), cited.article);
      assert.match(decoded(sent.get("keylist")), /^<lib>chl\(.*<\/lib>$/, "the page sends its keylist");
      assert.equal(await pageVar(page, "m_LinkLibCount"), 9);
      // The tab of the category followed is current and shows the count of the citation list.
      const current = page.locator(".lk-tab[aria-current=page]");
      assert.match(await current.innerText(), new RegExp(`^${cited.label}\\s*${cited.count}`));
      assert.equal(await page.locator(".lk-tab").count(), 9);
      const rows = page.locator(".lk-list li");
      assert.equal(await rows.count(), Math.min(cited.count, 20));
      assert.ok((await page.locator(".lk-list .lk-title").allInnerTexts()).includes(kStart), "the starting document cites it");
      assert.match(await page.locator(".lk-total").innerText(), new RegExp(`^共 ${cited.count} 篇`));
      listUrl = page.url();
      await step("list");
    });

    test("the list page by page", async () => {
      const { page } = tab;
      assert.ok(cited.count > kPageSize, `the article is cited more than ${kPageSize} times`);
      await page.goto(listUrl.replace(/PageSize=\d+/, `PageSize=${kPageSize}`));
      const pages = Math.ceil(cited.count / kPageSize);
      const first = await page.locator(".lk-list .lk-title").allInnerTexts();
      assert.equal(first.length, kPageSize);
      assert.equal(await page.locator(".lr-pager .lr-current").innerText(), "1");
      const seen = new Set(first);
      for (let n = 2; n <= pages; n++) {
        await follow(page, page.locator(".lr-pager a", { hasText: "下一页" }));
        assert.equal(decoded(queryOf(page.url()).get("Page")), String(n - 1));
        const titles = await page.locator(".lk-list .lk-title").allInnerTexts();
        assert.equal(titles.length, n < pages ? kPageSize : cited.count - kPageSize * (pages - 1), `page ${n}`);
        for (const t of titles) seen.add(t);
        if (n === 2) await step("page-2");
      }
      assert.equal(seen.size, cited.count, "every citing document once over the pages");
      assert.equal(await page.locator(".lr-pager .lr-off", { hasText: "下一页" }).count(), 1);
    });

    test("a citing document opens", async () => {
      const { page } = tab;
      await page.goto(listUrl);
      const entry = page.locator(".lk-list .lk-title").filter({ hasNotText: kStart }).first();
      const name = (await entry.innerText()).trim();
      await follow(page, entry);
      assert.equal(queryOf(page.url()).command, "ShowRecordText");
      assert.equal(await titleOf(page), name);
      assert.ok((await page.locator(".rt-text").innerText()).length > 50, "the document shows its text");
      await step("opened");
    });

    test("an article number of letters is answered in the page", async () => {
      const { page } = tab;
      await page.goto(`${site.base}/weblaw/lexora.dll?ShowLinkNames&GidHtm=1&HtmTiao=abc&Db=%u4E2D%&SubKm=x`);
      assert.equal(decoded(queryOf(page.url()).get("HtmTiao")), "abc");
      assert.match(await page.locator(".lx-error").innerText(), /^查询失败/);
      assert.equal(await page.locator(".lk-list").count(), 0);
      assert.equal(await pageVar(page, "m_SubKm"), 0);
      await assertLayout(page, `bad article number at ${width} width`);
      assert.deepEqual(tab.errors, [], "script errors");
    });
  });
}
