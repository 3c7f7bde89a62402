// needs: corpus
// A reader's way through the record pages of an installation loaded from the law corpus,
// at desktop and phone width: a full-text search, the third hit opened with its keyword
// marks, the marks walked through, a citation of a judicial interpretation followed to the
// cited law at its article, and a document of the law's class opened. Every record page
// is measured (support/layout.mjs), kept as a screenshot and must run without a script
// error.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { corpusDir, useDemo } from "./support/server.mjs";
import { kWidths, keepScreenshot, newTab, queryOf, decoded, follow, inView, pageVar } from "./support/browse.mjs";
import { assertLayout } from "./support/layout.mjs";

let site;
let browser;

useDemo({ corpus: corpusDir }, (s, b) => { site = s; browser = b; });

for (const [width, viewport] of kWidths) {
  describe(`record journey at ${width} width`, () => {
    let tab;
    const step = async (name) => {
      assert.equal(await pageVar(tab.page, "m_ErrorInfo"), "", `${name}: the page reports an error`);
      await tab.page.evaluate(() => window.scrollTo(0, 0));  // the shot starts at the top
      await keepScreenshot(tab.page, `record-journey-${name}-${width}`);
      await assertLayout(tab.page, `${name} at ${width} width`);
      assert.deepEqual(tab.errors, [], `${name}: script errors`);
    };

    before(async () => { tab = await newTab(browser, viewport); });
    after(async () => { if (tab) await tab.context.close(); });

    test("a full-text search, its third hit and the walk through its keyword marks", async () => {
      const { page } = tab;
      await page.goto(`${site.base}/`);
      await page.fill("#lx-words", "罪名");
      await page.selectOption("#lx-scope", "fulltext");
      await Promise.all([page.waitForNavigation(), page.locator("form[role=search]").first().locator("button[type=submit]").click()]);
      assert.equal(queryOf(page.url()).command, "ShowSearchResult");
      const third = page.locator(".lr-hit .lr-title > a").nth(2);
      const title = (await third.innerText()).trim();
      await follow(page, third);
      const opened = queryOf(page.url());
      assert.equal(opened.command, "ShowRecordText");
      assert.equal(opened.get("Id"), "2");
      assert.equal((await page.locator("h1").innerText()).replace(/\s*现行有效$|\s*已被修改$/, "").trim(), title);
      assert.ok(await page.locator("h1 .rt-badge").count(), "the validity badge stands beside the title");
      // The marks: as many as the text carries anchors, walked forward and back.
      const marks = await page.locator(".rt-text a[name^=m_]").count();
      assert.ok(marks >= 2, `the third hit has keyword marks (${marks})`);
      assert.equal(await page.locator(".rt-hitcount").innerText(), `关键词 ${marks} 处`);
      await page.getByRole("button", { name: /下一处/ }).click();
      await page.getByRole("button", { name: /下一处/ }).click();
      assert.equal(await page.locator(".rt-hitcount").innerText(), `2 / ${marks}`);
      assert.ok(await inView(page.locator(".rt-hit-current")), "the current mark is in view");
      assert.equal((await page.locator(".rt-hit-current").innerText()).trim(), "罪名");
      await page.keyboard.press("p");
      assert.equal(await page.locator(".rt-hitcount").innerText(), `1 / ${marks}`);
      // The way back leads to the result list at its page.
      const back = queryOf(new URL(await page.locator(".rt-bar a", { hasText: "返回列表" }).getAttribute("href"), site.base).href);
      assert.equal(back.command, "ShowSearchResult");
      await step("hit");
    });

    test("a citation of the judicial interpretation leads to the cited law at its article", async () => {
      const { page } = tab;
      assert.equal(await page.locator(".rt-field", { hasText: "效力级别" }).locator("dd").innerText(), "司法解释");
      const cite = page.locator(".rt-side-box", { hasText: "本文引用的法条" }).locator("li > a").last();
      const wanted = /《(.+)》第(\d+)条/.exec(await cite.innerText());
      assert.ok(wanted, "the citation names a law and an article");
      await follow(page, cite);
      const sent = queryOf(page.url());
      assert.equal(sent.command, "ShowRecordText");
      assert.equal(decoded(sent.get("HtmTiao")), wanted[2]);
      assert.equal(await pageVar(page, "m_Tiao"), wanted[2]);
      assert.match(await page.locator("h1").innerText(), new RegExp(wanted[1].replace(/[()（）]/g, ".")));
      // The page stands at the article: its anchor is in view, below the action bar.
      const article = page.locator(`.rt-text a[name='${wanted[2]}'] + .rt-copy`);
      assert.ok(await inView(article), `article ${wanted[2]} is in view`);
      const bar = await page.locator(".rt-bar").boundingBox();
      const at = await article.boundingBox();
      assert.ok(at.y >= bar.y + bar.height - 1, "the article is not under the action bar");
      // A long law: its contents and the jump box.
      assert.ok(await page.locator(".rt-toc").count(), "the law has a table of contents");
      const box = page.getByRole("textbox", { name: "跳到条" });
      await box.fill("第一条");
      await box.press("Enter");
      assert.ok(await inView(page.locator(".rt-text a[name='1'] + .rt-copy")), "article 1 after the jump");
      // The dated versions of the law: this one is among them and marked, or it is the only one.
      const versions = page.locator(".rt-versions");
      await versions.locator("summary").click();
      await versions.locator("li, p:not(:has-text('正在查找'))").first().waitFor();
      if (await versions.locator("li").count()) assert.equal(await versions.locator("li[aria-current=page]").count(), 1);
      else assert.equal((await versions.locator("p").innerText()).trim(), "本库只收有这一个版本。");
      await step("cited-law");
    });

    // The interpretation has no class of its own (no branch of law); the cited law has one.
    test("a document of the same class as the cited law opens", async () => {
      const { page } = tab;
      const same = page.locator(".rt-side-box", { hasText: "同类文件" }).locator("li a").first();
      const name = (await same.innerText()).trim();
      await follow(page, same);
      assert.equal(queryOf(page.url()).command, "ShowRecordText");
      assert.equal((await page.locator("h1").innerText()).replace(/\s*(现行有效|已被修改)$/, "").trim(), name);
      assert.ok((await page.locator(".rt-text").innerText()).length > 100, "the document shows its text");
      await step("same-class");
    });
  });
}
