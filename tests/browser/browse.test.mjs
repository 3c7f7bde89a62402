// Browsing a library by its classification on the sample installation, at desktop and
// phone width: from the home page to the list of chl with the tree of its levels of
// authority, one level chosen (the list narrows to it), the next page of that list (the
// same result set, reopened), and a record opened from it; the navigation page's tree
// opened and closed by keyboard; and the pages' answers to bad input. Every page is
// measured (support/layout.mjs), kept as a screenshot and must run without a script error.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { useDemo } from "./support/server.mjs";
import { kWidths, keepScreenshot, newTab, queryOf, follow, pageVar } from "./support/browse.mjs";
import { assertLayout } from "./support/layout.mjs";

let site;
let browser;

useDemo({}, (s, b) => { site = s; browser = b; });

const listInfo = (page) => page.evaluate(() => window.m_LibInfoList[0]);

// The numbers in front of the titles of the list.
async function rowNumbers(page) {
  return (await page.locator(".lr-hit .lr-no").allInnerTexts()).map((t) => Number.parseInt(t, 10));
}

// The tree's panel, opened where it starts folded (phone width).
async function openTree(page) {
  const panel = page.locator(".lb-panel");
  if (!(await panel.evaluate((d) => d.open))) await panel.locator("summary").click();
  assert.ok(await panel.evaluate((d) => d.open), "the tree's panel opens");
  return panel;
}

for (const [width, viewport] of kWidths) {
  describe(`browsing at ${width} width`, () => {
    let tab;
    const step = async (name, { error = "" } = {}) => {
      assert.equal(await pageVar(tab.page, "m_ErrorInfo"), error, `${name}: the page's error text`);
      await tab.page.evaluate(() => window.scrollTo(0, 0));
      await keepScreenshot(tab.page, `browse-${name}-${width}`);
      await assertLayout(tab.page, `${name} at ${width} width`);
      assert.deepEqual(tab.errors, [], `${name}: script errors`);
    };

    before(async () => { tab = await newTab(browser, viewport); });
    after(async () => { if (tab) await tab.context.close(); });

    test("from the home page through the tree of levels to one level's second page and a record", async () => {
      const { page } = tab;
      await page.goto(`${site.base}/`);
      await follow(page, page.getByRole("link", { name: /按效力级别分类浏览/ }));
      let q = queryOf(page.url());
      assert.equal(q.command, "ShowListLib");
      assert.equal(q.get("Db"), "chl");
      const whole = await listInfo(page);
      assert.ok(whole.totalrec > 20, `chl holds more than one page (${whole.totalrec})`);
      assert.equal(await page.locator(".lr-hit").count(), 20);
      assert.equal((await page.locator(".lr-total").innerText()).replace(/\s/g, ""),
        `共${whole.totalrec}篇，第1/${Math.ceil(whole.totalrec / 20)}页`);
      // The tree: beside the list on a wide screen, folded above it on a phone.
      const folded = !(await page.locator(".lb-panel").evaluate((d) => d.open));
      assert.equal(folded, width === "phone");
      const [side, list] = await Promise.all([".lb-side", ".lb-results"].map((s) => page.locator(s).boundingBox()));
      if (width === "desktop") assert.ok(side.x + side.width <= list.x, "the tree stands beside the list");
      else assert.ok(side.y + side.height <= list.y, "the tree stands above the list");
      await step("library");

      // Choose 法律 in the tree of 效力级别.
      const tree = (await openTree(page)).getByRole("navigation", { name: "效力级别分类" });
      assert.equal(await tree.getByRole("link", { name: "全部" }).getAttribute("aria-current"), "true");
      await follow(page, tree.getByRole("link", { name: "法律", exact: true }));
      q = queryOf(page.url());
      assert.equal(q.get("xiaoli_id"), "XA01");
      assert.equal(await pageVar(page, "m_PreWhere"), "效力级别=%#XA01%");
      const level = await listInfo(page);
      assert.ok(level.totalrec > 20 && level.totalrec < whole.totalrec, `the list narrows to one level (${level.totalrec})`);
      const levels = await page.locator(".lr-hit .lr-fields").allInnerTexts();
      assert.equal(levels.length, 20);
      for (const text of levels) assert.match(text, /效力级别\s*法律/);
      assert.match(await page.locator(".lb-filter").innerText(), /效力级别：\s*法律/);
      const chosen = (await openTree(page)).locator(".lb-treebox a[aria-current=true]");
      assert.match(await chosen.innerText(), /^法律/);
      await step("level");

      // The next page reopens the same result set.
      const selectId = await pageVar(page, "m_SelectId");
      await follow(page, page.getByRole("link", { name: "下一页" }));
      q = queryOf(page.url());
      assert.equal(q.get("PreSelectId"), String(selectId));
      assert.equal(q.get("Page"), "1");
      assert.equal(await pageVar(page, "m_SelectId"), selectId);
      assert.equal(await pageVar(page, "m_PreWhere"), "效力级别=%#XA01%");
      const numbers = await rowNumbers(page);
      assert.deepEqual(numbers, Array.from({ length: level.totalrec - 20 }, (_, i) => 21 + i));
      assert.equal((await listInfo(page)).pageno, 1);
      assert.match(await (await openTree(page)).locator(".lb-treebox a[aria-current=true]").innerText(), /^法律/);
      await step("level-page-2");

      // A title opens the record from this list.
      const first = page.locator(".lr-hit .lr-title > a").first();
      const title = (await first.innerText()).trim();
      const rows = await page.evaluate(() => window.m_LibRecList[0]);
      await follow(page, first);
      q = queryOf(page.url());
      assert.equal(q.command, "ShowRecordText");
      assert.equal(q.get("Db"), "chl");
      assert.equal(q.get("Gid"), String(rows[0][1]));
      assert.equal(q.get("Id"), String(rows[0][0]));
      assert.equal(q.get("PreSelectId"), String(selectId));
      assert.ok((await page.locator("h1").innerText()).includes(title), "the record page shows the title listed");
      assert.deepEqual(tab.errors, [], "record: script errors");
    });

    test("the navigation page's tree opens and closes by keyboard and marks the chosen court", async () => {
      const { page } = tab;
      await page.goto(`${site.base}/weblaw/lexora.dll?ShowNavField&Db=cas&navfield=fcourt_id&navfieldval=0202&matchnavfield=yes`);
      const tree = page.getByRole("navigation", { name: "终审法院分类" });
      const marked = tree.locator("a[aria-current=true]");
      assert.equal(await marked.count(), 1);
      assert.match(await marked.innerText(), /^北京市第一中级人民法院/);
      const toggle = tree.getByRole("button", { name: /北京市的下级/ });
      assert.equal(await toggle.getAttribute("aria-expanded"), "true", "the chosen court's branch is open");
      await toggle.focus();
      await page.keyboard.press("Enter");
      assert.equal(await toggle.getAttribute("aria-expanded"), "false");
      assert.equal(await marked.isVisible(), false, "a closed branch hides its courts");
      await page.keyboard.press("Space");
      assert.equal(await toggle.getAttribute("aria-expanded"), "true");
      assert.equal(await marked.isVisible(), true);
      await step("nav-courts");
      // A court leads to the list narrowed to it.
      await follow(page, tree.getByRole("link", { name: "北京市", exact: true }));
      const q = queryOf(page.url());
      assert.equal(q.command, "ShowListLib");
      assert.equal(q.get("fcourt_id"), "02");
      assert.match(await pageVar(page, "m_PreWhere"), /=%#02%/);
      // Without the mark the chosen value is shown but not marked as matched.
      await page.goto(`${site.base}/weblaw/lexora.dll?ShowCaseNavName&Db=cas&navfield=fcourt_id&navfieldval=0202&matchnavfield=no`);
      assert.equal(await page.locator(".lb-treebox a[aria-current=true]").count(), 0);
      assert.equal(await page.locator(".lb-chosen").count(), 1);
      await step("case-nav");
    });

    test("bad input: the pages say what is wrong and show nothing of it as markup", async () => {
      const { page } = tab;
      const module = `${site.base}/weblaw/lexora.dll`;
      await page.goto(`${module}?ShowListLib&Db=nosuch%3Cb%3E`);
      assert.match(await page.getByRole("alert").innerText(), /Db中有不是本系统检索库的代码/);
      assert.equal(await page.locator("main b").count(), 0);
      await step("unknown-db", { error: "查询失败.原因:Db中有不是本系统检索库的代码。系统将退出" });

      await page.goto(`${module}?ShowListLib&Db=chl&Page=99`);
      assert.match(await page.locator("main").innerText(), /第 100 页超出了列表的范围，下面是第 1 页/);
      assert.deepEqual(await rowNumbers(page), Array.from({ length: 20 }, (_, i) => i + 1));
      await step("page-beyond");

      await page.goto(`${module}?ShowNavField&Db=chl&navfield=name%3Cimg%3E`);
      assert.match(await page.getByRole("alert").innerText(), /“name<img>”不是本库可以分类浏览的字段/);
      assert.equal(await page.locator("main img").count(), 0);
      assert.equal(await page.getByRole("navigation", { name: "效力级别分类" }).count(), 1);
      await step("nav-not-a-list");
    });
  });
}
