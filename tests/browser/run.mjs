// Runs the browser tests with node's own test runner, or exits 77 (skipped) saying what
// is missing.
import { spawnSync } from "node:child_process";
import { existsSync, readdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { findChromium } from "./support/server.mjs";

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
const result = spawnSync(process.execPath, ["--test", "--test-concurrency=1", ...files.map((f) => join(here, f))], { stdio: "inherit" });
process.exit(result.status === null ? 1 : result.status);
