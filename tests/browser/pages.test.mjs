// The library page, the advanced search form and the case search form in Chromium:
// their script blocks, what they draw, what they send, at desktop and phone width.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { appendFileSync } from "node:fs";
import { fetchGbk, launchBrowser, scriptBlock, startDemo } from "./support/server.mjs";
import { kPhone, kSampleLibraries, pageTools, queryOf } from "./support/pages.mjs";

const kListLine = /^var m_ShowLibList = new Array\((".*",".*",".*",\d+)?(,".*",".*",".*",\d+)*\);$/;
const kDateLine = /^var m_UpdateTime ="\d{8}";$/;

let demo;
let browser;
const { openPage, screenshots } = pageTools(() => demo, () => browser);

before(async () => {
  demo = await startDemo();
  // An empty automatic-update setting (a later line wins) must still give a working page.
  appendFileSync(demo.settings, "edn15updateauto=\n");
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (demo) await demo.stop();
});

// The server's own reading of an encoded value: ShowJinList echoes sort_id into m_Sort_id.
async function serverReading(encoded) {
  const { text } = await fetchGbk(`${demo.module}?ShowJinList&Db=jin&sort_id=${encoded}`);
  const line = scriptBlock(text).lines.find((l) => l.startsWith("var m_Sort_id="));
  return JSON.parse(line.slice("var m_Sort_id=".length, -1));
}

describe("library page", () => {
  test("script block holds the library list and the version block", async () => {
    const { status, type, text } = await fetchGbk(`${demo.module}?ShowLibInfo`);
    assert.equal(status, 200);
    assert.match(type, /charset=GBK/i);
    const block = scriptBlock(text);
    assert.ok(block, "no script block");
    assert.ok(block.crlf, "every line ends with CR LF");
    assert.equal(block.lines.length, 4, block.lines.join("\n"));
    assert.match(block.lines[0], kListLine);
    assert.match(block.lines[1], kDateLine);
    assert.equal(block.lines[2], 'var m_sPubVer = "2009_3";');
    assert.equal(block.lines[3], "var m_UpdateAuto = 0;");
  });

  test("draws every library of the list with the update date", async () => {
    const { page, context, errors } = await openPage("ShowLibInfo");
    const expected = await page.evaluate(() => m_ShowLibList.length / 4);
    assert.equal(await page.locator(".lx-card").count(), expected);
    assert.equal(await page.locator("h1").innerText(), "法律数据库");
    const date = await page.evaluate(() => m_UpdateTime);
    assert.match(await page.locator(".lx-page-title .lx-meta").innerText(),
      new RegExp(`${date.slice(0, 4)}年${Number(date.slice(4, 6))}月${Number(date.slice(6))}日`));
    assert.equal(await page.locator("html").getAttribute("lang"), "zh-CN");
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("the search box sends the words to the chosen libraries", async () => {
    const { page, context } = await openPage("ShowLibInfo");
    const chips = page.locator(".lx-chip input");
    const libs = await page.evaluate(() => LX.libraries().map((l) => l.code));
    await page.fill("#lx-words", "劳动 合同");
    await page.selectOption("#lx-scope", "fulltext");
    if (!libs.length) {
      await page.click("button[type=submit]");
      assert.match(await page.locator("[role=alert]").first().innerText(), /请至少选择一个数据库/);
    } else {
      const request = page.waitForRequest((r) => r.url().includes("ShowSearchResult"));
      await chips.first().check({ force: true });
      await page.click("button[type=submit]");
      const { command, params } = queryOf((await request).url());
      assert.equal(command, "ShowSearchResult");
      assert.equal(params[0][0], "Db");
      assert.deepEqual(params[1], ["fulltext", "%u52B3%u52A8%20%u5408%u540C"]);
    }
    await context.close();
  });

  test("screenshots", async () => {
    await screenshots("ShowLibInfo", "libinfo");
  });

  test("draws a long library list", async () => {
    await screenshots("ShowLibInfo", "libinfo-full", async (page) => {
      assert.equal(await page.locator(".lx-card").count(), kSampleLibraries.length);
      assert.match(await page.locator(".lx-card").first().innerText(), /中国法律法规规章司法解释全库[\s\S]*128,455/);
    }, true);
  });
});

describe("advanced search form", () => {
  test("script block holds the library list and the current library", async () => {
    const { text } = await fetchGbk(`${demo.module}?ShowComplexSearchForm&lib=chl`);
    const block = scriptBlock(text);
    assert.ok(block.crlf);
    assert.equal(block.lines.length, 3, block.lines.join("\n"));
    assert.match(block.lines[0], kListLine);
    assert.match(block.lines[1], kDateLine);
    assert.equal(block.lines[2], 'm_CurLib="chl";');
  });

  test("one control per search field of the library, as its kind says", async () => {
    const { page, context, errors } = await openPage("ShowComplexSearchForm&lib=chl");
    const fields = await page.evaluate(() => LexoraCatalogue.searchFields("chl"));
    assert.ok(fields.length > 5, "the catalogue reached the page");
    for (const f of fields) {
      // Ids of the system and code fields without a code table are no conditions (the
      // forms tests look at those).
      const table = await page.evaluate((code) => LX.codeTable("chl", code), f.code);
      if (f.column === "唯一标志" || (f.kind.startsWith("list") && !table.length)) {
        assert.equal(await page.locator(`form [name="${f.code}"]`).count(), 0, f.code);
      } else if (f.kind === "datetime") {
        assert.equal(await page.locator(`form [name="b${f.code}"]`).count(), 1, f.code);
        assert.equal(await page.locator(`form [name="e${f.code}"]`).count(), 1, f.code);
      } else {
        assert.equal(await page.locator(`form [name="${f.code}"]`).count(), 1, f.code);
      }
    }
    // A list field offers the display texts of its code table (the installation's
    // js/ListFields.js).
    const table = await page.evaluate(() => LX.codeTable("chl", "xiaoli_id"));
    assert.ok(table.length > 0, "the code table reached the page");
    const options = await page.locator('form select[name="xiaoli_id"] option').allInnerTexts();
    assert.deepEqual(options.slice(1).map((o) => o.trim()), table.map((e) => e.text));
    assert.equal(await page.locator('.lx-libnav a[aria-current="page"]').count(), await page.evaluate(() => LX.findLibrary("chl") ? 1 : 0));
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("submits the fields, encoded as the server decodes them", async () => {
    const { page, context } = await openPage("ShowComplexSearchForm&lib=chl");
    await page.getByLabel("法规标题").fill("合同法 A+B");
    await page.getByLabel("发布日期 起").fill("2001");
    await page.getByLabel("发布日期 止").fill("2001-6");
    const level = await page.evaluate(() => LX.codeTable("chl", "xiaoli_id")[0]);
    const levelSent = await page.evaluate((c) => LX.encodeValue(c), level.code);
    const levelText = await page.evaluate((t) => LX.encodeValue(t), level.text);
    await page.locator('form select[name="xiaoli_id"]').selectOption(level.code);
    const request = page.waitForRequest((r) => r.url().includes("ShowSearchResult"));
    // Keyboard only: Enter in a text box submits the form.
    await page.getByLabel("法规标题").press("Enter");
    const { command, params } = queryOf((await request).url());
    assert.equal(command, "ShowSearchResult");
    assert.deepEqual(params, [
      ["Db", "chl"],
      ["name", "%u5408%u540C%u6CD5%20A%2BB"],
      ["bfdate", "2001.01.01"],
      ["efdate", "2001.06.30"],
      ["xiaoli_id", levelSent],
      // The display text goes along for the form echo of the result page.
      ["txt_xiaoli_id", levelText],
      // Keywords are searched in their other forms as well.
      ["fold", "1"],
    ]);
    // The server reads the value back as typed.
    assert.equal(await serverReading(params[1][1]), "合同法 A+B");
    await context.close();
  });

  test("values of every kind of character reach the server as typed", async () => {
    const { page, context } = await openPage("ShowComplexSearchForm&lib=chl");
    for (const text of ["国发〔2001〕12号", "A+B C", "100%", "a=b", "é·—", "\"</script>\\", "第１２条"]) {
      const encoded = await page.evaluate((t) => LX.encodeValue(t), text);
      assert.match(encoded, /^[A-Za-z0-9@*_\-./%]*$/, text);
      assert.equal(await serverReading(encoded), text, text);
    }
    // The server takes the first "<name>=" it finds, so "name" must come before "eng_name".
    assert.deepEqual(await page.evaluate(() => LX.orderParams([["Db", "hkd"], ["eng_name", "a"], ["name", "b"]]).map((p) => p[0])),
      ["Db", "name", "eng_name"]);
    await context.close();
  });

  test("an empty form says what is missing instead of sending", async () => {
    const { page, context } = await openPage("ShowComplexSearchForm&lib=chl");
    let sent = false;
    page.on("request", (r) => { if (r.url().includes("ShowSearchResult")) sent = true; });
    await page.click("form button[type=submit]");
    assert.match(await page.locator("form [role=alert]").innerText(), /至少填写一项/);
    assert.equal(sent, false);
    await context.close();
  });

  test("request bytes never leave the script string", async () => {
    for (const lib of ["%D6%22;window.__pwned=1;//", "%D6%3C/script%3E%3Cscript%3Ewindow.__pwned=1//"]) {
      const { page, context, errors } = await openPage(`ShowComplexSearchForm&lib=${lib}`);
      assert.equal(await page.evaluate(() => window.__pwned), undefined, lib);
      assert.equal(await page.evaluate(() => m_CurLib.charAt(0)), "?", lib);
      assert.deepEqual(errors, [], lib);
      await context.close();
    }
  });

  test("screenshots", async () => {
    await screenshots("ShowComplexSearchForm&lib=chl", "complex-chl");
    await screenshots("ShowComplexSearchForm&lib=chl", "complex-chl-full", async (page) => {
      assert.equal(await page.locator('.lx-libnav a[aria-current="page"]').innerText(), "中国法律法规规章司法解释全库");
    }, true);
  });
});

describe("case search form", () => {
  test("script block holds the list, the library, the count and the show type", async () => {
    const { text } = await fetchGbk(`${demo.module}?ShowCaseSearchForm`);
    const block = scriptBlock(text);
    assert.ok(block.crlf);
    assert.equal(block.lines.length, 5, block.lines.join("\n"));
    assert.match(block.lines[0], kListLine);
    assert.match(block.lines[1], kDateLine);
    assert.deepEqual(block.lines.slice(2), ['m_CurLib="fnln";', "m_LibCount=1;", 'm_ShowType="1";']);
  });

  test("the show type is preselected and sent with the fields", async () => {
    const { page, context, errors } = await openPage("ShowCaseSearchForm&sort_id_type=3");
    assert.equal(await page.locator('input[name="sort_id_type"]:checked').getAttribute("value"), "3");
    await page.locator('input[name="sort_id_type"][value="2"]').check();
    await page.getByLabel("案例标题").fill("盗窃");
    await page.locator('form select[name="SLCH_ID"]').selectOption("02");
    // Data sources: ticked from the code table.
    const sources = page.locator('form input[type=checkbox][name="getfrom"]');
    assert.ok(await sources.count() >= 2, "the demo's code table offers data sources");
    await sources.nth(0).check();
    await sources.nth(1).check();
    const expectedSources = (await sources.nth(0).getAttribute("value")) + "," + (await sources.nth(1).getAttribute("value"));
    // The later fields wait behind "more conditions", keyboard-reachable.
    await page.locator(".lx-more summary").focus();
    await page.keyboard.press("Enter");
    await page.getByLabel("法条依据").fill("刑法");
    assert.deepEqual(errors, []);
    const request = page.waitForRequest((r) => r.url().includes("ShowCaseSearchResult"));
    await page.click("form button[type=submit]");
    const { command, params } = queryOf((await request).url());
    assert.equal(command, "ShowCaseSearchResult");
    const sent = Object.fromEntries(params);
    assert.equal(params[0][0], "Db");
    assert.equal(sent.Db, "fnln");
    assert.equal(sent.name, "%u76D7%u7A83");
    assert.equal(sent.sort_id_type, "2");
    assert.equal(sent.SLCH_ID, "02");
    assert.equal(await serverReading(sent.txt_SLCH_ID), "二审");
    assert.equal(sent.SLCH_ID_other, undefined);
    assert.equal(await serverReading(sent.getfrom), expectedSources);
    assert.equal(sent.FTYJ, "%u5211%u6CD5");
    await context.close();
  });

  test("screenshots", async () => {
    await screenshots("ShowCaseSearchForm", "case-fnln");
    await screenshots("ShowCaseSearchForm", "case-fnln-full", null, true);
  });
});

describe("other library pages", () => {
  for (const [query, name] of [["ShowJinIndex&Db=jin", "jin-index"], ["ShowJinList&Db=jin&sort_id=01", "jin-list"],
    ["LibNavInComplex&lib=chl", "libnav"], ["NavInList&Db=chl", "navinlist"], ["ShowWebNav", "webnav"]]) {
    test(`${name} draws without script errors`, async () => {
      await screenshots(query, name, async (page) => {
        assert.ok((await page.locator("main h1").innerText()).length > 0);
      });
    });
  }
});

describe("values in script strings", () => {
  // "<!--" followed by "<script" inside a script element would carry the element past its
  // end tag and take the rest of the page with it.
  for (const sortId of ["%3C!--%3Cscript%3E", "a%3C!--%3CSCRIPT/%3E%22"]) {
    test(`ShowJinList with sort_id=${sortId} draws the page`, async () => {
      const { page, context, errors } = await openPage(`ShowJinList&sort_id=${sortId}`);
      const value = decodeURIComponent(sortId);
      assert.equal(await page.evaluate(() => typeof m_Sort_id === "undefined" ? null : m_Sort_id), value);
      // A code the category table lacks is no heading; the page names it in words.
      assert.equal(await page.locator("main h1").innerText(), "未列入目录的类别");
      assert.ok((await page.locator("main .lx-message:not([role=alert])").innerText()).includes(`“${value}”`));
      assert.ok(await page.locator("main form[role=search]").isVisible(), "the search box is drawn");
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

describe("library navigation at phone width", () => {
  // A navigation that is the page's content shows every library whole; a strip beside a
  // form may scroll sideways, but starts with the current library in view.
  for (const [query, sample] of [["LibNavInComplex&lib=eng", true], ["NavInList&Db=chl", false],
    ["ShowComplexSearchForm&lib=eng", true], ["ShowCaseSearchForm&Db=fnln", false]]) {
    test(`${query.split("&")[0]} shows its libraries`, async () => {
      const { page, context } = await openPage(query, kPhone, sample);
      const report = await page.evaluate(() => Array.from(document.querySelectorAll(".lx-libnav")).map((ul) => {
        const box = ul.getBoundingClientRect();
        const links = Array.from(ul.querySelectorAll("a"));
        const inView = (a) => {
          const r = a.getBoundingClientRect();
          return r.left >= box.left - 1 && r.right <= box.right + 1;
        };
        return {
          scrolls: ul.scrollWidth > ul.clientWidth,
          clipped: links.filter((a) => a.scrollWidth > a.clientWidth + 1 || !inView(a)).map((a) => a.textContent),
          current: links.filter((a) => a.getAttribute("aria-current")).map((a) => [a.textContent, inView(a)]),
        };
      }));
      assert.ok(report.length > 0, "a library navigation is drawn");
      for (const nav of report) {
        for (const [name, visible] of nav.current) assert.ok(visible, `${query}: the current library ${name} is out of view`);
        if (!nav.scrolls || query.startsWith("LibNavInComplex") || query.startsWith("NavInList")) {
          assert.deepEqual(nav.clipped, [], `${query}: libraries cut off`);
        }
      }
      await context.close();
    });
  }
});
