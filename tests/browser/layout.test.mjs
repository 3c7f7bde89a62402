// The layout measurements themselves: each finds the fault it is there for, and a page
// that keeps every promise passes.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { launchBrowser } from "./support/server.mjs";
import { layoutProblems } from "./support/layout.mjs";

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { if (browser) await browser.close(); });

const kSound = `body { font: 16px/1.8 sans-serif; color: #1d232a; background: #f7f6f2; margin: 0; }
  input { border: 1px solid #8c877a; font: inherit; }`;

async function problemsOf(css, html, width = 390) {
  const context = await browser.newContext({ viewport: { width, height: 700 } });
  const page = await context.newPage();
  await page.setContent(`<!DOCTYPE html><html lang="zh-CN"><head><meta name="viewport" content="width=device-width">
    <style>${kSound} ${css}</style></head><body>${html}</body></html>`);
  const problems = await layoutProblems(page);
  await context.close();
  return problems;
}

describe("layout measurements", () => {
  test("a sound page has no problems", async () => {
    assert.deepEqual(await problemsOf("", `<main><p>一段足够长的正文，用来检查行高和字号都符合要求，这里再多写几个字。</p>
      <label>检索词 <input type="text"></label><button style="background:#174f6e;color:#fff;border:0">检索</button>
      <a href="#">链接</a></main>`), []);
  });

  for (const [what, css, html, expected] of [
    ["small body text", "body { font-size: 14px; }", "<p>正文</p>", /body text is 14px/],
    ["tight body line height", "body { line-height: 1.2; }", "<p>正文</p>", /body line height is 1\.20/],
    ["small running text", ".x { font-size: 14px; }", `<p class="x">${"长".repeat(40)}</p>`, /running text of 14px/],
    ["tiny label", ".x { font-size: 10px; }", `<span class="x">标</span>`, /text of 10px/],
    ["pale text", ".x { color: #aaa; }", `<p class="x">浅色的字</p>`, /text contrast 2\.\d+:1/],
    ["pale text through opacity", ".x { color: #1d232a; opacity: .3; }", `<p class="x">半透明的字</p>`, /text contrast/],
    ["pale input border", "input { border-color: #d9d6cc; }", `<label>词 <input type="text"></label>`, /control boundary contrast 1\.\d+:1/],
    ["pale chip", ".c input { position: absolute; opacity: 0; } .c span { border: 1px solid #ddd; }",
      `<label class="c"><input type="checkbox"><span>选项</span></label>`, /span "选项": control boundary contrast/],
    ["unnamed button", "", `<button></button>`, /button without a name/],
    ["unnamed text box", "", `<input type="text">`, /textbox without a name/],
    ["sideways scrolling", "", `<div style="width: 600px">宽</div>`, /the page is 600px wide at 390px/],
  ]) {
    test(`finds ${what}`, async () => {
      const problems = await problemsOf(css, html);
      assert.ok(problems.some((p) => expected.test(p)), `${what}: ${JSON.stringify(problems)}`);
    });
  }
});
