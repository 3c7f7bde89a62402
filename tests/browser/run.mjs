// Runs the browser tests with node's own test runner, or exits 77 (skipped) saying what
// is missing.
import { spawnSync } from "node:child_process";
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { corpusDir, findChromium } from "./support/server.mjs";

const here = dirname(fileURLToPath(import.meta.url));

function skip(why) {
  console.log(`browser tests skipped: ${why}`);
  process.exit(77);
}

if (!existsSync(join(here, "node_modules", "playwright-core"))) skip("playwright-core is not installed (run npm ci in tests/browser)");
if (!findChromium()) skip("chromium is not on PATH");
if (!process.env.LAWSEARCH_BINARY || !existsSync(process.env.LAWSEARCH_BINARY)) skip("LAWSEARCH_BINARY names no lawsearch binary");

// The test files named on the command line, else every *.test.mjs here.
const files = process.argv.length > 2 ? process.argv.slice(2)
  : readdirSync(here).filter((f) => f.endsWith(".test.mjs")).sort();
// A file that says "// needs: corpus" in its first lines runs only where the law corpus is.
const needs = { corpus: () => (existsSync(corpusDir) ? null : `the law corpus is absent (${corpusDir})`) };
const runnable = files.filter((f) => {
  const head = readFileSync(join(here, f), "utf8").split("\n").slice(0, 5).join("\n");
  const wanted = (/^\/\/ needs: (\w+)/m.exec(head) || [])[1];
  const why = wanted && needs[wanted] ? needs[wanted]() : null;
  if (why) console.log(`${f} skipped: ${why}`);
  return !why;
});
if (!runnable.length) skip("every test file named needs what is missing");
const result = spawnSync(process.execPath, ["--test", "--test-concurrency=1", ...runnable.map((f) => join(here, f))], { stdio: "inherit" });
process.exit(result.status === null ? 1 : result.status);
