// The pages of the web site that no command writes (the entrance lexora.asp, the search
// over several libraries ShowMultiLibResult.asp, the entrance of the advanced search
// ShowComplex.asp) in Chromium at desktop and phone width: a journey from / through the
// site navigation into each, and from each into the command pages; file names found
// whatever their case; the number check of the advanced form.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { fetchGbk, useDemo } from "./support/server.mjs";
import { kWidths, keepScreenshot, newTab, queryOf, decoded, follow } from "./support/browse.mjs";
import { assertLayout } from "./support/layout.mjs";

let site;
let browser;

useDemo({}, (s, b) => { site = s; browser = b; });

describe("file names without case", () => {
  test("assets and pages answer whatever the case of their names", async () => {
    for (const path of ["js/listfields.js", "js/ListFields.js", "LEXORA.CSS", "Lexora.Js", "lexora.asp", "LEXORA.ASP",
      "showcomplex.asp", "showmultilibresult.asp"]) {
      const r = await fetch(`${site.base}/weblaw/${path}`);
      assert.equal(r.status, 200, path);
    }
    // Folders are not folded, and a name that is no asset stays refused.
    for (const [path, status] of [["JS/listfields.js", 404], ["Settings.INI", 403], ["SETTINGS.ini", 403]]) {
      const r = await fetch(`${site.base}/weblaw/${path}`);
      assert.equal(r.status, status, path);
    }
  });

  test("a template saved under another case of its name is the installation's", async () => {
    const path = join(site.install, "weblaw", "showcomplex.asp");
    writeFileSync(path, "<!DOCTYPE html><title>own</title><p>own copy</p>");
    const { text } = await fetchGbk(`${site.base}/weblaw/ShowComplex.asp`);
    assert.match(text, /own copy/);
    assert.doesNotMatch(text, /Read from resource/);
    writeFileSync(path, "");  // an empty file is an empty page
    assert.equal((await fetchGbk(`${site.base}/weblaw/ShowComplex.asp`)).text, "");
    const { unlinkSync } = await import("node:fs");
    unlinkSync(path);
    assert.match((await fetchGbk(`${site.base}/weblaw/ShowComplex.asp`)).text, /<!--Read from resource-->$/);
  });
});

describe("number fields", () => {
  test("the form takes a number only; the server leaves out what is none", async () => {
    const tab = await newTab(browser, { width: 1366, height: 900 });
    const { page } = tab;
    await page.goto(`${site.module}?ShowComplexSearchForm&lib=syitem`);
    const input = page.locator("input[name=ItemNum]");
    await input.fill("第3条");
    const before = page.url();
    await page.click("main form button[type=submit]");
    assert.equal(page.url(), before, "sent with a value that is no number");
    assert.equal(await input.getAttribute("aria-invalid"), "true");
    assert.match(await page.locator(`#${await input.getAttribute("aria-describedby")}`).innerText(), /只能填写数字/);
    assert.match(await page.locator("main form [role=alert]").first().innerText(), /有数字填写得不对/);
    await input.fill("3");
    assert.equal(await input.getAttribute("aria-invalid"), null, "the mark goes once the value is right");
    await Promise.all([page.waitForNavigation(), page.click("main form button[type=submit]")]);
    assert.equal(queryOf(page.url()).get("ItemNum"), "3");
    assert.equal(await page.evaluate(() => m_ErrorInfo), "");
    // A forged value is no condition, not a failed search.
    await page.goto(`${site.module}?ShowSearchResult&Db=syitem&ItemNum=abc`);
    assert.equal(await page.evaluate(() => m_ErrorInfo), "");
    assert.deepEqual(tab.errors, []);
    await tab.context.close();
  });
});

for (const [width, viewport] of kWidths) {
  describe(`site pages at ${width} width`, () => {
    test("from / through the site navigation into every page and on", async () => {
      const tab = await newTab(browser, viewport);
      const { page } = tab;
      const step = async (name) => {
        await keepScreenshot(page, `site-${name}-${width}`);
        await assertLayout(page, `${name} at ${width} width`);
        assert.deepEqual(tab.errors, [], `${name}: script errors`);
      };
      await page.goto(`${site.base}/`);
      assert.equal(queryOf(page.url()).command, "ShowSearchForm");
      await follow(page, page.locator("footer").getByRole("link", { name: "网站导航" }));
      await follow(page, page.getByRole("link", { name: "网站首页" }));

      // The entrance: the installation's libraries to search, the ways in.
      assert.match(page.url(), /\/weblaw\/lexora\.asp$/);
      await page.locator(".lx-chip").first().waitFor();
      assert.equal(await page.locator("h1").innerText(), "Lexora 法律检索");
      const held = await page.evaluate(() => LX.libraries().map((l) => l.code));
      assert.ok(held.includes("chl"), held.join(","));
      assert.equal(await page.locator(".lx-chip").count(), held.length);
      await step("entrance");
      for (const name of ["法律检索首页", "多库检索", "高级检索", "数据库一览", "分类浏览", "案例检索", "实务指南", "最新法规"]) {
        assert.equal(await page.locator(".lw-sections").getByRole("link", { name }).count(), 1, name);
      }
      // Its search box asks the module, as the home page's does.
      await page.fill("#lx-words", "合同");
      const request = page.waitForRequest((r) => r.url().includes("ShowSearchResult"));
      await Promise.all([page.waitForNavigation(), page.click("main button[type=submit]")]);
      const sent = queryOf((await request).url());
      assert.match(new URL((await request).url()).pathname, /\/weblaw\/lexora\.dll$/);
      assert.deepEqual(sent.params, [["Db", "chl"], ["name", "%u5408%u540C"], ["fold", "1"]]);
      assert.equal(await page.evaluate(() => m_ErrorInfo), "");
      await page.goBack();

      // Several libraries at once.
      await follow(page, page.locator(".lw-sections").getByRole("link", { name: "多库检索" }));
      assert.match(page.url(), /\/weblaw\/ShowMultiLibResult\.asp$/);
      await page.locator(".lx-chip").first().waitFor();
      await step("multi");
      await page.getByRole("button", { name: "全部取消" }).click();
      assert.equal(await page.locator(".lx-chip input:checked").count(), 0);
      await page.locator(".lx-chip", { hasText: "中国法律法规规章司法解释全库" }).click();
      await page.locator(".lx-chip", { hasText: "中国地方法规规章库" }).click();
      await page.selectOption("#lx-scope", "fulltext");
      await page.fill("#lx-words", "合同 AND 违约");
      await Promise.all([page.waitForNavigation(), page.click("main button[type=submit]")]);
      const multi = queryOf(page.url());
      assert.equal(multi.command, "ShowSearchResult");
      assert.deepEqual(decoded(multi.get("Db")).split(";").sort(), ["chl", "lar"]);
      assert.equal(decoded(multi.get("fulltext")), "合同 AND 违约");
      assert.equal(await page.evaluate(() => m_ErrorInfo), "", "typed operators search");
      assert.equal(await page.evaluate(() => m_LibCount), 2);
      // An old link that carries its search goes straight to the results.
      await page.goto(`${site.base}/weblaw/ShowMultiLibResult.asp?Db=chl;lar&name=%u5408%u540C`);
      await page.waitForURL(/ShowSearchResult/);
      assert.equal(queryOf(page.url()).get("Db"), "chl;lar");

      // The advanced search: a library, then its form.
      await page.goto(`${site.base}/weblaw/lexora.asp`);
      await follow(page, page.locator(".lw-sections").getByRole("link", { name: "高级检索" }));
      assert.match(page.url(), /\/weblaw\/ShowComplex\.asp$/);
      await page.locator(".lx-card").first().waitFor();
      assert.equal(await page.locator(".lx-card").count(), held.length);
      assert.doesNotMatch(await page.locator("main").innerText(), /CGid|TGid|唯一标志/);
      await step("complex");
      await follow(page, page.locator(".lx-card").getByRole("link", { name: "中国法律法规规章司法解释全库" }));
      assert.deepEqual(queryOf(page.url()).params, [["lib", "chl"]]);
      assert.equal(queryOf(page.url()).command, "ShowComplexSearchForm");
      await page.goto(`${site.base}/weblaw/ShowComplex.asp?lib=lar`);
      await page.waitForURL(/ShowComplexSearchForm&lib=lar/);
      assert.deepEqual(tab.errors, []);
      await tab.context.close();
    });

    test("without the library list the pages say so and still lead on", async () => {
      const tab = await newTab(browser, viewport);
      const { page } = tab;
      await page.route((url) => url.search.startsWith("?ShowLibInfo"), (route) => route.fulfill({ status: 503, body: "busy" }));
      for (const [name, link] of [["lexora.asp", "数据库一览"], ["ShowMultiLibResult.asp", "数据库一览"], ["ShowComplex.asp", "法律法规的高级检索"]]) {
        await page.goto(`${site.base}/weblaw/${name}`);
        await page.locator("main > [role=alert]").waitFor();
        assert.match(await page.locator("main > [role=alert]").innerText(), /暂时无法读取数据库列表/);
        assert.ok(await page.getByRole("link", { name: link }).count() >= 1, `${name}: no way on`);
      }
      await keepScreenshot(page, `site-complex-unlisted-${width}`);
      await tab.context.close();
    });
  });
}
