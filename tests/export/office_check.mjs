// The downloads of three corpus documents as a word processor reads them: a long law with
// an enacting order, a judicial interpretation and a local regulation are exported as
// .doc, .htm, .xml and .docx, converted to PDF by LibreOffice (headless, one call per
// import filter), and pdftotext must show the title, the enacting block, the first and the
// last article in that order, without mojibake and without markup shown as text. The
// plain-text downloads must decode as GBK and hold the same text. The PDFs and PNGs of
// their first pages are kept under <browser artifacts>/export. Exits 77 (skipped) when
// LibreOffice or the corpus is absent.
import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, join } from "node:path";
import { artifacts, corpusDir, startDemo } from "../browser/support/server.mjs";

function skip(why) {
  console.log(`office check skipped: ${why}`);
  process.exit(77);
}

function onPath(name) {
  return (process.env.PATH || "").split(delimiter).some((dir) => existsSync(join(dir, name)));
}

const soffice = ["soffice", "libreoffice"].find(onPath);
if (!soffice) skip("LibreOffice (soffice) is not on PATH; scripts/install-deps.sh installs libreoffice-writer-nogui");
if (!existsSync(corpusDir)) skip(`the law corpus is absent (${corpusDir})`);
if (!process.env.LAWSEARCH_BINARY || !existsSync(process.env.LAWSEARCH_BINARY)) {
  console.error("LAWSEARCH_BINARY names no lawsearch binary");
  process.exit(1);
}
for (const tool of ["pdftotext", "pdftoppm"]) {
  if (!onPath(tool)) {
    console.error(`${tool} is not on PATH (Debian poppler-utils, installed by scripts/install-deps.sh)`);
    process.exit(1);
  }
}

// The documents, by library and exact title, with a phrase of their enacting block.
const kDocuments = [
  { key: "basic-law", library: "chl", title: "中华人民共和国澳门特别行政区基本法", enacting: "主席令第三号公布" },
  { key: "interpretation", library: "chl", title: "关于审理非法行医刑事案件具体应用法律若干问题的解释", enacting: null },
  { key: "local", library: "lar", title: "上海口岸服务条例", enacting: null },
];
const kForms = [
  { ext: "doc", query: (gid) => `ExportDocument&gid=${gid}&made=1` },
  { ext: "htm", query: (gid) => `ExportDocument&gid=${gid}&made=2` },
  { ext: "xml", query: (gid) => `ExportDocument&gid=${gid}&made=4` },
  { ext: "docx", query: (gid) => `ExportDocx&gid=${gid}` },
];

const failures = [];
const fail = (what) => { failures.push(what); console.error(`FAIL ${what}`); };
const gbk = new TextDecoder("gbk", { fatal: true });

// Text without tags, entities of the markup, every kind of blank and the curly quotes,
// for comparing what a PDF shows with what a download holds (a PDF draws a full-width
// quote at the end of a line as a text piece of its own, out of the line's order).
const squeeze = (s) => s.replace(/<[^>]*>/g, "").replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&amp;/g, "&")
  .replace(/&nbsp;?/g, "").replace(/[\s\u3000\u00a0\u201c\u201d\u2018\u2019]+/g, "");

// Title, enacting phrase, first and last article (their first characters) of a plain-text
// download: what every other form must show in this order.
function landmarks(doc, plain) {
  const lines = plain.split("\r\n").map(squeeze).filter((l) => l.length > 0);
  const articles = lines.filter((l) => /^第[一二三四五六七八九十百千零〇]+条/.test(l));
  const enacting = doc.enacting || lines[1];
  return [
    ["title", doc.title],
    ["enacting block", squeeze(enacting).slice(0, 16)],
    ["first article", (articles[0] || "(none)").slice(0, 24)],
    ["last article", (articles[articles.length - 1] || "(none)").slice(0, 24)],
  ];
}

function inOrder(label, text, marks) {
  let at = 0;
  for (const [name, mark] of marks) {
    const found = text.indexOf(mark, at);
    if (found < 0) {
      fail(`${label}: ${name} "${mark}" missing${text.indexOf(mark) >= 0 ? " (out of order)" : ""}`);
      return;
    }
    at = found + mark.length;
  }
}

// GBK read as Latin-1 or replaced characters: what a wrong encoding leaves behind.
function mojibake(text) {
  const bad = text.match(/[\ufffd\u00c0-\u00ff]{2,}|\ufffd/);
  return bad ? bad[0] : null;
}

function gidOf(settings, library, title) {
  const r = spawnSync(process.env.LAWSEARCH_BINARY, ["search", "--settings", settings, "--table", library, `法规标题=${title}`],
    { encoding: "utf8" });
  const line = r.stdout.split("\n").find((l) => l.split("\t")[1] === title);
  return line ? line.split("\t")[0] : null;
}

const out = join(artifacts, "export");
rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });
const profile = mkdtempSync(join(tmpdir(), "lawsearch-office-"));

const site = await startDemo({ corpus: corpusDir });
const sources = [];
const expected = {};
try {
  for (const doc of kDocuments) {
    const gid = gidOf(site.settings, doc.library, doc.title);
    if (!gid) { fail(`${doc.key}: no record titled ${doc.title}`); continue; }
    const plainResponse = await fetch(`${site.module}?ExportDocument&gid=${gid}&made=0`);
    const plainBytes = new Uint8Array(await plainResponse.arrayBuffer());
    let plain = "";
    try {
      plain = gbk.decode(plainBytes);
    } catch {
      fail(`${doc.key}.txt does not decode as GBK`);
    }
    writeFileSync(join(out, `${doc.key}.txt`), plainBytes);
    expected[doc.key] = landmarks(doc, plain);
    inOrder(`${doc.key}.txt`, squeeze(plain), expected[doc.key]);
    if (plain.includes("\n") && /[^\r]\n/.test(plain)) fail(`${doc.key}.txt has a line feed without CR`);

    const sfx = await fetch(`${site.module}?ExportDocumentSfx&gid=${gid}`);
    try {
      const text = gbk.decode(new Uint8Array(await sfx.arrayBuffer()));
      if (!text.slice(1).startsWith(`[法规名称]${doc.title}\r\n`)) fail(`${doc.key} text with header: no header block after the first character`);
      inOrder(`${doc.key} text with header`, squeeze(text.slice(text.indexOf("[正文]"))), expected[doc.key].slice(2));
    } catch {
      fail(`${doc.key} text with header does not decode as GBK`);
    }

    for (const form of kForms) {
      const r = await fetch(`${site.module}?${form.query(gid)}`);
      const bytes = new Uint8Array(await r.arrayBuffer());
      if (r.status !== 200) { fail(`${doc.key}.${form.ext}: status ${r.status}`); continue; }
      if (Number(r.headers.get("content-length")) !== bytes.length) fail(`${doc.key}.${form.ext}: Content-Length`);
      if (!/^attachment;/.test(r.headers.get("content-disposition") || "")) fail(`${doc.key}.${form.ext}: no attachment`);
      const path = join(out, `${doc.key}-${form.ext}.${form.ext}`);
      writeFileSync(path, bytes);
      sources.push({ doc, form, path, pdf: join(out, `${doc.key}-${form.ext}.pdf`) });
    }
  }
} finally {
  await site.stop();
}

// One LibreOffice run per import filter converts all files of it; a private profile keeps
// it apart from any other. The HTML forms are opened as Writer documents, as a word
// processor opens a .doc: LibreOffice's own choice for HTML, its web view, leaves the
// first paragraph out of the PDF.
for (const [filter, exts] of [["HTML (StarWriter)", ["doc", "htm"]], [null, ["xml", "docx"]]]) {
  const files = sources.filter((s) => exts.includes(s.form.ext)).map((s) => s.path);
  if (files.length === 0) continue;
  const converted = spawnSync(soffice, [`-env:UserInstallation=file://${profile}`, "--headless", "--norestore",
    ...(filter ? [`--infilter=${filter}`] : []), "--convert-to", "pdf", "--outdir", out, ...files],
  { encoding: "utf8", timeout: 240000 });
  if (converted.status !== 0) fail(`soffice (${exts.join(", ")}) ended with ${converted.status}: ${converted.stderr}`);
}
rmSync(profile, { recursive: true, force: true });

for (const { doc, form, pdf } of sources) {
  const label = `${doc.key}.${form.ext} as PDF`;
  if (!existsSync(pdf)) { fail(`${label}: not converted`); continue; }
  // In the order the PDF draws its text: the default layout order mixes a centred heading
  // into the line after it.
  const text = spawnSync("pdftotext", ["-raw", "-enc", "UTF-8", pdf, "-"], { encoding: "utf8" }).stdout || "";
  writeFileSync(pdf.replace(/\.pdf$/, ".pdf.txt"), text);
  const bad = mojibake(text);
  if (bad) fail(`${label}: mojibake ${JSON.stringify(bad)}`);
  // The stored markup (line breaks, article anchors, paragraph tags) is layout, never text.
  const markup = text.match(/<\/?(br|a|p|div)\b[^>]*>?|name='\d+'/i);
  if (markup) fail(`${label}: markup shown as text ${JSON.stringify(markup[0])}`);
  inOrder(label, squeeze(text), expected[doc.key]);
  spawnSync("pdftoppm", ["-png", "-r", "50", "-f", "1", "-l", "1", "-singlefile", pdf, pdf.replace(/\.pdf$/, "")]);
}

console.log(`office check: ${sources.length} downloads converted, artifacts in ${out}`);
if (failures.length > 0) {
  console.error(`${failures.length} failures`);
  process.exit(1);
}
console.log("office check passed");
