// A page in its own browser context that records every script error, and screenshots
// kept as test artifacts.
import { join } from "node:path";
import { artifacts } from "./server.mjs";

export const kDesktop = { width: 1366, height: 900 };
export const kPhone = { width: 390, height: 844 };
export const kWidths = [["desktop", kDesktop], ["phone", kPhone]];

// Opens a context of the given viewport; `errors` collects uncaught errors and console
// errors of every page it shows.
export async function newTab(browser, viewport) {
  const context = await browser.newContext({ viewport, locale: "zh-CN" });
  const page = await context.newPage();
  page.setDefaultTimeout(10000);  // a missing element fails the test soon, saying which
  const errors = [];
  page.on("pageerror", (e) => errors.push(`${page.url()}: ${e}`));
  page.on("console", (m) => { if (m.type() === "error") errors.push(`${page.url()}: ${m.text()}`); });
  return { page, context, errors };
}

// Long pages (a whole law runs to 100,000 px on a phone) are kept from the top down to
// kMostShotHeight: a taller shot takes seconds to make and cannot be looked at anyway.
const kMostShotHeight = 6000;

export async function keepScreenshot(page, name) {
  const [width, height] = await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
  const clip = height > kMostShotHeight ? { x: 0, y: 0, width, height: kMostShotHeight } : undefined;
  await page.screenshot({ path: join(artifacts, `${name}.png`), fullPage: true, clip });
}

// The request of a command URL: its command and its parameters, values still encoded.
export function queryOf(url) {
  const q = new URL(url).search.slice(1);
  const [command, ...pairs] = q.split("&");
  const params = pairs.map((p) => [p.slice(0, p.indexOf("=")), p.slice(p.indexOf("=") + 1)]);
  return { command, params, get: (name) => (params.find((p) => p[0] === name) || [])[1] };
}

// A value as the server decodes it: %uXXXX and %XX escapes.
export function decoded(value) {
  return value === undefined ? undefined : unescape(value);
}

// A script variable of the page.
export const pageVar = (page, name) => page.evaluate((n) => window[n], name);

// Clicks the link and waits for the page it leads to.
export async function follow(page, locator) {
  await Promise.all([page.waitForNavigation(), locator.click()]);
}

// Whether the element lies wholly inside the window.
export function inView(locator) {
  return locator.evaluate((el) => {
    const r = el.getBoundingClientRect();
    return r.top >= 0 && r.bottom <= window.innerHeight;
  });
}
