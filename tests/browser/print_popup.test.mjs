// The print view and the article pop-up on the sample demo installation, at desktop and
// phone width: a regulation found by a title search from the home page, its print view
// opened from the record page's print button, shown as printed and saved as an A4 PDF
// whose text (pdftotext) holds the title and the first article; then the articles the
// regulation cites shown in their pop-up (hover on a desktop, the preview button on a
// phone) with the text ShowAjaxItem gives, and closed with Escape and the close button.
// Screenshots kept, layout measured, no script error.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { join } from "node:path";
import { artifacts, fetchGbk, useDemo } from "./support/server.mjs";
import { kWidths, keepScreenshot, newTab, queryOf, follow } from "./support/browse.mjs";
import { assertLayout } from "./support/layout.mjs";

// A sample regulation whose articles cite articles of sample laws.
const kTitle = "安全生产法实施条例";
const kFirstArticle = "第一条 为了规范安全生产法实相关活动";

let site;
let browser;

useDemo({}, (s, b) => { site = s; browser = b; });

// The text of a PDF file, by pdftotext; white space removed, since the lines of a PDF
// break where the page's lines did.
function pdfText(path) {
  const run = spawnSync("pdftotext", ["-enc", "UTF-8", path, "-"], { encoding: "utf8" });
  assert.ok(!run.error, "pdftotext is needed (poppler-utils, scripts/install-deps.sh)");
  assert.equal(run.status, 0, run.stderr);
  return run.stdout.replace(/\s+/g, "");
}

// The lines of each page of a PDF file.
function pdfPages(path) {
  const info = spawnSync("pdfinfo", [path], { encoding: "utf8" });
  const count = Number((/Pages:\s+(\d+)/.exec(info.stdout) || [])[1] || 0);
  const pages = [];
  for (let p = 1; p <= count; p++) {
    const run = spawnSync("pdftotext", ["-enc", "UTF-8", "-layout", "-f", String(p), "-l", String(p), path, "-"], { encoding: "utf8" });
    pages.push(run.stdout.split("\n").map((l) => l.trim()).filter(Boolean));
  }
  return pages;
}

// The text of an HTML fragment as a page shows it, white space removed.
async function fragmentText(page, html) {
  return page.evaluate((h) => {
    const t = document.createElement("template");
    t.innerHTML = h;
    const div = document.createElement("div");
    div.appendChild(t.content);
    return div.textContent;
  }, html).then((t) => t.replace(/\s+/g, ""));
}

for (const [width, viewport] of kWidths) {
  describe(`print view and article pop-up at ${width} width`, () => {
    let tab;
    const check = async (page, name, errors) => {
      await page.evaluate(() => window.scrollTo(0, 0));
      await keepScreenshot(page, `print-popup-${name}-${width}`);
      await assertLayout(page, `${name} at ${width} width`);
      assert.deepEqual(errors, [], `${name}: script errors`);
    };

    before(async () => { tab = await newTab(browser, viewport); });
    after(async () => { if (tab) await tab.context.close(); });

    test("a regulation found from the home page prints cleanly and saves as a PDF", async () => {
      const { page, context } = tab;
      await page.goto(`${site.base}/`);
      await page.fill("#lx-words", kTitle);
      await page.selectOption("#lx-scope", "name");
      await follow(page, page.locator("form[role=search]").first().locator("button[type=submit]"));
      await follow(page, page.locator(".lr-hit .lr-title > a", { hasText: kTitle }).first());
      assert.equal(queryOf(page.url()).command, "ShowRecordText");
      const gid = await page.evaluate(() => window.m_Gid);

      // The print button opens the print view in a tab of its own.
      const printLink = page.locator(".rt-tools a", { hasText: "打印" });
      const [printTab] = await Promise.all([context.waitForEvent("page"), printLink.click()]);
      await printTab.waitForLoadState("load");
      const sent = queryOf(printTab.url());
      assert.equal(sent.command, "ShowPrintRecordText");
      assert.equal(sent.get("Gid"), gid);
      assert.equal(sent.get("Db"), "chl");
      const printErrors = [];
      printTab.on("pageerror", (e) => printErrors.push(String(e)));

      try {
        const doc = printTab.locator("#pv-doc");
        assert.equal((await printTab.locator(".pv-title").innerText()).trim(), kTitle);
        assert.match(await printTab.title(), new RegExp(`^${kTitle}`));
        assert.ok((await doc.innerText()).replace(/\s+/g, " ").includes(kFirstArticle.replace(/\s+/g, " ")), "the first article");
        // The document alone: no field table, lists, site navigation or keyword marks.
        for (const absent of ["table.td3", ".lx-header", ".rt-side", ".rt-toc", "a[name^=m_]"]) {
          assert.equal(await printTab.locator(absent).count(), 0, `${absent} in the print view`);
        }
        assert.ok(await printTab.getByRole("button", { name: "打印" }).isVisible(), "the print button on screen");
        const back = queryOf(new URL(await printTab.locator("#pv-back").getAttribute("href"), site.base).href);
        assert.equal(back.command, "ShowRecordText");
        assert.equal(back.get("Gid"), gid);
        await check(printTab, "print-view", printErrors);

        // As printed: the bar is gone, the text keeps the page, headings stay with their text.
        await printTab.emulateMedia({ media: "print" });
        assert.equal(await printTab.locator(".pv-bar").evaluate((el) => getComputedStyle(el).display), "none");
        const heading = await printTab.locator("p.zhang").first().evaluate((el) => getComputedStyle(el).breakAfter);
        assert.equal(heading, "avoid");
        const pdf = join(artifacts, `print-popup-print-view-${width}.pdf`);
        await printTab.pdf({ path: pdf, format: "A4", preferCSSPageSize: true, printBackground: true });
        const text = pdfText(pdf);
        assert.ok(text.includes(kTitle), "the PDF holds the title");
        assert.ok(text.includes(kFirstArticle.replace(/\s+/g, "")), "the PDF holds the first article");
        assert.ok(!text.includes("返回全文") && !text.includes("打印"), "the PDF holds no controls");
        // A text of many pages (the regulation eight times over): no page ends with the
        // title or a chapter heading, which would stand apart from the text they head.
        await printTab.evaluate(() => {
          const d = document.getElementById("pv-doc");
          d.innerHTML = d.innerHTML.repeat(8);
        });
        const longPdf = join(artifacts, `print-popup-print-long-${width}.pdf`);
        await printTab.pdf({ path: longPdf, format: "A4", preferCSSPageSize: true });
        const pages = pdfPages(longPdf);
        assert.ok(pages.length >= 3, `the long text fills several pages (${pages.length})`);
        for (let p = 0; p < pages.length - 1; p++) {
          const last = pages[p][pages[p].length - 1] || "";
          assert.doesNotMatch(last, /^第[一二三四五六七八九十]+章/, `page ${p + 1} ends with a heading`);
          assert.notEqual(last, kTitle, `page ${p + 1} ends with the title`);
        }
        await printTab.emulateMedia({ media: "screen" });
        assert.deepEqual(printErrors, []);
      } finally {
        await printTab.close();
      }
      assert.deepEqual(tab.errors, []);
    });

    test("a cited article shows in its pop-up and closes with Escape and the close button", async () => {
      const { page } = tab;
      const cite = page.locator(".rt-side-box", { hasText: "本文引用的法条" }).locator("li > a[data-article-gid]").first();
      const gid = await cite.getAttribute("data-article-gid");
      const tiao = await cite.getAttribute("data-article-tiao");
      const wanted = await fragmentText(page, (await fetchGbk(`${site.module}?ShowAjaxItem&Gid=${gid}&TiaoNum=${tiao}`)).text);
      assert.match(wanted, /^第[一二三四五六七八九十百]+条/, "the fragment is the article");

      const pop = page.locator(".lx-pop");
      const previewButton = cite.locator("xpath=following-sibling::button[1]");
      if (width === "desktop") {
        // Hover: the pop-up opens beside the link after a moment, without taking focus.
        await cite.hover();
        await pop.waitFor();
        await page.locator(".lx-pop-text").waitFor();
        const at = await pop.boundingBox();
        const link = await cite.boundingBox();
        assert.ok(Math.abs(at.y - (link.y + link.height)) < 40 || Math.abs(at.y + at.height - link.y) < 40, "beside the link");
        await page.keyboard.press("Escape");
        await pop.waitFor({ state: "detached" });
      }
      // The preview button (a tap on a phone): focus moves into the pop-up.
      await previewButton.click();
      await page.locator(".lx-pop-text").waitFor();
      assert.equal((await page.locator(".lx-pop-text").innerText()).replace(/\s+/g, ""), wanted);
      assert.equal(await page.evaluate(() => document.activeElement && document.activeElement.className), "lx-pop-close");
      const box = await pop.boundingBox();
      assert.ok(box.x >= 0 && box.x + box.width <= viewport.width, "the pop-up fits the screen");
      assert.equal(await pop.getAttribute("role"), "dialog");
      await check(page, "popup", tab.errors);
      await page.keyboard.press("Escape");
      await pop.waitFor({ state: "detached" });
      assert.equal(await page.evaluate(() => document.activeElement && document.activeElement.textContent), "预览",
        "focus back on the preview button");

      // The keyboard walks through it and on to the page, which closes it.
      await previewButton.press("Enter");
      await page.locator(".lx-pop-text").waitFor();
      await page.keyboard.press("Tab");
      assert.equal(await page.evaluate(() => document.activeElement.className), "lx-pop-more");
      await page.keyboard.press("Tab");
      await pop.waitFor({ state: "detached" });

      // Again, closed with its close button.
      await previewButton.click();
      await page.locator(".lx-pop-text").waitFor();
      await page.getByRole("button", { name: "关闭条文预览" }).click();
      await pop.waitFor({ state: "detached" });
      assert.deepEqual(tab.errors, []);
    });

    test("the pop-up's article link opens the article in the page itself", async () => {
      const { page } = tab;
      const cite = page.locator(".rt-side-box", { hasText: "本文引用的法条" }).locator("li > a[data-article-gid]").nth(1);
      const gid = await cite.getAttribute("data-article-gid");
      const tiao = await cite.getAttribute("data-article-tiao");
      await cite.locator("xpath=following-sibling::button[1]").click();
      await page.locator(".lx-pop-text").waitFor();
      await follow(page, page.locator(".lx-pop-more"));
      const opened = queryOf(page.url());
      assert.equal(opened.command, "ShowRecordText");
      assert.equal(opened.get("Gid"), gid);
      assert.equal(opened.get("HtmTiao"), tiao);
      assert.equal(await page.locator(".lx-pop").count(), 0);
      assert.deepEqual(tab.errors, []);
    });
  });
}
