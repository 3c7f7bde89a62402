// A reader studying one article of the sample 中华人民共和国合同法, at desktop and phone
// width: from a regulation that cites one of its articles to the article's practice
// guides, its revision history and its interpretation (the tabs of ShowSlcResult), the
// chapters of the interpretation work and one chapter, and back to the law at the
// article; then from the home page to the interpretation index, the work's table of
// contents and one interpreted article. Every page is measured (support/layout.mjs),
// kept as a screenshot and must run without a script error.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { useDemo } from "./support/server.mjs";
import { kWidths, keepScreenshot, newTab, queryOf, decoded, follow, pageVar } from "./support/browse.mjs";
import { assertLayout } from "./support/layout.mjs";

const kLaw = "中华人民共和国合同法";

let site;
let browser;

useDemo({}, (s, b) => { site = s; browser = b; });

// The first document of the full-text hits for the law's name whose citation list
// names an article of the law with practice guides: its URL and the citation's item.
async function citingDocument(page) {
  await page.goto(`${site.base}/`);
  await page.fill("#lx-words", kLaw);
  await page.selectOption("#lx-scope", "fulltext");
  await Promise.all([page.waitForNavigation(), page.locator("form[role=search]").first().locator("button[type=submit]").click()]);
  const hits = await page.locator(".lr-hit .lr-title > a").evaluateAll((as) => as.map((a) => a.href));
  for (const url of hits) {
    await page.goto(url);
    const item = page.locator(".rt-side-box", { hasText: "本文引用的法条" }).locator("li")
      .filter({ hasText: `《${kLaw}》` }).filter({ has: page.locator("a.rt-count", { hasText: "实务指南" }) });
    if (await item.count()) return item.first();
  }
  return null;
}

for (const [width, viewport] of kWidths) {
  describe(`study journey at ${width} width`, () => {
    let tab;
    const step = async (name) => {
      assert.equal(await pageVar(tab.page, "m_ErrorInfo"), "", `${name}: the page reports an error`);
      await tab.page.evaluate(() => window.scrollTo(0, 0));
      await keepScreenshot(tab.page, `study-${name}-${width}`);
      await assertLayout(tab.page, `${name} at ${width} width`);
      assert.deepEqual(tab.errors, [], `${name}: script errors`);
    };
    const tabLink = (name) => tab.page.locator(".st-tabs a.st-tab", { hasText: name });
    let article = 0;

    before(async () => { tab = await newTab(browser, viewport); });
    after(async () => { if (tab) await tab.context.close(); });

    test("a cited article's practice guides, from the citing document", async () => {
      const { page } = tab;
      const item = await citingDocument(page);
      assert.ok(item, `a sample document cites an article of ${kLaw} that has practice guides`);
      article = Number(/第(\d+)条/.exec(await item.innerText())[1]);
      await Promise.all([page.waitForNavigation(), item.locator("a.rt-count", { hasText: "实务指南" }).click()]);
      const sent = queryOf(page.url());
      assert.equal(sent.command, "ShowSlcResult");
      assert.equal(decoded(sent.get("Db")), "jin");
      assert.equal(decoded(sent.get("Tiao")), String(article));
      assert.equal(await pageVar(page, "m_HtmName"), kLaw);
      const count = Number(await pageVar(page, "m_ResultNum"));
      assert.ok(count > 0, "the article has guides");
      assert.equal(await page.locator(".st-item").count(), count, "one block per guide");
      assert.equal(await page.locator("h1").innerText(), `${kLaw}第${article}条`);
      const current = page.locator(".st-tab[aria-current=page]");
      assert.equal(await current.locator(".st-count").innerText(), String(count));
      assert.match(await current.innerText(), /^实务指南/);
      // The other tabs show how much they hold once their counts have come.
      await page.locator(".st-tab:not([aria-current]) .st-count").nth(1).waitFor();
      assert.ok(Number(await tabLink("修订沿革").locator(".st-count").innerText()) > 0, "the history tab counts its versions");
      assert.equal(await tabLink("条文释义").locator(".st-count").innerText(), "1");
      await step("guides");
    });

    test("the same article's revision history and interpretation, by the tabs", async () => {
      const { page } = tab;
      await follow(page, tabLink("修订沿革"));
      assert.equal(decoded(queryOf(page.url()).get("Db")), "his");
      assert.equal(await pageVar(page, "m_Tiao"), String(article));
      assert.ok(Number(await pageVar(page, "m_ResultNum")) > 0, "the article has a history");
      assert.ok((await page.locator(".st-his").innerText()).trim().length > 10, "the history shows its wording");
      await step("history");

      await follow(page, tabLink("条文释义"));
      assert.equal(decoded(queryOf(page.url()).get("Db")), "siy");
      assert.equal(await pageVar(page, "m_ResultNum"), "1");
      const material = page.locator(".st-siy");
      assert.match(await material.innerText(), /释义标题[\s\S]*法条内容[\s\S]*释义内容/);
      await step("interpretation");
    });

    test("the chapters of the interpretation work, one chapter, and back to the law at the article", async () => {
      const { page } = tab;
      const back = await page.getByRole("link", { name: `返回法规原文第${article}条` }).getAttribute("href");
      await follow(page, page.getByRole("link", { name: "本法释义的全部章节" }));
      assert.equal(await pageVar(page, "m_Tiao"), "0");
      const chapters = page.locator(".st-siy a[href^='javascript:SyDetail']");
      assert.ok(await chapters.count() > 0, "the work has chapters");
      assert.ok(Number(await pageVar(page, "m_ResultNum")) >= await chapters.count(), "the count is of the interpreted articles");
      await step("chapters");

      const name = (await chapters.first().innerText()).trim();
      await follow(page, chapters.first());
      const sent = queryOf(page.url());
      assert.equal(decoded(sent.get("Db")), "sychapter");
      assert.ok(Number(decoded(sent.get("CGid"))) > 0);
      assert.equal((await page.locator(".st-tab[aria-current=page]").innerText()).trim(), "条文释义");
      assert.match(await page.locator(".st-sychapter").innerText(), new RegExp(`释义标题：\\s*${name}`));
      await step("chapter");

      await follow(page, page.getByRole("link", { name: "返回释义章节目录" }));
      assert.equal(decoded(queryOf(page.url()).get("Db")), "siy");
      await page.goto(new URL(back, site.base).href);
      assert.equal(queryOf(page.url()).command, "ShowRecordText");
      assert.equal(await pageVar(page, "m_Tiao"), String(article));
      assert.match(await page.locator("h1").innerText(), new RegExp(kLaw));
    });

    test("the interpretation index, the work's contents and one interpreted article", async () => {
      const { page } = tab;
      await page.goto(`${site.base}/`);
      const nav = page.locator(".lx-nav").getByRole("link", { name: "条文释义" });
      await follow(page, nav);
      assert.equal(queryOf(page.url()).command, "ShowSiyIndex");
      const work = page.locator(".st-works a").first();
      await page.waitForFunction(() => {
        const a = document.querySelector(".st-works a");
        return a && !/^释义作品 /.test(a.textContent);
      });
      const title = (await work.innerText()).trim();
      assert.match(title, /释义/);
      await step("index");

      await follow(page, work);
      assert.equal(queryOf(page.url()).command, "ShowSiyList");
      assert.equal(await page.locator("h1").innerText(), title);
      const links = page.locator(".st-item-links a");
      assert.ok(await links.count() > 1, "the contents list the interpreted articles");
      assert.ok(await page.locator(".st-chapter h2").count() > 0, "by chapter");
      await step("contents");

      const second = links.nth(1);
      const label = (await second.innerText()).trim();
      await follow(page, second);
      const sent = queryOf(page.url());
      assert.equal(sent.command, "ShowRecordText");
      assert.equal(decoded(sent.get("Db")), "syitem");
      assert.equal(await pageVar(page, "m_ErrorInfo"), "");
      assert.match(await page.locator(".rt-field", { hasText: "法条内容" }).innerText(), new RegExp(label.replace("条", "")));
      await step("interpreted-article");
    });
  });
}

describe("study pages with bad input", () => {
  test("say in the page what is wrong, and run nothing of the request", async () => {
    const tab = await newTab(browser, kWidths[0][1]);
    const dialogs = [];
    tab.page.on("dialog", (d) => { dialogs.push(d.message()); d.dismiss(); });
    try {
      for (const [query, said] of [
        ["ShowSlcResult&Db=%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E&Gid=2&Tiao=3", /没有这类条文资料/],
        ["ShowSlcResult&Db=jin&Gid=2&Tiao=abc", /条文序号应为数字/],
        ["ShowSlcResult&Db=his&Gid=4&Tiao=999", /本条暂无修订沿革/],
        ["ShowSlcResult&Db=siy&Gid=999999&Tiao=0", /这部法规暂无条文释义/],
        ["ShowSiyList&Db=%22)%3Balert(1)//&TGid=1", /没有这个条文释义库/],
        ["ShowSiyList&Db=syitem&TGid=12345", /没有找到这部释义的条文/],
      ]) {
        await tab.page.goto(`${site.module}?${query}`);
        assert.match(await tab.page.locator(".lx-message").first().innerText(), said, query);
      }
      assert.equal(await tab.page.locator("img[src=x]").count(), 0);
      assert.deepEqual(dialogs, []);
      assert.deepEqual(tab.errors, []);
    } finally {
      await tab.context.close();
    }
  });
});
