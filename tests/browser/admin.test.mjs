// The administrator's journey in Chromium: log in, add a range to the allow list, see
// it listed, delete it, log out; the input checks of the list page; edits that do not
// come from the page's own forms; desktop and phone.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { createServer } from "node:http";
import { readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { artifacts, fetchGbk, launchBrowser, startDemo } from "./support/server.mjs";

const kDesktop = { width: 1366, height: 900 };
const kPhone = { width: 390, height: 844 };
const kPassword = "pa55 密码";
// The client's own address, so that the list never shuts the test out of the other pages.
const kBegin = "127.000.000.001";
const kEnd = "127.000.000.255";

let demo;
let browser;

before(async () => {
  demo = await startDemo();
  const set = spawnSync(process.env.LAWSEARCH_BINARY, ["admin-password", "--settings", demo.settings],
    { input: `${kPassword}\n`, encoding: "utf8" });
  assert.equal(set.status, 0, set.stderr);
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (demo) await demo.stop();
});

async function newPage(viewport = kDesktop) {
  const context = await browser.newContext({ viewport, locale: "zh-CN" });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  // The browser's own favicon request is no fault of the page (the logout page's text is fixed).
  page.on("console", (m) => {
    if (m.type() === "error" && !/\/favicon\.ico$/.test(m.location().url || "")) errors.push(m.text());
  });
  return { context, page, errors };
}

async function logIn(page, password = kPassword) {
  await page.goto(`${demo.base}/weblaw/login.asp`);
  await submitPassword(page, password);
}

// Sends the login form of the page shown and waits for the answer page to load (the
// form's own page is loaded already, so its load state would not wait for the answer).
async function submitPassword(page, password) {
  await page.fill("#password", password);
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("button[type=submit]")]);
}

async function addRange(page, begin, end) {
  await page.fill("#BeginIP", begin);
  await page.fill("#EndIP", end);
  await Promise.all([page.waitForNavigation(), page.click("#ip-form button[type=submit]")]);
}

function rangeTexts(page) {
  return page.locator("#ip-rows .ip-range").allTextContents();
}

function allowListBytes() {
  try {
    return readFileSync(join(demo.install, "IpAllowList.ini"));
  } catch {
    return Buffer.alloc(0);
  }
}

describe("administration", () => {
  test("log in, add a range, see it, delete it, log out", async () => {
    const { context, page, errors } = await newPage();
    await logIn(page);
    assert.match(page.url(), /lexora\.dll\?AdminLink&action=AddUserAllowIp$/);
    const cookie = (await context.cookies()).find((c) => c.name === "Kelvo");
    assert.ok(cookie, "no administrator cookie");
    assert.equal(cookie.httpOnly, true);
    assert.equal(cookie.sameSite, "Strict");
    assert.deepEqual(await rangeTexts(page), []);
    assert.equal(await page.locator("#ip-empty").isVisible(), true);

    await page.fill("#BeginIP", kBegin);
    await page.fill("#EndIP", kEnd);
    await Promise.all([page.waitForURL(/\?AdminLink$/), page.click("#ip-form button[type=submit]")]);
    assert.deepEqual(await rangeTexts(page), [`${kBegin} 到 ${kEnd}`]);
    assert.equal(await page.locator("#ip-error").isVisible(), false);
    assert.equal(await page.locator("#ip-rows .ip-ordinal").first().textContent(), "1");
    // The file holds exactly the one 32-byte record.
    const bytes = allowListBytes();
    assert.equal(bytes.length, 32);
    assert.equal(bytes.subarray(0, 16).toString("latin1"), `${kBegin}\0`);
    assert.equal(bytes.subarray(16, 32).toString("latin1"), `${kEnd}\0`);
    await page.screenshot({ path: join(artifacts, "admin-list-desktop.png"), fullPage: true });

    await Promise.all([page.waitForNavigation(), page.click("#ip-rows button")]);
    assert.deepEqual(await rangeTexts(page), []);
    assert.equal(statSync(join(demo.install, "IpAllowList.ini")).size, 0);
    // The logged-in browser's cookie, as someone who copied it would send it.
    const copied = `Kelvo=${cookie.value}`;

    await Promise.all([page.waitForURL(/action=Logout/), page.click("nav a[href*=Logout]")]);
    assert.match(await page.content(), /您已经退出法规检索系统/);
    assert.equal((await context.cookies()).find((c) => c.name === "Kelvo"), undefined, "cookie kept after logout");
    await page.goto(`${demo.module}?AdminLink&action=AddUserAllowIp`);
    assert.match(await page.content(), /您没有登录不能进行管理/);
    // The copied cookie ended with the logout too.
    const replay = await fetchGbk(`${demo.module}?AdminLink&action=AddUserAllowIp`, { headers: { Cookie: copied } });
    assert.match(replay.text, /您没有登录不能进行管理/);
    assert.equal(allowListBytes().length, 0);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("the base list has its own page and actions", async () => {
    const { context, page, errors } = await newPage();
    await logIn(page);
    await Promise.all([page.waitForURL(/action=AddUserAllowIpList$/), page.click("nav a[href*='action=AddUserAllowIpList']")]);
    await page.fill("#BeginIP", "127.000.000.000");
    await page.fill("#EndIP", "127.255.255.255");
    await Promise.all([page.waitForURL(/\?AdminLink$/), page.click("#ip-form button[type=submit]")]);
    assert.deepEqual(await rangeTexts(page), ["127.000.000.000 到 127.255.255.255"]);
    assert.equal(statSync(join(demo.install, "lawfile", "system", "BASEADD.DIC")).size, 32);
    assert.equal(allowListBytes().length, 0, "the allow list is untouched");
    // Clearing asks first.
    page.once("dialog", (d) => d.accept());
    await Promise.all([page.waitForNavigation(), page.click("#ip-clear")]);
    assert.deepEqual(await rangeTexts(page), []);
    assert.equal(statSync(join(demo.install, "lawfile", "system", "BASEADD.DIC")).size, 0);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("addresses that are not 15 characters are refused with the page's alerts", async () => {
    const { context, page } = await newPage();
    await logIn(page);
    const alerts = [];
    page.on("dialog", async (d) => { alerts.push(d.message()); await d.dismiss(); });
    await page.fill("#BeginIP", "127.0.0.1");
    await page.fill("#EndIP", kEnd);
    await page.click("#ip-form button[type=submit]");
    await page.fill("#BeginIP", kBegin);
    await page.fill("#EndIP", "127.0.0.255");
    await page.click("#ip-form button[type=submit]");
    await page.waitForTimeout(100);
    assert.deepEqual(alerts, ["开始IP地址输入格式有错误，请重新输入!", "结束IP地址输入格式有错误，请重新输入!"]);
    assert.match(page.url(), /action=AddUserAllowIp$/, "the page did not navigate");
    assert.equal(allowListBytes().length, 0);
    await context.close();
  });

  test("pages at desktop and phone width", async () => {
    for (const [label, viewport] of [["desktop", kDesktop], ["phone", kPhone]]) {
      const { context, page, errors } = await newPage(viewport);
      await page.goto(`${demo.base}/weblaw/login.asp`);
      await page.screenshot({ path: join(artifacts, `admin-login-${label}.png`), fullPage: true });
      await logIn(page);
      assert.match(page.url(), /AdminLink/);
      await addRange(page, kBegin, kEnd);
      assert.deepEqual(await rangeTexts(page), [`${kBegin} 到 ${kEnd}`]);
      await page.screenshot({ path: join(artifacts, `admin-list-${label}.png`), fullPage: true });
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
      assert.ok(overflow <= 0, `list page at ${label} width is ${overflow}px wider than the screen`);
      page.once("dialog", (d) => d.accept());
      await Promise.all([page.waitForNavigation(), page.click("#ip-clear")]);
      assert.equal(allowListBytes().length, 0);
      assert.deepEqual(errors, []);
      await context.close();
    }
  });

  test("the loaded packages are listed below the ranges", async () => {
    const today = new Date();
    const pad = (n) => String(n).padStart(2, "0");
    const date = `${today.getFullYear()}-${pad(today.getMonth() + 1)}-${pad(today.getDate())}`;
    for (const [label, viewport] of [["desktop", kDesktop], ["phone", kPhone]]) {
      const { context, page, errors } = await newPage(viewport);
      await logIn(page);
      // The demo's log holds its installed base, package 0.
      const rows = page.locator("#pack-rows tr");
      assert.equal(await rows.count(), 1);
      assert.deepEqual(await rows.first().locator("td").allTextContents(), ["0", "sample", date]);
      assert.equal(await page.locator("#pack-empty").isVisible(), false);
      // Below the ranges' panel.
      const ranges = await page.locator("#ip-list-title").boundingBox();
      const packages = await page.locator("#pack-table").boundingBox();
      assert.ok(packages.y > ranges.y, "the package table comes after the ranges");

      // A longer log, as years of packages with long names give, drawn from the page's block.
      const long = ["0", "sample", "2026-01-01"];
      for (let n = 1; n <= 12; ++n) long.push(String(n), `lawsearch-update-package-${n}-with-a-long-file-name.rar`, "2026-12-19");
      await context.route(/AdminLink&action=AddUserAllowIpList$/, async (route) => {
        const response = await route.fetch();
        const body = (await response.body()).toString("latin1")
          .replace(/var m_PackList=new Array\([^)]*\);/, `var m_PackList=new Array(${long.map((x) => JSON.stringify(x)).join(",")});`);
        await route.fulfill({ response, body: Buffer.from(body, "latin1") });
      });
      await page.goto(`${demo.module}?AdminLink&action=AddUserAllowIpList`);
      assert.equal(await page.locator("#pack-rows tr").count(), 13);
      assert.deepEqual(await page.locator("#pack-rows tr").last().locator("td").allTextContents(),
        ["12", "lawsearch-update-package-12-with-a-long-file-name.rar", "2026-12-19"]);
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
      assert.ok(overflow <= 0, `list page with packages at ${label} width is ${overflow}px wider than the screen`);
      await page.screenshot({ path: join(artifacts, `admin-packages-${label}.png`), fullPage: true });

      // No package at all: a short message instead of the table.
      await context.unroute(/AdminLink&action=AddUserAllowIpList$/);
      await context.route(/AdminLink&action=AddUserAllowIpList$/, async (route) => {
        const response = await route.fetch();
        const body = (await response.body()).toString("latin1").replace(/var m_PackList=new Array\([^)]*\);/, "var m_PackList=new Array();");
        await route.fulfill({ response, body: Buffer.from(body, "latin1") });
      });
      await page.goto(`${demo.module}?AdminLink&action=AddUserAllowIpList`);
      assert.equal(await page.locator("#pack-table").isVisible(), false);
      assert.equal(await page.locator("#pack-empty").textContent(), "尚未加载任何更新包。");
      assert.equal(await page.locator("#pack-empty").isVisible(), true);
      assert.deepEqual(errors, []);
      await context.close();
    }
  });

  test("a bogus range is refused with a message and nothing is stored", async () => {
    const { context, page, errors } = await newPage();
    await logIn(page);
    await addRange(page, "192.168.000.256", "192.168.000.300");
    assert.match(await page.locator("#ip-error").textContent(), /开始IP地址格式有错误/);
    assert.equal(await page.locator("#ip-error").isVisible(), true);
    await page.screenshot({ path: join(artifacts, "admin-list-refused.png"), fullPage: true });
    assert.deepEqual(await rangeTexts(page), []);
    assert.equal(allowListBytes().length, 0);
    await addRange(page, kEnd, kBegin);
    assert.match(await page.locator("#ip-error").textContent(), /开始IP地址大于结束IP地址/);
    assert.equal(allowListBytes().length, 0);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("edits by a plain link or from another site's page change nothing", async () => {
    const { context, page, errors } = await newPage();
    await logIn(page);
    // A link, as the pages once sent edits.
    const link = await page.goto(`${demo.module}?AdminLink&action=AddUserAllowIp&Ip=${kBegin},${kEnd}`);
    assert.equal(link.status(), 405);
    assert.match(await page.locator("#ip-error").textContent(), /没有修改列表/);
    assert.equal(allowListBytes().length, 0);
    // A page of another origin on the same host: the browser sends the cookie (same site),
    // but the Origin tells the server where the form came from.
    const other = createServer((req, res) => {
      res.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
      res.end(`<form method="post" action="${demo.module}?AdminLink">` +
        `<input type="hidden" name="action" value="AddUserAllowIp">` +
        `<input type="hidden" name="Ip" value="000.000.000.000,000.000.000.000"></form>` +
        "<script>document.forms[0].submit()</script>");
    });
    await new Promise((r) => other.listen(0, "127.0.0.1", r));
    try {
      const answer = page.waitForResponse((r) => r.url().startsWith(demo.module) && r.request().method() === "POST");
      await page.goto(`http://127.0.0.1:${other.address().port}/`);
      const response = await answer;
      assert.equal(response.status(), 403);
      assert.match(await response.text(), /拒绝执行/);
    } finally {
      other.closeAllConnections();
      await new Promise((r) => other.close(r));
    }
    assert.equal(allowListBytes().length, 0);
    // The browser reports the two refusals themselves; nothing else went wrong.
    assert.deepEqual(errors.filter((e) => !/status of (403|405)\b/.test(e)), []);
    await context.close();
  });

  test("the list pages are neither cached nor framed", async () => {
    const { context, page } = await newPage();
    await logIn(page);
    for (const action of ["AddUserAllowIp", "AddUserAllowIpList"]) {
      const response = await page.goto(`${demo.module}?AdminLink&action=${action}`);
      assert.equal(response.status(), 200);
      assert.equal(response.headers()["cache-control"], "no-store", action);
      assert.equal(response.headers()["x-frame-options"], "DENY", action);
    }
    await context.close();
  });

  // Last: it slows this client's next logins.
  test("a wrong password is refused and the next try must wait", async () => {
    const { context, page } = await newPage();
    await logIn(page, "wrong");
    assert.match(await page.locator(".login-message").textContent(), /密码不正确/);
    // The wait after a failure doubles with each one (1, 2, 4, 8 s). Three more failures
    // make it 8 s, so that the right password sent at once is refused however slow the
    // machine; tries within a wait are refused without counting.
    let failures = 1;
    for (let tries = 0; failures < 4 && tries < 40; ++tries) {
      await submitPassword(page, "wrong");
      const message = await page.locator(".login-message").textContent();
      assert.match(message, /密码不正确|登录失败次数过多/);
      if (/密码不正确/.test(message)) failures += 1;
      else await page.waitForTimeout(500);
    }
    assert.equal(failures, 4, "every wrong password after a wait counts as a failure");
    await submitPassword(page, kPassword);
    assert.match(await page.locator(".login-message").textContent(), /登录失败次数过多/);
    assert.equal((await context.cookies()).find((c) => c.name === "Kelvo"), undefined);
    await context.close();
  });
});
