// needs: corpus
// Folded keywords on an installation loaded from the law corpus, at desktop and phone
// width: an article number typed in digits and a document number typed with [] from the
// home page's full-text box find the texts that write them 第五百七十七条 and 〔〕, the
// page says which forms it searched, its link repeats the search as typed, paging keeps
// the folding, and the record page marks every form.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { corpusDir, engineCount, useDemo } from "./support/server.mjs";
import { kWidths, keepScreenshot, newTab, queryOf, follow } from "./support/browse.mjs";
import { assertLayout } from "./support/layout.mjs";

let site;
let browser;

useDemo({ corpus: corpusDir }, (s, b) => { site = s; browser = b; });


async function shownTotal(page) {
  return Number((await page.locator(".lr-total strong").first().innerText()).replace(/,/g, ""));
}

// Types `words` into the home page's full-text box and waits for the result page.
async function searchFromHome(page, words) {
  await page.goto(`${site.base}/`);
  await page.fill("#lx-words", words);
  await page.selectOption("#lx-scope", "fulltext");
  await Promise.all([page.waitForNavigation(), page.locator("#lx-words").press("Enter")]);
}

for (const [width, viewport] of kWidths) {
  describe(`folded keywords at ${width} width`, () => {
    let tab;
    const step = async (name) => {
      assert.equal(await tab.page.evaluate(() => m_ErrorInfo), "", `${name}: the page reports an error`);
      await keepScreenshot(tab.page, `fold-${name}-${width}`);
      await assertLayout(tab.page, `${name} at ${width} width`);
      assert.deepEqual(tab.errors, [], `${name}: script errors`);
    };

    before(async () => { tab = await newTab(browser, viewport); });
    after(async () => { if (tab) await tab.context.close(); });

    test("民法典 第577条 finds the texts with 第五百七十七条 and says so", async () => {
      const { page } = tab;
      await searchFromHome(page, "民法典 第577条");
      assert.equal(queryOf(page.url()).get("fold"), "1");
      const note = page.locator(".lr-fold");
      assert.match(await note.innerText(), /^同时检索了：第五百七十七条/);
      const total = await shownTotal(page);
      assert.equal(total, engineCount(site, "chl", "全文=民法典 and (第577条 or 第五百七十七条)"));
      assert.ok(total > engineCount(site, "chl", "全文=民法典 and 第577条"), "folding finds more than the typed form");
      await step("article");

      // The record page marks both forms wherever the text has them.
      await follow(page, page.locator(".lr-hit .lr-title a").first());
      const marked = (await page.locator(".rt-text a[name^=m_] + a").allInnerTexts()).map((t) => t.trim());
      assert.ok(marked.some((t) => t === "第五百七十七条" || t === "第577条"), `marked: ${marked.slice(0, 8)}`);
      await step("record");
      await page.goBack();

      // The note's link repeats the search with the keywords as typed.
      await follow(page, page.locator(".lr-fold a"));
      assert.equal(queryOf(page.url()).get("fold"), "0");
      assert.equal(await page.locator(".lr-fold").count(), 0);
      assert.equal(await shownTotal(page), engineCount(site, "chl", "全文=民法典 and 第577条"));
      await step("as-typed");
    });

    test("paging and ordering keep the folding", async () => {
      const { page } = tab;
      await searchFromHome(page, "第10条");
      const total = await shownTotal(page);
      assert.equal(total, engineCount(site, "chl", "全文=(第10条 or 第十条)"));
      await follow(page, page.getByRole("link", { name: "下一页" }).first());
      assert.equal(queryOf(page.url()).get("fold"), "1");
      assert.match(await page.locator(".lr-fold").innerText(), /^同时检索了：第十条/);
      await step("paged");
      await follow(page, page.getByRole("link", { name: "按相关度" }));
      assert.equal(queryOf(page.url()).get("fold"), "1");
      assert.equal(await shownTotal(page), total);
    });

    test("法释[2001]13号 typed in the full-text box finds 法释〔2001〕13号", async () => {
      const { page } = tab;
      await searchFromHome(page, "法释[2001]13号");
      assert.match(await page.locator(".lr-fold").innerText(), /法释〔2001〕13号/);
      const total = await shownTotal(page);
      assert.ok(total > 0);
      assert.equal(total, engineCount(site, "chl", "全文=法释〔2001〕13号"));
      await step("document-number");
    });
  });
}
