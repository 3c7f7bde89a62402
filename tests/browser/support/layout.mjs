// What the pages promise in numbers, measured in the browser from the computed styles:
// body text of 16px and more with a line height near 1.8, no sideways scrolling, an
// accessible name on every control, text contrast of at least 4.5:1 and control
// boundaries of at least 3:1 (WCAG 2 relative luminance).
import assert from "node:assert/strict";

export const kMinBodyPx = 16;
export const kBodyLineHeight = [1.7, 1.9];
// Running text: a block of at least this many characters of its own, outside headings.
export const kRunningChars = 30;
export const kRunningLineHeight = [1.6, 2.0];
// No text at all below this size (badges and footnotes included).
export const kMinAnyPx = 12;
export const kTextContrast = 4.5;
export const kBoundaryContrast = 3;

// Roles whose element a user operates; each needs a name.
const kControlRoles = new Set(["button", "link", "textbox", "searchbox", "combobox", "listbox", "checkbox", "radio",
  "spinbutton", "slider", "switch", "menuitem", "tab", "option", "menuitemcheckbox", "menuitemradio", "treeitem"]);

// Runs in the page: every text, contrast and boundary problem, as sentences.
function measure(limits) {
  const problems = [];
  const parse = (text) => {
    const m = /rgba?\(([^)]+)\)/.exec(text || "");
    if (!m) return null;
    const p = m[1].split(/[ ,/]+/).filter(Boolean).map(Number);
    return { r: p[0], g: p[1], b: p[2], a: p.length > 3 ? p[3] : 1 };
  };
  const over = (top, under) => {
    const a = top.a + under.a * (1 - top.a);
    if (a === 0) return { r: 0, g: 0, b: 0, a: 0 };
    const mix = (x, y) => (x * top.a + y * under.a * (1 - top.a)) / a;
    return { r: mix(top.r, under.r), g: mix(top.g, under.g), b: mix(top.b, under.b), a };
  };
  const luminance = (c) => {
    const ch = [c.r, c.g, c.b].map((v) => {
      const s = v / 255;
      return s <= 0.03928 ? s / 12.92 : Math.pow((s + 0.055) / 1.055, 2.4);
    });
    return 0.2126 * ch[0] + 0.7152 * ch[1] + 0.0722 * ch[2];
  };
  const ratio = (a, b) => {
    const x = luminance(a), y = luminance(b);
    return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05);
  };
  // The colour behind an element: its own background and its ancestors', composed on white.
  const backdrop = (el, own = true) => {
    const chain = [];
    for (let e = own ? el : el.parentElement; e; e = e.parentElement) chain.push(e);
    let c = { r: 255, g: 255, b: 255, a: 1 };
    for (let i = chain.length - 1; i >= 0; i--) {
      const bg = parse(getComputedStyle(chain[i]).backgroundColor);
      if (bg && bg.a > 0) c = over(bg, c);
    }
    return c;
  };
  const opacity = (el) => {
    let o = 1;
    for (let e = el; e; e = e.parentElement) o *= Number(getComputedStyle(e).opacity);
    return o;
  };
  const hidden = (el) => {
    const box = el.getBoundingClientRect();
    if (box.width <= 1 || box.height <= 1) return true;
    const st = getComputedStyle(el);
    if (st.visibility !== "visible" || st.display === "none") return true;
    if (/rect\(0(px)?,? 0(px)?,? 0(px)?,? 0(px)?\)/.test(st.clip)) return true;
    return opacity(el) === 0;
  };
  const describe = (el) => {
    const text = (el.innerText || el.value || el.getAttribute("aria-label") || "").trim().replace(/\s+/g, " ").slice(0, 30);
    return `${el.tagName.toLowerCase()}${el.className && typeof el.className === "string" ? "." + el.className.split(" ").join(".") : ""} "${text}"`;
  };
  const ownText = (el) => {
    let t = "";
    for (const n of el.childNodes) if (n.nodeType === 3) t += n.nodeValue;
    return t.replace(/\s+/g, "");
  };

  const body = getComputedStyle(document.body);
  const bodySize = parseFloat(body.fontSize);
  const bodyLine = parseFloat(body.lineHeight) / bodySize;
  if (bodySize < limits.minBody) problems.push(`body text is ${bodySize}px`);
  if (!(bodyLine >= limits.bodyLine[0] && bodyLine <= limits.bodyLine[1])) problems.push(`body line height is ${bodyLine.toFixed(2)}`);
  if (document.documentElement.scrollWidth > window.innerWidth) {
    problems.push(`the page is ${document.documentElement.scrollWidth}px wide at ${window.innerWidth}px`);
  }

  for (const el of document.body.querySelectorAll("*")) {
    const tag = el.tagName;
    if (tag === "SCRIPT" || tag === "STYLE" || tag === "NOSCRIPT" || tag === "OPTION") continue;
    const isField = tag === "INPUT" || tag === "SELECT" || tag === "TEXTAREA" || tag === "BUTTON";
    const text = isField ? (tag === "SELECT" ? (el.selectedOptions[0] || {}).text || "" : el.value || el.textContent || "") : ownText(el);
    const st = getComputedStyle(el);
    if (text.trim() && !hidden(el) && !(isField && el.type === "hidden")) {
      const size = parseFloat(st.fontSize);
      if (size < limits.minAny) problems.push(`${describe(el)}: text of ${size}px`);
      if (!isField && text.length >= limits.runningChars && !el.closest("h1,h2,h3,h4,h5,h6,label,legend,button,a")) {
        const line = (st.lineHeight === "normal" ? 1.2 : parseFloat(st.lineHeight) / size);
        if (size < limits.minBody) problems.push(`${describe(el)}: running text of ${size}px`);
        if (!(line >= limits.runningLine[0] && line <= limits.runningLine[1])) problems.push(`${describe(el)}: running text line height ${line.toFixed(2)}`);
      }
      if (!el.disabled) {
        const fg = parse(st.color);
        const back = backdrop(el);
        const shown = over({ ...fg, a: fg.a * opacity(el) }, back);
        const r = ratio(shown, back);
        if (r < limits.text) problems.push(`${describe(el)}: text contrast ${r.toFixed(2)}:1`);
      }
    }
    // Control boundaries: the border, or the control's own fill against what lies behind it.
    if ((tag === "INPUT" && el.type !== "hidden") || tag === "SELECT" || tag === "TEXTAREA" || tag === "BUTTON") {
      if (el.disabled || el.getClientRects().length === 0) continue;  // not drawn at all
      let shape = el;
      if (hidden(el)) {
        // A control drawn by its label (a chip): the label's first bordered part.
        const label = el.closest("label");
        shape = label && [label, ...label.querySelectorAll("*")].find((e) => e !== el && parseFloat(getComputedStyle(e).borderTopWidth) > 0);
        if (!shape) {
          if (el.type !== "checkbox" && el.type !== "radio" || !label) problems.push(`${describe(el)}: hidden control without a visible boundary`);
          continue;
        }
      } else if ((el.type === "checkbox" || el.type === "radio") && getComputedStyle(el).appearance !== "none") {
        continue;  // drawn by the browser, whose own boxes are dark enough
      }
      const s = getComputedStyle(shape);
      const behind = backdrop(shape, false);
      const fill = over(parse(s.backgroundColor) || { r: 0, g: 0, b: 0, a: 0 }, behind);
      const widths = ["Top", "Right", "Bottom", "Left"].map((side) => parseFloat(s[`border${side}Width`]));
      const border = widths.every((w) => w > 0) ? over(parse(s.borderTopColor), behind) : null;
      const best = Math.max(border ? ratio(border, behind) : 0, border ? ratio(border, fill) : 0, ratio(fill, behind));
      if (best < limits.boundary) problems.push(`${describe(shape)}: control boundary contrast ${best.toFixed(2)}:1`);
    }
  }
  return problems;
}

// Interactive accessibility nodes without a name, from Chromium's own computation.
export async function unnamedControls(page) {
  const session = await page.context().newCDPSession(page);
  try {
    const { nodes } = await session.send("Accessibility.getFullAXTree");
    const out = [];
    for (const n of nodes) {
      if (n.ignored) continue;
      const role = n.role && n.role.value;
      if (!kControlRoles.has(role)) continue;
      const name = n.name && typeof n.name.value === "string" ? n.name.value.trim() : "";
      if (!name) out.push(`${role} without a name`);
    }
    return out;
  } finally {
    await session.detach();
  }
}

// Every layout problem of the page as it stands.
export async function layoutProblems(page) {
  const problems = await page.evaluate(measure, {
    minBody: kMinBodyPx, bodyLine: kBodyLineHeight, runningChars: kRunningChars, runningLine: kRunningLineHeight,
    minAny: kMinAnyPx, text: kTextContrast, boundary: kBoundaryContrast,
  });
  return problems.concat(await unnamedControls(page));
}

export async function assertLayout(page, what) {
  assert.deepEqual(await layoutProblems(page), [], `${what}: layout`);
}
