import { launchBrowser } from "./support/server.mjs";
const browser = await launchBrowser();
const base = "http://127.0.0.1:18731/weblaw/lexora.dll";
for (const [name, vp] of [["d", { width: 1366, height: 900 }], ["p", { width: 390, height: 844 }]]) {
  const page = await browser.newPage({ viewport: vp });
  page.on("console", m => { if (m.type() === "error") console.log("console", m.text()); });
  page.on("pageerror", e => console.log("pageerror", e));
  await page.goto(`${base}?${process.argv[2]}`);
  await page.locator(".rt-versions summary").click();
  await page.waitForTimeout(800);
  await page.screenshot({ path: `/tmp/rf-v${name}.png` });
}
await browser.close();
