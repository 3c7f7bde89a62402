// A demo installation served by `lawsearch serve` on a free port, and the browser.
import { spawn, spawnSync } from "node:child_process";
import { after, before } from "node:test";
import { existsSync, mkdtempSync, rmSync, mkdirSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { delimiter, join, dirname } from "node:path";
import { fileURLToPath } from "node:url";

export const artifacts = process.env.LAWSEARCH_ARTIFACTS ||
  join(dirname(fileURLToPath(import.meta.url)), "..", "artifacts");

export function findChromium() {
  for (const dir of (process.env.PATH || "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const path = join(dir, name);
      if (existsSync(path)) return path;
    }
  }
  return null;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.unref();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// The law corpus beside the repository (../shared/corpus/laws), or LAWSEARCH_CORPUS.
export const corpusDir = process.env.LAWSEARCH_CORPUS ||
  join(dirname(fileURLToPath(import.meta.url)), "..", "..", "..", "..", "shared", "corpus", "laws");

// Starts a server on a new demo installation, with the sample data or, given `corpus`,
// with the law texts of that directory; `stop()` ends it and removes the files.
export async function startDemo({ corpus } = {}) {
  const binary = process.env.LAWSEARCH_BINARY;
  const dir = mkdtempSync(join(tmpdir(), "lawsearch-browser-"));
  const install = join(dir, "demo");
  const made = spawnSync(binary, ["demo", install, ...(corpus ? ["--corpus", corpus] : [])], { encoding: "utf8" });
  if (made.status !== 0) throw new Error(`lawsearch demo failed: ${made.stderr}`);
  const port = await freePort();
  const settings = join(install, "settings.ini");
  const child = spawn(binary, ["serve", "--settings", settings, "--listen", `127.0.0.1:${port}`],
    { stdio: ["ignore", "pipe", "pipe"] });
  let log = "";
  child.stdout.on("data", (d) => { log += d; });
  child.stderr.on("data", (d) => { log += d; });
  const base = `http://127.0.0.1:${port}`;
  const module = `${base}/weblaw/lexora.dll`;
  const deadline = Date.now() + 20000;
  for (;;) {
    if (child.exitCode !== null) throw new Error(`lawsearch serve ended: ${log}`);
    try {
      const r = await fetch(`${module}?ShowWebNav`);
      if (r.ok) break;
    } catch { /* not listening yet */ }
    if (Date.now() > deadline) throw new Error(`lawsearch serve did not answer: ${log}`);
    await new Promise((r) => setTimeout(r, 100));
  }
  mkdirSync(artifacts, { recursive: true });
  return {
    base, module, install, settings,
    log: () => log,
    async stop() {
      child.kill("SIGTERM");
      await new Promise((r) => (child.exitCode !== null ? r() : child.once("exit", r)));
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

// The page's bytes as GBK text; `init` as fetch takes it.
export async function fetchGbk(url, init) {
  const response = await fetch(url, init);
  const bytes = new Uint8Array(await response.arrayBuffer());
  return { status: response.status, type: response.headers.get("content-type"), text: new TextDecoder("gbk").decode(bytes) };
}

// The lines of the script block that the command put in at the marker: the <script>
// element that starts with the library list. Lines keep no CR; `crlf` says whether
// every line ended with CR LF.
export function scriptBlock(html) {
  const start = html.indexOf("<script>\nvar m_ShowLibList");
  if (start < 0) return null;
  const body = html.slice(start + "<script>\n".length, html.indexOf("</script>", start));
  const crlf = body.endsWith("\r\n") && body.split("\n").slice(0, -1).every((l) => l.endsWith("\r"));
  return { lines: body.split("\n").slice(0, -1).map((l) => l.replace(/\r$/, "")), crlf };
}

export async function launchBrowser() {
  const { chromium } = await import("playwright-core");
  const args = typeof process.getuid === "function" && process.getuid() === 0 ? ["--no-sandbox"] : [];
  return chromium.launch({ executablePath: findChromium(), headless: true, args });
}

// A demo installation served (with `options` as for startDemo) and the browser for the
// tests of one file: started before them, ended after them. `ready(site, browser)` hands
// both to the file once they run.
export function useDemo(options, ready) {
  let site = null;
  let browser = null;
  before(async () => {
    site = await startDemo(options);
    browser = await launchBrowser();
    ready(site, browser);
  });
  after(async () => {
    if (browser) await browser.close();
    if (site) await site.stop();
  });
}

// The number of records of `table` in the installation of `site` that match `expression`,
// as the engine counts them (lawsearch search).
export function engineCount(site, table, expression) {
  const run = spawnSync(process.env.LAWSEARCH_BINARY, ["search", "--settings", site.settings, "--table", table, expression],
    { encoding: "utf8" });
  if (run.status !== 0) throw new Error(`lawsearch search failed: ${run.stderr}`);
  const m = /^totalrec=(\d+)/.exec(run.stdout);
  if (!m) throw new Error(`no count in: ${run.stdout}`);
  return Number(m[1]);
}
