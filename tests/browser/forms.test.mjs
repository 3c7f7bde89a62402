// The forms that lead to the result pages, tried as a new user would: code fields as
// choosers from the installation's code tables, dates checked where they are typed,
// the preselected case type shown as a filter, what was typed back after Back, the
// error page in the site frame and the small page fixes, at desktop and phone width.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { useDemo } from "./support/server.mjs";
import { kPhone, pageTools, queryOf } from "./support/pages.mjs";

let demo;
let browser;
const { openPage, screenshots } = pageTools(() => demo, () => browser);

useDemo({}, (s, b) => { demo = s; browser = b; });

// Serves `tables` ({lib: {field: [code, text, ...]}}) as the installation's
// js/ListFields.js, written in ASCII so that its GBK reading is the same.
function withCodeTables(tables) {
  const body = "var ListFields = " + JSON.stringify(tables).replace(/[\u0080-\uffff]/g,
    (c) => "\\u" + c.charCodeAt(0).toString(16).padStart(4, "0")) + ";\n";
  return (page) => page.route((url) => url.pathname.endsWith("/js/ListFields.js"),
    (route) => route.fulfill({ status: 200, contentType: "application/javascript", body }));
}

// The request the form sends when submitted with the button, as {command, sent}.
async function submit(page, command) {
  const request = page.waitForRequest((r) => r.url().includes(`?${command}`));
  await page.click("form button[type=submit]");
  const { params } = queryOf((await request).url());
  return Object.fromEntries(params);
}

// Whether submitting sends nothing, within a short look (the form prevents sending
// synchronously, so a request would already be under way).
async function sendsNothing(page) {
  let sent = false;
  const watch = (r) => { if (r.url().includes("?Show")) sent = true; };
  page.on("request", watch);
  await page.click("form button[type=submit]");
  await page.waitForFunction(() => document.activeElement && document.activeElement.tagName === "INPUT");
  page.off("request", watch);
  return !sent;
}

const kCodeKinds = /^list(_muti|_muti2|_laiyuan|_jingxuan|_chengxu|_nosign)?$/;

describe("code fields", () => {
  // Every library form of the demo: a code field is a chooser with exactly the texts of
  // its code table, or absent; no text box asks for a code; no system id is offered.
  for (const [command, lib] of [["ShowComplexSearchForm&lib=chl", "chl"], ["ShowComplexSearchForm&lib=lar", "lar"],
    ["ShowComplexSearchForm&lib=cas", "cas"], ["ShowComplexSearchForm&lib=art", "art"],
    ["ShowComplexSearchForm&lib=eng", "eng"], ["ShowCaseSearchForm&Db=fnl", "fnl"], ["ShowCaseSearchForm&Db=fnln", "fnln"]]) {
    test(`${lib}: choosers from the code tables, nothing typed as a code`, async () => {
      const { page, context, errors } = await openPage(command);
      const report = await page.evaluate((lib) => {
        const out = [];
        for (const f of LexoraCatalogue.searchFields(lib)) {
          const controls = document.querySelectorAll(`form [name="${f.code}"]`);
          const table = LX.codeTable(lib, f.code);
          const texts = Array.from(controls).flatMap((c) => c.tagName === "SELECT"
            ? Array.from(c.options).slice(1).map((o) => o.textContent.trim())
            : c.type === "checkbox" ? [c.parentElement.textContent.trim()] : []);
          out.push({ code: f.code, kind: f.kind, column: f.column, count: controls.length,
            typed: Array.from(controls).some((c) => c.tagName === "INPUT" && c.type === "text"),
            table: table.map((e) => e.text), texts });
        }
        return out;
      }, lib);
      assert.ok(report.length > 3, "the catalogue reached the page");
      for (const f of report) {
        if (["唯一标志", "共同标志", "中文标志"].includes(f.column)) {
          assert.equal(f.count, 0, `${lib}.${f.code}: a system id is offered`);
        } else if (kCodeKinds.test(f.kind)) {
          if (!f.table.length) assert.equal(f.count, 0, `${lib}.${f.code} has no code table but a control`);
          else assert.deepEqual(f.texts, f.table, `${lib}.${f.code}: the chooser shows its code table`);
          assert.equal(f.typed, false, `${lib}.${f.code} asks for a typed code`);
        }
      }
      const placeholders = await page.locator("form input[placeholder]").evaluateAll((l) => l.map((i) => i.placeholder));
      assert.deepEqual(placeholders.filter((p) => p.includes("代码")), []);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  test("a field whose installation has no code table is not offered", async () => {
    const { page, context } = await openPage("ShowComplexSearchForm&lib=cas", undefined,
      { prepare: withCodeTables({ cas: { sort_id: ["001", "合同纠纷"] } }) });
    assert.equal(await page.locator('form [name="fcourt_id"]').count(), 0);
    assert.deepEqual((await page.locator('form select[name="sort_id"] option').allInnerTexts()).map((t) => t.trim()),
      ["不限", "合同纠纷"]);
    await context.close();
  });

  test("a tree: a ticked place stands for its courts and is sent alone, with its text", async () => {
    const { page, context } = await openPage("ShowCaseSearchForm&Db=fnln");
    const tree = page.locator(".lx-tree-choice").filter({ has: page.locator('input[name="fcourt_id"]') });
    const place = tree.getByRole("checkbox", { name: "北京市", exact: true });
    const court = tree.getByRole("checkbox", { name: "北京市高级人民法院" });
    await place.check();
    assert.equal(await court.isChecked(), true);
    assert.equal(await court.isDisabled(), true);
    const sent = await submit(page, "ShowCaseSearchResult");
    assert.equal(sent.fcourt_id, "02");
    assert.equal(sent.txt_fcourt_id, "%u5317%u4EAC%u5E02");
    await page.goBack();
    await context.close();
  });

  test("a tree: branches open and close by keyboard, a court alone is sent alone", async () => {
    const { page, context } = await openPage("ShowCaseSearchForm&Db=fnln");
    // The case causes are many: their branches start closed.
    const toggle = page.getByRole("button", { name: "民事的下级" });
    assert.equal(await toggle.getAttribute("aria-expanded"), "false");
    const cause = page.getByRole("checkbox", { name: "合同纠纷" });
    assert.equal(await cause.isVisible(), false);
    await toggle.focus();
    await page.keyboard.press("Enter");
    assert.equal(await toggle.getAttribute("aria-expanded"), "true");
    await cause.check();
    await page.getByRole("checkbox", { name: "最高人民法院", exact: true }).check();
    const sent = await submit(page, "ShowCaseSearchResult");
    assert.equal(sent.sort_id, "002001");
    assert.equal(sent.fcourt_id, "01");
    await context.close();
  });

  test("the other court procedure is chosen from the table, its code sent as the server reads it", async () => {
    const { page, context } = await openPage("ShowCaseSearchForm&Db=fnln", undefined,
      { prepare: withCodeTables({ fnl: { SLCH_ID: ["01", "一审", "02", "二审", "04", "执行"] } }) });
    assert.equal(await page.locator('form input[name="SLCH_ID_other"]').count(), 0);
    await page.locator('form select[name="SLCH_ID"]').selectOption("04");
    await page.locator('input[name="sort_id_type"][value=""]').check();
    const sent = await submit(page, "ShowCaseSearchResult");
    assert.equal(sent.SLCH_ID, "04");
    assert.equal(sent.SLCH_ID_other, "04");
    assert.equal(sent.txt_SLCH_ID, "%u6267%u884C");
    await context.close();
  });

  test("screenshots", async () => {
    await screenshots("ShowCaseSearchForm&Db=fnln", "forms-case-tree", async (page) => {
      await page.getByRole("button", { name: "刑事的下级" }).click();
      await page.getByRole("checkbox", { name: "刑事", exact: true }).check();
    });
    await screenshots("ShowComplexSearchForm&lib=lar", "forms-lar-bodies");
  });
});

describe("dates", () => {
  // What is typed, the field, and what the page says (or sends).
  const wrong = [
    ["明年", "发布日期 起", /“明年”不是日期/],
    ["2001.13.01", "发布日期 起", /月份应在 1 到 12 之间/],
    ["2001.02.30", "发布日期 止", /2001年2月只有 28 天/],
  ];
  for (const [typed, label, message] of wrong) {
    test(`${typed} is refused where it is typed`, async () => {
      const { page, context } = await openPage("ShowComplexSearchForm&lib=chl");
      const input = page.getByLabel(label);
      await input.fill(typed);
      await input.press("Tab");
      const error = page.locator(".lx-field-error:visible");
      assert.match(await error.innerText(), message);
      assert.equal(await input.getAttribute("aria-invalid"), "true");
      assert.ok(await sendsNothing(page), "a wrong date is not sent");
      assert.match(await page.locator("form [role=alert]").innerText(), /日期填写得不对/);
      assert.equal(await page.evaluate(() => document.activeElement.getAttribute("aria-label")), label);
      // Put right, the mark goes while typing.
      await input.fill("2001.02.28");
      assert.equal(await error.count(), 0);
      assert.equal(await input.getAttribute("aria-invalid"), null);
      await context.close();
    });
  }

  test("a reversed range is refused, naming both dates", async () => {
    const { page, context } = await openPage("ShowComplexSearchForm&lib=chl");
    await page.getByLabel("实施日期 起").fill("2005");
    await page.getByLabel("实施日期 止").fill("2001-6");
    assert.ok(await sendsNothing(page));
    assert.match(await page.locator(".lx-field-error:visible").innerText(), /起始日期 2005\.01\.01 晚于截止日期 2001\.06\.30/);
    await context.close();
  });

  test("the ways a date is written reach the server as dates", async () => {
    const { page, context } = await openPage("ShowComplexSearchForm&lib=chl");
    await page.getByLabel("发布日期 起").fill("２００１年3月");
    await page.getByLabel("发布日期 止").fill("20010305");
    await page.getByLabel("实施日期 止").fill("2000/2");
    const sent = await submit(page, "ShowSearchResult");
    assert.equal(sent.bfdate, "2001.03.01");
    assert.equal(sent.efdate, "2001.03.05");
    assert.equal(sent.esdate, "2000.02.29");
    await context.close();
  });

  test("screenshots", async () => {
    await screenshots("ShowComplexSearchForm&lib=chl", "forms-date-errors", async (page) => {
      await page.getByLabel("发布日期 起").fill("明年");
      await page.getByLabel("实施日期 起").fill("2010");
      await page.getByLabel("实施日期 止").fill("2001");
      await page.click("form button[type=submit]");
    });
  });
});

describe("preselected case type", () => {
  test("the case form's preselected type says that it narrows the search", async () => {
    const { page, context } = await openPage("ShowCaseSearchForm");
    const note = page.locator(".lx-filter-note");
    assert.match(await note.innerText(), /^只在.+中检索。选“全部”可检索所有案件。$/);
    assert.equal(await page.locator(".lx-filter").evaluate((el) => el.classList.contains("lx-filtered")), true);
    // The radio group is described by the note.
    const described = await page.locator("[role=radiogroup]").getAttribute("aria-describedby");
    assert.equal(await page.locator(`#${described}`).innerText(), await note.innerText());
    await page.locator('input[name="sort_id_type"][value=""]').check();
    assert.equal(await note.isVisible(), false);
    await page.getByLabel("案例标题").fill("合同");
    const sent = await submit(page, "ShowCaseSearchResult");
    assert.equal(sent.sort_id_type, undefined);
    await context.close();
  });
});

describe("back to the form", () => {
  test("the advanced form comes back as it was typed, a new visit starts empty", async () => {
    const { page, context } = await openPage("ShowCaseSearchForm&Db=fnln");
    await page.getByLabel("案例标题").fill("合同 违约");
    await page.getByLabel("终审日期 起").fill("2015");
    await page.locator('input[name="sort_id_type"][value="2"]').check();
    await page.getByRole("checkbox", { name: "北京市", exact: true }).check();
    await page.locator('form select[name="SLCH_ID"]').selectOption("02");
    await page.locator(".lx-more summary").click();
    await page.getByLabel("法条依据").fill("刑法");
    await submit(page, "ShowCaseSearchResult");
    await page.waitForURL(/ShowCaseSearchResult/);
    await page.goBack();
    await page.waitForURL(/ShowCaseSearchForm/);
    assert.equal(await page.getByLabel("案例标题").inputValue(), "合同 违约");
    assert.equal(await page.getByLabel("终审日期 起").inputValue(), "2015");
    assert.equal(await page.locator('input[name="sort_id_type"]:checked').getAttribute("value"), "2");
    assert.match(await page.locator(".lx-filter-note").innerText(), /只在刑事案件中检索/);
    assert.equal(await page.getByRole("checkbox", { name: "北京市海淀区人民法院" }).isDisabled(), true);
    assert.equal(await page.locator('form select[name="SLCH_ID"]').inputValue(), "02");
    assert.equal(await page.locator(".lx-more").getAttribute("open"), "");
    assert.equal(await page.getByLabel("法条依据").inputValue(), "刑法");
    // Sent again unchanged.
    const again = await submit(page, "ShowCaseSearchResult");
    assert.equal(again.name, "%u5408%u540C%20%u8FDD%u7EA6");
    assert.equal(again.fcourt_id, "02");
    // A reload keeps it too; the same form reached anew is empty, and so is a cleared one.
    await page.goBack();
    await page.reload();
    assert.equal(await page.getByLabel("案例标题").inputValue(), "合同 违约");
    await page.click("form button[type=reset]");
    await page.reload();
    assert.equal(await page.getByLabel("案例标题").inputValue(), "");
    assert.equal(await page.getByRole("checkbox", { name: "北京市海淀区人民法院" }).isDisabled(), false);
    await page.goto(`${demo.module}?ShowCaseSearchForm&Db=fnln`);
    assert.equal(await page.getByLabel("案例标题").inputValue(), "");
    await context.close();
  });

  test("the search box of the library page comes back too", async () => {
    const { page, context } = await openPage("ShowLibInfo");
    await page.fill("#lx-words", "劳动");
    await page.selectOption("#lx-scope", "fulltext");
    await page.click("form button[type=submit]");
    await page.waitForURL(/ShowSearchResult/);
    await page.goBack();
    await page.waitForURL(/ShowLibInfo/);
    assert.equal(await page.inputValue("#lx-words"), "劳动");
    assert.equal(await page.inputValue("#lx-scope"), "fulltext");
    await context.close();
  });
});

describe("error page", () => {
  for (const [query, message] of [["NoSuchCommand&x=1", /未知的命令: NoSuchCommand/],
    ["AdminLink&MfcISAPICommand=%3Cb%3E", /未知的命令: <b>/]]) {
    test(`${query} answers in the site frame`, async () => {
      const { page, context } = await openPage(query, undefined, { status: 400 });
      assert.equal(await page.locator("html").getAttribute("lang"), "zh-CN");
      assert.equal(await page.locator('meta[name="viewport"]').count(), 1);
      assert.equal(await page.locator('link[rel="icon"]').count(), 1);
      assert.match(await page.locator("[role=alert]").innerText(), message);
      assert.equal(await page.locator("header nav a").count() > 0, true, "the site header is drawn");
      assert.equal(await page.locator("footer a").count() > 0, true, "the site footer is drawn");
      // Home is where "/" leads.
      const start = await fetch(`${demo.base}/`, { redirect: "manual" });
      const home = page.getByRole("link", { name: "回到首页" });
      assert.equal(await home.getAttribute("href"), "?" + start.headers.get("location").split("?")[1]);
      const [response] = await Promise.all([page.waitForNavigation(), home.click()]);
      assert.equal(response.status(), 200);
      await context.close();
    });
  }

  test("a way back to the page before", async () => {
    const { page, context } = await openPage("ShowWebNav");
    await page.goto(`${demo.module}?Nope`);
    await page.getByRole("button", { name: "返回上一页" }).click();
    await page.waitForURL(/ShowWebNav/);
    await context.close();
  });

  test("screenshots", async () => {
    await screenshots("NoSuchCommand", "forms-error-page", null, { status: 400 });
  });
});

describe("small page fixes", () => {
  test("a practice-guide category is headed by its name", async () => {
    const tables = { jin: { fcourt_id: ["002", "刑事实务", "002001", "侦查与起诉"] } };
    const { page, context } = await openPage("ShowJinList&Db=jin&sort_id=002", undefined, { prepare: withCodeTables(tables) });
    assert.equal(await page.locator("main h1").innerText(), "刑事实务");
    assert.equal(await page.getByRole("link", { name: "侦查与起诉" }).count(), 1);
    await context.close();
  });

  test("ShowWebNav's footer leads on", async () => {
    const { page, context } = await openPage("ShowWebNav");
    const footer = page.locator("footer");
    assert.ok((await footer.innerText()).trim().length > 0, "the footer is empty");
    assert.equal(await footer.getByRole("link", { name: "网站导航" }).getAttribute("aria-current"), "page");
    await footer.getByRole("link", { name: "数据库一览" }).click();
    await page.waitForURL(/ShowLibInfo/);
    await context.close();
  });

  test("the update date, or that none is known", async () => {
    const { page, context } = await openPage("ShowLibInfo");
    const date = await page.evaluate(() => m_UpdateTime);
    const words = `数据更新至 ${date.slice(0, 4)}年${Number(date.slice(4, 6))}月${Number(date.slice(6))}日`;
    assert.equal(await page.locator(".lx-page-title .lx-meta").innerText(), words);
    assert.match(await page.locator("footer").innerText(), new RegExp(words));
    // Without an engine the server writes a fixed date that is no update.
    await page.route((url) => url.pathname.endsWith("/lexora.dll"), async (route) => {
      const response = await route.fetch();
      const body = (await response.body()).toString("latin1").replace(/var m_UpdateTime ="\d{8}";/, 'var m_UpdateTime="20030101";');
      return route.fulfill({ response, body: Buffer.from(body, "latin1") });
    });
    await page.reload();
    assert.equal(await page.locator(".lx-page-title .lx-meta").innerText(), "数据更新日期不详");
    assert.doesNotMatch(await page.locator("footer").innerText(), /2003/);
    await context.close();
  });

  test("screenshots", async () => {
    await screenshots("ShowWebNav", "forms-webnav");
    await screenshots("ShowJinList&Db=jin&sort_id=002", "forms-jin-unlisted");
  });
});

describe("phone width", () => {
  test("a tree of choices fits the screen", async () => {
    const { page, context } = await openPage("ShowCaseSearchForm&Db=fnln", kPhone);
    await page.getByRole("button", { name: "民事的下级" }).click();
    const widest = await page.locator(".lx-tree-choice").evaluateAll((boxes) =>
      Math.max(...boxes.map((b) => b.scrollWidth - b.clientWidth)));
    assert.ok(widest <= 0, `a tree is ${widest}px wider than its box`);
    await context.close();
  });
});
