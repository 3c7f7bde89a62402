// Opening built-in pages of a demo installation in the browser: the viewports, a page
// with its script errors collected, screenshots at both widths with the sideways check,
// and the library list of a busy installation put into a page.
import assert from "node:assert/strict";
import { join } from "node:path";
import { artifacts } from "./server.mjs";

export const kDesktop = { width: 1366, height: 900 };
export const kPhone = { width: 390, height: 844 };

// A library list as a busy installation has it, for the pages drawn with many libraries.
export const kSampleLibraries = [
  ["chl", "中国法律法规规章司法解释全库", 128455], ["lar", "中国地方法规规章库", 356210],
  ["cas", "最高人民法院公报案例库", 2930], ["fnln", "司法案例库", 84112], ["art", "法学文献库", 19884],
  ["eng", "英文数据库", 4120], ["jin", "实务指南", 1342], ["eag", "中华人民共和国条约库", 6720],
];

function asciiLiteral(text) {
  return JSON.stringify(text).replace(/[\u0080-\uffff]/g, (c) => "\\u" + c.charCodeAt(0).toString(16).padStart(4, "0"));
}

// Serves the command's own page with its library list line replaced by the sample list
// (written with ASCII escapes, so the GBK bytes around it stay as the server sent them).
export async function useSampleLibraries(page) {
  const items = kSampleLibraries.map(([code, name, n]) => `"${code}","${code}",${asciiLiteral(name)},${n}`).join(",");
  const line = Buffer.from(`var m_ShowLibList = new Array(${items});\r\n`, "latin1");
  await page.route((url) => url.pathname.endsWith("/lexora.dll"), async (route) => {
    const response = await route.fetch();
    const body = await response.body();
    const start = body.indexOf("var m_ShowLibList = new Array(");
    if (start < 0) return route.fulfill({ response });
    const end = body.indexOf(");\r\n", start) + 3;
    return route.fulfill({ response, body: Buffer.concat([body.subarray(0, start), line, body.subarray(end)]) });
  });
}

// The command and the parameters of a module URL, values as sent.
export function queryOf(url) {
  const q = new URL(url).search.slice(1);
  const [command, ...pairs] = q.split("&");
  return { command, params: pairs.map((p) => p.split("=")) };
}

// openPage(query, viewport, sample | {sample, prepare, status}) and screenshots(query,
// name, ready, sample) over the demo and browser the getters give.
export function pageTools(getDemo, getBrowser) {
  async function openPage(query, viewport = kDesktop, options = {}) {
    const { sample = false, prepare = null, status = 200 } = typeof options === "object" ? options : { sample: options };
    const context = await getBrowser().newContext({ viewport, locale: "zh-CN" });
    const page = await context.newPage();
    if (sample) await useSampleLibraries(page);
    if (prepare) await prepare(page);
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    const response = await page.goto(`${getDemo().module}?${query}`);
    assert.equal(response.status(), status, query);
    return { page, context, errors };
  }

  async function screenshots(query, name, ready, options = {}) {
    for (const [label, viewport] of [["desktop", kDesktop], ["phone", kPhone]]) {
      const { page, context, errors } = await openPage(query, viewport, options);
      if (ready) await ready(page);
      await page.screenshot({ path: join(artifacts, `${name}-${label}.png`), fullPage: true });
      // Nothing may stick out sideways at either width.
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
      assert.ok(overflow <= 0, `${name} at ${label} width is ${overflow}px wider than the screen`);
      // A page that answers with an error status reports that status as a failed load.
      const own = typeof options === "object" && options.status && options.status !== 200;
      assert.deepEqual(errors.filter((e) => !(own && /status of \d+/.test(e))), [], `${name} at ${label}: script errors`);
      await context.close();
    }
  }

  return { openPage, screenshots };
}
