import { launchBrowser } from "./support/server.mjs";
const browser = await launchBrowser();
const base = "http://127.0.0.1:18731/weblaw/lexora.dll";
for (const [name, vp] of [["d", { width: 1366, height: 900 }], ["p", { width: 390, height: 844 }]]) {
  const page = await browser.newPage({ viewport: vp });
  page.on("console", m => { if (m.type() === "error") console.log("console", m.text()); });
  page.on("pageerror", e => console.log("pageerror", e));
  await page.goto(`${base}?${process.argv[2]}`);
  await page.waitForTimeout(300);
  await page.screenshot({ path: `/tmp/rf-${name}.png`, fullPage: process.argv[3] !== "view" });
  console.log(name, await page.evaluate(() => [document.title, document.querySelectorAll(".rt-copy").length, (document.querySelector(".rt-hitcount")||{}).textContent, window.m_HtmAnchor, document.documentElement.scrollHeight]));
}
await browser.close();
